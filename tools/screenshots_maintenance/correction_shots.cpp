// The quote correction of a starter security in both of its modes, photographed into the
// folder given as first argument: correction_change.png  correction_split.png
// The program runs on a scratch drive C holding the starter set; the user's drives stay untouched.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>

#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "demo/demo_card.h"
#include "platform/drives.h"
#include "platform/printers.h"
#include "quotes/database/dialogs/quote_correction_dialog.h"
#include "tools/starter/starter_set.h"
#include "user_control.h"

namespace {

using Correction = QuoteCorrectionDialog;
QString folder;
bool ok = true;
std::deque<std::function<void(HWND)>> steps;

void shoot(HWND dialog, const char* name) {
    QApplication::processEvents();
    ok = platform::widgetOf(dialog)->grab().save(folder + "/" + name) && ok;
}

void select(HWND dialog, int list, int line) {
    SendDlgItemMessage(dialog, list, LB_SETCURSEL, WPARAM(line), 0);
    SendMessage(dialog, WM_COMMAND, WPARAM(list), MAKELPARAM(GetDlgItem(dialog, list), LBN_SELCHANGE));
}

void press(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}

int lastLine(HWND dialog, int list) { return int(SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0)) - 1; }

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    QTemporaryDir scratch;
    QDir(scratch.path()).mkpath("C");
    platform::drives::setMap({{'C', (scratch.path() + "/C").toStdString()}});
    platform::registerPrinterDrivers();
    demo::registerDemoCard();
    if (!starter::writeStarterSet('C')) return 1;
    startUp(1, 0, SW_SHOWNORMAL);

    platform::setIdleHook([](bool blocking) {
        HWND dialog = GetActiveWindow();
        if (!blocking || !platform::isDialogWindow(dialog) || steps.empty()) return;
        auto step = steps.front();
        steps.pop_front();
        step(dialog);
    });
    steps = {
        [](HWND d) {
            select(d, 104, 0);
            press(d, IDOK);
        },
        [](HWND d) {
            press(d, Correction::lockButton);
            CheckDlgButton(d, Correction::changeMode, BST_CHECKED);
            press(d, Correction::changeMode);
            select(d, Correction::dateList, lastLine(d, Correction::dateList));
            shoot(d, "correction_change.png");
            CheckDlgButton(d, Correction::changeMode, BST_UNCHECKED);
            CheckDlgButton(d, Correction::splitMode, BST_CHECKED);
            press(d, Correction::splitMode);
            select(d, Correction::dateList, lastLine(d, Correction::dateList) / 2);
            SetDlgItemText(d, Correction::secondRatio, "10");
            shoot(d, "correction_split.png");
            press(d, IDCANCEL);
        },
    };
    SendMessage(mainWindow, WM_COMMAND, 102, 0);
    platform::setIdleHook({});
    DestroyWindow(mainWindow);
    return ok ? 0 : 1;
}
