// Every text of every dialog template of the program fits inside its control as it is drawn
// (no "Abbrechen" clipped by its button face), and so do the buttons of every kind of message box.
#include "text_fit.h"
#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "shell_fixture.h"
#include "user_control.h"
#include "win/resources.h"
#include "win/windows.h"

using platform::testing::ScriptedUser;

namespace {

BOOL templateOnly(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::vector<std::string> clippedTextsOfTemplate(WORD id) {
    std::vector<std::string> clipped;
    ScriptedUser user;
    user.then([&] {
        clipped = platform::testing::clippedTexts(user.dialog());
        EndDialog(user.dialog(), IDCANCEL);
    });
    user.run(
        [&] { return DialogBoxParam(programInstance, MAKEINTRESOURCE(id), mainWindow, FARPROC(&templateOnly), 0); });
    return clipped;
}

class TextFit : public ShellTest {};

}  // namespace

TEST_F(TextFit, EveryTextOfEveryDialogTemplateFitsItsControl) {
    startProgram();
    int walked = 0;
    for (int id = 1; id <= 0xFFFF; ++id) {
        const DialogTemplate* dialog = FindDialogTemplate(programInstance, MAKEINTRESOURCE(id));
        if (!dialog) continue;
        for (const std::string& clipped : clippedTextsOfTemplate(WORD(id)))
            ADD_FAILURE() << "template " << id << " \"" << dialog->caption << "\": " << clipped;
        ++walked;
    }
    EXPECT_GE(walked, 20);
}

TEST_F(TextFit, TheButtonsOfEveryMessageBoxFitTheirFaces) {
    startProgram();
    for (UINT buttons : {MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL, MB_ABORTRETRYIGNORE}) {
        for (bool custom : {true, false}) {
            std::vector<std::string> clipped;
            ScriptedUser user;
            user.then([&] {
                HWND box = GetActiveWindow();
                ASSERT_TRUE(platform::isMessageBox(box));
                clipped = platform::testing::clippedTexts(box);
                EndDialog(box, IDCANCEL);
            });
            // The box waits for the step rather than a planned answer.
            platform::setMessageBoxHook({});
            user.run([&] {
                return custom ? BWCCMessageBox(mainWindow, "Kurse\nSpeichern ?", "Meldung", buttons)
                              : MessageBox(mainWindow, "Kurse\nSpeichern ?", "Meldung", buttons);
            });
            for (const std::string& c : clipped) ADD_FAILURE() << "buttons " << buttons << ": " << c;
        }
    }
}
