#include "shots.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "user_control.h"

namespace shots {

QString outputFolder(int argc, char** argv) {
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    return folder;
}

bool save(HWND window, const QString& folder, const char* name) {
    QApplication::processEvents();
    QWidget* widget = platform::widgetOf(window);
    return widget && widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

bool photograph(DialogBase& dialog, const QString& folder, const char* name, const std::function<void(HWND)>& prepare) {
    bool saved = false, done = false;
    platform::setIdleHook([&](bool) {
        if (done || !dialog.hwnd) return;
        done = true;
        if (prepare) prepare(dialog.hwnd);
        saved = save(dialog.hwnd, folder, name);
        EndDialog(dialog.hwnd, 2);
    });
    runModal(0, &dialog);
    platform::setIdleHook({});
    return saved;
}

void click(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}

void clickLater(HWND dialog, int id) {
    PostMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}

void chooseLine(HWND dialog, int list, int line) {
    SendDlgItemMessage(dialog, list, LB_SETCURSEL, WPARAM(line), 0);
    SendMessage(dialog, WM_COMMAND, WPARAM(list), MAKELPARAM(GetDlgItem(dialog, list), LBN_SELCHANGE));
}

void chooseText(HWND dialog, int list, const char* text) {
    const LRESULT line = SendDlgItemMessage(dialog, list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    chooseLine(dialog, list, int(line));
}

void runSteps(std::deque<Step>& steps) {
    platform::setIdleHook([&steps](bool blocking) {
        HWND dialog = GetActiveWindow();
        if (!blocking || !platform::isDialogWindow(dialog) || steps.empty()) return;
        Step step = steps.front();
        steps.pop_front();
        step(dialog);
    });
}

void stopSteps() { platform::setIdleHook({}); }

}  // namespace shots
