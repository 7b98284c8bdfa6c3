// The card setup, card test, page locks and stored text pages dialogs in a typical state,
// photographed into the folder given as first argument:
//   card_setup.png  card_test.png  page_locks.png  text_pages.png
// They run on a scratch drive C with a few stored page texts; nothing touches the user's drives.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <cstring>
#include <fstream>
#include <functional>

#include "app/state/config.h"
#include "card/dialogs/card_dialogs.h"
#include "card/dialogs/card_setup_dialog.h"
#include "card/dialogs/card_test_dialog.h"
#include "pages/dialogs/pages_dialogs.h"
#include "pages/dialogs/text_pages_dialog.h"
#include "platform/drives.h"
#include "quotes/acquisition/dialogs/acquisition_dialogs.h"
#include "quotes/acquisition/dialogs/page_locks_dialog.h"
#include "shots.h"
#include "user_control.h"
#include "win/windows.h"

namespace {

QString folder;

// Binds the output folder, so callers pass only a picture name; without `prepare` the dialog is
// photographed as it opens.
bool photograph(DialogBase& dialog, const char* name, const std::function<void(HWND)>& prepare = {}) {
    return shots::photograph(dialog, folder, name, prepare);
}

using shots::click;

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    folder = shots::outputFolder(argc, argv);

    QTemporaryDir scratch;
    const std::string root = scratch.path().toStdString();
    QDir(scratch.path()).mkpath("C/kq_syst");
    QDir(scratch.path()).mkpath("C/kq_daten/kq_text");
    QDir(scratch.path()).mkpath("D");
    // Each file gets 24 rows of 40 blanks, each row closed by CR LF CR: 43 bytes a row, 1032 in
    // all. Binary mode keeps these bytes exactly as written.
    for (const char* name : {"1000000", "1010001", "1010002", "1010003", "4320001", "4320002"}) {
        std::ofstream text(root + "/C/kq_daten/kq_text/" + name + ".TXT", std::ios::binary);
        for (int row = 0; row < 24; ++row) text << std::string(40, ' ') << "\r\n\r";
    }
    platform::drives::setMap({{'C', root + "/C"}, {'D', root + "/D"}});

    programInstance = 1;
    registerDialogs(programInstance, cardDialogs());
    registerDialogs(programInstance, acquisitionDialogs());
    registerDialogs(programInstance, pagesDialogs());
    // This program does not call startUp, so the global settings are filled in by hand before the
    // first dialog opens.
    std::strcpy(addressText, "300");
    waitCount = 1;
    startDrive = workDrive = 2;
    std::strcpy(driveText, "C");
    // The list has 15 entries and must match exchangePageSlots: a smaller constant does not
    // compile, a larger one leaves null pointers for the strcpy below.
    static const char* pages[exchangePageSlots] = {"433", "436", "441", "432", "440", "442", "435", "437",
                                                   "439", "438", "434", "",    "***", "***", "***"};
    for (int slot = 0; slot < exchangePageSlots; ++slot) std::strcpy(exchangePageTable[slot], pages[slot]);

    bool ok = true;
    CardSetupDialog setup;
    // `&=` does not short-circuit, so after a failed picture the remaining dialogs are still
    // photographed and the exit code becomes 1.
    ok &= photograph(setup, "card_setup.png");
    CardTestDialog test;
    ok &= photograph(test, "card_test.png");
    PageLocksDialog locks;
    ok &= photograph(locks, "page_locks.png", [](HWND dialog) {
        // CheckDlgButton changes the mark without notifying the dialog; the click after it sends
        // the notification, so the handler finds the new state.
        CheckDlgButton(dialog, 425, BST_UNCHECKED);  // page 437 taken out
        click(dialog, 425);
    });
    TextPagesDialog texts;
    ok &= photograph(texts, "text_pages.png", [](HWND dialog) {
        // LB_SETCURSEL sends no LBN_SELCHANGE of its own, so the message below reports the choice
        // of the third line (index 2).
        SendDlgItemMessage(dialog, TextPagesDialog::textList, LB_SETCURSEL, 2, 0);
        SendMessage(dialog, WM_COMMAND, TextPagesDialog::textList,
                    MAKELPARAM(GetDlgItem(dialog, TextPagesDialog::textList), LBN_SELCHANGE));
    });
    platform::resetWindows();
    return ok ? 0 : 1;
}
