/*
 * Gives each dialog a run function without parameters, built on one template that creates the
 * object, runs it over mainWindow, deletes it and returns its end value. Since no object outlives
 * its run, whatever one dialog leaves for the next has to sit in shared variables, such as the
 * currentSecurity and currentDepotPath that exportSeriesAscii reads. The dispatcher builds its
 * chains by comparing the end values.
 */
#include "dialog_chains.h"

#include "analysis/dialogs/average_settings_dialog.h"
#include "analysis/dialogs/chart_window.h"
#include "analysis/dialogs/winners_losers_dialog.h"
#include "app/framework/about_dialog.h"
#include "app/framework/dialog_base.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "card/dialogs/card_setup_dialog.h"
#include "card/dialogs/card_test_dialog.h"
#include "depot/dialogs/archive_delete_dialog.h"
#include "depot/dialogs/archive_print_dialog.h"
#include "depot/dialogs/archive_window.h"
#include "depot/dialogs/buy_dialog.h"
#include "depot/dialogs/cost_dialog.h"
#include "depot/dialogs/depot_window.h"
#include "depot/dialogs/file_dialog.h"
#include "depot/dialogs/rename_copy_dialog.h"
#include "depot/dialogs/sell_dialog.h"
#include "main_window.h"
#include "pages/dialogs/page_dialog.h"
#include "pages/dialogs/text_pages_dialog.h"
#include "quotes/acquisition/dialogs/acquisition_dialog.h"
#include "quotes/acquisition/dialogs/page_locks_dialog.h"
#include "quotes/database/ascii_export.h"
#include "quotes/database/dialogs/archive_export_dialog.h"
#include "quotes/database/dialogs/archive_import_dialog.h"
#include "quotes/database/dialogs/protocol_review_dialog.h"
#include "quotes/database/dialogs/quote_correction_dialog.h"
#include "quotes/database/dialogs/security_selection_box.h"

namespace {

// Runs a fresh object of class D over the main window and destroys it right after its run,
// always through its exact class (DialogBase has no virtual destructor on purpose).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
template <class D, class... Args>
int runDialog(Args... args) {
    D* dialog = new D(args...);
    // Returns once the dialog has ended, so the object stays alive for as long as DLGPROC may
    // route messages to it.
    int result = runModal(mainWindow, dialog);
    // The base destructor frees the procedure instance and clears currentDialog, which is why this
    // cannot come before the end of the run.
    delete dialog;
    return result;
}
#pragma GCC diagnostic pop

}  // namespace

// The one run with a constructor argument: DialogBase itself has to be told its template, while
// the derived dialogs are built without arguments.
int runAbout() { return runDialog<DialogBase>(aboutTemplateId); }
int runSelectionBox() { return runDialog<SecuritySelectionBox>(); }
int runQuoteCorrection() { return runDialog<QuoteCorrectionDialog>(); }
int runArchiveExport() { return runDialog<ArchiveExportDialog>(); }
int runArchiveImport() { return runDialog<ArchiveImportDialog>(); }
int runTextPages() { return runDialog<TextPagesDialog>(); }
int runCardTest() { return runDialog<CardTestDialog>(); }
int runCardSetup() { return runDialog<CardSetupDialog>(); }
int runPageDialog() { return runDialog<PageDialog>(); }
int runAcquisition() { return runDialog<AcquisitionDialog>(); }
int runPageLocks() { return runDialog<PageLocksDialog>(); }
int runProtocolReview() { return runDialog<ProtocolReviewDialog>(); }
// The caller sets chartMode beforehand, as chartLoop does.
int runChartWindow() { return runDialog<ChartWindow>(); }
int runAverageSettings() { return runDialog<AverageSettingsDialog>(); }
int runWinnersLosers() { return runDialog<WinnersLosersDialog>(); }
int runCostDialog() { return runDialog<CostDialog>(); }
// One dialog serves depots, archives and the text export, so fileDialogMode has to be set before
// the call.
int runFileDialog() { return runDialog<FileDialog>(); }
// Renaming and copying share this dialog; fileDialogMode tells which of the two is wanted and
// whether for a depot or an archive.
int runRenameCopy() { return runDialog<RenameCopyDialog>(); }
int runDepotWindow() { return runDialog<DepotWindow>(); }
int runBuyDialog() { return runDialog<BuyDialog>(); }
int runSellDialog() { return runDialog<SellDialog>(); }
int runArchiveWindow() { return runDialog<ArchiveWindow>(); }
int runArchiveDelete() { return runDialog<ArchiveDeleteDialog>(); }
int runArchivePrint() { return runDialog<ArchivePrintDialog>(); }

// To be called after the selection box and the file dialog have both ended with dialogOk, since
// the series and the target path are taken from what is then current.
void exportSeriesAscii() {
    // A file that cannot be written whole is told as one that cannot be opened: either way the
    // user does not have the export.
    if (writeSeriesAscii(currentDepotPath, currentSecurity.series, currentSecurity.seriesCount) !=
        AsciiExportResult::ok)
        showSystemMessage(currentDepotPath, missingFileCaption, 0);
}
