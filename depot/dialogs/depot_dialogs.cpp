/*
 * Lists each dialog class of the portfolios once, with its template number, help topic and
 * registration function, in one constant table that the dialog framework gets as a span. The code
 * keeps no state and does no work at run time beyond handing out that view.
 */
#include "depot_dialogs.h"

#include "archive_delete_dialog.h"
#include "archive_print_dialog.h"
#include "archive_window.h"
#include "buy_dialog.h"
#include "cost_dialog.h"
#include "depot_window.h"
#include "file_dialog.h"
#include "rename_copy_dialog.h"
#include "sell_dialog.h"

namespace {

// The file dialog's and the rename/copy dialog's topics follow their mode (0 here).
constexpr DialogEntry dialogs[] = {
    dialogEntry<FileDialog>(fileDialogTemplateId, 0, registerFileDialogTemplate),
    dialogEntry<RenameCopyDialog>(renameCopyTemplateId, 0, registerRenameCopyTemplate),
    dialogEntry<CostDialog>(costDialogTemplateId, costDialogHelpContext, registerCostDialogTemplate),
    dialogEntry<DepotWindow>(depotWindowTemplateId, depotWindowHelpContext, registerDepotWindowTemplate),
    dialogEntry<SellDialog>(sellDialogTemplateId, sellDialogHelpContext, registerSellDialogTemplate),
    dialogEntry<BuyDialog>(buyDialogTemplateId, buyDialogHelpContext, registerBuyDialogTemplate),
    dialogEntry<ArchiveWindow>(archiveWindowTemplateId, archiveWindowHelpContext, registerArchiveWindowTemplate),
    dialogEntry<ArchiveDeleteDialog>(archiveDeleteTemplateId, archiveDeleteHelpContext, registerArchiveDeleteTemplate),
    dialogEntry<ArchivePrintDialog>(archivePrintTemplateId, 0, registerArchivePrintTemplate),
};

}  // namespace

// The span points into the constexpr array, which has static storage, so it stays valid for the
// whole run. Its length follows the rows of the table.
std::span<const DialogEntry> depotDialogs() { return dialogs; }
