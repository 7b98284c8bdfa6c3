// Every dialog of the program that has a Help button: its button and F1 both open a topic of
// the program's help file that exists and says something. A template with a Help button that
// this walk does not know fails it, so no dialog can come without its topic.
#include <fstream>
#include <map>
#include <sstream>

#include "app/framework/dialog_base.h"
#include "app/shell/dialog_chains.h"
#include "app/shell/main_window.h"
#include "app/state/handover.h"
#include "platform/help.h"
#include "shell_fixture.h"
#include "user_control.h"
#include "win/bwcc.h"
#include "win/resources.h"

using platform::testing::ScriptedUser;

namespace {

struct Walk {
    int (*run)();
    int closeWith;  // the button that closes the dialog again
    DWORD topic;    // the help context its Help button opens in the walk's state (0: none known yet)
};

// Template id -> the chain function that runs its dialog, with its topic. The file dialog
// opens a depot and the rename and copy dialog copies one (fileDialogMode 2); the chart is the
// daily one.
const std::map<WORD, Walk> dialogs = {
    {102, {runAcquisition, IDCANCEL, 290}},     {104, {runPageLocks, IDCANCEL, 291}},
    {106, {runCardSetup, IDCANCEL, 0}},         {108, {runCardTest, IDOK, 289}},
    {110, {runProtocolReview, IDCANCEL, 292}},  {112, {runSelectionBox, IDCANCEL, 0}},
    {114, {runQuoteCorrection, IDCANCEL, 260}}, {116, {runArchiveExport, IDCANCEL, 262}},
    {118, {runArchiveImport, IDCANCEL, 263}},   {122, {runAverageSettings, IDCANCEL, 0}},
    {124, {runChartWindow, IDCANCEL, 264}},     {126, {runWinnersLosers, IDCANCEL, 293}},
    {130, {runFileDialog, IDCANCEL, 275}},      {132, {runRenameCopy, IDCANCEL, 277}},
    {134, {runDepotWindow, IDCANCEL, 275}},     {136, {runBuyDialog, IDCANCEL, 294}},
    {138, {runSellDialog, IDCANCEL, 295}},      {140, {runCostDialog, IDCANCEL, 274}},
    {141, {runArchiveWindow, IDCANCEL, 296}},   {142, {runArchiveDelete, IDCANCEL, 278}},
    {144, {runArchivePrint, IDCANCEL, 0}},      {146, {runPageDialog, IDCANCEL, 280}},
    {152, {runTextPages, IDCANCEL, 297}},
};

bool hasHelpButton(const DialogTemplate& dialog) {
    for (const DialogItem& item : dialog.items)
        if (item.id == IDHELP) return true;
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
        user.run([] { return runSelectionBox(); });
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
    for (WORD id = 100; id < 200; ++id) {
        const DialogTemplate* dialog = FindDialogTemplate(programInstance, MAKEINTRESOURCE(id));
        if (!dialog || !hasHelpButton(*dialog)) continue;
        SCOPED_TRACE(testing::Message() << "template " << id << " \"" << dialog->caption << "\"");
        auto walk = dialogs.find(id);
        ASSERT_NE(walk, dialogs.end()) << "a dialog with a Help button that the walk does not know";
        platform::clearRecordedWinHelpCalls();
        ScriptedUser user;
        user.thenWhenWaiting([&] { user.click(IDHELP); }).thenWhenWaiting([&] { user.pressF1(); }).thenWhenWaiting([&] {
            user.click(walk->second.closeWith);
        });
        user.run([&] { return walk->second.run(); });
        const auto& calls = platform::recordedWinHelpCalls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].data, walk->second.topic) << "the dialog's own topic";
        EXPECT_EQ(calls[0].data, calls[1].data);
        for (const auto& call : calls) {
            EXPECT_EQ(call.command, UINT(HELP_CONTEXT));
            ASSERT_TRUE(help.topics.count(call.data)) << "no topic " << call.data;
            EXPECT_FALSE(help.topics.at(call.data).text.empty()) << call.data;
        }
        ++walked;
    }
    EXPECT_GE(walked, 15);
}
