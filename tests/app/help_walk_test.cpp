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

// What each dialog's topic talks about, blank-separated words of its caption and controls, per
// mode where the dialog's topic follows its mode (fileDialogMode; 0: the walk's state, the
// daily chart). A dialog with help that this table does not know fails the walk.
struct About {
    WORD templateId;
    int16_t mode;
    DWORD topic;
    const char* words;
};
const About abouts[] = {
    {102, 0, 290, "Start zweifach BayernText"},
    {104, 0, 291, "Börsenseiten sperren"},
    {108, 0, 289, "KQ TEST Videosignal Textsignal RAM Löschen"},
    {110, 0, 292, "Protokoll Newcommer Fehlbestand"},
    {114, 0, 260, "Kurs Sperre Aktiensplit"},
    {116, 0, 262, "Börsenplatz Jahr Archiv"},
    {118, 0, 263, "Börsenplatz Archiv"},
    {124, 0, 264, "Chart Tageskurse"},
    {126, 0, 293, "Gewinner Verlierer"},
    {130, fileNewDepot, 274, "Speichern Depotdatei Datei Ok"},
    {130, fileOpenDepot, 275, "öffnen Depotdateien Datei Ok"},
    {130, fileOpenArchive, 275, "öffnen Depotarchiv Archivdateien Ok"},
    {130, fileExportText, 297, "Speichern ASCII Textdatei Datei Kurs"},
    {130, fileDeleteDepot, 278, "Depotdatei löschen"},
    {130, fileDeleteArchive, 278, "Archivdatei löschen"},
    {132, renameDepotFile, 276, "Depot umbenennen"},
    {132, copyDepotFile, 277, "Depot kopieren"},
    {132, renameArchiveFile, 276, "Depotarchiv umbenennen"},
    {132, copyArchiveFile, 277, "Depotarchiv kopieren"},
    {134, 0, 275, "Depot kaufen verkaufen Kosten Depotauszug"},
    {136, 0, 294, "Wertpapier Stückzahl Kurs Datum"},
    {138, 0, 295, "Verkauf Stückzahl Kurs Datum"},
    {140, 0, 274, "Handelskosten Provision Courtage Gebühren"},
    {141, 0, 296, "Archiv verkauften drucken"},
    {142, 0, 278, "Löschen im Archiv Wahl"},
    {146, 0, 280, "Seitennummer Unterseite Start Suchen Gespeicherte"},
    {152, 0, 297, "Text Sammeldatei Unterseiten löschen"},
};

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

// Each dialog's Help button and F1 open the same topic, in every mode, one that talks about that
// dialog: its title and text name what the dialog shows.
TEST_F(HelpWalk, EveryHelpButtonAndF1OpenATopicAboutItsDialog) {
    const platform::help::HelpFile help = programHelp();
    int walked = 0;
    for (const DialogEntry& entry : programDialogs()) {
        const DialogTemplate* dialog = FindDialogTemplate(programInstance, MAKEINTRESOURCE(entry.templateId));
        ASSERT_NE(dialog, nullptr) << "template " << entry.templateId << " is not registered";
        SCOPED_TRACE(testing::Message() << "template " << entry.templateId << " \"" << dialog->caption << "\"");
        const bool helpButton = hasButton(*dialog, IDHELP);
        if (!helpButton && entry.helpContext == 0) continue;  // neither a Help button nor a topic for F1
        int known = 0;
        for (const About& about : abouts) {
            if (about.templateId != entry.templateId) continue;
            ++known;
            SCOPED_TRACE(testing::Message() << "mode " << about.mode);
            if (about.mode) fileDialogMode = about.mode;
            platform::clearRecordedWinHelpCalls();
            ScriptedUser user;
            const int close = hasButton(*dialog, IDCANCEL) ? IDCANCEL : IDOK;
            if (helpButton) user.thenWhenWaiting([&] { user.click(IDHELP); });
            user.thenWhenWaiting([&] { user.pressF1(); }).thenWhenWaiting([&] { user.click(close); });
            user.run([&] { return entry.run(mainWindow); });
            fileDialogMode = fileOpenDepot;
            const auto& calls = platform::recordedWinHelpCalls();
            ASSERT_EQ(calls.size(), helpButton ? 2u : 1u);
            for (const auto& call : calls) {
                EXPECT_EQ(call.data, about.topic) << "the dialog's own topic";
                EXPECT_EQ(call.command, UINT(HELP_CONTEXT));
            }
            ASSERT_TRUE(help.topics.count(about.topic)) << "no topic " << about.topic;
            const platform::help::Topic& topic = help.topics.at(about.topic);
            const std::string said = topic.title + " " + topic.text;
            std::istringstream words(about.words);
            for (std::string word; words >> word;)
                EXPECT_NE(said.find(word), std::string::npos)
                    << "topic " << about.topic << " \"" << topic.title << "\" says nothing of \"" << word << "\"";
            ++walked;
        }
        EXPECT_GT(known, 0) << "a dialog with help whose topic the walk does not know";
    }
    EXPECT_GE(walked, 25);
}
