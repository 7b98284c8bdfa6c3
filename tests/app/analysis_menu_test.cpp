// The menu "Analyse" on the starter set: the chart loop of selection box and chart window, and
// winners and losers of the starter set's empty protocol.
#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/state/handover.h"
#include "shell_fixture.h"
#include "user_control.h"

using platform::testing::ScriptedUser;

namespace {

class AnalysisMenuTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startProgram();
    }
};

// OK in the chart window brings the box back on the same choice; the mode turned with the
// right button stays for the next security; Cancel in the chart window ends the loop.
TEST_F(AnalysisMenuTest, ChartsLoopWithTheSelectionBoxAndKeepTheirMode) {
    std::vector<std::string> captions;
    std::vector<int> modes;
    int restoredLine = -1;
    ScriptedUser user;
    user.then([&] { user.selectLine(104, 3); })
        .then([&] {
            captions.push_back(user.caption());
            user.click(IDOK);
        })
        .then([&] {
            captions.push_back(user.caption());
            modes.push_back(chartMode);
            user.rightClick({2, 2});
        })
        .then([&] {
            modes.push_back(chartMode);
            user.click(IDOK);
        })
        .then([&] {
            captions.push_back(user.caption());
            restoredLine = user.selectedLine(104);
            EXPECT_FALSE(user.enabled(IDOK));
            user.selectLine(104, 5);
        })
        .then([&] { user.click(IDOK); })
        .then([&] {
            modes.push_back(chartMode);
            captions.push_back(user.caption());
            user.click(IDCANCEL);
        });
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 405, 0); });
    EXPECT_TRUE(user.messageBoxes().empty());
    ASSERT_EQ(captions.size(), 4u);
    EXPECT_EQ(captions[0], "Wahl Box");
    EXPECT_EQ(captions[2], "Wahl Box");
    EXPECT_NE(captions[1], captions[3]);  // each chart window bears its security's name
    EXPECT_EQ(restoredLine, 3);
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 2}));
}

TEST_F(AnalysisMenuTest, WinnersAndLosersOfTheStarterSetAreEmpty) {
    std::vector<std::string> counts;
    ScriptedUser user;
    user.then([&] { user.selectLine(100, 0); }).then([&] {
        counts = {user.lines(6000).front(), user.lines(6002).front()};
        user.click(IDOK);
    });
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 420, 0); });
    EXPECT_TRUE(user.messageBoxes().empty());
    EXPECT_EQ(counts, (std::vector<std::string>{"0", "0"}));
}

}  // namespace
