// Every dialog the program registers that has a Help button: its button and F1 both open its
// own topic of the program's help file, which exists and says something. The walk takes the
// dialogs from the registration, so no dialog can come without its topic.
#include <fstream>
#include <map>
#include <sstream>

#include "app/framework/dialog_base.h"
#include "app/shell/dialog_chains.h"
#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "app/state/handover.h"
#include "platform/help.h"
#include "quotes/database/dialogs/security_selection_box.h"
#include "shell_fixture.h"
#include "user_control.h"
#include "win/bwcc.h"
#include "win/resources.h"

using platform::testing::ScriptedUser;

namespace {

// The topics of the dialogs whose Help button follows their mode, in the walk's state: the
// daily chart, the file dialog opening a depot, the copy of a depot.
const std::map<WORD, DWORD> topicsByMode = {{124, 264}, {130, 275}, {132, 277}};

bool hasButton(const DialogTemplate& dialog, int id) {
    for (const DialogItem& item : dialog.items)
        if (item.id == id) return true;
    return false;
}

platform::help::HelpFile programHelp() {
    std::ifstream in(std::string(KQ_SOURCE_DIR) + "/app/help/KQ_HELP.HLP", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return platform::help::parse(bytes.str());
}

class HelpWalk : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startProgram();
        // What the chains hand to their later dialogs: a security with its series, the
        // starter depot, a file dialog that opens a depot.
        ScriptedUser user;
        user.then([&] { user.selectLine(104, 0); }).then([&] { user.click(IDOK); });
        user.run([] { return runOverMainWindow<SecuritySelectionBox>(); });
        std::snprintf(currentDepotPath, sizeof currentDepotPath, "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD");
        depotOpenMode = openedDepotMode;
        costDialogMode = openedDepotMode;
        fileDialogMode = fileOpenDepot;
    }
};

}  // namespace

TEST_F(HelpWalk, EveryHelpButtonAndF1OpenATopicThatExists) {
    const platform::help::HelpFile help = programHelp();
    int walked = 0;
    for (const DialogEntry& entry : programDialogs()) {
        const DialogTemplate* dialog = FindDialogTemplate(programInstance, MAKEINTRESOURCE(entry.templateId));
        ASSERT_NE(dialog, nullptr) << "template " << entry.templateId << " is not registered";
        SCOPED_TRACE(testing::Message() << "template " << entry.templateId << " \"" << dialog->caption << "\"");
        const bool helpButton = hasButton(*dialog, IDHELP);
        const auto byMode = topicsByMode.find(entry.templateId);
        const DWORD topic = byMode != topicsByMode.end() ? byMode->second : entry.helpContext;
        if (!helpButton && topic == 0) continue;  // neither a Help button nor a topic for F1
        ASSERT_NE(topic, 0u) << "a dialog with a Help button names no topic";
        platform::clearRecordedWinHelpCalls();
        ScriptedUser user;
        const int close = hasButton(*dialog, IDCANCEL) ? IDCANCEL : IDOK;
        if (helpButton) user.thenWhenWaiting([&] { user.click(IDHELP); });
        user.thenWhenWaiting([&] { user.pressF1(); }).thenWhenWaiting([&] { user.click(close); });
        user.run([&] { return entry.run(mainWindow); });
        const auto& calls = platform::recordedWinHelpCalls();
        ASSERT_EQ(calls.size(), helpButton ? 2u : 1u);
        for (const auto& call : calls) {
            EXPECT_EQ(call.data, topic) << "the dialog's own topic";
            EXPECT_EQ(call.command, UINT(HELP_CONTEXT));
            ASSERT_TRUE(help.topics.count(call.data)) << "no topic " << call.data;
            EXPECT_FALSE(help.topics.at(call.data).text.empty()) << call.data;
        }
        ++walked;
    }
    EXPECT_GE(walked, 15);
}
