// The command dispatcher: every menu command is a chain of modal dialogs, each a fresh object
// created, run and destroyed in turn; the end value of one decides which one comes next.
#include <cstdio>

#include "analysis/dialogs/average_settings_dialog.h"
#include "analysis/dialogs/chart_window.h"
#include "analysis/dialogs/winners_losers_dialog.h"
#include "app/framework/dialog_base.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "card/dialogs/card_setup_dialog.h"
#include "card/dialogs/card_test_dialog.h"
#include "depot/depot_file_management.h"
#include "depot/dialogs/archive_delete_dialog.h"
#include "depot/dialogs/archive_print_dialog.h"
#include "depot/dialogs/archive_window.h"
#include "depot/dialogs/buy_dialog.h"
#include "depot/dialogs/cost_dialog.h"
#include "depot/dialogs/depot_window.h"
#include "depot/dialogs/file_dialog.h"
#include "depot/dialogs/rename_copy_dialog.h"
#include "depot/dialogs/sell_dialog.h"
#include "dialog_chains.h"
#include "main_window.h"
#include "menu_commands.h"
#include "pages/dialogs/page_dialog.h"
#include "pages/dialogs/text_pages_dialog.h"
#include "quotes/acquisition/dialogs/acquisition_dialog.h"
#include "quotes/acquisition/dialogs/page_locks_dialog.h"
#include "quotes/database/dialogs/archive_export_dialog.h"
#include "quotes/database/dialogs/archive_import_dialog.h"
#include "quotes/database/dialogs/protocol_review_dialog.h"
#include "quotes/database/dialogs/quote_correction_dialog.h"
#include "quotes/database/dialogs/security_selection_box.h"

namespace {

// UpdateWindow has the pending WM_PAINT handled at once, so the area a closed dialog uncovered is
// redrawn before the chain goes on instead of waiting for the message loop.
void repaint() { UpdateWindow(mainWindow); }
// Asking for the largest possible block, -1, makes 16-bit Windows move and discard what it can in
// the global heap. The chains do this after their dialogs are destroyed, when the memory of those
// objects is free again.
void compact() { GlobalCompact(static_cast<DWORD>(-1)); }

// Alternates between choosing a security and showing its chart until either dialog ends with
// something other than dialogOk. The mode is stored once before the loop, so every chart of the
// run starts from the same kind.
void chartLoop(int16_t mode) {
    chartMode = mode;
    for (;;) {
        if (runOverMainWindow<SecuritySelectionBox>() != dialogOk) return;
        if (runOverMainWindow<ChartWindow>() != dialogOk) return;
        repaint();
    }
}

// The depot window asks for another dialog by its end value and comes back after it.
void depotLoop() {
    // Each turn makes a new DepotWindow, so what must outlast a trip to another dialog has to live
    // outside the object. The end value of the cost, sell or buy dialog is ignored: the depot
    // window comes back either way. Any other end value leaves the loop, including the -1 of a
    // window that could not be created, which therefore cannot repeat forever.
    for (;;) {
        switch (runOverMainWindow<DepotWindow>()) {
        case depotWindowCosts: runOverMainWindow<CostDialog>(); break;
        case depotWindowSells: runOverMainWindow<SellDialog>(); break;
        case depotWindowBuys: runOverMainWindow<BuyDialog>(); break;
        default: return;
        }
    }
}

// Works as depotLoop does: the archive window returns after a delete or print dialog however that
// one ended, and any end value without a case closes the chain.
void archiveLoop() {
    for (;;) {
        switch (runOverMainWindow<ArchiveWindow>()) {
        case archiveWindowDeletes: runOverMainWindow<ArchiveDeleteDialog>(); break;
        case archiveWindowPrints: runOverMainWindow<ArchivePrintDialog>(); break;
        default: return;
        }
    }
}

// Forwards a command nobody here knows to the active MDI child, if there is one.
void forwardToActiveChild(WORD id, LPARAM lParam) {
    // The client answers 0 when no child is active; then the command is dropped without a message.
    HWND child = static_cast<HWND>(SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0));
    if (child && IsWindow(child)) SendMessage(child, WM_COMMAND, id, lParam);
}

}  // namespace

// Works on whatever currentDepotPath holds, so the file dialog must have ended with dialogOk
// first; both delete commands run it only then.
void deleteCurrentDepotFile() {
    char text[200];
    // Both texts must keep exactly one %s, because the single snprintf call below passes just the
    // path.
    const char* format =
        deleteDepotOrArchive(currentDepotPath) ? "Datei\n%s\nist gelöscht!" : "kann Datei\n%s\nnicht löschen !";
    // A text too long for the buffer is cut to 199 characters and a terminator, so a long path
    // shortens the message but cannot overrun it.
    std::snprintf(text, sizeof text, format, currentDepotPath);
    showMessage(text, defaultCaption, MB_OK);
}

// The dialogs of a chain share no object; they hand over through globals such as currentSecurity,
// currentDepotPath and the mode variables. A mode therefore has to be set before the dialog that
// it is meant for is run.
LRESULT dispatchCommand(HWND, WORD id, LPARAM lParam) {
    using namespace command;
    // Reset for each command, because the quotes chain leaves the flag at 1 when it ends. A chart
    // command following it thus starts with 0 again.
    currentSecurity.keepEmptyDays = 0;
    switch (id) {
    case about: runAbout(); break;
    case quotes:
        // Set after the reset and before the first dialog, so the selection and the correction
        // both run with 1.
        currentSecurity.keepEmptyDays = 1;
        if (runOverMainWindow<SecuritySelectionBox>() == dialogOk) {
            repaint();
            runOverMainWindow<QuoteCorrectionDialog>();
        }
        // Stands outside the if, so a cancelled selection is cleaned up after as well.
        repaint(), compact();
        break;
    case exportAscii:
        if (runOverMainWindow<SecuritySelectionBox>() == dialogOk) {
            // The export needs two confirmed dialogs: the first settles the security, the second
            // the target path. The mode goes back to idle even when the file dialog is cancelled.
            fileDialogMode = fileExportText;
            if (runOverMainWindow<FileDialog>() == dialogOk) exportSeriesAscii();
            fileDialogMode = fileDialogIdle;
        }
        repaint(), compact();
        break;
    case exportArchive:
        runOverMainWindow<ArchiveExportDialog>();
        repaint(), compact();
        break;
    case importArchive:
        runOverMainWindow<ArchiveImportDialog>();
        repaint(), compact();
        break;
    case storedTexts:
        runOverMainWindow<TextPagesDialog>();
        repaint(), compact();
        break;
    // Only queues the end: messageLoop leaves when GetMessage meets WM_QUIT, and the 0 given here
    // becomes its return value.
    case quit: PostQuitMessage(0); break;
    case cardClear:
    case cardTest: runOverMainWindow<CardTestDialog>(); break;
    case cardSetup:
        runOverMainWindow<CardSetupDialog>();
        repaint(), compact();
        break;
    case page:
        runOverMainWindow<PageDialog>();
        repaint(), compact();
        break;
    case acquisition: runOverMainWindow<AcquisitionDialog>(); break;
    case pageLocks: runOverMainWindow<PageLocksDialog>(); break;
    case protocol:
        runOverMainWindow<ProtocolReviewDialog>();
        repaint(), compact();
        break;
    case dailyChart:
        chartLoop(chartDaily);
        repaint(), compact();
        break;
    case weeklyChart:
        chartLoop(chartWeekly);
        repaint(), compact();
        break;
    case combinedChart:
        chartLoop(chartCombined);
        repaint(), compact();
        break;
    case averages:
        runOverMainWindow<AverageSettingsDialog>();
        repaint(), compact();
        break;
    case winnersLosers: runOverMainWindow<WinnersLosersDialog>(); break;
    case depotNew:
        // All three modes are set before the first dialog. The && keeps the order: a cancelled
        // cost dialog means no file dialog, and the depot window opens only when both were
        // confirmed.
        costDialogMode = newDepotMode, fileDialogMode = fileNewDepot, depotOpenMode = newDepotMode;
        if (runOverMainWindow<CostDialog>() == dialogOk && runOverMainWindow<FileDialog>() == dialogOk) depotLoop();
        repaint(), compact();
        break;
    case depotOpen:
        costDialogMode = openedDepotMode, fileDialogMode = fileOpenDepot, depotOpenMode = openedDepotMode;
        if (runOverMainWindow<FileDialog>() == dialogOk) depotLoop();
        repaint(), compact();
        break;
    case depotRename:
        // One dialog class serves four commands, renaming and copying for depots and archives;
        // this mode is all that the dispatcher gives it to tell them apart.
        fileDialogMode = renameDepotFile;
        runOverMainWindow<RenameCopyDialog>();
        break;
    case depotCopy:
        fileDialogMode = copyDepotFile;
        runOverMainWindow<RenameCopyDialog>();
        break;
    case depotDelete:
        fileDialogMode = fileDeleteDepot;
        if (runOverMainWindow<FileDialog>() == dialogOk) deleteCurrentDepotFile();
        break;
    case archiveOpen:
        fileDialogMode = fileOpenArchive;
        if (runOverMainWindow<FileDialog>() == dialogOk) archiveLoop();
        repaint(), compact();
        break;
    case archiveRename:
        fileDialogMode = renameArchiveFile;
        runOverMainWindow<RenameCopyDialog>();
        break;
    case archiveCopy:
        fileDialogMode = copyArchiveFile;
        runOverMainWindow<RenameCopyDialog>();
        break;
    case archiveDelete:
        fileDialogMode = fileDeleteArchive;
        // Archives are deleted by the same function as depots, since it takes its path from
        // currentDepotPath in both cases.
        if (runOverMainWindow<FileDialog>() == dialogOk) deleteCurrentDepotFile();
        break;
    case helpIndex: WinHelp(mainWindow, helpFile, HELP_INDEX, 0); break;
    default: forwardToActiveChild(id, lParam); break;
    }
    return 0;
}
