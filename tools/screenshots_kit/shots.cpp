/*
 * Photographs dialogs and message boxes while their modal loops run, by working from the
 * platform's idle hook. A caller either hands over one dialog, which is run, pictured and closed
 * in a single call, or sets a list of steps that are used up as windows wait. Both ways install
 * the same hook, so they cannot be active together, and both take it out again at the end.
 */
#include "shots.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>

#include "user_control.h"

namespace shots {

QString outputFolder(int argc, char** argv) {
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    return folder;
}

bool save(HWND window, const QString& folder, const char* name) {
    // Pending events are handled first, so that the picture shows the controls after their latest
    // changes.
    QApplication::processEvents();
    QWidget* widget = platform::widgetOf(window);
    return widget && widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

bool saveWithCaption(HWND window, const QString& folder, const char* name) {
    QApplication::processEvents();
    const QImage picture = platform::windowPicture(window);
    return !picture.isNull() && picture.save(folder + QLatin1Char('/') + QLatin1String(name));
}

bool photograph(DialogBase& dialog, const QString& folder, const char* name, const std::function<void(HWND)>& prepare) {
    bool saved = false, done = false;
    // runModal blocks until the dialog ends, so the picture has to be taken from inside the hook.
    // The hook holds references to this function's locals and is therefore cleared before the
    // return.
    platform::setIdleHook([&](bool) {
        if (done || !dialog.hwnd) return;
        // Set before the scene is prepared, because handling events while saving can bring the
        // hook in again.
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
    // Posted, not sent: the step returns first, and the button's handler runs later from the
    // dialog's own message loop.
    PostMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}

void chooseLine(HWND dialog, int list, int line) {
    SendDlgItemMessage(dialog, list, LB_SETCURSEL, WPARAM(line), 0);
    SendMessage(dialog, WM_COMMAND, WPARAM(list), MAKELPARAM(GetDlgItem(dialog, list), LBN_SELCHANGE));
}

void chooseText(HWND dialog, int list, const char* text) {
    // Starting at -1 searches from the first line. Without a match the result is LB_ERR, -1, which
    // is passed on as the line.
    const LRESULT line = SendDlgItemMessage(dialog, list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    chooseLine(dialog, list, int(line));
}

namespace {

bool unplannedWindow = false;

// The window a person would act on now: a message box in front of everything, else the
// active dialog.
HWND waitingWindow() {
    if (HWND box = messageBoxInFront()) return box;
    HWND active = GetActiveWindow();
    return platform::isDialogWindow(active) ? active : 0;
}

QString captionOf(HWND window) {
    char caption[128] = {};
    GetWindowText(window, caption, sizeof caption);
    return QString::fromLatin1(caption);
}

}  // namespace

void runSteps(std::deque<Step>& steps) {
    unplannedWindow = false;
    // The list is held by reference, so a caller may assign new steps between two dialogs without
    // installing the hook again.
    platform::setIdleHook([&steps](bool blocking) {
        HWND window = waitingWindow();
        if (!blocking || !window) return;
        if (steps.empty()) {
            std::fprintf(stderr, "screenshots: \"%s\" waits, but no step is left\n",
                         captionOf(window).toLocal8Bit().constData());
            unplannedWindow = true;
            EndDialog(window, IDCANCEL);
            return;
        }
        Step step = steps.front();
        // Taken off the list before it runs: a step that opens another window lets the hook in
        // again, and that window must get the next step.
        steps.pop_front();
        step(window);
    });
}

bool stopSteps() {
    platform::setIdleHook({});
    return !unplannedWindow;
}

HWND messageBoxInFront() {
    HWND newest = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        HWND hwnd = platform::windowOfWidget(widget);
        // The highest handle among the visible boxes is taken as the newest.
        if (hwnd > newest && widget->isVisible() && platform::isMessageBox(hwnd)) newest = hwnd;
    }
    return newest;
}

bool saveOverOwner(HWND box, const QString& folder, const char* name) {
    QApplication::processEvents();
    QWidget* boxWidget = platform::widgetOf(box);
    QWidget* ownerWidget = platform::widgetOf(GetWindow(box, GW_OWNER));
    if (!boxWidget) return false;
    if (!ownerWidget) return saveWithCaption(box, folder, name);  // nothing stands behind it
    const QImage owner = platform::windowPicture(GetWindow(box, GW_OWNER));
    const QImage over = platform::windowPicture(box);
    // Both pictures put their client area at the same place, so the clients' distance on the
    // screen is the pictures' distance; a box larger than its owner widens the picture.
    const QPoint offset = boxWidget->mapToGlobal(QPoint()) - ownerWidget->mapToGlobal(QPoint());
    // With an owner of 100 by 80 and a box of 130 by 40 at offset (-10, 20), the area starts at
    // (-10, 0) and measures 130 by 80. The owner is then drawn at (10, 0) and the box at (0, 20),
    // so neither is cut off.
    const QRect area = QRect(QPoint(), owner.size()).united(QRect(offset, over.size()));
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 128));  // the desktop
    QPainter painter(&picture);
    painter.drawImage(-area.topLeft(), owner);
    painter.drawImage(offset - area.topLeft(), over);
    painter.end();
    return picture.save(folder + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace shots
