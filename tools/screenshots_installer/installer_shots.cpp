// The installer as a person sees it, photographed into the folder given as first argument:
//   installer_source.png  installer_target.png  installer_free_space.png  installer_done.png
// (the two messages standing over the installer's window).
// It installs from a small set onto scratch drives; nothing touches the user's drives or menu.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <fstream>
#include <string>

#include "installer/installation.h"
#include "installer/installer.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/progman.h"
#include "shots.h"
#include "user_control.h"
#include "win/windows.h"

namespace {

QString folder;
bool allSaved = true;

void photograph(HWND window, const char* name) {
    QApplication::processEvents();
    QWidget* widget = platform::widgetOf(window);
    bool saved = widget && platform::windowPicture(window).save(folder + QLatin1Char('/') + QLatin1String(name));
    allSaved = allSaved && saved;
}

void click(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}

void chooseDrive(HWND dialog, int drive) {
    CheckRadioButton(dialog, 5000, 5011, 5000 + drive);
    click(dialog, IDOK);
}

// The dialog or message box in front: the one that is shown and not disabled by another.
HWND waitingDialog() {
    for (HWND hwnd = 0x1FFF; hwnd > 0; --hwnd)
        if (IsWindow(hwnd) && platform::isDialogWindow(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
            return hwnd;
    return 0;
}

std::string textOf(HWND dialog, int id) {
    char text[80] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// One run of the installer: each time it waits for the person, the window in front is
// photographed and answered: source A, target D, then OK to every message.
void install(const char* messagePicture) {
    bool messageTaken = false;
    platform::setIdleHook([&](bool blocking) {
        HWND active = waitingDialog();
        if (!blocking || !active) return;
        char caption[40] = {};
        GetWindowText(active, caption, sizeof caption);
        if (std::string(caption) == "Laufwerk") {
            bool source = textOf(active, 3000) == "( Quelle )";
            photograph(active, source ? "installer_source.png" : "installer_target.png");
            chooseDrive(active, source ? 0 : 3);
            return;
        }
        if (!messageTaken) allSaved = shots::saveOverOwner(active, folder, messagePicture) && allSaved;
        messageTaken = true;
        EndDialog(active, IDOK);
    });
    runInstaller(1, 0, SW_SHOWNORMAL);
    platform::setIdleHook({});
    platform::resetWindows();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    folder = shots::outputFolder(argc, argv);
    platform::clock::useVirtual();

    QTemporaryDir scratch;
    const std::string root = scratch.path().toStdString();
    for (const char* drive : {"A/kq_inst/kq_in", "C", "D", "data", "config"}) QDir(scratch.path()).mkpath(drive);
    for (const CopyRow& row : copyTable) {
        std::string name = row.source + std::string(row.source).rfind('\\') + 1;
        std::ofstream(root + "/A/kq_inst/kq_in/" + name, std::ios::binary) << "bytes of " << name;
    }
    platform::drives::setMap({{'A', root + "/A"}, {'C', root + "/C"}, {'D', root + "/D"}});
    platform::progman::Settings desktop{root + "/data", root + "/config", root + "/winhelp"};

    platform::drives::fixedFreeSpace()['D'] = 9999999;
    install("installer_free_space.png");

    platform::drives::fixedFreeSpace().clear();
    platform::progman::start(desktop);
    install("installer_done.png");
    return allSaved ? 0 : 1;
}
