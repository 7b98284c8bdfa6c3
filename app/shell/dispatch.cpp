// The command dispatcher: every menu command is a chain of modal dialogs, each a fresh object
// created, run and destroyed in turn; the end value of one decides which one comes next.
#include <cstdio>

#include "app/framework/dialog_base.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "depot/depot_file_management.h"
#include "dialog_chains.h"
#include "main_window.h"
#include "menu_commands.h"

namespace {

void repaint() { UpdateWindow(mainWindow); }
void compact() { GlobalCompact(static_cast<DWORD>(-1)); }

void chartLoop(int16_t mode) {
    chartMode = mode;
    for (;;) {
        if (runSelectionBox() != dialogOk) return;
        if (runChartWindow() != dialogOk) return;
        repaint();
    }
}

// The depot window asks for another dialog by its end value and comes back after it.
void depotLoop() {
    for (;;) {
        switch (runDepotWindow()) {
        case depotWindowCosts: runCostDialog(); break;
        case depotWindowSells: runSellDialog(); break;
        case depotWindowBuys: runBuyDialog(); break;
        default: return;
        }
    }
}

void archiveLoop() {
    for (;;) {
        switch (runArchiveWindow()) {
        case archiveWindowDeletes: runArchiveDelete(); break;
        case archiveWindowPrints: runArchivePrint(); break;
        default: return;
        }
    }
}

// Forwards a command nobody here knows to the active MDI child, if there is one.
void forwardToActiveChild(WORD id, LPARAM lParam) {
    HWND child = static_cast<HWND>(SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0));
    if (child && IsWindow(child)) SendMessage(child, WM_COMMAND, id, lParam);
}

}  // namespace

void deleteCurrentDepotFile() {
    char text[200];
    const char* format =
        deleteDepotOrArchive(currentDepotPath) ? "Datei\n%s\nist gelöscht!" : "kann Datei\n%s\nnicht löschen !";
    std::snprintf(text, sizeof text, format, currentDepotPath);
    showMessage(text, defaultCaption, MB_OK);
}

LRESULT dispatchCommand(HWND, WORD id, LPARAM lParam) {
    using namespace command;
    currentSecurity.keepEmptyDays = 0;
    switch (id) {
    case about: runAbout(); break;
    case quotes:
        currentSecurity.keepEmptyDays = 1;
        if (runSelectionBox() == dialogOk) {
            repaint();
            runQuoteCorrection();
        }
        repaint(), compact();
        break;
    case exportAscii:
        if (runSelectionBox() == dialogOk) {
            fileDialogMode = fileExportText;
            if (runFileDialog() == dialogOk) exportSeriesAscii();
            fileDialogMode = fileDialogIdle;
        }
        repaint(), compact();
        break;
    case exportArchive:
        runArchiveExport();
        repaint(), compact();
        break;
    case importArchive:
        runArchiveImport();
        repaint(), compact();
        break;
    case storedTexts:
        runTextPages();
        repaint(), compact();
        break;
    case quit: PostQuitMessage(0); break;
    case cardClear:
    case cardTest: runCardTest(); break;
    case cardSetup:
        runCardSetup();
        repaint(), compact();
        break;
    case page:
        runPageDialog();
        repaint(), compact();
        break;
    case acquisition: runAcquisition(); break;
    case pageLocks: runPageLocks(); break;
    case protocol:
        runProtocolReview();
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
        runAverageSettings();
        repaint(), compact();
        break;
    case winnersLosers: runWinnersLosers(); break;
    case depotNew:
        costDialogMode = newDepotMode, fileDialogMode = fileNewDepot, depotOpenMode = newDepotMode;
        if (runCostDialog() == dialogOk && runFileDialog() == dialogOk) depotLoop();
        repaint(), compact();
        break;
    case depotOpen:
        costDialogMode = openedDepotMode, fileDialogMode = fileOpenDepot, depotOpenMode = openedDepotMode;
        if (runFileDialog() == dialogOk) depotLoop();
        repaint(), compact();
        break;
    case depotRename:
        fileDialogMode = renameDepotFile;
        runRenameCopy();
        break;
    case depotCopy:
        fileDialogMode = copyDepotFile;
        runRenameCopy();
        break;
    case depotDelete:
        fileDialogMode = fileDeleteDepot;
        if (runFileDialog() == dialogOk) deleteCurrentDepotFile();
        break;
    case archiveOpen:
        fileDialogMode = fileOpenArchive;
        if (runFileDialog() == dialogOk) archiveLoop();
        repaint(), compact();
        break;
    case archiveRename:
        fileDialogMode = renameArchiveFile;
        runRenameCopy();
        break;
    case archiveCopy:
        fileDialogMode = copyArchiveFile;
        runRenameCopy();
        break;
    case archiveDelete:
        fileDialogMode = fileDeleteArchive;
        if (runFileDialog() == dialogOk) deleteCurrentDepotFile();
        break;
    case helpIndex: WinHelp(mainWindow, helpFile, HELP_INDEX, 0); break;
    default: forwardToActiveChild(id, lParam); break;
    }
    return 0;
}
