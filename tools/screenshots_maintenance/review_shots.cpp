// The transfer protocol review after a transfer of the demo broadcast onto the starter set,
// unlocked for a rename with a missing security and a new name chosen, photographed into the
// folder given as first argument: protocol_review.png
#include <QApplication>
#include <QDir>
#include <QWidget>

#include "app/state/last_day.h"
#include "demo_acquisition.h"
#include "quotes/database/dialogs/protocol_review_dialog.h"
#include "quotes/database/last_day_file.h"
#include "tools/starter/starter_set.h"
#include "user_control.h"

namespace {

using Review = ProtocolReviewDialog;

void select(HWND dialog, int list, int line) {
    SendDlgItemMessage(dialog, list, LB_SETCURSEL, WPARAM(line), 0);
    SendMessage(dialog, WM_COMMAND, WPARAM(list), MAKELPARAM(GetDlgItem(dialog, list), LBN_SELCHANGE));
}

void press(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    // The starter history up to the day before the broadcast, then the day's transfer, which
    // leaves new names and missing securities in the protocol.
    const std::string drive = demoacquisition::prepareDrive();
    if (!starter::writeStarterSet('C')) return 1;
    readLastDayFile("\\kq_daten\\muenchen\\mn_lday.qld", *lastDayTableFor("mn"));
    demoacquisition::installDemoCard();
    demoacquisition::runAcquisition();
    demoacquisition::removeCard();

    registerProtocolReviewTemplate(programInstance);
    bool ok = false;
    platform::setIdleHook([&](bool blocking) {
        HWND dialog = GetActiveWindow();
        if (!blocking || !platform::isDialogWindow(dialog)) return;
        select(dialog, Review::exchangeList, 0);
        press(dialog, Review::lockButton);
        CheckDlgButton(dialog, Review::renameAction, BST_CHECKED);
        press(dialog, Review::renameAction);
        select(dialog, Review::missingList, 0);
        select(dialog, Review::newList, 0);
        QApplication::processEvents();
        ok = platform::widgetOf(dialog)->grab().save(folder + "/protocol_review.png");
        EndDialog(dialog, IDCANCEL);
    });
    Review dialog;
    runModal(0, &dialog);
    platform::setIdleHook({});
    demoacquisition::removeDrive(drive);
    return ok ? 0 : 1;
}
