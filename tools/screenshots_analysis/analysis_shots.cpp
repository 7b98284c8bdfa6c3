// The analysis windows on the starter set's ten-year history, photographed into the folder
// given as first argument:
//   selection_box.png  chart_daily.png  chart_weekly.png  chart_combined.png  average_settings.png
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
#include "tools/starter/starter_set.h"
#include "user_control.h"

namespace {

QString folder;
bool ok = true;

// Steps carried out one at a time whenever a dialog waits for input.
std::deque<std::function<void(HWND)>> steps;

void shoot(HWND dialog, const char* name) {
    QApplication::processEvents();
    ok = platform::widgetOf(dialog)->grab().save(folder + "/" + name) && ok;
}

void selectLine(HWND dialog, int list, const char* text) {
    const LRESULT index = SendDlgItemMessage(dialog, list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    SendDlgItemMessage(dialog, list, LB_SETCURSEL, WPARAM(index), 0);
    SendMessage(dialog, WM_COMMAND, WPARAM(list), MAKELPARAM(GetDlgItem(dialog, list), LBN_SELCHANGE));
}

void press(HWND dialog, int id) {
    PostMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}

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
    platform::setIdleHook({});
    DestroyWindow(mainWindow);
    return ok ? 0 : 1;
}
