// The analysis windows on the starter set's ten-year history, photographed into the folder
// given as first argument:
//   selection_missing_file.png  "wo ist die Datei?" over the selection box, for an exchange
//                               whose quote file is gone
//   selection_box.png  chart_daily.png  chart_weekly.png  chart_combined.png  average_settings.png
// The program runs on a scratch drive C holding the starter set; the user's drives stay untouched.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>

#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "shots.h"
#include "starter_drive.h"
#include "user_control.h"

namespace {

QString folder;
bool ok = true;

// Steps carried out one at a time whenever a dialog waits for input.
std::deque<shots::Step> steps;

void shoot(HWND dialog, const char* name) { ok = shots::save(dialog, folder, name) && ok; }
void selectLine(HWND dialog, int list, const char* text) { shots::chooseText(dialog, list, text); }
void press(HWND dialog, int id) { shots::clickLater(dialog, id); }

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    folder = shots::outputFolder(argc, argv);

    QTemporaryDir scratch;
    if (!shots::prepareStarterDrive(scratch.path())) return 1;
    QFile::remove(scratch.path() + "/C/kq_daten/berlin/bn_daten.qxs");
    startUp(1, 0, SW_SHOWNORMAL);

    shots::runSteps(steps);
    steps = {
        [](HWND d) { shots::chooseLine(d, 100, 1); },  // Berlin
        [](HWND box) {
            ok = shots::saveOverOwner(box, folder, "selection_missing_file.png") && ok;
            press(box, IDOK);
        },
        // Choosing an exchange by hand leaves its markets unchosen, so "Alle Werte" is chosen too.
        [](HWND d) {
            shots::chooseLine(d, 100, 0);
            shots::chooseLine(d, 102, 0);
        },
        [](HWND d) { selectLine(d, 104, "DONAUM\xDCHLE"); },
        [](HWND d) {
            shoot(d, "selection_box.png");
            press(d, IDOK);
        },
        [](HWND d) {
            shoot(d, "chart_daily.png");
            SendMessage(d, WM_RBUTTONDOWN, 0, 0);
        },
        [](HWND d) {
            shoot(d, "chart_weekly.png");
            SendMessage(d, WM_RBUTTONDOWN, 0, 0);
        },
        [](HWND d) {
            shoot(d, "chart_combined.png");
            press(d, IDCANCEL);
        },
    };
    SendMessage(mainWindow, WM_COMMAND, 400, 0);
    steps = {[](HWND d) {
        shoot(d, "average_settings.png");
        press(d, IDCANCEL);
    }};
    SendMessage(mainWindow, WM_COMMAND, 415, 0);
    ok = shots::stopSteps() && steps.empty() && ok;
    DestroyWindow(mainWindow);
    return ok ? 0 : 1;
}
