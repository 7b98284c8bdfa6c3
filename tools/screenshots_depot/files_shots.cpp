// The depot's file dialogs and their messages, taken through the menu commands of the main
// window, photographed into the folder given as first argument:
//   rename_copy.png     "Depot kopieren ..." with the starter depot chosen and a new name typed
//   copy_done.png       its message over the dialog
//   file_dialog.png     "Depotdatei löschen ..." with the copy chosen
//   depot_deleted.png   its message over the main window
//   archive_delete.png  "Löschen im Archiv", from the archive window's "Löschen"
// The program runs on a scratch drive C holding the starter set; the user's drives stay untouched.
#include <QApplication>
#include <QTemporaryDir>
#include <deque>

#include "app/shell/main_window.h"
#include "app/shell/menu_commands.h"
#include "app/shell/startup.h"
#include "depot/dialogs/archive_delete_dialog.h"
#include "depot/dialogs/archive_window.h"
#include "depot/dialogs/file_choice.h"
#include "shots.h"
#include "starter_drive.h"

namespace {

using Files = FileChoiceDialog;
QString folder;
bool ok = true;
std::deque<shots::Step> steps;

// The file dialogs' captions name what they do with the file.
void shoot(HWND window, const char* name) { ok = shots::saveWithCaption(window, folder, name) && ok; }
void shootBox(HWND box, const char* name) { ok = shots::saveOverOwner(box, folder, name) && ok; }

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
            shots::chooseText(d, Files::fileList, "erstes.qxd");
            SetDlgItemText(d, Files::newField, "zweites");
            shoot(d, "rename_copy.png");
            shots::clickLater(d, IDOK);
        },
        [](HWND box) {
            shootBox(box, "copy_done.png");
            shots::clickLater(box, IDOK);
        },
    };
    SendMessage(mainWindow, WM_COMMAND, command::depotCopy, 0);

    steps = {
        [](HWND d) {
            shots::chooseText(d, Files::fileList, "zweites.qxd");
            shoot(d, "file_dialog.png");
            shots::clickLater(d, IDOK);
        },
        [](HWND box) {
            shootBox(box, "depot_deleted.png");
            shots::clickLater(box, IDOK);
        },
    };
    SendMessage(mainWindow, WM_COMMAND, command::depotDelete, 0);

    steps = {
        [](HWND d) {
            shots::chooseText(d, Files::fileList, "erstes.qxa");
            shots::clickLater(d, IDOK);
        },
        [](HWND d) { shots::clickLater(d, ArchiveWindow::deleteButton); },
        [](HWND d) {
            shots::chooseLine(d, ArchiveDeleteDialog::recordList, 0);
            shoot(d, "archive_delete.png");
            shots::clickLater(d, IDCANCEL);
        },
        [](HWND d) { shots::clickLater(d, IDCANCEL); },
    };
    SendMessage(mainWindow, WM_COMMAND, command::archiveOpen, 0);

    ok = shots::stopSteps() && steps.empty() && ok;
    DestroyWindow(mainWindow);
    return ok ? 0 : 1;
}
