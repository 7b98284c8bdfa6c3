// Winners and losers after a transfer of the demo broadcast onto the starter set, photographed
// into the folder given as first argument: winners_losers.png
#include <QApplication>
#include <QDir>
#include <QWidget>

#include "analysis/dialogs/analysis_dialogs.h"
#include "analysis/dialogs/winners_losers_dialog.h"
#include "demo_acquisition.h"
#include "shots.h"
#include "transferred_drive.h"
#include "user_control.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString folder = shots::outputFolder(argc, argv);

    // The starter history up to the day before the broadcast, then the day's transfer.
    const std::string drive = shots::prepareTransferredDrive();
    if (drive.empty()) return 1;

    registerDialogs(programInstance, analysisDialogs());
    bool ok = false;
    int step = 0;
    platform::setIdleHook([&](bool blocking) {
        HWND dialog = GetActiveWindow();
        if (!blocking || !platform::isDialogWindow(dialog)) return;
        if (step++ == 0) {
            SendDlgItemMessage(dialog, WinnersLosersDialog::exchangeList, LB_SETCURSEL, 0, 0);
            SendMessage(dialog, WM_COMMAND, WinnersLosersDialog::exchangeList,
                        MAKELPARAM(GetDlgItem(dialog, WinnersLosersDialog::exchangeList), LBN_SELCHANGE));
            return;
        }
        QApplication::processEvents();
        ok = platform::widgetOf(dialog)->grab().save(folder + "/winners_losers.png");
        EndDialog(dialog, IDOK);
    });
    WinnersLosersDialog dialog;
    runModal(0, &dialog);
    platform::setIdleHook({});
    demoacquisition::removeDrive(drive);
    return ok ? 0 : 1;
}
