// Every dialog with a Help button opens its own topic: the dialog as its menu command opens it
// on the starter drive, Help pressed, the dialog closed again.
#include <string>

#include "app/shell/main_window.h"
#include "shell_fixture.h"
#include "user_control.h"

using platform::testing::ScriptedUser;

namespace {

struct HelpCase {
    const char* name;
    WORD command;   // the menu command whose first dialog it is
    DWORD context;  // the topic its Help button opens
    int closeWith;  // the card test closes only with its OK button
};

void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

class HelpTopicTest : public ShellTest, public ::testing::WithParamInterface<HelpCase> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startProgram();
        platform::clearRecordedWinHelpCalls();
    }
};

}  // namespace

TEST_P(HelpTopicTest, HelpOpensTheDialogsTopic) {
    const HelpCase& c = GetParam();
    ScriptedUser user;
    user.then([&] { user.click(IDHELP); }).then([&] { user.click(c.closeWith); });
    user.run([&] { SendMessage(mainWindow, WM_COMMAND, c.command, 0); });
    EXPECT_TRUE(user.messageBoxes().empty());
    const auto& calls = platform::recordedWinHelpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "KQ_HELP.HLP");
    EXPECT_EQ(calls[0].command, HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, c.context);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, HelpTopicTest,
    ::testing::Values(HelpCase{"CardTest", 204, 289, IDOK}, HelpCase{"PageDialog", 300, 280, IDCANCEL},
                      HelpCase{"Acquisition", 302, 290, IDCANCEL}, HelpCase{"PageLocks", 304, 291, IDCANCEL},
                      HelpCase{"ProtocolReview", 306, 292, IDCANCEL}, HelpCase{"TextPages", 109, 297, IDCANCEL},
                      HelpCase{"WinnersLosers", 420, 293, IDCANCEL}, HelpCase{"CostDialog", 500, 274, IDCANCEL},
                      HelpCase{"OpenDepot", 502, 275, IDCANCEL}, HelpCase{"RenameDepot", 504, 276, IDCANCEL},
                      HelpCase{"CopyDepot", 506, 277, IDCANCEL}, HelpCase{"DeleteDepot", 508, 278, IDCANCEL},
                      HelpCase{"OpenArchive", 600, 275, IDCANCEL}),
    [](const auto& info) { return std::string(info.param.name); });
