// The installer as a person uses it: both drive questions, the copy stage with each of its
// messages, the configuration and the registration with Program Manager.
#include "installer_fixture.h"

#include "accessible_walk.h"
#include "installer/drive_dialog.h"
#include "installer/frame_window.h"
#include "installer/progman_conversation.h"
#include "installer/source_drive_dialog.h"
#include "installer/target_drive_dialog.h"
#include "text_fit.h"
#include "win/dos.h"

namespace {

// The installer's dialogs tell assistive technology what each control is, as the program's do.
TEST_F(InstallerTest, EveryControlOfEveryTemplateTellsItsRoleNameAndState) {
    registerInstallerResources(1);
    EXPECT_GE(platform::testing::checkAccessibleTemplates(1, 1, 999), 1);
}

// Runs the two dialogs on their own through runModal, without the rest of the installer, so drive
// map and current drive are set here first. Both dialogs must show the same drives enabled and the
// same one checked; only their prompt and role texts differ.
TEST_F(InstallerTest, DriveDialogsOfferTheExistingDrivesAndCheckTheCurrentOne) {
    registerInstallerResources(1);
    programInstance = 1;
    platform::drives::setMap(
        {{'A', (root / "A").string()}, {'C', (root / "C").string()}, {'D', (root / "D").string()}});
    // Drive numbers count from 0 for A, so 3 is D. That is the button expected to be checked in
    // both dialogs.
    dos::setdisk(3);
    // What a dialog showed, copied out while it was open. The checks run after runModal has
    // returned, when the dialog can no longer be asked.
    struct Seen {
        std::string caption, prompt, role;
        std::vector<bool> enabled;
        std::vector<bool> checked;
        std::vector<std::string> clipped;  // texts that do not fit their controls
    };
    auto look = [](ScriptedUser& user, Seen& seen) {
        seen.caption = user.caption();
        seen.prompt = user.text(DriveDialog::promptText);
        seen.role = user.text(DriveDialog::roleText);
        // The twelve buttons stand for the drives A to L: a button's id less 5000 is its drive
        // number, and also its index in the two vectors. With A, C and D mapped, entries 0, 2 and
        // 3 of `enabled` are true.
        for (int id = 5000; id <= 5011; ++id) {
            seen.enabled.push_back(user.enabled(id));
            seen.checked.push_back(user.checked(id));
        }
        seen.clipped = platform::testing::clippedTexts(user.dialog());
    };
    const std::vector<bool> existing = {true,  false, true,  true,  false, false,
                                        false, false, false, false, false, false};
    const std::vector<bool> onD = {false, false, false, true, false, false, false, false, false, false, false, false};

    Seen source, target;
    ScriptedUser user;
    // The step runs later, inside user.run while the dialog is open. It captures by reference, so
    // `source` and `user` must outlive that run. Without the final click the dialog would stay
    // open and runModal would not return.
    user.then([&] {
        look(user, source);
        user.click(IDCANCEL);
    });
    SourceDriveDialog sourceDialog;
    // 2 is IDCANCEL, the button the step pressed.
    EXPECT_EQ(user.run([&] { return runModal(0, &sourceDialog); }), 2);
    EXPECT_EQ(source.caption, "Laufwerk");
    EXPECT_EQ(source.prompt, "Von welchem Laufwerk soll installiert werden?");
    EXPECT_EQ(source.role, "( Quelle )");
    EXPECT_EQ(source.enabled, existing);  // one diskette drive: A, not B
    EXPECT_EQ(source.checked, onD);
    // Compared with an empty list instead of testing empty(), so a failure prints the texts that
    // do not fit.
    EXPECT_EQ(source.clipped, std::vector<std::string>{});

    ScriptedUser second;
    second.then([&] {
        look(second, target);
        second.click(IDCANCEL);
    });
    TargetDriveDialog targetDialog;
    EXPECT_EQ(second.run([&] { return runModal(0, &targetDialog); }), 2);
    EXPECT_EQ(target.prompt, "Auf welches Laufwerk soll installiert werden?");
    EXPECT_EQ(target.role, "( Ziel )");
    EXPECT_EQ(target.enabled, existing);
    EXPECT_EQ(target.checked, onD);
    EXPECT_EQ(target.clipped, std::vector<std::string>{});
    // Opening and cancelling both dialogs must leave the current drive as it was set above.
    EXPECT_EQ(dos::getdisk(), 3);
}

TEST_F(InstallerTest, TheFrameIsTheBlueMdiFrameBehindTheQuestions) {
    putSmallSet();
    std::string caption, className, owner;
    RECT client{};
    ScriptedUser user;
    // The frame is looked at from within the first question, while the installation is still
    // running. Cancelling then ends the run, and the copied values are checked afterwards.
    user.then([&] {
        char text[40] = {};
        GetWindowText(frameWindow, text, sizeof text);
        caption = text;
        className = platform::windowClassName(frameWindow);
        GetClientRect(installerMdiClient, &client);
        user.click(IDCANCEL);
    });
    EXPECT_EQ(runInstallation(user), 0);
    EXPECT_EQ(caption, "KQ_INSTALL");
    EXPECT_EQ(className, "MDIFrame");
    EXPECT_GT(client.right, 700);  // the MDI client fills the frame
}

TEST_F(InstallerTest, CancelInEitherQuestionTouchesNothing) {
    putSmallSet();
    startProgramManager();
    // Pass 1 cancels the source question at once. Pass 2 answers it with A (5000) and OK, picks D
    // (5003) in the target question and cancels there, so a choice already made must have no
    // effect either.
    for (int cancelledQuestion : {1, 2}) {
        SCOPED_TRACE(cancelledQuestion);
        ScriptedUser user;
        if (cancelledQuestion == 1) {
            user.then([&] { user.click(IDCANCEL); });
        } else {
            user.then([&] {
                    user.click(5000);
                    user.click(IDOK);
                })
                .then([&] {
                    user.click(5003);
                    user.click(IDCANCEL);
                });
        }
        EXPECT_EQ(runInstallation(user), 0);
        EXPECT_TRUE(user.messageBoxes().empty());
        // D must still exist but hold nothing: is_empty throws for a missing path, so a removed
        // folder would fail here too.
        EXPECT_TRUE(fs::is_empty(root / "D"));
        EXPECT_FALSE(there("data/applications"));
        // The windows of this pass are cleared before the next one. Program Manager has to be
        // started again after the reset, not before it.
        platform::resetWindows();
        startProgramManager();
    }
}

TEST_F(InstallerTest, InstallsTreeFilesConfigurationAndGroup) {
    putSmallSet();
    startProgramManager();
    ScriptedUser user;
    // The arguments are drive numbers: 0 is A, the source, and 3 is D, the target. The IDOK that
    // follows answers the final message box.
    chooseDrives(user, 0, 3).answer(IDOK);
    EXPECT_EQ(runInstallation(user), 0);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{std::string(finalMessage) + " | Meldung"}));
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_ICONEXCLAMATION));

    for (const char* folder : {"kq_daten/depot", "kq_daten/muenchen/archiv", "kq_daten/muenchen/protokol",
                               "kq_daten/kq_seite", "kq_daten/kq_text", "kq_syst"})
        EXPECT_TRUE(fs::is_directory(root / "D" / folder)) << folder;
    for (const CopyRow& row : copyTable) {
        // The configuration is changed after it was copied, so it cannot equal its source; its
        // start and its keys are checked separately below. Every other file must hold the text
        // naming its own source, which exposes a row copied to the wrong target.
        if (std::string(row.target) == "\\kq_syst\\kq_card.ini") continue;
        EXPECT_EQ(get(onD(row.target)), std::string("bytes of ") + row.source) << row.target;
    }
    // The copied configuration, updated in place; the drive is the target, not the source.
    EXPECT_EQ(get("D/kq_syst/kq_card.ini").find("bytes of"), 0u);
    const std::pair<const char*, const char*> values[] = {{"Adresse", "300"}, {"Warten", "50"}, {"Laufwerk", "D"}};
    for (auto [key, expected] : values) EXPECT_EQ(ini("kq_card", key), expected) << key;
    EXPECT_EQ(ini("grafik", "X_Tage"), "199");
    EXPECT_EQ(ini("grafik", "Y_Tage"), "98");

    // Both items name the target drive.
    std::string program = get("data/applications/VIDEOTEXT/kq_i.desktop");
    std::string help = get("data/applications/VIDEOTEXT/kq_help.desktop");
    // The entry holds the resolved path, so the expected one goes through canonical as well; a
    // symbolic link in the scratch path would otherwise make them differ.
    EXPECT_NE(program.find("KQ_DRIVES=D=" + fs::canonical(root / "D").string()), std::string::npos) << program;
    EXPECT_NE(program.find(fs::canonical(root / "D").string() + "/kq_syst/kq_i.exe"), std::string::npos);
    EXPECT_NE(help.find("KQ_DRIVES=D="), std::string::npos) << help;
    // The literal stands for four backslashes in the file at each separator: quoting turns one
    // into two, and escaping turns those two into four.
    EXPECT_NE(help.find("D:\\\\\\\\KQ_SYST\\\\\\\\KQ_HELP.HLP"), std::string::npos) << help;  // quoted, then escaped
    EXPECT_EQ(platform::currentCursorId(), 32512);                                            // the arrow is back
    EXPECT_EQ(dos::getdisk(), 2);                                                             // the drive of the start
}

TEST_F(InstallerTest, FreeSpaceOfTenMillionBytesIsEnough) {
    putSmallSet();
    startProgramManager();
    // The limit is inclusive: exactly 10000000 bytes install, one byte less is refused. The
    // message cuts 9999999 down to 9 MByte instead of rounding it up to 10.
    struct Case {
        unsigned freeBytes;
        std::vector<std::string> boxes;
        bool installed;
    };
    const Case cases[] = {
        {10000000, {std::string(finalMessage) + " | Meldung"}, true},
        {9999999, {"Kapazität:\nVorhanden 9 MByte\nBenötigt 10 MByte | Meldung!"}, false},
        {0, {"Kapazität:\nVorhanden 0 MByte\nBenötigt 10 MByte | Meldung!"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeBytes);
        // A tree left by the case before would stop the copy stage with a different message. The
        // folder is made again because is_empty below needs it to exist.
        fs::remove_all(root / "D");
        fs::create_directories(root / "D");
        platform::drives::fixedFreeSpace()['D'] = c.freeBytes;
        ScriptedUser user;
        // One IDOK is enough for each case, since either the final message or the capacity message
        // appears, never both.
        chooseDrives(user, 0, 3).answer(IDOK);
        runInstallation(user);
        EXPECT_EQ(boxTexts(user), c.boxes);
        EXPECT_EQ(fs::is_empty(root / "D"), !c.installed);
        platform::resetWindows();
        startProgramManager();
    }
}

TEST_F(InstallerTest, AnEarlierInstallationStopsTheCopyStage) {
    putSmallSet();
    startProgramManager();
    // In both cases put leaves a kq_daten folder on D. The file inside decides the message: with
    // bp_daten.dat the user is told to delete the directory, with bp_daten.qxs the run ends at a
    // directory that cannot be made.
    struct Case {
        const char* existing;
        const char* message;
    };
    const Case cases[] = {
        {"D/kq_daten/bp_daten.dat", "Verzeichnis\n'kq_daten'\nlöschen! | Meldung!"},
        {"D/kq_daten/bp_daten.qxs", "kann Verzeichnis nicht anlegen | Meldung!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        fs::remove_all(root / "D");
        put(c.existing, "old");
        ScriptedUser user;
        chooseDrives(user, 0, 3).answer(IDOK);
        runInstallation(user);
        EXPECT_EQ(boxTexts(user), (std::vector<std::string>{c.message}));  // and no final message
        EXPECT_FALSE(there("D/kq_syst"));
        EXPECT_FALSE(there("D/kq_inst.$$$"));  // another installation's tree is never taken for one to finish
        EXPECT_FALSE(there("data/applications"));
        platform::resetWindows();
        startProgramManager();
    }
}

TEST_F(InstallerTest, DirectoryErrorsStopWithTheirMessage) {
    putSmallSet();
    startProgramManager();
    using Op = platform::faults::Operation;
    // `stays` also pins the order of the work: archiv is made before protokol, and kq_text before
    // the change into muenchen. It is null where the failure leaves no folder to look for.
    struct Case {
        Op operation;
        const char* path;
        const char* message;
        const char* stays;  // made before the failure
    };
    const Case cases[] = {
        {Op::mkdir, "D:\\kq_daten\\muenchen\\protokol", "kann Verzeichnis nicht anlegen | Meldung!",
         "D/kq_daten/muenchen/archiv"},
        {Op::chdir, "D:\\kq_daten\\muenchen", "kann Verzeichnis nicht ändern | Meldung!", "D/kq_daten/kq_text"},
        {Op::chdir, "D:\\", "kann Verzeichnis nicht ändern | Meldung!", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fs::remove_all(root / "D");
        fs::create_directories(root / "D");
        // Set for each case just before its run, so that the installer's own call on this path is
        // the one that fails.
        platform::faults::failNext(c.operation, c.path);
        ScriptedUser user;
        chooseDrives(user, 0, 3).answer(IDOK);
        runInstallation(user);
        EXPECT_EQ(boxTexts(user), (std::vector<std::string>{c.message}));
        // A path must not be built from a null pointer, so the case without a folder skips this
        // check.
        if (c.stays) {
            EXPECT_TRUE(fs::is_directory(root / c.stays));
        }
        EXPECT_FALSE(there("D/kq_syst"));
        platform::resetWindows();
        startProgramManager();
    }
}

TEST_F(InstallerTest, FilesThatCouldNotBeCopiedAreNamed) {
    startProgramManager();
    struct Case {
        // Indexes into copyTable. The message lists the targets of those rows in table order: rows
        // 6 and 10 give mn_lday.qld and 1140000.pag, rows 0 and 3 give kq_i.exe and kq_card.ini.
        std::vector<int> missingRows;
        std::vector<std::string> boxes;
        bool registered;
    };
    const std::string list = "Folgende Dateien konnten nicht kopiert werden:";
    const Case cases[] = {
        {{6, 10},
         {list + "\n\\kq_daten\\muenchen\\mn_lday.qld\n\\kq_daten\\kq_seite\\1140000.pag | Meldung!",
          std::string(finalMessage) + " | Meldung"},
         true},
        // Without the program there is nothing to start: no group and no success.
        {{0, 3}, {list + "\n\\kq_syst\\kq_i.exe\n\\kq_syst\\kq_card.ini | Meldung!"}, false},
    };
    for (const Case& c : cases) {
        // The set is rebuilt for every case because files are deleted from it below; otherwise the
        // second case would also lack the rows removed for the first.
        fs::remove_all(root / "A");
        fs::remove_all(root / "D");
        fs::create_directories(root / "D");
        putSmallSet();
        for (int row : c.missingRows) fs::remove(root / setFile(copyTable[row]));
        ScriptedUser user;
        chooseDrives(user, 0, 3);
        // One IDOK for each expected box: two in the first case, where the final message follows
        // the list, and one in the second.
        for (size_t i = 0; i < c.boxes.size(); ++i) user.answer(IDOK);
        runInstallation(user);
        EXPECT_EQ(boxTexts(user), c.boxes);
        // The configuration is written all the same.
        EXPECT_EQ(ini("kq_card", "Laufwerk"), "D");
        // This holds in the second case too, although kq_card.ini itself was not copied there.
        EXPECT_EQ(ini("grafik", "Y_Tage"), "98");
        EXPECT_EQ(there("data/applications/VIDEOTEXT/kq_i.desktop"), c.registered);
        platform::resetWindows();
        // The first case registers the program. Its desktop entry must go, or the second case
        // would find it and fail the check that nothing was registered.
        fs::remove_all(root / "data");
        startProgramManager();
    }
}

// A copy stage that could not write every file leaves its tree marked unfinished, and the next
// run, once the cause is gone, finishes the installation over it.
TEST_F(InstallerTest, ARunAfterAFailedCopyFinishesTheInstallation) {
    startProgramManager();
    using Op = platform::faults::Operation;
    const std::string list = "Folgende Dateien konnten nicht kopiert werden:";
    struct Case {
        const char* failing;  // the target that cannot be written the first time
        std::vector<std::string> firstBoxes;
    };
    const Case cases[] = {
        {"D:\\kq_syst\\kq_i.exe", {list + "\n\\kq_syst\\kq_i.exe | Meldung!"}},
        {"D:\\kq_daten\\depot\\erstes.qxa",
         {list + "\n\\kq_daten\\depot\\erstes.qxa | Meldung!", std::string(finalMessage) + " | Meldung"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        fs::remove_all(root / "D");
        // Removes the entry registered by the case before, which could otherwise satisfy the check
        // at the end of this one.
        fs::remove_all(root / "data/applications");
        fs::create_directories(root / "D");
        putSmallSet();
        // The set on A is complete; only this one write to D fails. The fault is spent in the
        // first run, so the second can write the same target.
        platform::faults::failNext(Op::write, c.failing);
        ScriptedUser first;
        chooseDrives(first, 0, 3);
        for (size_t i = 0; i < c.firstBoxes.size(); ++i) first.answer(IDOK);
        runInstallation(first);
        EXPECT_EQ(boxTexts(first), c.firstBoxes);
        // The marker stays even in the case that ended with the final message and a registered
        // program: one missing file is enough.
        EXPECT_TRUE(there("D/kq_inst.$$$"));
        platform::resetWindows();
        startProgramManager();

        // D is deliberately not cleared between the runs. Without the marker, the kq_daten left
        // there would stop this run as an earlier installation.
        ScriptedUser second;
        chooseDrives(second, 0, 3).answer(IDOK);
        runInstallation(second);
        EXPECT_EQ(boxTexts(second), (std::vector<std::string>{std::string(finalMessage) + " | Meldung"}));
        for (const CopyRow& row : copyTable) EXPECT_TRUE(there(onD(row.target))) << row.target;
        // Row 0 is the program, whose write failed in the first case, so its content is checked
        // and not just its presence.
        EXPECT_EQ(get("D/kq_syst/kq_i.exe"), std::string("bytes of ") + copyTable[0].source);
        EXPECT_EQ(ini("kq_card", "Laufwerk"), "D");
        // With every file in place the marker is gone, so a later run would no longer take this
        // tree for one to finish.
        EXPECT_FALSE(there("D/kq_inst.$$$"));
        EXPECT_TRUE(there("data/applications/VIDEOTEXT/kq_i.desktop"));
        platform::resetWindows();
        startProgramManager();
    }
}

TEST_F(InstallerTest, WithoutProgramManagerTheInstalledFilesStay) {
    putSmallSet();
    ScriptedUser user;
    // Program Manager is not started here, so three boxes need an answer: the failed connection,
    // the failed execution and the final message, which still comes because the files were copied.
    chooseDrives(user, 0, 3).answer(IDOK).answer(IDOK).answer(IDOK);
    runInstallation(user);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"kann keine Verbindung zu DDE herstellen ! | Fehler",
                                                        "Programm Manager DDE Ausführungsfehler ! | Fehler",
                                                        std::string(finalMessage) + " | Meldung"}));
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_ICONEXCLAMATION));
    EXPECT_TRUE(there("D/kq_syst/kq_i.exe"));
}

}  // namespace
