// The merge of a quote table into small hand-made databases: matching, protocol files, the
// question, saving, and every failure branch.
#include <cstdio>

#include "acquisition_fixture.h"
#include "other_program_lock.h"
#include "quotes/database/change_file.h"
#include "quotes/database/last_day_file.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"
#include "records/record_file.h"
#include "win/dos.h"

namespace {

// The name a file is written under before it is renamed into its own ("mn_gew.$xs").
std::string sideFile(const char* path, char mark) { return kq::bytes::sideName(path, mark); }

// Dates are packed as year * 10000 + month * 100 + day. This is the one day the data file holds
// before a merge.
constexpr PackedDate day1 = 19961220;
// The day of the quotes being merged; a save appends it as the second column.
constexpr PackedDate day2 = 19961223;

// The expected question box in the "text | caption" form of boxTexts. The first number counts
// quotes whose name and market are not in the data file, the second counts securities without a
// price today.
std::string question(int newcomers, int missing) {
    return "Anzahl:\nNewcommer = " + std::to_string(newcomers) + "\nFehlbestand = " + std::to_string(missing) +
           "\n\nKurse Speichern ? | Meldung";
}
const std::string saved = "Kurse erfolgreich\ngespeichert | Meldung";

// Gives each test three securities with one stored day, the matching last-day prices and a copy of
// the data file's bytes. The tests then run a merge with scripted answers and compare the boxes
// and files with that start.
class MergeTest : public AcquisitionTest {
protected:
    void SetUp() override {
        AcquisitionTest::SetUp();
        // Each row holds name, market code, number, highest, lowest and the prices by day. GAMMA
        // has equal extremes and a stored price of 0, so it covers both the tie and the missing
        // base for a change.
        writeData({day1}, {{"ALPHA AG", "MNVI", 0, 12000, 9000, {10000}},
                           {"BETA BANK", "MNVA", 1, 5000, 4000, {4500}},
                           {"GAMMA", "MNKM", 2, 300, 300, {0}}});
        // The same prices as the column of day1, as a save of that day would have left them.
        setLastDay({{0, 10000}, {1, 4500}, {2, 0}});
        // The bytes of the untouched file. Tests compare with them to prove that nothing was
        // written, or that a backup is exact.
        before = get(dataFile);
    }

    // Runs the merge with the answers given; returns the boxes as "text | caption".
    std::vector<std::string> merge(QuoteTable& t, std::vector<int> answers) {
        ScriptedUser user;
        // The answers are queued before the run and used in the order of the boxes, so a test has
        // to list one for each box it expects, including plain OK boxes.
        for (int a : answers) user.answer(a);
        user.run([&] { QuoteMerge(0).mergeQuotes(t); });
        // Kept beside the returned texts for the tests that also check a box's flags.
        shown = user.messageBoxes();
        return boxTexts(user);
    }

    // Reads a winners or losers file back as pairs of security number and change in hundredths of
    // a percent, in file order, so that a comparison checks the sorting too.
    static std::vector<std::pair<int16_t, int32_t>> changes(const char* path) {
        ChangeFile f;
        EXPECT_EQ(readChangeFile(path, f), ReadResult::ok) << path;
        std::vector<std::pair<int16_t, int32_t>> out;
        for (const ChangeRecord& r : f.records) out.push_back({r.number, r.change});
        return out;
    }

    std::string before;
    std::vector<platform::testing::MessageBoxRecord> shown;
};

TEST_F(MergeTest, EverythingMatchedSavesADayWithHighsLowsAndChanges) {
    auto t = table(
        {entry("ALPHA AG", "MNVI1", "11250"), entry("BETA BANK", "MNVA2", "4500"), entry("GAMMA", "MNKM3", "300")});
    // Yes answers the question, OK the box that reports the save.
    auto boxes = merge(*t, {IDYES, IDOK});
    EXPECT_EQ(boxes, (std::vector<std::string>{question(0, 0), saved}));
    EXPECT_EQ(shown[0].flags, UINT(MB_ICONSTOP | MB_YESNO));
    EXPECT_TRUE(shown[0].customControls);
    EXPECT_EQ(shown[1].flags, UINT(MB_ICONINFORMATION));

    // Nothing is new, missing or lost here, so these are the sizes of files without records: 6, 2
    // and 16 bytes.
    EXPECT_EQ(size("kq_daten/muenchen/protokol/mn_new.qxs"), 6);
    EXPECT_EQ(size("kq_daten/muenchen/protokol/mn_miss.qxs"), 2);
    EXPECT_EQ(size("kq_daten/muenchen/protokol/mn_verl.qxs"), 16);
    // 100,00 to 112,50 is 1250 hundredths of a percent; without a last-day price (0) there is
    // no change to list.
    EXPECT_EQ(changes(winnersPath), (std::vector<std::pair<int16_t, int32_t>>{{0, 1250}, {1, 0}}));

    // A saved day adds one 4-byte price for each of the three securities and one 4-byte date, 16
    // bytes together.
    EXPECT_EQ(size(dataFile), (long long)before.size() + 4 * (3 + 1));
    // The backup is the data file as it was before this save.
    EXPECT_EQ(get(backupFile), before);
    DataFile file;
    ASSERT_EQ(readDataFile(dataPath, file), ReadResult::ok);
    EXPECT_EQ(file.tables.dates, (std::vector<PackedDate>{day1, day2}));
    // One row for each security, one price for each date: the new price goes to the end of every
    // row, not to the end of the file.
    EXPECT_EQ(file.rows, (std::vector<std::vector<Price>>{{10000, 11250}, {4500, 4500}, {0, 300}}));
    const SecurityEntry& alpha = file.tables.securities[0];
    EXPECT_EQ(std::string(alpha.name), padName("ALPHA AG"));
    // 11250 lies between the lowest 9000 and the highest 12000, so neither extreme nor its date
    // moves.
    EXPECT_EQ(alpha.high, 12000);
    EXPECT_EQ(alpha.highDate, day1);
    EXPECT_EQ(alpha.low, 9000);
    // A price equal to both the highest and the lowest moves both dates.
    const SecurityEntry& gamma = file.tables.securities[2];
    EXPECT_EQ(gamma.highDate, day2);
    EXPECT_EQ(gamma.lowDate, day2);

    LastDayTable lastDay;
    ASSERT_EQ(readLastDayFile(lastDayPath, lastDay), ReadResult::ok);
    ASSERT_EQ(lastDay.entries.size(), 3u);
    EXPECT_EQ(lastDay.entries[0].price, 11250);
    // The table in memory has to follow the file, or a later merge in the same run would compare
    // with old prices.
    EXPECT_EQ(lastDayTableFor("mn")->priceOf(0), 11250);
    EXPECT_EQ(lastDayTableFor("mn")->priceOf(2), 300);
}

// An empty quote table is no error: the user is told that all three are missing and may still save
// a day of zeros.
TEST_F(MergeTest, NothingParsedMakesEverySecurityMissingAndAppendsZeros) {
    auto t = table({});
    auto boxes = merge(*t, {IDYES, IDOK});
    EXPECT_EQ(boxes, (std::vector<std::string>{question(0, 3), saved}));
    MissingFile missing;
    ASSERT_EQ(readMissingFile(missPath, missing), ReadResult::ok);
    ASSERT_EQ(missing.records.size(), 3u);
    EXPECT_EQ(std::string(missing.records[1].name), padName("BETA BANK"));
    EXPECT_EQ(std::string(missing.records[1].marketCode), "MNVA");
    EXPECT_EQ(missing.records[1].number, 1);
    // Without a price today a security has no change: it is no loser of 100 %.
    EXPECT_TRUE(changes(losersPath).empty());
    EXPECT_TRUE(changes(winnersPath).empty());
    DataFile file;
    ASSERT_EQ(readDataFile(dataPath, file), ReadResult::ok);
    for (const auto& row : file.rows) EXPECT_EQ(row.back(), 0);
    LastDayTable lastDay;
    ASSERT_EQ(readLastDayFile(lastDayPath, lastDay), ReadResult::ok);
    // The zeros go into the last-day file as well, so the next day finds no base for a change.
    for (const auto& e : lastDay.entries) EXPECT_EQ(e.price, 0);
}

// A quote of 0 matches its security by name and market, so it is not new, but it counts as no
// price. Taken as a price, it would pull ALPHA's lowest from 9000 down to 0.
TEST_F(MergeTest, ASecurityQuotedZeroIsMissingNotNewAndKeepsItsExtremes) {
    auto t =
        table({entry("ALPHA AG", "MNVI1", "0"), entry("BETA BANK", "MNVA2", "4500"), entry("GAMMA", "MNKM3", "300")});
    auto boxes = merge(*t, {IDYES, IDOK});
    EXPECT_EQ(boxes.front(), question(0, 1));
    MissingFile missing;
    ASSERT_EQ(readMissingFile(missPath, missing), ReadResult::ok);
    ASSERT_EQ(missing.records.size(), 1u);
    EXPECT_EQ(missing.records[0].number, 0);
    DataFile file;
    ASSERT_EQ(readDataFile(dataPath, file), ReadResult::ok);
    EXPECT_EQ(file.tables.securities[0].low, 9000);
    EXPECT_EQ(file.tables.securities[0].lowDate, day1);
    // The day still gets its column entry, a 0, because each row needs one price for each date.
    EXPECT_EQ(file.rows[0].back(), 0);
}

TEST_F(MergeTest, NewNamesInTableOrderWithTheirPrices) {
    auto t =
        table({entry("ZETA", "MNVI1", "777"), entry("ALPHA AG", "MNVI1", "10000"), entry("AAA NEU", "MNVA2", "12300"),
               entry("ALPHA AG", "MNKM3", "5000")});  // same name, other market: new
    auto boxes = merge(*t, {IDNO});
    // ZETA, AAA NEU and ALPHA AG in MNKM are new; BETA BANK and GAMMA have no quote and are
    // missing. ALPHA AG in MNVI is matched and counts as neither.
    EXPECT_EQ(boxes, (std::vector<std::string>{question(3, 2)}));
    NewNamesFile names;
    ASSERT_EQ(readNewNamesFile(newPath, names), ReadResult::ok);
    EXPECT_EQ(names.transferDate, day2);
    ASSERT_EQ(names.records.size(), 3u);
    // The quotes were given with ZETA first, but the file holds them in name order: AAA NEU, ALPHA
    // AG, ZETA.
    EXPECT_EQ(std::string(names.records[0].name), padName("AAA NEU"));
    EXPECT_EQ(std::string(names.records[0].marketCode), "MNVA");
    EXPECT_EQ(names.records[0].price, 12300);
    // Name and market code together identify a security: ALPHA AG is known in MNVI, yet its MNKM
    // quote is listed as new.
    EXPECT_EQ(std::string(names.records[1].marketCode), "MNKM");
    EXPECT_EQ(std::string(names.records[2].name), padName("ZETA"));
}

TEST_F(MergeTest, WinnersAndLosersOrderedByTheirWholeChange) {
    setLastDay({{0, 10000}, {1, 4500}, {2, 400}});
    // +400 % (40000, whose lower 16 bits alone would read -25536), +10 %, -25 %; and -50 % below.
    auto t = table(
        {entry("ALPHA AG", "MNVI1", "50000"), entry("BETA BANK", "MNVA2", "4950"), entry("GAMMA", "MNKM3", "300")});
    // The winners and losers files are written before the question, so answering No is enough to
    // check them and leaves the data file alone.
    merge(*t, {IDNO});
    EXPECT_EQ(changes(winnersPath), (std::vector<std::pair<int16_t, int32_t>>{{0, 40000}, {1, 1000}}));
    EXPECT_EQ(changes(losersPath), (std::vector<std::pair<int16_t, int32_t>>{{2, -2500}}));

    setLastDay({{0, 10000}, {1, 4500}, {2, 400}});
    auto t2 = table(
        {entry("ALPHA AG", "MNVI1", "5000"), entry("BETA BANK", "MNVA2", "4000"), entry("GAMMA", "MNKM3", "100")});
    merge(*t2, {IDNO});
    // The largest loss comes first. BETA falls from 4500 to 4000: -500 * 10000 / 4500 is -1111.1,
    // cut toward zero to -1111.
    EXPECT_EQ(changes(losersPath), (std::vector<std::pair<int16_t, int32_t>>{{2, -7500}, {0, -5000}, {1, -1111}}));
}

// Two securities share one name, and the first in order is quoted 0. The search has to tell them
// apart by market and go on past the zero entry, or the 600 of the second would be lost.
TEST_F(MergeTest, AnEntryQuotedZeroLeavesTheOthersOfItsNameFindable) {
    writeData({day1}, {{"FOO", "MNKM", 0, 500, 400, {450}}, {"FOO", "MNVI", 1, 700, 500, {550}}});
    auto t = table({entry("FOO", "MNKM3", "0"), entry("FOO", "MNVI1", "600")});
    auto boxes = merge(*t, {IDYES, IDOK});
    EXPECT_EQ(boxes, (std::vector<std::string>{question(0, 1), saved}));
    MissingFile missing;
    ASSERT_EQ(readMissingFile(missPath, missing), ReadResult::ok);
    ASSERT_EQ(missing.records.size(), 1u);
    EXPECT_EQ(std::string(missing.records[0].marketCode), "MNKM");
    DataFile file;
    ASSERT_EQ(readDataFile(dataPath, file), ReadResult::ok);
    // The zero lands in the MNKM row and the 600 in the MNVI row; neither takes the other's price.
    EXPECT_EQ(file.rows, (std::vector<std::vector<Price>>{{450, 0}, {550, 600}}));
}

TEST_F(MergeTest, ALowestPriceOf0IsNoneYet) {
    writeData({day1}, {{"ALPHA AG", "MNVI", 0, 100, 0, {0}}});
    auto t = table({entry("ALPHA AG", "MNVI1", "90")});
    merge(*t, {IDYES, IDOK});
    DataFile file;
    ASSERT_EQ(readDataFile(dataPath, file), ReadResult::ok);
    // 90 is above the stored 0, so a plain comparison would never set a lowest price. The highest
    // stays 100, since 90 does not exceed it.
    EXPECT_EQ(file.tables.securities[0].low, 90);
    EXPECT_EQ(file.tables.securities[0].lowDate, day2);
    EXPECT_EQ(file.tables.securities[0].high, 100);
}

TEST_F(MergeTest, APriceFieldLongerThanSevenCharactersIsReadWhole) {
    // ">    312,50<" on the page gives the price text "    31250".
    auto t = table({entry("ALPHA AG", "MNVI1", "    31250")});
    merge(*t, {IDYES, IDOK});
    DataFile file;
    ASSERT_EQ(readDataFile(dataPath, file), ReadResult::ok);
    // The text has nine characters. Its first seven are four blanks and "312", so a reader with a
    // fixed width would store 312 instead of 31250.
    EXPECT_EQ(file.rows[0].back(), 31250);
    EXPECT_EQ(changes(winnersPath).front(), (std::pair<int16_t, int32_t>{0, 21250}));
}

TEST_F(MergeTest, EntriesAndSubpagesLeftOutAreToldBeforeTheQuestion) {
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    // Quotes left out are counted in the table itself, while the number of subpages left out comes
    // as the second argument of mergeQuotes. Both appear in one notice, which needs its own OK
    // before the question.
    t->dropped = 3;
    ScriptedUser user;
    user.answer(IDOK);
    user.answer(IDNO);
    user.run([&] { QuoteMerge(0).mergeQuotes(*t, 2); });
    EXPECT_EQ(boxTexts(user),
              (std::vector<std::string>{"Nicht übernommen:\nUnterseiten = 2\nKurse = 3 | Meldung", question(0, 2)}));
}

TEST_F(MergeTest, NoAtTheQuestionKeepsTheProtocolButSavesNothing) {
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    merge(*t, {IDNO});
    for (const char* p : {"mn_new.qxs", "mn_miss.qxs", "mn_gew.qxs", "mn_verl.qxs"})
        EXPECT_TRUE(there(std::string("kq_daten/muenchen/protokol/") + p)) << p;
    EXPECT_EQ(get(dataFile), before);
    // The backup is made during the save, so a No leaves no backup behind, and no last-day file
    // either.
    EXPECT_FALSE(there(backupFile));
    EXPECT_FALSE(there("kq_daten/muenchen/mn_lday.qld"));
    // The prices in memory stay those of the day before, so a later merge still compares with the
    // right day.
    EXPECT_EQ(lastDayTableFor("mn")->priceOf(0), 10000);
}

// A second transfer on the day of the data file's latest date replaces that day's column
// (told before the question) instead of appending the date again; its extremes, changes and
// last-day prices are those of the second transfer against the day before.
TEST_F(MergeTest, ASecondTransferOnTheSameDayReplacesItsColumn) {
    auto first = table(
        {entry("ALPHA AG", "MNVI1", "12500"), entry("BETA BANK", "MNVA2", "4500"), entry("GAMMA", "MNKM3", "300")});
    // This save has to succeed, because the rest of the test relies on day2 being the latest date
    // in the file.
    ASSERT_EQ(merge(*first, {IDYES, IDOK}), (std::vector<std::string>{question(0, 0), saved}));
    const std::string afterFirst = get(dataFile);
    auto second = table({entry("ALPHA AG", "MNVI1", "11000"), entry("BETA BANK", "MNVA2", "4600")});
    EXPECT_EQ(
        merge(*second, {IDOK, IDYES, IDOK}),
        (std::vector<std::string>{"Kurse vom 23.12.1996\nsind schon gespeichert:\nSpeichern ersetzt sie. | Meldung",
                                  question(0, 1), saved}));
    // The backup is the state after the first transfer, so the prices that were replaced can still
    // be found there.
    EXPECT_EQ(get(backupFile), afterFirst);
    DataFile file;
    ASSERT_EQ(readDataFile(dataPath, file), ReadResult::ok);
    EXPECT_EQ(file.tables.dates, (std::vector<PackedDate>{day1, day2}));
    // The dates stay two and the second column is overwritten. GAMMA, quoted 300 the first time
    // and not at all the second, goes back to 0.
    EXPECT_EQ(file.rows, (std::vector<std::vector<Price>>{{10000, 11000}, {4500, 4600}, {0, 0}}));
    const SecurityEntry& alpha = file.tables.securities[0];
    // The highest is now the higher of the two prices in the row, 10000 and 11000. The 12000 from
    // the start had already given way to 12500 and does not come back.
    EXPECT_EQ(alpha.high, 11000);  // the 12500 replaced is no price of the day any more
    EXPECT_EQ(alpha.highDate, day2);
    EXPECT_EQ(alpha.low, 9000);
    // Against the day before (100.00 and 45.00), not against the first transfer of the day.
    EXPECT_EQ(changes(winnersPath), (std::vector<std::pair<int16_t, int32_t>>{{0, 1000}, {1, 222}}));
    EXPECT_TRUE(changes(losersPath).empty());
    LastDayTable lastDay;
    ASSERT_EQ(readLastDayFile(lastDayPath, lastDay), ReadResult::ok);
    ASSERT_EQ(lastDay.entries.size(), 3u);
    EXPECT_EQ(lastDay.entries[0].price, 11000);
    // Not the 300 of the first transfer: a security missing in the second has no price for the
    // day.
    EXPECT_EQ(lastDay.entries[2].price, 0);
    EXPECT_EQ(lastDayTableFor("mn")->priceOf(1), 4600);
}

TEST_F(MergeTest, ALastDayTableMissingAtStartUpIsCreated) {
    // Drops the tables from memory, so the merge starts without any last-day prices and the save
    // has to build the table anew.
    freeLastDayTables();
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    auto boxes = merge(*t, {IDYES, IDOK});
    EXPECT_EQ(boxes.back(), saved);
    // Without last-day prices there is nothing to compare with.
    EXPECT_EQ(size("kq_daten/muenchen/protokol/mn_gew.qxs"), 16);
    EXPECT_EQ(lastDayTableFor("mn")->entries.size(), 3u);
    EXPECT_EQ(lastDayTableFor("mn")->priceOf(0), 11250);
}

// Failures after the question was answered Yes; the last-day file is always written first.
struct SaveFailure {
    const char* name;
    platform::faults::Operation operation;
    // The fault strikes when the operation meets this path, so other files of the same save are
    // not disturbed.
    const char* faultPath;
    bool oldBackup;       // a backup from an earlier save is there
    std::string message;  // "text | caption"
};

class MergeSaveFailure : public MergeTest, public ::testing::WithParamInterface<SaveFailure> {};

// Lets the test framework print a case by its name instead of its raw bytes.
void PrintTo(const SaveFailure& c, std::ostream* out) { *out << c.name; }

// Each case makes one step of the save fail and expects the same end: one message naming the file,
// and the old data under its own name. Just ALPHA is quoted, so the question counts two missing.
TEST_P(MergeSaveFailure, LeavesTheDataAsItWasAndSaysWhy) {
    const SaveFailure& c = GetParam();
    // A save deletes an old backup before making its own, so that step can fail only if there is
    // one to delete.
    if (c.oldBackup) {
        std::ofstream(root / "C" / backupFile, std::ios::binary) << "older";
    }
    platform::faults::failNext(c.operation, c.faultPath);
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    auto boxes = merge(*t, {IDYES, IDOK});
    EXPECT_EQ(boxes, (std::vector<std::string>{question(0, 2), c.message}));
    EXPECT_EQ(get(dataFile), before);  // the previous data is back under its own name
    // The last-day file is not taken back when the data file fails: it already holds the new day.
    EXPECT_TRUE(there("kq_daten/muenchen/mn_lday.qld"));
    // No fault left waiting proves that the save really reached the step under test.
    EXPECT_EQ(platform::faults::pending(), 0);
}

using Op = platform::faults::Operation;
// The cases follow the order of the save: delete the old backup, rename the data file to the
// backup, open the backup for reading, create the new data file, write it. The names become parts
// of the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Branches, MergeSaveFailure,
    ::testing::Values(SaveFailure{"BackupNotDeletable", Op::unlink, "\\kq_daten\\muenchen\\mn_daten.baq", true,
                                  "\\kq_daten\\muenchen\\mn_daten.baq | kann nicht gelöscht werden!"},
                      SaveFailure{"RenameRefused", Op::rename, "\\kq_daten\\muenchen\\mn_daten.qxs", false,
                                  "\\kq_daten\\muenchen\\mn_daten.qxs | kann nicht umbenannt werden!"},
                      SaveFailure{"BackupUnreadable", Op::openRead, "\\kq_daten\\muenchen\\mn_daten.baq", false,
                                  "\\kq_daten\\muenchen\\mn_daten.baq | wo ist die Datei?"},
                      SaveFailure{"NewFileNotCreatable", Op::openWrite, "\\kq_daten\\muenchen\\mn_daten.qxs", false,
                                  "\\kq_daten\\muenchen\\mn_daten.qxs | wo ist die Datei?"},
                      SaveFailure{"WriteFailsHalfWay", Op::write, "\\kq_daten\\muenchen\\mn_daten.qxs", false,
                                  "\\kq_daten\\muenchen\\mn_daten.qxs | wo ist die Datei?"}),
    [](const auto& info) { return std::string(info.param.name); });

// The state a crash in an earlier save leaves: the data file cut short, the backup whole.
class MergeNotWhole : public MergeTest {
protected:
    void SetUp() override {
        // Has to come first, since it writes the data file and fills the copy that both files
        // below are made from.
        MergeTest::SetUp();
        std::ofstream(root / "C" / backupFile, std::ios::binary) << before;
        std::ofstream(root / "C" / dataFile, std::ios::binary) << before.substr(0, before.size() - 4);
    }
    // The offer to copy the backup back. The state is the German phrase after the path, for a file
    // cut short or for one that is absent.
    std::string notWhole(const char* state) {
        return std::string(dataPath) + "\n" + state + "\n\nVollständige Sicherung\n" + backupPath +
               "\nzurückholen? | Datei unvollständig!";
    }
};

TEST_F(MergeNotWhole, NoToTheOfferedBackupWritesNothingAndKeepsTheBackup) {
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    auto boxes = merge(*t, {IDNO});
    // No ends the merge at this one box: neither the question nor the protocol files follow.
    EXPECT_EQ(boxes, (std::vector<std::string>{notWhole("ist unvollständig.")}));
    EXPECT_EQ(get(backupFile), before);
    EXPECT_EQ(size(dataFile), (long long)before.size() - 4);
    EXPECT_FALSE(there("kq_daten/muenchen/mn_lday.qld"));
    EXPECT_FALSE(there("kq_daten/muenchen/protokol/mn_new.qxs"));
}

TEST_F(MergeNotWhole, TheBackupCopiedBackIsMergedIntoAndSaved) {
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    // The first Yes copies the backup back, the second saves the day, and OK closes the success
    // box.
    auto boxes = merge(*t, {IDYES, IDYES, IDOK});
    EXPECT_EQ(boxes, (std::vector<std::string>{notWhole("ist unvollständig."), question(0, 2), saved}));
    EXPECT_EQ(get(backupFile), before);
    // The size counts from the whole file, not from the cut one: the 16 bytes of the new day come
    // on top of the restored data.
    EXPECT_EQ(size(dataFile), (long long)before.size() + 4 * (3 + 1));
}

TEST_F(MergeNotWhole, AMissingDataFileIsOfferedItsBackupToo) {
    fs::remove(root / "C" / dataFile);
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    auto boxes = merge(*t, {IDYES, IDNO});
    EXPECT_EQ(boxes, (std::vector<std::string>{notWhole("fehlt."), question(0, 2)}));
    // The restored file stays although the save was declined: the two questions are independent.
    // The backup is copied, not moved, so both files are there afterwards.
    EXPECT_EQ(get(dataFile), before);
    EXPECT_EQ(get(backupFile), before);
}

TEST_F(MergeNotWhole, WithoutAWholeBackupNothingIsWritten) {
    // Thirty bytes are too few for the whole data, so the backup is no use either and the box
    // offers nothing to copy back.
    std::ofstream(root / "C" / backupFile, std::ios::binary) << before.substr(0, 30);
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    auto boxes = merge(*t, {IDOK});
    EXPECT_EQ(boxes, (std::vector<std::string>{std::string(dataPath) + " | Datei unvollständig!"}));
    EXPECT_EQ(size(backupFile), 30);
    EXPECT_FALSE(there("kq_daten/muenchen/mn_lday.qld"));
}

// The file is whole when the merge first reads it, so this covers the second check, made after Yes
// and before anything is saved.
TEST_F(MergeTest, ADataFileCutShortAfterTheQuestionIsNotSavedInto) {
    std::ofstream(root / "C" / backupFile, std::ios::binary) << before;
    ScriptedUser user;
    std::vector<std::string> boxes;
    platform::setMessageBoxHook([&](const platform::MessageBoxInfo& info) {
        boxes.push_back(info.text + " | " + info.caption);
        // The mask leaves the button type of the box. The yes/no question is the moment to damage
        // the file; other boxes just get their OK.
        if ((info.flags & MB_TYPEMASK) != MB_YESNO) return IDOK;
        // Cut short while the question is open.
        std::ofstream(root / "C" / dataFile, std::ios::binary) << before.substr(0, before.size() - 4);
        return IDYES;
    });
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    QuoteMerge(0).mergeQuotes(*t);
    EXPECT_EQ(boxes, (std::vector<std::string>{question(0, 2), std::string(dataPath) + " | Datei unvollständig!"}));
    // An ordinary save would replace this backup by the data file. Here that would destroy the
    // last whole copy, so the save has to stop before it touches the backup.
    EXPECT_EQ(get(backupFile), before);
    EXPECT_FALSE(there("kq_daten/muenchen/mn_lday.qld"));
}

TEST_F(MergeTest, ABackupThatCannotBeRenamedBackIsNamedAsHoldingTheData) {
    // The write fails half way and the half-written file cannot be removed.
    platform::faults::failNext(Op::write, dataPath);
    // The half-written file must go before the backup can take its name again. If it stays, the
    // data remains under the backup's name, and a third box has to tell the user so.
    platform::faults::failNext(Op::unlink, dataPath);
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    auto boxes = merge(*t, {IDYES, IDOK, IDOK});
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         question(0, 2), std::string(dataPath) + " | wo ist die Datei?",
                         std::string(backupPath) + "\nenthält jetzt die Kurse! | kann nicht umbenannt werden!"}));
    EXPECT_EQ(get(backupFile), before);
}

TEST_F(MergeTest, SuccessIsToldOnlyOnceTheDataFileIsOnTheDisk) {
    // Both the data file and its folder have to be committed: the first secures the contents, the
    // second the new directory entry. A failure of either counts as a failed save.
    for (const char* path : {dataPath, "\\kq_daten\\muenchen"}) {
        SCOPED_TRACE(path);
        // Each round starts again from the same data file and without a backup, whatever the round
        // before left.
        fs::remove(root / "C" / backupFile);
        std::ofstream(root / "C" / dataFile, std::ios::binary) << before;
        auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
        // The fault waits for the data file's copy: the last-day file before it commits the
        // same folder.
        QuoteMerge merge(0);
        merge.rowCopied = [&](int row) {
            // The callback comes for one row after another; the test for row 0 arms the fault
            // once.
            if (row == 0) platform::faults::failNext(Op::commit, path);
        };
        ScriptedUser user;
        user.answer(IDYES).answer(IDOK);
        user.run([&] { merge.mergeQuotes(*t); });
        EXPECT_EQ(boxTexts(user),
                  (std::vector<std::string>{question(0, 2), std::string(dataPath) + " | wo ist die Datei?"}));
        EXPECT_EQ(get(dataFile), before);
        EXPECT_EQ(platform::faults::pending(), 0);
    }
}

TEST_F(MergeTest, AWinnersFileNotWritableIsReportedAndTheMergeGoesOn) {
    // The list is written under its side name, mn_gew.$xs, so the fault has to wait there, while
    // the message names the final file.
    platform::faults::failNext(Op::openWrite, sideFile(winnersPath, '$'));
    auto t = table(
        {entry("ALPHA AG", "MNVI1", "11250"), entry("BETA BANK", "MNVA2", "4500"), entry("GAMMA", "MNKM3", "300")});
    // The first OK closes the error box, which comes before the question. Unlike the new-names and
    // missing files, whose failure ends the program, a list of winners can be done without.
    auto boxes = merge(*t, {IDOK, IDYES, IDOK});
    EXPECT_EQ(boxes,
              (std::vector<std::string>{std::string(winnersPath) + " | wo ist die Datei?", question(0, 0), saved}));
    EXPECT_TRUE(there("kq_daten/muenchen/protokol/mn_verl.qxs"));
    EXPECT_EQ(size(dataFile), (long long)before.size() + 16);
}

// Failures that end the program after their message.
struct FatalFailure {
    const char* name;
    Op operation;
    const char* faultPath;  // nullptr: the data file is removed
    // Given to the boxes in order; any box after them gets OK.
    std::vector<int> answers;
    const char* shownFile;
};

class MergeFatal : public MergeTest, public ::testing::WithParamInterface<FatalFailure> {};

void PrintTo(const FatalFailure& c, std::ostream* out) { *out << c.name; }

TEST_P(MergeFatal, EndsTheProgramAfterTheMessage) {
    // In this style the child process starts the test program afresh and runs this test up to the
    // exit check, so it has its own set-up and does not inherit a half-used state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FatalFailure& c = GetParam();
    // The block runs in the child. It must end with mergeExitStatus, and the pattern is searched
    // in what it wrote to the error stream.
    EXPECT_EXIT(
        {
            if (c.faultPath) platform::faults::failNext(c.operation, c.faultPath);
            else fs::remove(root / "C" / dataFile);
            ScriptedUser user;
            size_t next = 0;
            // Each box goes to the error stream, so that the parent sees what was shown.
            platform::setMessageBoxHook([&](const platform::MessageBoxInfo& info) {
                std::fprintf(stderr, "box[%s / %s]\n", info.text.c_str(), info.caption.c_str());
                return next < c.answers.size() ? c.answers[next++] : IDOK;
            });
            auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
            QuoteMerge(0).mergeQuotes(*t);
            std::fprintf(stderr, "merge returned\n");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(mergeExitStatus), std::string(c.shownFile) + " / wo ist die Datei.*Programmende");
}

// The first three cases fail before the question, so one OK is enough. The last-day cases need a
// Yes first, because that file is written as part of the save. With the data file removed and no
// backup there, the merge has nothing to offer.
INSTANTIATE_TEST_SUITE_P(
    Branches, MergeFatal,
    ::testing::Values(
        FatalFailure{"DataFileMissing", Op::openRead, nullptr, {IDOK}, "mn_daten.qxs"},
        // The files are written beside their names and renamed in ("mn_new.$xs").
        FatalFailure{
            "NewNamesNotWritable", Op::openWrite, "\\kq_daten\\muenchen\\protokol\\mn_new.$xs", {IDOK}, "mn_new.qxs"},
        FatalFailure{
            "MissingNotWritable", Op::openWrite, "\\kq_daten\\muenchen\\protokol\\mn_miss.$xs", {IDOK}, "mn_miss.qxs"},
        FatalFailure{
            "LastDayNotWritable", Op::openWrite, "\\kq_daten\\muenchen\\mn_lday.$ld", {IDYES, IDOK}, "mn_lday.qld"},
        FatalFailure{
            "LastDayNotOnTheDisk", Op::commit, "\\kq_daten\\muenchen\\mn_lday.$ld", {IDYES, IDOK}, "mn_lday.qld"},
        FatalFailure{
            "LastDayNotRenamedIn", Op::rename, "\\kq_daten\\muenchen\\mn_lday.$ld", {IDYES, IDOK}, "mn_lday.qld"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The program and kqtool never write the day at once: the merge holds the Munich folder's lock
// from its first read to its last write, and a merge that finds it held writes nothing.
TEST_F(MergeTest, ASecondWriterOfTheMunichFolderIsRefused) {
    kqtest::OtherProgramLock other("\\kq_daten\\muenchen");
    // Without the lock in other hands the merge would simply run, and the refusal below would
    // prove nothing.
    ASSERT_TRUE(other.held());
    auto t = table({entry("ALPHA AG", "MNVI1", "11250")});
    auto boxes = merge(*t, {IDOK});
    // Released before the second half, in which the merge itself has to get the lock.
    other.release();
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Die Kursdatenbank wird gerade\nvon einem anderen Programm\ngeschrieben. | Meldung"}));
    EXPECT_EQ(shown[0].flags, UINT(MB_ICONSTOP));
    EXPECT_EQ(get(dataFile), before);
    EXPECT_FALSE(there("kq_daten/muenchen/protokol/mn_new.qxs"));
    EXPECT_FALSE(there("kq_daten/muenchen/mn_lday.qld"));

    // Starts as true, so the test also fails if the question never comes and the lock is never
    // tried.
    bool otherGotItWhileAsked = true;
    platform::setMessageBoxHook([&](const platform::MessageBoxInfo& info) {
        if ((info.flags & MB_TYPEMASK) != MB_YESNO) return IDOK;
        // Tries for the same lock while the merge waits for its answer; the temporary object is
        // gone at the end of the statement.
        otherGotItWhileAsked = kqtest::OtherProgramLock("\\kq_daten\\muenchen").held();
        return IDYES;
    });
    QuoteMerge(0).mergeQuotes(*t);
    // The hook refers to a local variable of this test and must not outlive it.
    platform::setMessageBoxHook({});
    EXPECT_FALSE(otherGotItWhileAsked) << "the merge holds the lock while it asks";
    // Shows that the second merge really saved, so the lock was tried during a full run.
    EXPECT_NE(get(dataFile), before);
    EXPECT_TRUE(kqtest::OtherProgramLock("\\kq_daten\\muenchen").held()) << "and lets it go when it is done";
}

}  // namespace
