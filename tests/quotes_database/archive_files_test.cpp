// The yearly archives: the year list, the export of a year and the join of an exchange's archives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "platform/faults.h"
#include "quote_drive.h"
#include "quotes/database/archive_files.h"
#include "text/text.h"

namespace {

// Tests the yearly archives against a scratch drive, from listing the years of a data file to
// exporting them and joining them again. Test data starts in sample, whose prices encode security
// and date; it is written as a data file or directly as an archive, then goes through export or
// join and is compared as bytes or read back as tables. Listing the archives is part of the path:
// it also settles the side files of exports that were cut off, so join lists them anew each time.
// The failure tests plant one fault in the file layer before the call and check both the reported
// result and what is left on the drive.
const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const std::string archiveDir = "\\kq_daten\\muenchen\\archiv\\";
// The same folder as archiveDir in the form the drive's helpers (bytes, exists, put, length) take,
// while the functions under test get the backslash form. Both must be changed together.
const std::string archiveHost = "kq_daten/muenchen/archiv/";

SecurityEntry security(const char* name, int16_t number) {
    SecurityEntry e;
    // Names are padded with blanks to 20 characters, so the first five characters of a short name
    // include a blank, as in "ZETA " further down.
    std::snprintf(e.name, sizeof e.name, "%-20s", name);
    std::strcpy(e.marketCode, "MNVI");
    e.number = number;
    e.high = 900 + number;
    std::strcpy(e.currency, "DM ");
    return e;
}

// Securities by name (security table) and by number (rows); the price of a security on a date
// is number * 100000 + the date's day of the year, so every cell is told apart.
DataFile sample(const std::vector<SecurityEntry>& byName, const std::vector<PackedDate>& dates,
                std::vector<int16_t> freeNumbers) {
    DataFile file;
    MarketEntry all;
    std::strcpy(all.name, "Alle Werte");
    file.tables.markets = {all};
    file.tables.securities = byName;
    for (const auto& e : byName) file.tables.rowNumbers.push_back(e.number);
    std::sort(file.tables.rowNumbers.begin(), file.tables.rowNumbers.end());
    file.tables.freeNumbers = std::move(freeNumbers);
    file.tables.dates = dates;
    for (int16_t n : file.tables.rowNumbers) {
        std::vector<Price> row;
        // The remainder is month and day: number 3 on 19960102 gives 300000 + 102 = 300102. The
        // year is not in the price, so the same calendar day in two years would give equal prices;
        // the dates used with several securities avoid that.
        for (PackedDate d : dates) row.push_back(n * 100000 + d % 10000);
        file.rows.push_back(row);
    }
    return file;
}

const std::vector<PackedDate> dates1995 = {19951228, 19951229};
const std::vector<PackedDate> dates1996 = {19960102, 19960103, 19960104};

// The left operand is taken by value, so the shared date constants stay unchanged. The dates are
// appended without sorting, so the earlier year must come first.
std::vector<PackedDate> operator+(std::vector<PackedDate> a, const std::vector<PackedDate>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ArchiveFiles : public kqtest::ScratchDrive {
protected:
    ArchiveFiles() : ScratchDrive("kq-archives", {"kq_daten/muenchen/archiv"}) {}

    DataFile twoYears() {
        // By name the numbers run 3, 1, 2 and by row 1, 2, 3, so a mix-up of the two orders shows
        // in the prices. 4 is the first number not in use.
        return sample({security("ALPHA", 3), security("BETA", 1), security("GAMMA", 2)}, dates1995 + dates1996, {4});
    }
    // Leaves the data file and one archive per year, such as mn_1995.arh, on the drive. An ASSERT
    // that fails here ends only this helper, not the test that called it.
    void exportYears(const DataFile& file) {
        ASSERT_TRUE(writeDataFile(dataPath, file));
        DataFileReader reader;
        ASSERT_EQ(reader.open(dataPath), ReadResult::ok);
        for (const YearRange& y : yearRanges(reader.tables().dates)) {
            std::string path = archiveDir + "mn_" + y.text() + ".arh";
            ASSERT_EQ(exportArchiveYear(reader, y, path.c_str()), ArchiveExportResult::ok);
        }
    }
    void writeArchive(const char* name, const DataFile& file) {
        ASSERT_TRUE(writeDataFile((archiveDir + name).c_str(), file));
    }
    // The list is read afresh for each join, which also lets archiveNames clear up side files
    // first.
    ArchiveJoinResult join() { return joinArchives(archiveDir, "mn", archiveNames(archiveDir, "mn")); }
};

TEST(ArchiveYears, RangesFollowTheYearsOfTheDates) {
    struct Case {
        std::vector<PackedDate> dates;
        // first and last are indexes into dates, and last is included: two days of 1995 followed
        // by three of 1996 give 0 to 1 and 2 to 4.
        std::vector<std::array<int, 3>> ranges;  // first, last, year
    };
    const Case cases[] = {
        {{}, {}},  // a data file without dates has no years to export
        {{19960102}, {{0, 0, 1996}}},
        {dates1995 + dates1996, {{0, 1, 1995}, {2, 4, 1996}}},
    };
    for (const Case& c : cases) {
        auto ranges = yearRanges(c.dates);
        ASSERT_EQ(ranges.size(), c.ranges.size());
        for (size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(ranges[i].first, c.ranges[i][0]);
            EXPECT_EQ(ranges[i].last, c.ranges[i][1]);
            EXPECT_EQ(ranges[i].year, c.ranges[i][2]);
        }
    }
    // More years than the dialog's old list of 30 had room for are all listed.
    std::vector<PackedDate> many;
    // One date per year from 1950 to 1989 gives 40 ranges of a single date each, so the last one
    // starts at index 39.
    for (int y = 1950; y < 1990; ++y) many.push_back(packDate(y, 6, 1));
    auto ranges = yearRanges(many);
    ASSERT_EQ(ranges.size(), 40u);
    EXPECT_EQ(ranges.back().text(), "1989");
    EXPECT_EQ(ranges.back().first, 39);
}

TEST_F(ArchiveFiles, AYearsArchiveHoldsTheTablesOfTheDayAndOnlyThatYearsPrices) {
    exportYears(twoYears());
    DataFile archive;
    ASSERT_EQ(readDataFile((archiveDir + "mn_1996.arh").c_str(), archive), ReadResult::ok);
    EXPECT_EQ(archive.tables.dates, dates1996);
    ASSERT_EQ(archive.tables.securities.size(), 3u);
    EXPECT_EQ(archive.tables.rowNumbers, (std::vector<int16_t>{1, 2, 3}));
    // Row 2 belongs to number 3, which is ALPHA, although ALPHA comes first in the security table.
    EXPECT_EQ(archive.rows[2], (std::vector<Price>{300102, 300103, 300104}));
    // The shape is one market, three securities, one free number and two dates; the length shows
    // that no prices of 1996 were written along.
    EXPECT_EQ(length(archiveHost + "mn_1995.arh"), (DataShape{1, 3, 1, 2}.fileLength()));
}

TEST_F(ArchiveFiles, TheYearsExportedAndJoinedGiveTheDataFileByteForByte) {
    // Kept before the join, because the joined file has the same name in the archive folder and
    // the two must not be confused. The bytes can match since both archives carry the same
    // securities and free numbers.
    exportYears(twoYears());
    // The exchange's own data file stays as it was.
    const std::string original = bytes("kq_daten/muenchen/mn_daten.qxs");
    EXPECT_EQ(archiveNames(archiveDir, "mn"), (std::vector<std::string>{"MN_1995.ARH", "MN_1996.ARH"}));
    std::vector<int> steps;
    ArchiveJoinResult r =
        joinArchives(archiveDir, "mn", archiveNames(archiveDir, "mn"), [&](int done, int) { steps.push_back(done); });
    ASSERT_EQ(r.kind, ArchiveJoinResult::ok) << r.path;
    EXPECT_EQ(bytes(archiveHost + "mn_daten.qxs"), original);
    EXPECT_EQ(bytes("kq_daten/muenchen/mn_daten.qxs"), original);
    // Two archives are reported as three steps of progress, counted from 1.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(exists(archiveHost + "mn_temp.arh"));
    // A second join replaces the result.
    ASSERT_EQ(join().kind, ArchiveJoinResult::ok);
    EXPECT_EQ(bytes(archiveHost + "mn_daten.qxs"), original);
}

TEST_F(ArchiveFiles, ASingleArchiveJoinsIntoACopyOfItself) {
    // Number 2 lies between the used numbers and stays in the free list, since no archive uses it.
    writeArchive("mn_1996.arh", sample({security("ALPHA", 3), security("BETA", 1)}, dates1996, {5, 2}));
    ASSERT_EQ(join().kind, ArchiveJoinResult::ok);
    EXPECT_EQ(bytes(archiveHost + "mn_daten.qxs"), bytes(archiveHost + "mn_1996.arh"));
}

TEST_F(ArchiveFiles, YearsWhoseSecuritiesDifferAreJoinedBySecurityNumber) {
    // 1995: ALPHA 3, BETA 1, OMEGA 2. In between OMEGA was deleted (number 2 released), DELTA
    // came with number 4 and BETA was renamed ZETA.
    writeArchive("mn_1995.arh",
                 sample({security("ALPHA", 3), security("BETA", 1), security("OMEGA", 2)}, dates1995, {4}));
    // The free list holds the counter 5 and the released number 2, which 1995 still uses for
    // OMEGA.
    writeArchive("mn_1996.arh",
                 sample({security("ALPHA", 3), security("DELTA", 4), security("ZETA", 1)}, dates1996, {5, 2}));
    ASSERT_EQ(join().kind, ArchiveJoinResult::ok);
    DataFile joined;
    ASSERT_EQ(readDataFile((archiveDir + "mn_daten.qxs").c_str(), joined), ReadResult::ok);
    std::vector<std::string> names;
    for (const auto& e : joined.tables.securities) names.push_back(std::string(e.name, 5));
    // The joined table is in name order again, and number 1 bears its name from the later archive,
    // ZETA instead of BETA.
    EXPECT_EQ(names, (std::vector<std::string>{"ALPHA", "DELTA", "OMEGA", "ZETA "}));
    EXPECT_EQ(joined.tables.rowNumbers, (std::vector<int16_t>{1, 2, 3, 4}));
    // Number 2 is in use again, so it is no longer free; the counter stays beyond every number.
    EXPECT_EQ(joined.tables.freeNumbers, (std::vector<int16_t>{5}));
    EXPECT_EQ(joined.tables.dates, dates1995 + dates1996);
    // One row per number from 1 to 4, with the two days of 1995 before the three of 1996. A
    // security missing from a year gets the price 0 for each of its days.
    const std::vector<std::vector<Price>> rows = {
        {101228, 101229, 100102, 100103, 100104},  // BETA / ZETA
        {201228, 201229, 0, 0, 0},                 // OMEGA, gone in 1996
        {301228, 301229, 300102, 300103, 300104},  // ALPHA
        {0, 0, 400102, 400103, 400104},            // DELTA, new in 1996
    };
    EXPECT_EQ(joined.rows, rows);
}

TEST_F(ArchiveFiles, AStaleWorkFileIsNeverJoinedAsAYear) {
    exportYears(twoYears());
    const std::string original = bytes("kq_daten/muenchen/mn_daten.qxs");
    // What an interrupted join left behind: a whole archive of its own.
    writeArchive("mn_temp.arh", sample({security("OMEGA", 9)}, {19970102}, {10}));
    EXPECT_EQ(archiveNames(archiveDir, "mn"), (std::vector<std::string>{"MN_1995.ARH", "MN_1996.ARH"}));
    ASSERT_EQ(join().kind, ArchiveJoinResult::ok);
    EXPECT_EQ(bytes(archiveHost + "mn_daten.qxs"), original);
    EXPECT_FALSE(exists(archiveHost + "mn_temp.arh"));
}

// Three states of a side file: beside an existing archive it is dropped, whole and without an
// archive it is renamed into place, and cut off without an archive it is dropped, so 1997 is not
// listed.
TEST_F(ArchiveFiles, WhatACutOffExportLeftBesideItsArchiveIsSettledWhenTheArchivesAreListed) {
    const DataFile year1995 = sample({security("ALPHA", 1)}, dates1995, {2});
    const DataFile year1996 = sample({security("ALPHA", 1)}, dates1996, {2});
    writeArchive("mn_1995.arh", year1995);
    writeArchive("mn_1995.$rh", sample({security("BETA", 1)}, dates1995, {2}));  // before the old one went
    writeArchive("mn_1996.$rh", year1996);                                       // the old one gone, the new one whole
    writeArchive("mn_1997.$rh", year1996);
    // The file is first written whole and then shortened to its first 100 bytes.
    put(archiveHost + "mn_1997.$rh", bytes(archiveHost + "mn_1997.$rh").substr(0, 100));  // cut off
    const std::string archive1995 = bytes(archiveHost + "mn_1995.arh");
    // Must be read before archiveNames runs, which takes the side file away.
    const std::string whole1996 = bytes(archiveHost + "mn_1996.$rh");

    EXPECT_EQ(archiveNames(archiveDir, "mn"), (std::vector<std::string>{"MN_1995.ARH", "MN_1996.ARH"}));
    EXPECT_EQ(bytes(archiveHost + "mn_1995.arh"), archive1995);
    EXPECT_EQ(bytes(archiveHost + "mn_1996.arh"), whole1996);
    for (const char* side : {"mn_1995.$rh", "mn_1996.$rh", "mn_1997.$rh"}) EXPECT_FALSE(exists(archiveHost + side));
}

TEST_F(ArchiveFiles, MoreThanTwentyArchivesAreAllJoined) {
    // 25 archives for 1970 to 1994, each with the single date of 2 January.
    for (int y = 1970; y < 1995; ++y) {
        std::string name = "mn_" + std::to_string(y) + ".arh";
        writeArchive(name.c_str(), sample({security("ALPHA", 1)}, {packDate(y, 1, 2)}, {2}));
    }
    ASSERT_EQ(archiveNames(archiveDir, "mn").size(), 25u);
    ASSERT_EQ(join().kind, ArchiveJoinResult::ok);
    DataFile joined;
    ASSERT_EQ(readDataFile((archiveDir + "mn_daten.qxs").c_str(), joined), ReadResult::ok);
    ASSERT_EQ(joined.tables.dates.size(), 25u);
    EXPECT_EQ(joined.tables.dates.back(), 19940102);
}

TEST_F(ArchiveFiles, AnArchiveWhoseRowsAreNotNumberedAsItsSecuritiesIsRefused) {
    const DataFile sound = sample({security("ALPHA", 3), security("BETA", 1), security("OMEGA", 2)}, dates1995, {4});
    const std::pair<const char*, std::vector<int16_t>> cases[] = {
        {"a number twice", {1, 1, 3}},
        {"a number no security has", {1, 2, 4}},
        {"rows out of order", {1, 3, 2}},
    };
    writeArchive("mn_1996.arh", sample({security("ALPHA", 3), security("ZETA", 1)}, dates1996, {5, 2}));
    for (const auto& [what, rowNumbers] : cases) {
        SCOPED_TRACE(what);
        // Each case starts from the sound file, so just one kind of damage is present at a time.
        DataFile damaged = sound;
        damaged.tables.rowNumbers = rowNumbers;
        writeArchive("mn_1995.arh", damaged);
        // Any text will do as the old result; it must still be there afterwards, which shows that
        // the refusal comes before the old file is replaced.
        put(archiveHost + "mn_daten.qxs", "das alte Ergebnis");
        ArchiveJoinResult r = join();
        EXPECT_EQ(r.kind, ArchiveJoinResult::notWritten);
        // Compared with nameOrder, because the listed names come back in upper case while the path
        // here is in lower case.
        EXPECT_EQ(nameOrder(r.path.c_str(), (archiveDir + "mn_1995.arh").c_str()), 0) << r.path;
        EXPECT_EQ(bytes(archiveHost + "mn_daten.qxs"), "das alte Ergebnis");
    }
}

TEST_F(ArchiveFiles, NoArchivesIsToldApart) {
    EXPECT_TRUE(archiveNames(archiveDir, "mn").empty());
    EXPECT_EQ(joinArchives(archiveDir, "mn", {}).kind, ArchiveJoinResult::noFiles);
}

TEST_F(ArchiveFiles, AnArchiveThatCannotBeCreatedIsAFailureAndNothingIsWritten) {
    ASSERT_TRUE(writeDataFile(dataPath, twoYears()));
    DataFileReader reader;
    ASSERT_EQ(reader.open(dataPath), ReadResult::ok);
    const std::string path = archiveDir + "mn_1995.arh";
    // Whichever name the archive is written under first.
    const std::string anyName = archiveDir + "mn_1995.*";
    platform::faults::failNext(platform::faults::Operation::openWrite, anyName);
    EXPECT_EQ(exportArchiveYear(reader, yearRanges(reader.tables().dates)[0], path.c_str()),
              ArchiveExportResult::notCreated);
    EXPECT_FALSE(exists(archiveHost + "mn_1995.arh"));
    platform::faults::failNext(platform::faults::Operation::write, anyName);
    EXPECT_EQ(exportArchiveYear(reader, yearRanges(reader.tables().dates)[0], path.c_str()),
              ArchiveExportResult::notWritten);
    EXPECT_FALSE(exists(archiveHost + "mn_1995.arh"));
    // Listing would rename a whole side file into place, so an empty list also shows that neither
    // failed export left one.
    EXPECT_EQ(archiveNames(archiveDir, "mn"), std::vector<std::string>{});
}

// A run of several years commits the archives' folder once, after its last rename, and is a
// failure when that commit fails; the years are whole under their names all the same.
TEST_F(ArchiveFiles, ARunOfYearsCommitsItsFolderOnceAtItsEnd) {
    ASSERT_TRUE(writeDataFile(dataPath, twoYears()));
    DataFileReader reader;
    ASSERT_EQ(reader.open(dataPath), ReadResult::ok);
    std::vector<ArchiveYear> run;
    for (const YearRange& y : yearRanges(reader.tables().dates))
        run.push_back({y, archiveDir + "mn_" + y.text() + ".arh"});
    // The fault is matched against the folder's own path, without the closing backslash.
    const std::string folder = archiveDir.substr(0, archiveDir.size() - 1);
    // The first pass plants no failure. The second plants two, of which a single commit uses up
    // one, leaving one pending; a commit after each year could use up both.
    for (int commitsThatFail : {0, 2}) {
        SCOPED_TRACE(commitsThatFail);
        platform::faults::reset();
        platform::faults::failNext(platform::faults::Operation::commit, folder, commitsThatFail);
        EXPECT_EQ(exportArchiveYears(reader, run),
                  commitsThatFail ? ArchiveExportResult::notWritten : ArchiveExportResult::ok);
        // Must be checked before archiveNames is called, so that only the commits of the export
        // are counted.
        if (commitsThatFail) EXPECT_EQ(platform::faults::pending(), commitsThatFail - 1);
        EXPECT_EQ(archiveNames(archiveDir, "mn"), (std::vector<std::string>{"MN_1995.ARH", "MN_1996.ARH"}));
        EXPECT_EQ(length(archiveHost + "mn_1996.arh"), (DataShape{1, 3, 1, 3}.fileLength()));
    }
    // A planted failure may be left over from the second pass and must not reach a later test.
    platform::faults::reset();
}

TEST_F(ArchiveFiles, EachJoinFailureIsReportedAndTheDataFileIsUntouched) {
    using platform::faults::Operation;
    // faultPath is the file whose operation fails, path the one the result must name. The path
    // also tells apart the two cases that both end in notOpened.
    struct Case {
        const char* name;
        Operation operation;
        std::string faultPath;
        ArchiveJoinResult::Kind kind;
        std::string path;
    };
    const std::string work = archiveDir + "mn_temp.arh", result = archiveDir + "mn_daten.qxs";
    const Case cases[] = {
        {"archive", Operation::openRead, archiveDir + "mn_1996.arh", ArchiveJoinResult::notOpened,
         archiveDir + "MN_1996.ARH"},
        {"work file", Operation::openWrite, work, ArchiveJoinResult::notOpened, work},
        {"writing", Operation::write, work, ArchiveJoinResult::notWritten, work},
        {"old result", Operation::unlink, result, ArchiveJoinResult::notDeleted, result},
        {"rename", Operation::rename, work, ArchiveJoinResult::notRenamed, work},
    };
    exportYears(twoYears());
    const std::string original = bytes("kq_daten/muenchen/mn_daten.qxs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run without a fault, this also shows that a join succeeds after the failure of the case
        // before. The unlink case needs the file it leaves, since otherwise there would be nothing
        // to delete.
        ASSERT_EQ(join().kind, ArchiveJoinResult::ok);  // an old result to replace
        platform::faults::failNext(c.operation, c.faultPath);
        ArchiveJoinResult r = join();
        // Clears a fault that did not strike, so that it cannot hit the first join of the next
        // case.
        platform::faults::reset();
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(nameOrder(r.path.c_str(), c.path.c_str()), 0) << r.path;
        if (c.kind == ArchiveJoinResult::notRenamed) {
            // A failed rename concerns two files: path names the work file and other the name it
            // should have received.
            EXPECT_EQ(r.other, result);
        }
        EXPECT_EQ(bytes("kq_daten/muenchen/mn_daten.qxs"), original);
    }
}

}  // namespace
