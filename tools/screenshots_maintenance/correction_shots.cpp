// The quote correction of a starter security in both of its modes, photographed into the
// folder given as first argument: correction_change.png  correction_split.png
// The program runs on a scratch drive C holding the starter set; the user's drives stay untouched.
#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>

#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "quotes/database/dialogs/quote_correction_dialog.h"
#include "shots.h"
#include "starter_drive.h"

namespace {

using Correction = QuoteCorrectionDialog;
using shots::chooseLine;
using shots::click;
QString folder;
bool ok = true;
std::deque<shots::Step> steps;

void shoot(HWND dialog, const char* name) { ok = shots::save(dialog, folder, name) && ok; }

int lastLine(HWND dialog, int list) { return int(SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0)) - 1; }

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    folder = shots::outputFolder(argc, argv);

    QTemporaryDir scratch;
    if (!shots::prepareStarterDrive(scratch.path())) return 1;
    startUp(1, 0, SW_SHOWNORMAL);

    shots::runSteps(steps);
    steps = {
        [](HWND d) {
            chooseLine(d, 104, 0);
            click(d, IDOK);
        },
        [](HWND d) {
            click(d, Correction::lockButton);
            CheckDlgButton(d, Correction::changeMode, BST_CHECKED);
            click(d, Correction::changeMode);
            chooseLine(d, Correction::dateList, lastLine(d, Correction::dateList));
            shoot(d, "correction_change.png");
            CheckDlgButton(d, Correction::changeMode, BST_UNCHECKED);
            CheckDlgButton(d, Correction::splitMode, BST_CHECKED);
            click(d, Correction::splitMode);
            chooseLine(d, Correction::dateList, lastLine(d, Correction::dateList) / 2);
            SetDlgItemText(d, Correction::secondRatio, "10");
            shoot(d, "correction_split.png");
            click(d, IDCANCEL);
        },
    };
    SendMessage(mainWindow, WM_COMMAND, 102, 0);
    shots::stopSteps();
    DestroyWindow(mainWindow);
    return ok ? 0 : 1;
}
