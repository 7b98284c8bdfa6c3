// The main window (with the "Übertragung" menu open and its hint in the status line) and the
// about dialog, photographed into the folder given as first argument:
//   main_window.png  about.png
// The program runs on a scratch drive C holding the starter set; the user's drives stay untouched.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include "app/framework/dialog_base.h"
#include "app/shell/dialog_chains.h"
#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "platform/clock.h"
#include "shots.h"
#include "starter_drive.h"
#include "user_control.h"

namespace {

void drain() {
    MSG message;
    for (int round = 0; round < 5; ++round) {
        QApplication::processEvents();
        while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
}

// The frame with its open menu drawn where it stands on the screen.
QPixmap frameWithMenu(QWidget* frame, QMenu* menu) {
    QPixmap picture = frame->grab();
    if (menu && menu->isVisible()) {
        QPainter painter(&picture);
        painter.drawPixmap(frame->mapFromGlobal(menu->pos()), menu->grab());
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString folder = shots::outputFolder(argc, argv);

    QTemporaryDir scratch;
    if (!shots::prepareStarterDrive(scratch.path())) return 1;

    startUp(1, 0, SW_SHOWNORMAL);
    drain();
    QWidget* frame = platform::widgetOf(mainWindow);
    auto* bar = frame->findChild<QMenuBar*>();
    QMenu* transfer = bar ? bar->actions().value(2)->menu() : nullptr;
    if (transfer) {
        bar->setActiveAction(bar->actions().value(2));
        drain();
        for (QAction* action : transfer->actions())
            if (action->text().startsWith(QStringLiteral("KQ B"))) transfer->setActiveAction(action);
    }
    // Let the 2-second timer put the clock and the memory figure into the status line too.
    clockDue = 1;
    drain();
    bool ok = frameWithMenu(frame, transfer).save(folder + "/main_window.png");
    if (transfer) transfer->hide();
    drain();

    platform::setIdleHook([&](bool blocking) {
        HWND dialog = GetActiveWindow();
        if (!blocking || !platform::isDialogWindow(dialog)) return;
        QApplication::processEvents();
        ok = platform::widgetOf(dialog)->grab().save(folder + "/about.png") && ok;
        EndDialog(dialog, IDOK);
    });
    runAbout();
    platform::setIdleHook({});
    DestroyWindow(mainWindow);
    return ok ? 0 : 1;
}
