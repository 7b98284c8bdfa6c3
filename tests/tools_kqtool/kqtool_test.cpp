/*
 * Drives kqtool's check and export commands against a scratch drive C holding the starter set. The
 * check is exercised in two ways: in this process through checkDatabase, whose findings are
 * flattened to text lines, and as a program of its own through run, where the exit code and the
 * output count. Damage is done either to raw bytes with put, or through the database's own readers
 * and writers, which gives a file of fitting length so that the checks behind the length check are
 * reached. Exports are compared with the data file as the library reads it. Loops that damage
 * files rebuild the drive for each case, so that one case cannot colour the next.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "depot/depot_files.h"
#include "kqtool_drive.h"
#include "quotes/database/data_file.h"
#include "quotes/database/exchange_table.h"
#include "quotes/database/last_day_file.h"
#include "text/text.h"
#include "tools/kqtool/check.h"
#include "tools/kqtool/exports.h"
#include "tools/starter/starter_set.h"
#include "win/dos.h"

namespace {

namespace fs = std::filesystem;

// Relative to drive C, as put and bytes take it; the library functions get the same file as a DOS
// path with backslashes.
const std::string dataFile = "kq_daten/muenchen/mn_daten.qxs";

class Kqtool : public kqtest::KqtoolDrive {
protected:
    Kqtool() : KqtoolDrive("kq-kqtool") {}

    // The findings as "file: problem" lines.
    static std::vector<std::string> lines(const std::vector<kqtool::Finding>& findings) {
        std::vector<std::string> out;
        for (const auto& f : findings) out.push_back(f.file + ": " + f.problem);
        return out;
    }
    // Whether a line names `file` (in any case) with `problem`.
    static bool names(const std::vector<std::string>& lines, const std::string& file, const std::string& problem) {
        // File and problem have to stand in the same line. Only the file name is folded, so
        // "MN_DATEN.QXS" also matches a path in small letters, while the problem text must match
        // exactly.
        for (const std::string& line : lines)
            if (upperAscii(line).find(upperAscii(file)) != std::string::npos && line.find(problem) != std::string::npos)
                return true;
        return false;
    }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. A
    // failed read marks the test as failed, but the caller still gets a DataFile and goes on.
    DataFile munich() {
        DataFile file;
        EXPECT_EQ(readDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", file), ReadResult::ok);
        return file;
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void writeMunich(const DataFile& file) { ASSERT_TRUE(writeDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", file)); }
};

TEST_F(Kqtool, TheStarterDriveKeepsEveryPromise) {
    // Compared with an empty list rather than tested with empty(), so that a failure prints the
    // findings.
    EXPECT_EQ(lines(kqtool::checkDatabase(false)), std::vector<std::string>{});
    std::string output;
    EXPECT_EQ(run("check", &output), 0);
    EXPECT_EQ(output, "0 problems found\n");
}

// Each damage is made on the starter drive and named by the check.
TEST_F(Kqtool, EachBrokenPromiseIsNamed) {
    // `damage` runs on a fresh drive; `file` and `problem` are the fragments that one line of the
    // findings must contain.
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* file;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"a data file cut short", [this] { put(dataFile, bytes(dataFile).substr(0, 5000)); }, "MN_DATEN.QXS",
         "length does not fit"},
        {"securities out of order",
         [this] {
             DataFile f = munich();
             // Neighbours are what the order check compares, so swapping the first two entries is
             // enough. The numbers stay with their securities, and every row still has its owner.
             std::swap(f.tables.securities[0], f.tables.securities[1]);
             writeMunich(f);
         },
         "MN_DATEN.QXS", "not in name order"},
        {"a number both used and free",
         [this] {
             DataFile f = munich();
             // Entry 0 of freeNumbers is the next new number and not a released one, so the used
             // number is appended behind it, where the check looks for released numbers.
             f.tables.freeNumbers.push_back(f.tables.securities[3].number);
             writeMunich(f);
         },
         "MN_DATEN.QXS", "both used and free"},
        {"a row without a security",
         [this] {
             DataFile f = munich();
             // The last row number is the highest, so raising it keeps the rows ascending and the
             // row merely loses its security. The former owner is then reported as well, as having
             // no row.
             f.tables.rowNumbers.back() = int16_t(f.tables.rowNumbers.back() + 1000);
             // Moves the next new number above the renumbered row, so that it still exceeds the
             // highest row number.
             f.tables.freeNumbers[0] = int16_t(f.tables.rowNumbers.back() + 1);
             writeMunich(f);
         },
         "MN_DATEN.QXS", "belongs to no security"},
        {"dates not ascending",
         [this] {
             DataFile f = munich();
             // Both dates remain real calendar days, so it is the order rule and not the validity
             // rule that reports them.
             std::swap(f.tables.dates[10], f.tables.dates[11]);
             writeMunich(f);
         },
         "MN_DATEN.QXS", "dates not ascending"},
        {"a last-day entry without a security",
         [this] {
             LastDayTable table;
             // A failed ASSERT in these lambdas ends only the lambda; the case then goes on to the
             // check.
             ASSERT_EQ(readLastDayFile("\\kq_daten\\muenchen\\mn_lday.qld", table), ReadResult::ok);
             table.entries.push_back({30000, 100});
             ASSERT_TRUE(writeLastDayFile("\\kq_daten\\muenchen\\mn_lday.qld", table));
         },
         "MN_LDAY.QLD", "number 30000 has no security"},
        {"a depot position of an unknown security",
         [this] {
             DepotFileHeader header;
             CostSettings costs;
             std::vector<DepotPosition> positions;
             ASSERT_TRUE(loadDepot("\\kq_daten\\depot\\erstes.qxd", header, costs, positions));
             // The market code is left alone, so the position is still looked up among the MN
             // numbers, where 9999 is not found.
             positions[0].securityNumber = 9999;
             ASSERT_TRUE(rewriteDepot("\\kq_daten\\depot\\erstes.qxd", header, costs, positions));
         },
         "ERSTES.QXD", "#9999): no such security in the MN data file"},
        {"a depot cut short",
         [this] { put("kq_daten/depot/erstes.qxd", bytes("kq_daten/depot/erstes.qxd").substr(0, 200)); }, "ERSTES.QXD",
         "cannot be read whole"},
        {"a side file of a cut-off replace", [this] { put("kq_daten/depot/ERSTES.~XD", "x"); }, "ERSTES.~XD",
         "cut-off replace"},
        {"the work file of a cut-off join", [this] { put("kq_daten/muenchen/archiv/mn_temp.arh", "x"); }, "MN_TEMP.ARH",
         "cut-off join"},
        {"a missing exchange table", [this] { fs::remove(driveC() / "kq_daten/bp_daten.qxs"); }, "bp_daten.qxs",
         "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDrive();
        c.damage();
        const std::vector<std::string> found = lines(kqtool::checkDatabase(false));
        EXPECT_TRUE(names(found, c.file, c.problem)) << testing::PrintToString(found);
        std::string output;
        // The same damage seen through the program: findings give exit code 1, where a drive
        // without findings gives 0.
        EXPECT_EQ(run("check C", &output), 1) << output;
    }
}

// --settle goes through the program's own settling: a depot left only under its replace's
// "~" name comes back under its own, a cut-short data file gets its whole backup back.
TEST_F(Kqtool, SettleUsesWhatTheProgramDoes) {
    fs::rename(driveC() / "kq_daten/depot/erstes.qxd", driveC() / "kq_daten/depot/ERSTES.~XD");
    put("kq_daten/muenchen/mn_daten.baq", bytes(dataFile));
    // Kept before the cut, as the text the restored file must equal.
    const std::string whole = bytes(dataFile);
    put(dataFile, whole.substr(0, 3000));
    // Without settling, both damages have to be reported and stay in place for the run below to
    // mend.
    EXPECT_FALSE(lines(kqtool::checkDatabase(false)).empty());
    EXPECT_EQ(run("check --settle"), 0);
    EXPECT_EQ(dos::access("\\kq_daten\\depot\\erstes.qxd", 0), 0);
    EXPECT_EQ(bytes(dataFile), whole);
}

// Whatever damaged file the fuzzers kept stands in for a file of the database, the check reports
// and does not crash; one that is not whole is named.
TEST_F(Kqtool, EveryDamagedFileOfTheFuzzCorpusIsReported) {
    // Corpus folder to the file on drive C that each of its inputs replaces.
    const std::map<std::string, std::string> corpusFor = {
        {"data_file", dataFile},
        {"last_day_file", "kq_daten/muenchen/mn_lday.qld"},
        {"exchange_table", "kq_daten/bp_daten.qxs"},
        {"depot_files", "kq_daten/depot/erstes.qxd"},
        {"protocol_files", "kq_daten/muenchen/protokol/mn_gew.qxs"},
        {"archive_files", "kq_daten/muenchen/archiv/mn_1995.arh"},
    };
    int tried = 0;
    for (const auto& [corpus, target] : corpusFor) {
        for (const auto& input : fs::directory_iterator(fs::path(KQ_SOURCE_DIR) / "fuzz/corpus" / corpus)) {
            SCOPED_TRACE(input.path().string());
            freshDrive();
            std::ifstream in(input.path(), std::ios::binary);
            std::stringstream damaged;
            damaged << in.rdbuf();
            // Creates the target's folder first, so the input can be placed whether or not the
            // starter set has that folder.
            fs::create_directories((driveC() / target).parent_path());
            put(target, damaged.str());
            const std::vector<std::string> found = lines(kqtool::checkDatabase(false));
            // A finding is demanded only for a data file that checkDataFile refuses. For other
            // inputs it is enough that the check returns, since a fuzz input may happen to be
            // whole.
            if (target == dataFile && checkDataFile("\\kq_daten\\muenchen\\mn_daten.qxs") != ReadResult::ok)
                EXPECT_TRUE(names(found, "MN_DATEN.QXS", "length does not fit")) << testing::PrintToString(found);
            ++tried;
        }
    }
    // An empty corpus would otherwise pass without a single check.
    EXPECT_GT(tried, 10);
}

// The price history read back from the CSV is the data file's, price for price.
TEST_F(Kqtool, ThePriceExportReadsBackToTheStoredPrices) {
    const DataFile stored = munich();
    const fs::path csvPath = root / "prices.csv";
    std::string output;
    ASSERT_EQ(run("export prices --output '" + csvPath.string() + "'", &output), 0) << output;
    std::ifstream in(csvPath);
    std::string line;
    std::getline(in, line);
    // getline removes the line feed only, so the carriage return of the CRLF line end is still
    // there.
    EXPECT_EQ(line, "Date,Exchange,Market,Name,Number,Price\r");
    std::map<std::pair<int, std::string>, std::string> exported;  // (number, ISO date) -> price
    int records = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        // Leaves out the carriage return at the end, which would otherwise become part of the
        // price.
        std::stringstream parts(line.substr(0, line.size() - 1));
        for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
        // getline gives no last field when the text ends with a comma. A day without a price ends
        // that way, as in "...,7,", so its empty sixth field is added here.
        if (line.size() > 1 && line[line.size() - 2] == ',') fields.push_back("");
        ASSERT_EQ(fields.size(), 6u) << line;
        EXPECT_EQ(fields[1], "M\xC3\xBCnchen");  // UTF-8
        // Keyed by number and date, so the order of the records in the CSV does not matter.
        exported[{std::stoi(fields[4]), fields[0]}] = fields[5];
        ++records;
    }
    // One record for each security and date, days without a price included.
    EXPECT_EQ(records, int(stored.tables.securities.size() * stored.tables.dates.size()));
    // Takes all rows but only the dates 0, 97, 194 and so on, which spans the history with few
    // comparisons.
    for (size_t r = 0; r < stored.rows.size(); ++r)
        for (size_t k = 0; k < stored.tables.dates.size(); k += 97) {
            const PackedDate d = stored.tables.dates[k];
            char iso[16];
            std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", dateYear(d), dateMonth(d), dateDay(d));
            const Price p = stored.rows[r][k];
            char text[24] = "";
            // Prices are stored in hundredths: 1205 becomes "12.05", the %02d keeping the zero. A
            // stored 0 means no price and stays an empty text.
            if (p) std::snprintf(text, sizeof text, "%d.%02d", p / 100, p % 100);
            // Row r belongs to the number in rowNumbers[r]; the securities table is in name order
            // and cannot be indexed by row.
            const std::pair<int, std::string> key(stored.tables.rowNumbers[r], iso);
            EXPECT_EQ(exported[key], text) << iso;
        }
}

TEST_F(Kqtool, ExportsSelectOneSecurityAndADateRange) {
    std::string output;
    EXPECT_EQ(run("export prices --security 7 --since 1996-12-18 --until 1996-12-19", &output), 0);
    // Both limits are included, so 18 and 19 December give two records.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1 + 2) << output;  // head, two days
    EXPECT_NE(output.find("1996-12-18,M\xC3\xBCnchen,"), std::string::npos) << output;
    EXPECT_EQ(run("export depot erstes", &output), 0);
    // rfind from position 0 can match only at the very start, so this tests that the output begins
    // with the head line.
    EXPECT_EQ(output.rfind("Name,Market,Number,Quantity,Purchase date,Purchase price,Purchase value,Current price,", 0),
              0u);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1 + 6);  // the starter depot's six positions
    EXPECT_EQ(run("export sales erstes", &output), 0);
    EXPECT_NE(output.find("Sale date,Sale price,Proceeds,Gain,Gain %"), std::string::npos);
}

// Bad input is told and touches nothing.
TEST_F(Kqtool, BadInputIsRefusedWithAMessage) {
    // Exit code 2 stands for a command line that is not understood, 3 for a well-formed request
    // that cannot be met.
    struct Case {
        const char* arguments;
        int exitCode;
        const char* message;
    } const cases[] = {
        {"", 2, "usage: kqtool"},
        {"frobnicate", 2, "usage: kqtool"},
        {"check --sloppy", 2, "usage: kqtool"},
        {"check Q", 3, "drive Q is not in the drive map"},
        {"export prices --exchange xx", 3, "no exchange \"xx\""},
        {"export prices --security NIEMAND", 3, "no security \"NIEMAND\""},
        {"export prices --since 24.12.1996", 2, "YYYY-MM-DD"},
        {"export depot ..\\\\..\\\\x", 3, "no depot name"},
        {"export depot fehlt", 3, "FEHLT.QXD is missing"},
    };
    const std::string before = bytes(dataFile);
    // All cases share one drive, since none of them may change it; the data file is compared once
    // after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(run(c.arguments, &output), c.exitCode);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
    EXPECT_EQ(bytes(dataFile), before);
    // Kept out of the table and done last because it takes the exchange table away, and with that
    // gone the export gives a different message.
    fs::remove(driveC() / "kq_daten/bp_daten.qxs");
    std::string output;
    EXPECT_EQ(run("export prices", &output), 3);
    EXPECT_NE(output.find("no quote database"), std::string::npos);
}

}  // namespace
