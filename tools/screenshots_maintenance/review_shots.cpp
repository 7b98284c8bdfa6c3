// The transfer protocol review after a transfer of the demo broadcast onto the starter set,
// unlocked for a rename with a missing security and a new name chosen, photographed into the
// folder given as first argument: protocol_review.png
#include <QApplication>
#include <QDir>
#include <QWidget>

#include "demo_acquisition.h"
#include "quotes/database/dialogs/protocol_review_dialog.h"
#include "quotes/database/dialogs/quote_database_dialogs.h"
#include "shots.h"
#include "transferred_drive.h"
#include "user_control.h"

namespace {

using Review = ProtocolReviewDialog;

using shots::chooseLine;
using shots::click;

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString folder = shots::outputFolder(argc, argv);

    // The starter history up to the day before the broadcast, then the day's transfer, which
    // leaves new names and missing securities in the protocol.
    const std::string drive = shots::prepareTransferredDrive();
    if (drive.empty()) return 1;

    registerDialogs(programInstance, quoteDatabaseDialogs());
    bool ok = false;
    platform::setIdleHook([&](bool blocking) {
        HWND dialog = GetActiveWindow();
        if (!blocking || !platform::isDialogWindow(dialog)) return;
        chooseLine(dialog, Review::exchangeList, 0);
        click(dialog, Review::lockButton);
        CheckDlgButton(dialog, Review::renameAction, BST_CHECKED);
        click(dialog, Review::renameAction);
        chooseLine(dialog, Review::missingList, 0);
        chooseLine(dialog, Review::newList, 0);
        ok = shots::save(dialog, folder, "protocol_review.png");
        EndDialog(dialog, IDCANCEL);
    });
    Review dialog;
    runModal(0, &dialog);
    platform::setIdleHook({});
    demoacquisition::removeDrive(drive);
    return ok ? 0 : 1;
}
