// The command dispatcher: every menu command is a chain of modal dialogs, each a fresh object
// created, run and destroyed in turn; the end value of one decides which one comes next.
#include <cstdio>

#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "dialog_chains.h"
#include "main_window.h"
#include "win/dos.h"

namespace {

constexpr int ok = 1;

void repaint() { UpdateWindow(mainWindow); }
void compact() { GlobalCompact(static_cast<DWORD>(-1)); }

void chartLoop(int16_t mode) {
    chartMode = mode;
    for (;;) {
        if (runSelectionBox() != ok) return;
        if (runChartWindow() != ok) return;
        repaint();
    }
}

// The depot window asks for another dialog by its end value and comes back after it.
void depotLoop() {
    for (;;) {
        switch (runDepotWindow()) {
        case 2006: runCostDialog(); break;
        case 2004: runSellDialog(); break;
        case 2002: runBuyDialog(); break;
        default: return;
        }
    }
}

void archiveLoop() {
    for (;;) {
        switch (runArchiveWindow()) {
        case 2102: runArchiveDelete(); break;
        case 2100: runArchivePrint(); break;
        default: return;
        }
    }
}

// Forwards a command nobody here knows to the active MDI child, if there is one.
void forwardToActiveChild(WORD command, LPARAM lParam) {
    HWND child = static_cast<HWND>(SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0));
    if (child && IsWindow(child)) SendMessage(child, WM_COMMAND, command, lParam);
}

}  // namespace

void deleteCurrentDepotFile() {
    char text[200];
    const char* format = dos::unlink(currentDepotPath) == 0 ? "Datei\n%s\nist gelöscht!" : "kann Datei\n%s\nnicht löschen !";
    std::snprintf(text, sizeof text, format, currentDepotPath);
    showMessage(text, defaultCaption, MB_OK);
}

LRESULT dispatchCommand(HWND, WORD command, LPARAM lParam) {
    currentSecurity.keepEmptyDays = 0;
    switch (command) {
    case 99:
        runAbout();
        break;
    case 102:
        currentSecurity.keepEmptyDays = 1;
        if (runSelectionBox() == ok) {
            repaint();
            runQuoteCorrection();
        }
        repaint(), compact();
        break;
    case 104:
        if (runSelectionBox() == ok) {
            fileDialogMode = 4;
            if (runFileDialog() == ok) exportSeriesAscii();
            fileDialogMode = 0;
        }
        repaint(), compact();
        break;
    case 106: runArchiveExport(); repaint(), compact(); break;
    case 108: runArchiveImport(); repaint(), compact(); break;
    case 109: runTextPages(); repaint(), compact(); break;
    case 110: PostQuitMessage(0); break;
    case 200:
    case 204: runCardTest(); break;
    case 202: runCardSetup(); repaint(), compact(); break;
    case 300: runPageDialog(); repaint(), compact(); break;
    case 302: runAcquisition(); break;
    case 304: runPageLocks(); break;
    case 306: runProtocolReview(); repaint(), compact(); break;
    case 400: chartLoop(0); repaint(), compact(); break;
    case 405: chartLoop(1); repaint(), compact(); break;
    case 410: chartLoop(2); repaint(), compact(); break;
    case 415: runAverageSettings(); repaint(), compact(); break;
    case 420: runWinnersLosers(); break;
    case 500:
        costDialogMode = 1, fileDialogMode = 1, depotOpenMode = 1;
        if (runCostDialog() == ok && runFileDialog() == ok) depotLoop();
        repaint(), compact();
        break;
    case 502:
        costDialogMode = 2, fileDialogMode = 2, depotOpenMode = 2;
        if (runFileDialog() == ok) depotLoop();
        repaint(), compact();
        break;
    case 504: fileDialogMode = 1; runRenameCopy(); break;
    case 506: fileDialogMode = 2; runRenameCopy(); break;
    case 508:
        fileDialogMode = 5;
        if (runFileDialog() == ok) deleteCurrentDepotFile();
        break;
    case 600:
        fileDialogMode = 3;
        if (runFileDialog() == ok) archiveLoop();
        repaint(), compact();
        break;
    case 601: fileDialogMode = 3; runRenameCopy(); break;
    case 603: fileDialogMode = 4; runRenameCopy(); break;
    case 605:
        fileDialogMode = 6;
        if (runFileDialog() == ok) deleteCurrentDepotFile();
        break;
    case 700: WinHelp(mainWindow, helpFile, HELP_INDEX, 0); break;
    default: forwardToActiveChild(command, lParam); break;
    }
    return 0;
}
