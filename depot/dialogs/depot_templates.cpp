/*
 * Gathers the template registrations of the nine depot dialogs into one call, so that start-up
 * code needs to know a single function. A new dialog with its own template has to be added to this
 * list.
 */
#include "depot_templates.h"

#include "archive_delete_dialog.h"
#include "archive_print_dialog.h"
#include "archive_window.h"
#include "buy_dialog.h"
#include "cost_dialog.h"
#include "depot_window.h"
#include "file_dialog.h"
#include "rename_copy_dialog.h"
#include "sell_dialog.h"

void registerDepotTemplates(HINSTANCE instance) {
    registerFileDialogTemplate(instance);
    registerRenameCopyTemplate(instance);
    registerCostDialogTemplate(instance);
    registerDepotWindowTemplate(instance);
    registerSellDialogTemplate(instance);
    registerBuyDialogTemplate(instance);
    registerArchiveWindowTemplate(instance);
    registerArchiveDeleteTemplate(instance);
    registerArchivePrintTemplate(instance);
}
