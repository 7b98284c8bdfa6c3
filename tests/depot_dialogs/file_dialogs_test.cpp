/*
 * Runs the file dialog and the rename and copy dialog as a user would and checks what they leave
 * behind. Each test puts files into the depot folder, queues steps on a ScriptedUser and then runs
 * the dialog modally, which plays the steps while the dialog is open. The outcome is read from the
 * dialog's result, the message boxes shown, the global currentDepotPath and the bytes on disk. The
 * mode travels through the global fileDialogMode, so it has to be set before a dialog is built.
 */
#include <algorithm>

#include "depot/depot_file_management.h"
#include "depot/dialogs/file_dialog.h"
#include "depot/dialogs/rename_copy_dialog.h"
#include "depot_fixture.h"
#include "win/dos.h"

namespace {

class FileDialogs : public DepotDialogTest {
protected:
    // Returns the dialog's own result: the tests expect 1 after an accepted name and 2 after a
    // cancel, the values of IDOK and IDCANCEL.
    int runFile(ScriptedUser& user, int16_t mode) {
        fileDialogMode = mode;
        FileDialog dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }
    int runRenameCopy(ScriptedUser& user, int16_t mode) {
        fileDialogMode = mode;
        RenameCopyDialog dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }
    // Finds a line by exact, case-sensitive text and returns its index from 0.
    static int lineOf(ScriptedUser& user, const std::string& line) {
        auto lines = user.lines(FileChoiceDialog::fileList);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return int(i);
        // ADD_FAILURE marks the test as failed but lets the script go on, and unlike an ASSERT it
        // may stand in a function that returns a value. The 0 below only keeps the caller running.
        ADD_FAILURE() << "no line " << line;
        return 0;
    }
};

TEST_F(FileDialogs, ATypedNameIsCompletedWithTheExtension) {
    // Has to outlive the table, which keeps only a pointer to its characters.
    const std::string longName(200, 'a');
    // A name without an extension is cut to eight letters, set in capitals and given .QXD:
    // "langername12" becomes LANGERNA.QXD. "x.qxd" already has its extension and gets no second
    // one.
    const std::pair<const char*, const char*> cases[] = {
        {"erstes", "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD"},
        {"langername12", "C:\\KQ_DATEN\\DEPOT\\LANGERNA.QXD"},
        {"x.qxd", "C:\\KQ_DATEN\\DEPOT\\X.QXD"},
        {longName.c_str(), "C:\\KQ_DATEN\\DEPOT\\AAAAAAAA.QXD"},
    };
    for (auto [typed, path] : cases) {
        ScriptedUser user;
        // A plain variable, because before C++20 a lambda cannot capture a structured binding such
        // as typed.
        std::string name = typed;
        user.then([&] {
                EXPECT_EQ(user.caption(), "Speichern unter ...");
                EXPECT_EQ(user.text(FileChoiceDialog::fileField), "*.QXD");
                EXPECT_FALSE(user.enabled(IDOK));
                user.replaceText(FileChoiceDialog::fileField, name);
            })
            .then([&] {
                EXPECT_TRUE(user.enabled(IDOK));
                user.click(IDOK);
            });
        EXPECT_EQ(runFile(user, 1), 1) << typed;
        EXPECT_STREQ(currentDepotPath, path);
    }
}

TEST_F(FileDialogs, HostileNamesNeverReachAFileOutsideTheFolder) {
    // From C:\KQ_DATEN\DEPOT the name "..\..\x" would lead to C:\X.QXD, and one level less to
    // C:\KQ_DATEN\X.QXD. Changed bytes in either file would show that a name had escaped.
    put("C/X.QXD", "canary");
    put("C/kq_daten/X.QXD", "canary");
    // The length of 10 is given because without it the string would end at the NUL and hold just
    // "ab".
    const std::string withNul("ab\0..\\..\\x", 10);
    // "zulangername.qxd" is refused although the equally long "langername12" is shortened when
    // typed without an extension.
    for (const std::string& hostile :
         {std::string("..\\..\\x"), std::string("C:\\x"), std::string("\\x.qxd"), std::string("x.qxd\\..\\..\\y"),
          std::string("a*"), std::string("lange.name.qxd"), std::string("zulangername.qxd"), std::string("x:y"),
          withNul}) {
        SCOPED_TRACE(hostile);
        // A marker that must survive: a refused name may not touch the current path.
        setPath("unverändert");
        ScriptedUser user;
        user.then([&] { user.replaceText(FileChoiceDialog::fileField, hostile); })
            .then([&] { user.click(IDOK); })
            .answer(IDOK)
            .then([&] {
                EXPECT_EQ(user.focusId(), FileChoiceDialog::fileField);
                user.click(IDCANCEL);
            });
        // The 2 comes from the cancel in the last step; the refused OK leaves the dialog open.
        EXPECT_EQ(runFile(user, 1), 2);
        EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"ungültiger Dateiname! | Meldung!"}));
        EXPECT_STREQ(currentDepotPath, "unverändert");
    }
    EXPECT_EQ(get("C/X.QXD"), "canary");
    EXPECT_EQ(get("C/kq_daten/X.QXD"), "canary");
}

TEST_F(FileDialogs, OpeningTakesOnlyAFileChosenInTheList) {
    put(depotFile("erstes.qxd"), "x");
    put(depotFile("zweites.qxd"), "x");
    put(depotFile("erstes.qxa"), "x");
    fs::create_directories(root / "C/kq_daten/depot/alt");
    put(depotFile("alt/drittes.qxd"), "x");
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.caption(), "Datei öffnen ...");
            EXPECT_EQ(user.text(FileChoiceDialog::pathText), "c:\\kq_daten\\depot");
            auto lines = user.lines(FileChoiceDialog::fileList);
            // The list follows the pattern *.QXD, so the archive of the same name must not appear.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "erstes.qxa"), 0);
            user.selectLine(FileChoiceDialog::fileList, lineOf(user, "zweites.qxd"));
        })
        .then([&] {
            EXPECT_EQ(user.text(FileChoiceDialog::fileField), "zweites.qxd");
            EXPECT_TRUE(user.enabled(IDOK));
            user.type(FileChoiceDialog::fileField, "x");
        })
        .then([&] {
            EXPECT_FALSE(user.enabled(IDOK));  // typing needs a new choice in the list
            // Folders stand in brackets. A double click enters one, which refills the list and
            // puts the pattern back into the field.
            user.doubleClickLine(FileChoiceDialog::fileList, lineOf(user, "[alt]"));
        })
        .then([&] {
            EXPECT_EQ(user.lines(FileChoiceDialog::fileList)[0], "drittes.qxd");
            EXPECT_EQ(user.text(FileChoiceDialog::fileField), "*.QXD");
            // A double click on a file accepts it without OK, hence the result 1.
            user.doubleClickLine(FileChoiceDialog::fileList, 0);
        });
    EXPECT_EQ(runFile(user, 2), 1);
    EXPECT_STREQ(currentDepotPath, "C:\\KQ_DATEN\\DEPOT\\ALT\\DRITTES.QXD");
    // Drives count from A as 0, so 2 is C.
    EXPECT_EQ(dos::getdisk(), 2);
}

TEST_F(FileDialogs, EachModeHasItsCaptionPatternAndHelp) {
    // Modes 2 and 3 share caption and help number, so only the pattern tells them apart.
    struct Case {
        int16_t mode;
        const char* caption;
        const char* pattern;
        DWORD help;
    } cases[] = {
        {1, "Speichern unter ...", "*.QXD", 274},    {2, "Datei öffnen ...", "*.QXD", 275},
        {3, "Datei öffnen ...", "*.QXA", 275},       {4, "Speichern unter ...", "*.TXT", 297},
        {5, "Depotdatei löschen ...", "*.QXD", 278}, {6, "Archivdatei löschen ...", "*.QXA", 278},
    };
    for (const Case& c : cases) {
        ScriptedUser user;
        // Without this the second round would find two recorded calls and fail the count below.
        platform::clearRecordedWinHelpCalls();
        user.then([&] {
                EXPECT_EQ(user.caption(), c.caption);
                EXPECT_EQ(user.text(FileChoiceDialog::fileField), c.pattern);
                EXPECT_EQ(user.accessibleName(FileChoiceDialog::fileField), " Datei :");
                EXPECT_EQ(user.accessibleName(FileChoiceDialog::fileList), " Datei :");
                user.click(IDHELP);
            })
            .then([&] { user.click(IDCANCEL); });
        EXPECT_EQ(runFile(user, c.mode), 2) << c.mode;
        // Stops the test here, since the next line reads element 0.
        ASSERT_EQ(platform::recordedWinHelpCalls().size(), 1u) << c.mode;
        EXPECT_EQ(platform::recordedWinHelpCalls()[0].data, c.help) << c.mode;
    }
}

TEST_F(FileDialogs, RenameNeverReplacesAndCopyNeverEmptiesItsSource) {
    put(depotFile("erstes.qxd"), "erstes");
    put(depotFile("erstes.qxa"), "archiv");
    put(depotFile("zweites.qxd"), "zweites");
    // The order matters: the first three rounds are refused and must change nothing, the fourth
    // creates KOPIE.QXD, and the fifth renames that copy.
    struct Case {
        int16_t mode;
        const char* source;
        const char* target;
        const char* message;
    } cases[] = {
        {1, "erstes.qxd", "zweites", "Datei kann nicht umbenannt werden!"},
        {2, "erstes.qxd", "erstes", "Datei kann nicht kopiert werden!"},
        {2, "erstes.qxd", "zweites", "Datei kann nicht kopiert werden!"},  // once replaced it: "kopiert"
        {2, "erstes.qxd", "kopie",
         "Datei\nC:\\KQ_DATEN\\DEPOT\\ERSTES.QXD\nin\nC:\\KQ_DATEN\\DEPOT\\KOPIE.QXD\nkopiert"},
        {1, "kopie.qxd", "dritte.qxd",
         "Datei\nC:\\KQ_DATEN\\DEPOT\\KOPIE.QXD\nin\nC:\\KQ_DATEN\\DEPOT\\DRITTE.QXD\n umbenannt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ScriptedUser user;
        user.then([&] {
                EXPECT_EQ(user.text(FileChoiceDialog::newField), "*.QXD");
                user.selectLine(FileChoiceDialog::fileList, lineOf(user, c.source));
            })
            .then([&] { user.replaceText(FileChoiceDialog::newField, c.target); })
            .then([&] { user.click(IDOK); })
            .answer(IDOK);
        // A refusal also ends with 1, so only the message tells success from failure.
        EXPECT_EQ(runRenameCopy(user, c.mode), 1);
        EXPECT_EQ(boxTexts(user), (std::vector<std::string>{std::string(c.message) + " | Meldung"}));
        ASSERT_EQ(user.messageBoxes().size(), 1u);
        EXPECT_FALSE(user.messageBoxes()[0].customControls);
    }
    EXPECT_EQ(get(depotFile("erstes.qxd")), "erstes");
    EXPECT_EQ(get(depotFile("zweites.qxd")), "zweites");
    // New files are named on the host as the program spelt them: in capitals.
    EXPECT_EQ(get(depotFile("DRITTE.QXD")), "erstes");
    EXPECT_FALSE(there(depotFile("KOPIE.QXD")));
    EXPECT_FALSE(there(depotFile("KOPIE.QXA")));  // a depot's archive stays where it is
    // A missing source makes the copy fail without leaving an empty target.
    EXPECT_FALSE(copyDepotOrArchive("\\kq_daten\\depot\\fehlt.qxd", "\\kq_daten\\depot\\neu.qxd"));
    EXPECT_FALSE(there(depotFile("NEU.QXD")));
}

// "Neu ..." onto the name of a depot (of six positions, once emptied to 56 bytes without a
// question) is refused with a message; the dialog stays open for another name.
TEST_F(FileDialogs, ANewDepotNeverReplacesOne) {
    makeDepot("\\kq_daten\\depot\\erstes.qxd", CostSettings{}, 6);
    const std::string six = get(depotFile("erstes.qxd"));
    // The emptied 56 bytes plus 600, or 100 for each of the six positions.
    ASSERT_EQ(six.size(), 656u);
    ScriptedUser user;
    user.then([&] { user.replaceText(FileChoiceDialog::fileField, "erstes"); })
        .then([&] { user.click(IDOK); })
        .answer(IDOK)
        .then([&] {
            EXPECT_EQ(user.focusId(), FileChoiceDialog::fileField);
            user.replaceText(FileChoiceDialog::fileField, "neues");
        })
        .then([&] { user.click(IDOK); });
    EXPECT_EQ(runFile(user, fileNewDepot), 1);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"Datei kann nicht angelegt werden! | Meldung"}));
    EXPECT_STREQ(currentDepotPath, "C:\\KQ_DATEN\\DEPOT\\NEUES.QXD");
    EXPECT_EQ(get(depotFile("erstes.qxd")), six);
    // Called without the dialog, createDepot refuses an existing file as well.
    EXPECT_FALSE(createDepot("\\kq_daten\\depot\\erstes.qxd", CostSettings{}));
    EXPECT_EQ(get(depotFile("erstes.qxd")), six);
}

// The source must be an existing file, so typing over a chosen name disables OK again, unlike
// saving, where a typed name enables it.
TEST_F(FileDialogs, TypingTheSourceNameNeedsAChoiceInTheList) {
    put(depotFile("erstes.qxd"), "erstes");
    ScriptedUser user;
    user.then([&] { user.selectLine(FileChoiceDialog::fileList, lineOf(user, "erstes.qxd")); })
        .then([&] {
            EXPECT_TRUE(user.enabled(IDOK));
            user.type(FileChoiceDialog::fileField, "x");
        })
        .then([&] {
            EXPECT_FALSE(user.enabled(IDOK));
            user.click(IDCANCEL);
        });
    EXPECT_EQ(runRenameCopy(user, 1), 2);
}

}  // namespace
