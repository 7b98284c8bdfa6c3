// The yearly archives as a user makes and joins them: "Export in Archiv" writes one year of an
// exchange's data file into its archive while the bar follows the rows, "Import aus Archiv"
// joins every archive of an exchange into the data file of its archive directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "dialog_fixture.h"
#include "exchanges.h"
#include "message_boxes.h"
#include "platform/clock.h"
#include "platform/faults.h"
#include "quotes/database/archive_files.h"
#include "quotes/database/dialogs/archive_export_dialog.h"
#include "quotes/database/dialogs/archive_import_dialog.h"
#include "quotes/database/exchange_table.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "user_control.h"

namespace {

using platform::faults::Operation;
using platform::testing::ScriptedUser;
using Export = ArchiveExportDialog;
using Import = ArchiveImportDialog;

// The dialogs are given drive-less paths with backslashes, while `archiveHost` names the same
// archive directory below the scratch root, the form that `get` and `there` are called with.
const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const std::string archiveDir = "\\kq_daten\\muenchen\\archiv\\";
const std::string archiveHost = "C/kq_daten/muenchen/archiv/";
// Both names matter to the join. The work file has the same `mn_*.arh` shape as a yearly archive,
// and the result carries the name of the live data file, one directory deeper.
const std::string workPath = archiveDir + "mn_temp.arh", resultPath = archiveDir + "mn_daten.qxs";

// ALPHA (3), BETA (1), GAMMA (2) over `dates`; every price tells its security and date apart.
DataFile database(const std::vector<PackedDate>& dates) {
    // Rows follow `rowNumbers`, not the order of the securities. ALPHA comes first by name, but as
    // number 3 it owns the third row. On 19960102 its price is 3 * 100000 + 102 = 300102, and
    // BETA's is 100102. The year is not part of the price, so the same day in two years gives
    // equal prices.
    DataFile f;
    MarketEntry all;
    std::strcpy(all.name, "Alle Werte");
    f.tables.markets = {all};
    for (auto [name, number] : {std::pair{"ALPHA AG", 3}, {"BETA BANK", 1}, {"GAMMA", 2}}) {
        SecurityEntry e;
        // Names are padded with blanks to 20 characters before they go into the record.
        std::snprintf(e.name, sizeof e.name, "%-20s", name);
        std::strcpy(e.marketCode, "MNVI");
        std::strcpy(e.currency, "DM ");
        e.number = int16_t(number);
        f.tables.securities.push_back(e);
    }
    f.tables.rowNumbers = {1, 2, 3};
    // The free number 4 lies just above the highest number in use, so it clashes with no row.
    f.tables.freeNumbers = {4};
    f.tables.dates = dates;
    for (int number = 1; number <= 3; ++number) {
        std::vector<Price> row;
        for (PackedDate d : dates) row.push_back(number * 100000 + d % 10000);
        f.rows.push_back(row);
    }
    return f;
}

const std::vector<PackedDate> twoYears = {19951228, 19951229, 19960102, 19960103, 19960104};

class ArchiveDialogTest : public DialogFolderTest {
protected:
    ArchiveDialogTest() : DialogFolderTest("kq-archive-dialogs", "C") {}
    // Berlin stands in the exchange table but gets neither a data file nor archives here. The
    // failure cases below depend on that, so adding Berlin files would break them.
    void SetUp() override {
        DialogFolderTest::SetUp();
        registerArchiveExportTemplate(programInstance);
        registerArchiveImportTemplate(programInstance);
        // The placeholder is there for its directory: the archives need a place to be written to,
        // and its name does not look like an archive's.
        put("C/kq_daten/muenchen/archiv/.keep", "");
        ASSERT_TRUE(writeExchangeTable(exchangeTablePath, munichAndBerlin()));
        ASSERT_TRUE(writeDataFile(dataPath, database(twoYears)));
    }

    // What the archive engine itself writes for the year `range` of the data file.
    std::string engineArchive(int range) {
        // The function returns a string, so it has to use EXPECT: the ASSERT macros return without
        // a value and compile only in void functions.
        DataFileReader reader;
        EXPECT_EQ(reader.open(dataPath), ReadResult::ok);
        // The comparison file lies beside the data file and outside the archive directory, so it
        // cannot be taken for one of the archives. A second call writes to the same path, which is
        // fine because the bytes are returned at once.
        const char* path = "\\kq_daten\\muenchen\\vergl.arh";
        EXPECT_EQ(exportArchiveYear(reader, yearRanges(reader.tables().dates)[size_t(range)], path),
                  ArchiveExportResult::ok);
        return get("C/kq_daten/muenchen/vergl.arh");
    }
    // Leaves `mn_1995.arh` and `mn_1996.arh` when the data file holds `twoYears`. A failed ASSERT
    // ends this helper but not the test that called it.
    void exportEveryYear() {
        DataFileReader reader;
        ASSERT_EQ(reader.open(dataPath), ReadResult::ok);
        for (const YearRange& y : yearRanges(reader.tables().dates))
            ASSERT_EQ(exportArchiveYear(reader, y, (archiveDir + "mn_" + y.text() + ".arh").c_str()),
                      ArchiveExportResult::ok);
    }
};

// The bar's rightmost green pixel in the middle row of the progress control, -1 for none.
int barRight(const ScriptedUser& user, int id) {
    const QImage picture = user.picture(id);
    int right = -1;
    // The scan runs from left to right and keeps the last match, so gaps in the bar do not matter.
    // The colour must be exactly pure green; a blended edge pixel does not count.
    for (int x = 0; x < picture.width(); ++x)
        if (user.pixel(id, x, picture.height() / 2) == RGB(0, 255, 0)) right = x;
    return right;
}

// Records the bar's right edge after every row the dialog copies.
template <class Dialog>
void followBar(Dialog& dialog, const ScriptedUser& user, std::vector<int>& bar) {
    // The bar is measured inside the callback, so each value is what was painted at that moment of
    // the copy. `bar` and `user` are captured by reference and have to outlive the dialog's run.
    dialog.rowWritten = [&bar, &user](int, int) { bar.push_back(barRight(user, Dialog::progressBar)); };
}

// The bar grew with every row of a copy and ended at the right edge of a control `width` wide.
void expectBarGrewToTheEnd(const std::vector<int>& bar, int width) {
    ASSERT_GE(bar.size(), 3u);
    // Growth is strict: a row that leaves the bar where it was fails here, just like one that
    // moves it back.
    for (size_t i = 1; i < bar.size(); ++i) EXPECT_LT(bar[i - 1], bar[i]) << i;
    // Columns count from zero, so a full bar in a control 200 wide ends at 199. The check accepts
    // 198 as well, leaving one column for a border.
    EXPECT_GE(bar.back(), width - 2);
}

// The steps are queued first and played while `runModal` is running inside `user.run`. Their order
// has to match what the dialog does: an `answer` stands exactly where a message box is due, and
// the next step sees the dialog after that box has closed.
TEST_F(ArchiveDialogTest, EachChosenYearGoesIntoItsArchiveWhileTheBarFollowsTheRows) {
    ScriptedUser user;
    Export dialog;
    std::vector<int> bar;
    int width = 0;
    followBar(dialog, user, bar);
    user.then([&] {
            EXPECT_EQ(user.caption(), "Export in Archiv");
            EXPECT_EQ(user.lines(Export::exchangeList), (std::vector<std::string>{"München", "Berlin"}));
            EXPECT_FALSE(user.enabled(IDOK));
            EXPECT_EQ(user.accessibleName(Export::exchangeList), "Börsenplatz");
            EXPECT_EQ(user.accessibleName(Export::yearList), "Jahr");
            EXPECT_EQ(user.accessibleName(Export::chosenYear), "Wahl");
            // The width is taken while the dialog is open; the checks that need it come after it
            // has closed.
            width = user.picture(Export::progressBar).width();
            user.selectLine(Export::exchangeList, 0);
        })
        .then([&] {
            EXPECT_EQ(user.lines(Export::yearList), (std::vector<std::string>{"1995", "1996"}));
            EXPECT_FALSE(user.enabled(IDOK));
            user.selectLine(Export::yearList, 1);
        })
        .then([&] {
            EXPECT_EQ(user.lines(Export::chosenYear), (std::vector<std::string>{"1996"}));
            EXPECT_TRUE(user.enabled(IDOK));
            user.click(IDOK);
        })
        .answer(IDOK)
        .then([&] {
            // A finished export clears the choice and the bar but keeps the exchange and its year
            // list, which is why the next year can be picked without choosing München again.
            EXPECT_FALSE(user.enabled(IDOK));
            EXPECT_TRUE(user.lines(Export::chosenYear).empty());
            EXPECT_EQ(barRight(user, Export::progressBar), -1) << "the bar is cleared";
            user.selectLine(Export::yearList, 0);  // a second year with the same data file
        })
        .then([&] { user.click(IDOK); })
        .answer(IDOK)
        .then([&] { user.click(IDHELP); })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);

    EXPECT_EQ(boxTexts(user), (std::vector<std::string>(2, "Datei\nerfolgreich exportiert | Meldung")));
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_ICONINFORMATION));
    EXPECT_TRUE(user.messageBoxes()[0].customControls);
    // The archives are compared byte for byte with what the engine writes for the same range, so
    // the dialog may add nothing of its own. Range 1 is 1996, range 0 is 1995.
    EXPECT_EQ(get(archiveHost + "mn_1996.arh"), engineArchive(1));
    EXPECT_EQ(get(archiveHost + "mn_1995.arh"), engineArchive(0));
    // Three rows each time.
    ASSERT_EQ(bar.size(), 6u);
    // Each export is checked separately since the bar starts afresh: the fourth value is smaller
    // than the third.
    expectBarGrewToTheEnd({bar.begin(), bar.begin() + 3}, width);
    expectBarGrewToTheEnd({bar.begin() + 3, bar.end()}, width);
    ASSERT_EQ(platform::recordedWinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].data, 262u);
}

TEST_F(ArchiveDialogTest, EveryYearOfALongHistoryIsListed) {
    std::vector<PackedDate> dates;
    for (int year = 1950; year < 1990; ++year) dates.push_back(packDate(year, 6, 3));
    ASSERT_TRUE(writeDataFile(dataPath, database(dates)));
    ScriptedUser user;
    user.then([&] { user.selectLine(Export::exchangeList, 0); })
        .then([&] {
            const auto years = user.lines(Export::yearList);
            // Inside a step a failed ASSERT leaves just that lambda. The selection below is then
            // skipped, while the script itself goes on.
            ASSERT_EQ(years.size(), 40u);
            EXPECT_EQ(years.front(), "1950");
            EXPECT_EQ(years.back(), "1989");
            user.selectLine(Export::yearList, 39);
        })
        .then([&] { user.click(IDOK); })
        .answer(IDOK)
        .then([&] { user.click(IDCANCEL); });
    Export dialog;
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    DataFile archive;
    ASSERT_EQ(readDataFile((archiveDir + "mn_1989.arh").c_str(), archive), ReadResult::ok);
    EXPECT_EQ(archive.tables.dates, (std::vector<PackedDate>{19890603}));
}

// Every case expects a single box, a dialog that stays usable until it is cancelled, and no trace
// of the 1996 archive under its final or its temporary name.
TEST_F(ArchiveDialogTest, WhatTheExportCannotDoIsToldWithThePath) {
    struct Case {
        const char* name;
        int exchange;
        Operation fault;
        std::string faultPath;
        std::string box;
        UINT flags;
    };
    // The Berlin case arms no fault, so its operation and path are mere fillers. The other two use
    // `mn_1996.*` because the export first writes under the temporary name `mn_1996.$rh`; the box
    // still names the final `.arh` path.
    const Case cases[] = {
        {"no data file", 1, Operation::openRead, "", "\\kq_daten\\berlin\\bn_daten.qxs | wo ist die Datei?",
         MB_ICONSTOP},
        {"archive not created", 0, Operation::create, archiveDir + "mn_1996.*",
         archiveDir + "mn_1996.arh | wo ist die Datei?", MB_ICONINFORMATION},
        {"archive not written", 0, Operation::write, archiveDir + "mn_1996.*",
         archiveDir + "mn_1996.arh | wo ist die Datei?", MB_ICONINFORMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user;
        user.then([&] { user.selectLine(Export::exchangeList, c.exchange); });
        // For Berlin the box already comes when the exchange is chosen, so the answer follows
        // directly and the year list stays empty.
        if (c.exchange == 1) {
            user.answer(IDOK).then([&] { EXPECT_TRUE(user.lines(Export::yearList).empty()); });
        } else {
            user.then([&] {
                    // The fault is armed once the data file has been read for the year list, so it
                    // strikes the export and not the preparation.
                    platform::faults::failNext(c.fault, c.faultPath);
                    user.selectLine(Export::yearList, 1);
                })
                .then([&] { user.click(IDOK); })
                .answer(IDOK);
        }
        user.then([&] { user.click(IDCANCEL); });
        Export dialog;
        EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
        // Reset before the next case, so that a fault which was not used up cannot strike there.
        platform::faults::reset();
        EXPECT_EQ(boxTexts(user), std::vector<std::string>{c.box});
        EXPECT_EQ(user.messageBoxes()[0].flags, c.flags);
        EXPECT_FALSE(there(archiveHost + "mn_1996.arh"));
        EXPECT_FALSE(there(archiveHost + "mn_1996.$rh"));
    }
}

TEST_F(ArchiveDialogTest, WithoutTheExchangeTableTheExportEndsTheProgram) {
    std::filesystem::remove(root / "C/kq_daten/bp_daten.qxs");
    // The dialog must run in the child: a fresh process, not a fork of one with Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child runs the test again from its start, with its own `SetUp`
    // and its own removal of the table. The program is expected to leave with code 0 once the box
    // has been answered.
    EXPECT_EXIT(
        {
            ScriptedUser user;
            user.answer(IDOK);
            Export dialog;
            user.run([&] { return runModal(0, &dialog); });
        },
        ::testing::ExitedWithCode(0), "");
    // The flag holds for the whole process, so it is set back for the tests that follow.
    GTEST_FLAG_SET(death_test_style, "fast");
}

// Export and import are checked as inverses: two dates from 1995 and three from 1996 must give
// back the five-date file byte for byte. A leftover work file holding 19970102 would add a sixth
// date if it were joined.
TEST_F(ArchiveDialogTest, TheImportJoinsEveryYearIntoTheArchiveDirectorysDataFile) {
    exportEveryYear();
    // What an interrupted join left behind is not joined as a year.
    ASSERT_TRUE(writeDataFile(workPath.c_str(), database({19970102})));
    const std::string original = get("C/kq_daten/muenchen/mn_daten.qxs");
    ScriptedUser user;
    Import dialog;
    std::vector<int> bar;
    int width = 0;
    followBar(dialog, user, bar);
    user.then([&] {
            EXPECT_EQ(user.caption(), "Import aus Archiv");
            EXPECT_EQ(user.lines(Import::exchangeList), (std::vector<std::string>{"München", "Berlin"}));
            EXPECT_FALSE(user.enabled(IDOK));
            EXPECT_EQ(user.accessibleName(Import::exchangeList), "Börsenplatz");
            EXPECT_EQ(user.accessibleName(Import::chosenExchange), "Wahl");
            width = user.picture(Import::progressBar).width();
            user.selectLine(Import::exchangeList, 0);
        })
        .then([&] {
            EXPECT_EQ(user.lines(Import::chosenExchange), (std::vector<std::string>{"München"}));
            EXPECT_TRUE(user.enabled(IDOK));
            user.click(IDOK);
        })
        .answer(IDOK)
        .then([&] {
            EXPECT_TRUE(user.lines(Import::chosenExchange).empty());
            EXPECT_FALSE(user.enabled(IDOK));
            EXPECT_EQ(barRight(user, Import::progressBar), -1) << "the bar is cleared";
            user.click(IDHELP);
        })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);

    EXPECT_EQ(boxTexts(user), std::vector<std::string>{"Datei\nerfolgreich importiert | Meldung"});
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_ICONINFORMATION));
    // The result goes into the archive directory; the live data file with the same name one level
    // up must stay untouched.
    EXPECT_EQ(get(archiveHost + "mn_daten.qxs"), original);
    EXPECT_EQ(get("C/kq_daten/muenchen/mn_daten.qxs"), original);
    EXPECT_FALSE(there(archiveHost + "mn_temp.arh"));
    // The join writes one row per security, not one per archive: two archives with three
    // securities each still give three measurements.
    ASSERT_EQ(bar.size(), 3u);
    expectBarGrewToTheEnd(bar, width);
    ASSERT_EQ(platform::recordedWinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].data, 263u);
}

// 25 archives, 1970 to 1994, are written directly as data files with one date each. The joined
// file must hold 25 dates in ascending order, which the first and the last one check.
TEST_F(ArchiveDialogTest, MoreThanTwentyArchivesAreAllJoined) {
    for (int year = 1970; year < 1995; ++year)
        ASSERT_TRUE(writeDataFile((archiveDir + "mn_" + std::to_string(year) + ".arh").c_str(),
                                  database({packDate(year, 1, 2)})));
    ScriptedUser user;
    user.then([&] { user.selectLine(Import::exchangeList, 0); }).then([&] { user.click(IDOK); }).answer(IDOK).then([&] {
        user.click(IDCANCEL);
    });
    Import dialog;
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    DataFile joined;
    ASSERT_EQ(readDataFile(resultPath.c_str(), joined), ReadResult::ok);
    ASSERT_EQ(joined.tables.dates.size(), 25u);
    EXPECT_EQ(joined.tables.dates.front(), 19700102);
    EXPECT_EQ(joined.tables.dates.back(), 19940102);
}

TEST_F(ArchiveDialogTest, WhatTheImportCannotDoIsToldAndTheDataFileStaysAsItWas) {
    struct Case {
        const char* name;
        int exchange;
        Operation fault;
        std::string faultPath;
        std::string box;
        bool customControls;
    };
    // The faults follow the course of a join: open the archives, write the work file, delete the
    // old result, rename the work file. For Berlin the box comes without any fault, so its
    // operation and path are fillers.
    const Case cases[] = {
        {"no archives", 1, Operation::openRead, "", "keine Dateien gefunden | Meldung", true},
        {"archive not opened", 0, Operation::openRead, archiveDir + "mn_1996.arh",
         archiveDir + "MN_1996.ARH | kann nicht öffnen", false},
        {"work file not written", 0, Operation::write, workPath, workPath + " | Datei unvollständig!", true},
        {"old result not deleted", 0, Operation::unlink, resultPath, resultPath + " | kann nicht löschen", true},
        {"work file not renamed", 0, Operation::rename, workPath,
         "2.Altname:\n" + workPath + "\nin Neuname:\n" + resultPath + "\n | kann nicht umbenennen", true},
    };
    exportEveryYear();
    const std::string original = get("C/kq_daten/muenchen/mn_daten.qxs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A result must exist before each case, otherwise nothing would show that a failed join
        // keeps it. The same archives are joined each time, so `previous` also equals what a new
        // join would write. That is why it can be compared with the work file after a failed
        // rename, when the old result has already been deleted.
        ASSERT_EQ(joinArchives(archiveDir, "mn", archiveNames(archiveDir, "mn")).kind, ArchiveJoinResult::ok);
        const std::string previous = get(archiveHost + "mn_daten.qxs");
        ScriptedUser user;
        user.then([&] { user.selectLine(Import::exchangeList, c.exchange); });
        if (c.exchange == 1) {
            // Without archives the box comes on choosing the exchange, and OK stays disabled
            // because there is nothing to join.
            user.answer(IDOK).then([&] { EXPECT_FALSE(user.enabled(IDOK)); });
        } else {
            user.then([&] {
                    platform::faults::failNext(c.fault, c.faultPath);
                    user.click(IDOK);
                })
                .answer(IDOK);
        }
        user.then([&] { user.click(IDCANCEL); });
        Import dialog;
        EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
        platform::faults::reset();
        EXPECT_EQ(boxTexts(user), std::vector<std::string>{c.box});
        // Finding no archives is merely information; a join that broke off is shown with the stop
        // sign.
        EXPECT_EQ(user.messageBoxes()[0].flags, UINT(c.exchange == 1 ? MB_ICONINFORMATION : MB_ICONSTOP));
        EXPECT_EQ(user.messageBoxes()[0].customControls, c.customControls);
        EXPECT_EQ(get("C/kq_daten/muenchen/mn_daten.qxs"), original);
        // The joined file of before stays; after the rename failed the new one is the work file.
        const bool renamed = c.fault == Operation::rename;
        EXPECT_EQ(get(archiveHost + (renamed ? "mn_temp.arh" : "mn_daten.qxs")), previous);
    }
}

// Unlike the export, the import survives a missing exchange table, so this test runs in its own
// process. The box appears before the first step, hence the script begins with an answer.
TEST_F(ArchiveDialogTest, WithoutTheExchangeTableTheImportStaysOpenWithEmptyLists) {
    std::filesystem::remove(root / "C/kq_daten/bp_daten.qxs");
    ScriptedUser user;
    user.answer(IDOK)
        .then([&] {
            EXPECT_TRUE(user.lines(Import::exchangeList).empty());
            EXPECT_FALSE(user.enabled(IDOK));
        })
        .then([&] { user.click(IDCANCEL); });
    Import dialog;
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    EXPECT_EQ(boxTexts(user), std::vector<std::string>{"\\kq_daten\\bp_daten.qxs | wo ist die Datei?"});
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_ICONSTOP));
}

}  // namespace
