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
    int closeWith;      // the button that closes the dialog again
    DWORD topic;        // the help context its Help button opens (0: the dialog has no help)
    int16_t mode;       // the fileDialogMode the walk sets first (0: the one SetUp leaves)
    const char* words;  // what its topic talks about, blank-separated: its caption and controls
};

// Template id -> each way the walk runs its dialog, with its topic. The chart is the daily one.
const std::multimap<WORD, Walk> dialogs = {
    {102, {runAcquisition, IDCANCEL, 290, 0, "Start zweifach BayernText"}},
    {104, {runPageLocks, IDCANCEL, 291, 0, "Börsenseiten sperren"}},
    {106, {runCardSetup, IDCANCEL, 0, 0, ""}},
    {108, {runCardTest, IDOK, 289, 0, "KQ TEST Videosignal Textsignal RAM Löschen"}},
    {110, {runProtocolReview, IDCANCEL, 292, 0, "Protokoll Newcommer Fehlbestand"}},
    {112, {runSelectionBox, IDCANCEL, 0, 0, ""}},
    {114, {runQuoteCorrection, IDCANCEL, 260, 0, "Kurs Sperre Aktiensplit"}},
    {116, {runArchiveExport, IDCANCEL, 262, 0, "Börsenplatz Jahr Archiv"}},
    {118, {runArchiveImport, IDCANCEL, 263, 0, "Börsenplatz Archiv"}},
    {122, {runAverageSettings, IDCANCEL, 0, 0, ""}},
    {124, {runChartWindow, IDCANCEL, 264, 0, "Chart Tageskurse"}},
    {126, {runWinnersLosers, IDCANCEL, 293, 0, "Gewinner Verlierer"}},
    {130, {runFileDialog, IDCANCEL, 274, fileNewDepot, "Speichern Depotdatei Datei Ok"}},
    {130, {runFileDialog, IDCANCEL, 275, fileOpenDepot, "öffnen Depotdateien Datei Ok"}},
    {130, {runFileDialog, IDCANCEL, 275, fileOpenArchive, "öffnen Depotarchiv Archivdateien Ok"}},
    {130, {runFileDialog, IDCANCEL, 297, fileExportText, "Speichern ASCII Textdatei Datei Kurs"}},
    {130, {runFileDialog, IDCANCEL, 278, fileDeleteDepot, "Depotdatei löschen"}},
    {130, {runFileDialog, IDCANCEL, 278, fileDeleteArchive, "Archivdatei löschen"}},
    {132, {runRenameCopy, IDCANCEL, 276, renameDepotFile, "Depot umbenennen"}},
    {132, {runRenameCopy, IDCANCEL, 277, copyDepotFile, "Depot kopieren"}},
    {132, {runRenameCopy, IDCANCEL, 276, renameArchiveFile, "Depotarchiv umbenennen"}},
    {132, {runRenameCopy, IDCANCEL, 277, copyArchiveFile, "Depotarchiv kopieren"}},
    {134, {runDepotWindow, IDCANCEL, 275, 0, "Depot kaufen verkaufen Kosten Depotauszug"}},
    {136, {runBuyDialog, IDCANCEL, 294, 0, "Wertpapier Stückzahl Kurs Datum"}},
    {138, {runSellDialog, IDCANCEL, 295, 0, "Verkauf Stückzahl Kurs Datum"}},
    {140, {runCostDialog, IDCANCEL, 274, 0, "Handelskosten Provision Courtage Gebühren"}},
    {141, {runArchiveWindow, IDCANCEL, 296, 0, "Archiv verkauften drucken"}},
    {142, {runArchiveDelete, IDCANCEL, 278, 0, "Löschen im Archiv Wahl"}},
    {144, {runArchivePrint, IDCANCEL, 0, 0, ""}},
    {146, {runPageDialog, IDCANCEL, 280, 0, "Seitennummer Unterseite Start Suchen Gespeicherte"}},
    {152, {runTextPages, IDCANCEL, 297, 0, "Text Sammeldatei Unterseiten löschen"}},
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

// Each dialog's Help button and F1 open the same topic, one that talks about that dialog: its
// title and text name what the dialog shows (a dialog without a Help button answers F1 alone).
TEST_F(HelpWalk, EveryHelpButtonAndF1OpenATopicAboutItsDialog) {
    const platform::help::HelpFile help = programHelp();
    int walked = 0;
    for (WORD id = 100; id < 200; ++id) {
        const DialogTemplate* dialog = FindDialogTemplate(programInstance, MAKEINTRESOURCE(id));
        if (!dialog) continue;
        SCOPED_TRACE(testing::Message() << "template " << id << " \"" << dialog->caption << "\"");
        const auto [first, last] = dialogs.equal_range(id);
        if (first == last) {
            EXPECT_FALSE(hasHelpButton(*dialog)) << "a dialog with a Help button that the walk does not know";
            continue;
        }
        for (auto walk = first; walk != last; ++walk) {
            const Walk& w = walk->second;
            if (!w.topic) {
                EXPECT_FALSE(hasHelpButton(*dialog)) << "a Help button without a topic";
                continue;
            }
            SCOPED_TRACE(testing::Message() << "fileDialogMode " << w.mode);
            if (w.mode) fileDialogMode = w.mode;
            platform::clearRecordedWinHelpCalls();
            ScriptedUser user;
            if (hasHelpButton(*dialog)) user.thenWhenWaiting([&] { user.click(IDHELP); });
            user.thenWhenWaiting([&] { user.pressF1(); }).thenWhenWaiting([&] { user.click(w.closeWith); });
            user.run([&] { return w.run(); });
            fileDialogMode = fileOpenDepot;
            const auto& calls = platform::recordedWinHelpCalls();
            ASSERT_EQ(calls.size(), hasHelpButton(*dialog) ? 2u : 1u);
            for (const auto& call : calls) {
                EXPECT_EQ(call.command, UINT(HELP_CONTEXT));
                EXPECT_EQ(call.data, w.topic) << "the dialog's own topic";
            }
            ASSERT_TRUE(help.topics.count(w.topic)) << "no topic " << w.topic;
            const platform::help::Topic& topic = help.topics.at(w.topic);
            const std::string said = topic.title + " " + topic.text;
            std::istringstream words(w.words);
            for (std::string word; words >> word;)
                EXPECT_NE(said.find(word), std::string::npos)
                    << "topic " << w.topic << " \"" << topic.title << "\" says nothing of \"" << word << "\"";
            ++walked;
        }
    }
    EXPECT_GE(walked, 25);
}
