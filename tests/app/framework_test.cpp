// The dialog framework as a person meets it: OK, Esc, the close box, F1 and Help, a rejected
// OK, dialogs one after the other, and a dialog that is also something else first.
#include "app/framework/about_dialog.h"
#include "app/framework/dialog_base.h"
#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/shell/dialog_chains.h"
#include "app/shell/main_window.h"
#include "shell_fixture.h"
#include "user_control.h"

using platform::testing::ScriptedUser;

namespace {

// Runs modal dialogs under a scripted user and checks what the framework gives back: the result of
// the modal call, the message boxes, the recorded help calls and the counters in the dialog
// objects. Each test queues its steps first; they take effect once run opens the dialog, so values
// captured by a step are compared after run has returned. The probe dialogs share one small
// template, which the fixture registers before each test.
constexpr WORD testTemplateId = 900;
constexpr WORD nameEdit = 101;

// The order of the items is also the Tab order. The edit field is followed by OK, so one Tab from
// the field moves the focus to another control of the same dialog, which the field check tests
// rely on.
const DialogTemplate testTemplate{testTemplateId,
                                  "Probe",
                                  "Arial",
                                  9,
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                  20,
                                  20,
                                  160,
                                  80,
                                  {
                                      {"STATIC", 0xFFFF, "Name", SS_LEFT, 8, 10, 40, 10},
                                      {"EDIT", nameEdit, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 8, 100, 12},
                                      {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 50, 40, 20},
                                      {"BorBtn", IDCANCEL, "", WS_TABSTOP, 58, 50, 40, 20},
                                      {"BorBtn", IDHELP, "", WS_TABSTOP, 108, 50, 40, 20},
                                  }};

// Accepts OK only with a name; offers help at context 777; counts the button commands that reach it.
class ProbeDialog : public DialogBase {
public:
    ProbeDialog() : DialogBase(testTemplateId) {}
    int16_t InitDialog() override {
        ++inits;
        return 1;
    }
    // Returning 0 after the message leaves the dialog open for another try; 1 lets it end, and
    // runModal then gives 1. Only the first character decides, so it does not matter that a name
    // longer than 19 characters is cut to the buffer.
    int16_t Ok() override {
        char name[20];
        GetDlgItemText(hwnd, nameEdit, name, sizeof name);
        if (name[0]) return 1;
        showMessage("Name fehlt", rejectCaption, MB_OK);
        return 0;
    }
    int16_t Command(WORD id, LPARAM lParam) override {
        // Counted before anything is handled, so an OK that is then rejected counts too.
        // Notifications from the edit field carry another id and are left out.
        if (id == IDOK || id == IDCANCEL || id == IDHELP) ++commands;
        if (id == IDHELP) {
            // Context 777 is named nowhere else in the dialog, so F1 can show the same topic only
            // by way of this branch.
            showHelp(777);
            return 1;
        }
        return DialogBase::Command(id, lParam);
    }
    int inits = 0;
    int commands = 0;
};

// A dialog that is first something else, as the card dialogs are: its overrides must reach
// both parts through the DialogBase part alone.
struct Device {
    // The virtual destructor makes Device polymorphic. As first base it normally pushes the
    // DialogBase part away from the start of the object, so a DialogBase pointer and a
    // DeviceDialog pointer hold different addresses.
    virtual ~Device() = default;
    int deviceValue = 42;
};
class DeviceDialog : public Device, public DialogBase {
public:
    DeviceDialog() : DialogBase(aboutTemplateId) {}
    int16_t InitDialog() override {
        // Reads the Device part from an override called through DialogBase. Only a correctly
        // adjusted this pointer finds 42 here.
        seen = deviceValue;
        return 1;
    }
    int seen = 0;
};

class FrameworkTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startProgram();
        RegisterDialogTemplate(programInstance, testTemplate);
    }
};

}  // namespace

TEST_F(FrameworkTest, AboutDialogEndsWithOkOrCancelAndHasNoHelp) {
    struct Case {
        const char* how;
        std::function<void(ScriptedUser&)> act;
        int expected;
    };
    const Case cases[] = {
        {"OK", [](ScriptedUser& u) { u.click(IDOK); }, 1},
        {"Enter", [](ScriptedUser& u) { u.enter(); }, 1},
        {"Esc", [](ScriptedUser& u) { u.escape(); }, 2},
        {"close box", [](ScriptedUser& u) { u.closeBox(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedUser user;
        std::string caption;
        user.then([&] {
                caption = user.caption();
                // F1 comes in a step before the closing action, while the dialog can still receive
                // it; the help record must stay empty in all four cases.
                user.pressF1();
            })
            .then([&] { c.act(user); });
        EXPECT_EQ(user.run([] { return runAbout(); }), c.expected);
        EXPECT_EQ(caption, "VIDEOTEXT");
        EXPECT_TRUE(platform::recordedWinHelpCalls().empty());
    }
}

// No step is queued because no dialog opens. The -1 keeps this failure apart from the results 1
// for OK and 2 for Cancel.
TEST_F(FrameworkTest, MissingTemplateGivesMinusOne) {
    DialogBase missing(4711);
    ScriptedUser user;
    EXPECT_EQ(user.run([&] { return runModal(mainWindow, &missing); }), -1);
}

TEST_F(FrameworkTest, RejectedOkKeepsTheDialogOpen) {
    ProbeDialog dialog;
    ScriptedUser user;
    // Starts with the failing value, so the test also fails if the step that sets it is not
    // reached.
    bool openAfterReject = false;
    user.then([&] { user.click(IDOK); }).answer(IDOK).then([&] {
        openAfterReject = IsWindow(dialog.hwnd) != 0;
        user.type(nameEdit, "ISARWERKE");
        user.click(IDOK);
    });
    EXPECT_EQ(user.run([&] { return runModal(mainWindow, &dialog); }), 1);
    EXPECT_TRUE(openAfterReject);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung!");
}

TEST_F(FrameworkTest, HelpButtonAndF1OpenTheSameTopic) {
    ProbeDialog dialog;
    ScriptedUser user;
    user.then([&] { user.click(IDHELP); }).then([&] { user.pressF1(); }).then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(user.run([&] { return runModal(mainWindow, &dialog); }), 2);
    const auto& calls = platform::recordedWinHelpCalls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.file, "KQ_HELP.HLP");
        EXPECT_EQ(call.command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(call.data, 777u);
    }
}

TEST_F(FrameworkTest, SecondDialogGetsEverythingAndTheFirstNothingMore) {
    ProbeDialog first, second;
    ScriptedUser user;
    user.then([&] { user.click(IDCANCEL); });
    user.run([&] { return runModal(mainWindow, &first); });
    // The first dialog's own Cancel is already in this count. Comparing with it later shows that
    // none of the second dialog's commands went to the first.
    int firstCommands = first.commands;

    user.then([&] { user.click(IDHELP); }).then([&] { user.click(IDCANCEL); });
    user.run([&] { return runModal(mainWindow, &second); });

    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(first.commands, firstCommands);
    EXPECT_EQ(second.inits, 1);
    // One for Help and one for Cancel.
    EXPECT_EQ(second.commands, 2);
    // The pointer still names the last dialog after it has closed; it is not reset when the modal
    // call returns.
    EXPECT_EQ(currentDialog, &second);
}

TEST_F(FrameworkTest, DialogThatIsADeviceFirstReachesBothParts) {
    DeviceDialog dialog;
    ScriptedUser user;
    user.then([&] { user.click(IDOK); });
    EXPECT_EQ(user.run([&] { return runModal(mainWindow, &dialog); }), 1);
    EXPECT_EQ(dialog.seen, 42);
}

TEST_F(FrameworkTest, OwnerIsDisabledWhileADialogRuns) {
    ScriptedUser user;
    bool ownerEnabled = true;
    user.then([&] {
        ownerEnabled = IsWindowEnabled(mainWindow) != 0;
        user.click(IDOK);
    });
    user.run([] { return runAbout(); });
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
}

namespace {

// Checks its field the way every dialog does: only after a change, once the focus went on;
// a rejected name is replaced, and the field gets the focus again with its text selected.
class FieldCheckDialog : public DialogBase {
public:
    FieldCheckDialog() : DialogBase(testTemplateId) {}
    // The id is not looked at when a field is left, which suffices because the template has a
    // single edit field. With a second one, this branch would check nameEdit whichever field was
    // left.
    int16_t Command(WORD id, LPARAM lParam) override {
        if (isFieldLeft(lParam)) {
            // A field left without a change ends here as handled, before the counter, so checks
            // counts real checks only.
            if (!changedFieldLeft(hwnd, LOWORD(lParam))) return 1;
            ++checks;
            char name[20];
            GetDlgItemText(hwnd, nameEdit, name, sizeof name);
            if (std::string(name) == "falsch") {
                // The replacement is in place before the box appears, and the focus is set last,
                // after the box has closed, since the box itself takes the focus while it is open.
                SetDlgItemText(hwnd, nameEdit, "Name");
                showMessage("Name falsch", rejectCaption, MB_OK);
                focusField(hwnd, nameEdit);
            }
            return 1;
        }
        return DialogBase::Command(id, lParam);
    }
    int checks = 0;
};

}  // namespace

// The counter goes 0, 1, 2: leaving the untouched field adds nothing, leaving it with "falsch"
// gives the first check and the box, and leaving it with "Anna" gives the second check without a
// box.
TEST_F(FrameworkTest, AFieldIsCheckedOnlyWhenItLosesTheFocusAfterAChange) {
    FieldCheckDialog dialog;
    ScriptedUser user;
    int focusAfterReject = 0;
    DWORD selection = 0;
    user.then([&] { user.click(nameEdit); })
        .then([&] { user.tab(); })  // left unchanged: no check
        .then([&] {
            EXPECT_EQ(dialog.checks, 0);
            user.click(nameEdit);
        })
        .then([&] { user.type(nameEdit, "falsch"); })
        .then([&] { user.tab(); })
        .answer(IDOK)
        .then([&] {
            focusAfterReject = user.focusId();
            // EM_GETSEL packs the start into the low word and the end into the high word, so 0 to
            // 4 arrives as 0x00040000.
            selection = DWORD(SendDlgItemMessage(dialog.hwnd, nameEdit, EM_GETSEL, 0, 0));
            user.replaceText(nameEdit, "Anna");
        })
        .then([&] { user.tab(); })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(user.run([&] { return runModal(mainWindow, &dialog); }), dialogCancel);
    EXPECT_EQ(boxTexts(user), std::vector<std::string>{"Name falsch"});
    EXPECT_EQ(focusAfterReject, nameEdit);
    EXPECT_EQ(selection, DWORD(MAKELONG(0, 4)));  // all of "Name" selected
    EXPECT_EQ(dialog.checks, 2);
}

// A message box (or another program) that takes the focus from a changed field is no reason
// to check it: the user has not left the field inside the dialog. The check comes when they do.
TEST_F(FrameworkTest, AFieldIsNotCheckedWhenAnotherWindowTakesTheFocus) {
    FieldCheckDialog dialog;
    ScriptedUser user;
    // The value -1 tells a step that never ran from a true count of 0.
    int checksWhileTheBoxStood = -1;
    user.then([&] { user.click(nameEdit); })
        .then([&] { user.type(nameEdit, "falsch"); })
        .then([&] { MessageBox(dialog.hwnd, "Hinweis", defaultCaption, MB_OK); })
        .then([&] {
            checksWhileTheBoxStood = dialog.checks;
            // The focus goes back into the field before the Tab, so the change made earlier is
            // still waiting and leads to the one check.
            user.click(nameEdit);
        })
        .then([&] { user.tab(); })
        .answer(IDOK)
        .then([&] { user.click(IDCANCEL); });
    // Two boxes come up in this run, the hint and the rejection, and each needs its answer.
    user.answer(IDOK);
    user.run([&] { return runModal(mainWindow, &dialog); });
    EXPECT_EQ(checksWhileTheBoxStood, 0);
    EXPECT_EQ(dialog.checks, 1);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"Hinweis", "Name falsch"}));
}

TEST_F(FrameworkTest, AFailedAllocationIsTriedAgainOnYesAndEndsTheProgramOnNo) {
    ScriptedUser user;
    user.answer(IDYES);
    user.run([] {
        retryAllocationOrEnd();
        return 0;
    });
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "kann Speicher nicht belegen!\nnoch ein Versuch?");
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung");
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_ICONSTOP | MB_YESNO));

    // In this style the child process runs the test binary anew and repeats this test up to the
    // statement below, instead of going on from a bare fork. The scripted part above therefore
    // runs in the child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A hook gives the answer No here, without a scripted user. Should the call return instead of
    // ending the program, _Exit closes the child with status 0 at once.
    EXPECT_EXIT(
        {
            platform::setMessageBoxHook([](const platform::MessageBoxInfo&) { return IDNO; });
            retryAllocationOrEnd();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(outOfMemoryExitStatus), "");
}
