// The messages a typed value gets that a field refuses, over their dialogs, photographed into
// the folder given as first argument as a person meets them (typing, then leaving the field):
//   card_setup_rejected.png        an address the card cannot have
//   average_settings_rejected.png  a day count with a letter in it
// They run on a scratch drive C; nothing touches the user's drives.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "analysis/dialogs/analysis_dialogs.h"
#include "analysis/dialogs/average_settings_dialog.h"
#include "app/state/config.h"
#include "card/dialogs/card_dialogs.h"
#include "card/dialogs/card_setup_dialog.h"
#include "platform/drives.h"
#include "scripted_user.h"
#include "shots.h"
#include "user_control.h"
#include "win/windows.h"

namespace {

using platform::testing::ScriptedUser;

// Types `text` over the field `id` of `dialog` and leaves the field; the message box that
// follows is photographed as `name` before it is answered with OK.
bool rejection(DialogBase& dialog, int id, const char* text, const QString& folder, const char* name) {
    bool saved = false;
    ScriptedUser user;
    user.then([&] { user.replaceText(id, text); }).then([&] { user.tab(); }).then([&] { user.click(IDCANCEL); });
    platform::setMessageBoxHook([&](const platform::MessageBoxInfo&) {
        saved = shots::saveOverOwner(shots::messageBoxInFront(), folder, name);
        return IDOK;
    });
    user.run([&] { return runModal(0, &dialog); });
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString folder = shots::outputFolder(argc, argv);

    QTemporaryDir scratch;
    QDir(scratch.path()).mkpath("C/kq_syst");
    platform::drives::setMap({{'C', (scratch.path() + "/C").toStdString()}});
    programInstance = 1;
    registerDialogs(programInstance, cardDialogs());
    registerDialogs(programInstance, analysisDialogs());
    std::strcpy(addressText, "300");
    waitCount = 1;
    startDrive = workDrive = 2;
    std::strcpy(driveText, "C");
    averageDaysX = 200;
    averageDaysY = 38;

    bool ok = true;
    CardSetupDialog setup;
    ok &= rejection(setup, CardSetupDialog::addressField, "1F1", folder, "card_setup_rejected.png");
    AverageSettingsDialog averages;
    ok &= rejection(averages, AverageSettingsDialog::secondDaysField, "3B", folder, "average_settings_rejected.png");
    platform::resetWindows();
    return ok ? 0 : 1;
}
