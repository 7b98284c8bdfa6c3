// The starter set reads back as one consistent database.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>

#include "demo/demo_securities.h"
#include "depot/depot_files.h"
#include "pages/page_file.h"
#include "quotes/database/change_file.h"
#include "quotes/database/data_file.h"
#include "quotes/database/exchange_table.h"
#include "quotes/database/last_day_file.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"
#include "scratch_drive.h"
#include "text/text.h"
#include "tools/starter/starter_set.h"
#include "win/kernel.h"

namespace {

namespace fs = std::filesystem;

// Prepared on Monday 23 December 1996: the history ends on Friday the 20th.
constexpr PackedDate preparedOn = 19961223;

// Writes the whole starter set to a scratch drive C before each test, with a fixed date so that
// the expected dates hold on whatever day the tests run. If writing fails, the ASSERT in SetUp
// keeps the test body from running and prints the file concerned.
class Starter : public kqtest::ScratchDrive {
protected:
    Starter() : ScratchDrive("kq-starter", {}) {}
    void SetUp() override {
        ScratchDrive::SetUp();
        std::string failed;
        ASSERT_TRUE(starter::writeStarterSet('C', preparedOn, &failed)) << failed;
    }
};

TEST(StarterDates, TheHistoryEndsOnTheLastTradingDayBeforePreparation) {
    // The day of preparation itself doesn't count, even when it is a trading day: Wednesday 23
    // December 2026 gives Tuesday the 22nd. Closed days and weekends add up: from Tuesday 9 April
    // 1996 the way back passes Easter Monday, the weekend and Good Friday to Thursday the 4th.
    const std::pair<PackedDate, PackedDate> cases[] = {
        {19961223, 19961220},  // Monday: the Friday before
        {19961227, 19961223},  // after Christmas: 24 to 26 December are closed
        {19970102, 19961230},  // New Year and 31 December are closed
        {19960409, 19960404},  // Easter Monday and Good Friday are closed
        {20261223, 20261222},
    };
    for (auto [prepared, last] : cases) EXPECT_EQ(starter::lastTradingDayBefore(prepared), last) << prepared;
}

// Checks each exchange's files against one another: the tables of the data file, its price rows,
// and the smaller files beside it that repeat or accompany them.
TEST_F(Starter, EveryExchangeIsConsistent) {
    ExchangeTable exchanges;
    ASSERT_EQ(readExchangeTable(exchangeTablePath, exchanges), ReadResult::ok);
    ASSERT_EQ(exchanges.entries.size(), 3u);
    EXPECT_STREQ(exchanges.entries[0].directory, "muenchen");
    EXPECT_STREQ(exchanges.entries[0].prefix, "mn");
    EXPECT_STREQ(exchanges.entries[1].prefix, "bn");
    EXPECT_STREQ(exchanges.entries[2].prefix, "fm");
    for (const ExchangeEntry& e : exchanges.entries) {
        SCOPED_TRACE(e.prefix);
        ExchangePaths p = exchangePaths(e);
        DataFile f;
        ASSERT_EQ(readDataFile(p.dataFile.c_str(), f), ReadResult::ok);
        const DataTables& t = f.tables;
        ASSERT_GE(t.securities.size(), 10u);
        // Ten years of about 250 trading days each. Packed dates are year, month and day in one
        // number, so plain comparison gives calendar order and the first date must fall in the
        // last days of 1986.
        ASSERT_GE(t.dates.size(), 2500u);
        EXPECT_EQ(t.dates.back(), 19961220);
        EXPECT_GT(t.dates.front(), 19861220);
        EXPECT_LT(t.dates.front(), 19870101);
        // Strictly rising, so no date occurs twice.
        for (size_t k = 1; k < t.dates.size(); ++k) ASSERT_LT(t.dates[k - 1], t.dates[k]);
        // Names must rise strictly under nameOrder, the order a binary search by name relies on;
        // two names differing only in ASCII case would count as equal and fail here.
        for (size_t i = 1; i < t.securities.size(); ++i)
            EXPECT_LT(nameOrder(t.securities[i - 1].name, t.securities[i].name), 0) << t.securities[i].name;
        for (size_t r = 1; r < t.rowNumbers.size(); ++r) ASSERT_LT(t.rowNumbers[r - 1], t.rowNumbers[r]);
        // Has to stop the test when it fails, as element 0 is read in the loop below.
        ASSERT_EQ(t.freeNumbers.size(), 1u);
        std::string upper = upperAscii(e.prefix);
        for (const SecurityEntry& s : t.securities) {
            // A negative row means the number has none; the ASSERT keeps it from being used as an
            // index.
            int row = t.rowOf(s.number);
            ASSERT_GE(row, 0) << s.name;
            // The free number lies above every number in use, so a new security can take it
            // without a clash.
            EXPECT_LT(s.number, t.freeNumbers[0]);
            EXPECT_EQ(std::strlen(s.name), 20u);
            EXPECT_EQ(std::string(s.marketCode).substr(0, 2), upper);
            // A copy, because the days without a price are erased from it below.
            std::vector<Price> prices = f.rows[row];
            EXPECT_EQ(s.high, *std::max_element(prices.begin(), prices.end()));
            // The zeros don't disturb the maximum, but the minimum would come out as 0 with them
            // still in.
            std::erase(prices, 0);  // days without a price
            EXPECT_EQ(s.low, *std::min_element(prices.begin(), prices.end()));
            EXPECT_GT(s.low, 0);
            // Less than a twentieth of the days may lack a price: of 2500 days, more than 2375
            // must have one.
            EXPECT_GT(prices.size(), f.rows[row].size() * 95 / 100);
            // Erasing moved the later prices forward. The full row is taken again so that an index
            // into the dates fits the prices once more.
            prices = f.rows[row];
            // A date that isn't in the table gives the index one past the end, which the ASSERT
            // catches before the price is read.
            int highAt = int(std::find(t.dates.begin(), t.dates.end(), s.highDate) - t.dates.begin());
            ASSERT_LT(highAt, int(t.dates.size()));
            EXPECT_EQ(prices[highAt], s.high);
        }
        LastDayTable lday;
        ASSERT_EQ(readLastDayFile(p.lastDayFile.c_str(), lday), ReadResult::ok);
        // Turns the program's path into one below the drive folder: the leading backslash goes and
        // the others become slashes.
        std::string host = p.lastDayFile.substr(1);
        std::replace(host.begin(), host.end(), '\\', '/');
        // A head of 16 bytes and 6 for each security, so ten securities make 76 bytes.
        EXPECT_EQ(length(host), 16 + 6 * (long long)t.securities.size());
        ASSERT_EQ(lday.entries.size(), t.rowNumbers.size());
        for (size_t r = 0; r < lday.entries.size(); ++r) {
            // The last-day file follows the row order of the data file, not its name order, and
            // repeats the final price of each row.
            EXPECT_EQ(lday.entries[r].number, t.rowNumbers[r]);
            EXPECT_EQ(lday.entries[r].price, f.rows[r].back());
        }
        NewNamesFile n;
        EXPECT_EQ(readNewNamesFile(p.newNamesFile.c_str(), n), ReadResult::ok);
        // The file must exist and be readable although it holds no records.
        EXPECT_TRUE(n.records.empty());
        MissingFile m;
        EXPECT_EQ(readMissingFile(p.missingFile.c_str(), m), ReadResult::ok);
        ChangeFile c;
        EXPECT_EQ(readChangeFile(p.winnersFile.c_str(), c), ReadResult::ok);
        EXPECT_EQ(readChangeFile(p.losersFile.c_str(), c), ReadResult::ok);
        EXPECT_TRUE(fs::is_directory(driveC() / ("kq_daten/" + std::string(e.directory) + "/archiv")));
    }
}

// The history is the demo broadcast's price model, so a transfer the next day continues it.
TEST_F(Starter, MunichHistoryIsTheDemoBroadcastsPriceOnEveryDay) {
    DataFile f;
    ASSERT_EQ(readDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", f), ReadResult::ok);
    // Counted so that skipping the days without a price can't go unnoticed: the check at the end
    // wants more than ten of them over all securities.
    int gaps = 0;
    for (const auto& d : demo::demoSecurities()) {
        if (!d.inStarterData) continue;
        // The demo list holds the names without padding, while the stored ones fill 20 characters.
        std::string name(d.name);
        name.resize(20, ' ');
        auto it = std::find_if(f.tables.securities.begin(), f.tables.securities.end(),
                               [&](const SecurityEntry& s) { return name == s.name; });
        ASSERT_NE(it, f.tables.securities.end()) << name;
        // The row is found through the number, since the securities are in name order and the rows
        // in number order.
        const std::vector<Price>& row = f.rows[f.tables.rowOf(it->number)];
        for (size_t k = 0; k < row.size(); ++k) {
            const PackedDate date = f.tables.dates[k];
            // A gap has no counterpart in the price model, so it is counted and not compared.
            if (row[k] == 0) {
                ++gaps;
                continue;
            }
            ASSERT_EQ(row[k], demo::demoPrice(d, dateYear(date), dateMonth(date), dateDay(date))) << name << date;
        }
        // The crash of the model lies inside every ten years: some day falls by a fifth within eight days.
        bool crash = false;
        // Compares each day with the one eight columns earlier and wants less than four fifths of
        // it: from 10000 the price must drop below 8000. Both days need a price, or a gap would
        // pass for a crash.
        for (size_t k = 8; k < row.size() && !crash; ++k) crash = row[k] && row[k - 8] && row[k] < row[k - 8] * 4 / 5;
        EXPECT_TRUE(crash) << name;
    }
    EXPECT_GT(gaps, 10);
}

TEST_F(Starter, MunichHoldsExactlyTheSecuritiesKnownToTheStarterData) {
    DataFile f;
    ASSERT_EQ(readDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", f), ReadResult::ok);
    // Comparing sets ignores the order and shows both a missing and a surplus name.
    std::set<std::string> stored, expected;
    for (const SecurityEntry& s : f.tables.securities) stored.insert(s.name);
    for (const auto& d : demo::demoSecurities()) {
        std::string name(d.name);
        name.resize(20, ' ');
        if (d.inStarterData) {
            expected.insert(name);
        } else {
            // Names the security that should have stayed out, before the comparison of the whole
            // sets.
            EXPECT_EQ(stored.count(name), 0u) << name;
        }
    }
    EXPECT_EQ(stored, expected);
}

TEST_F(Starter, TheFirstDepotValuesAgainstTheDatabase) {
    DepotFileHeader h;
    CostSettings costs;
    std::vector<DepotPosition> positions;
    ASSERT_TRUE(loadDepot("\\kq_daten\\depot\\erstes.qxd", h, costs, positions));
    EXPECT_EQ(costs, (CostSettings{1.0, 50.25, 0.06, 5.0, 10.0}));
    ASSERT_GE(positions.size(), 3u);
    // A head of 56 bytes and 100 for each position, so three positions make 356 bytes.
    EXPECT_EQ(length("kq_daten/depot/erstes.qxd"), 56 + 100 * (long long)positions.size());
    // Follows a position back to its exchange and compares it with the stored security; used for
    // held and sold positions alike. An ASSERT in here leaves only the lambda, so the loop around
    // it goes on to the next position.
    auto check = [](const DepotPosition& p) {
        // The market code names the exchange: "MN" or "BN" anywhere in it, otherwise "fm" is
        // taken. The first letter of the prefix then picks the folder.
        const char* prefix = std::strstr(p.marketCode, "MN") ? "mn" : std::strstr(p.marketCode, "BN") ? "bn" : "fm";
        const char* dir = prefix[0] == 'm' ? "muenchen" : prefix[0] == 'b' ? "berlin" : "frankfur";
        DataFile f;
        ASSERT_EQ(readDataFile(exchangePaths(dir, prefix).dataFile.c_str(), f), ReadResult::ok);
        int row = f.tables.rowOf(p.securityNumber);
        ASSERT_GE(row, 0) << p.name;
        auto it = std::find_if(f.tables.securities.begin(), f.tables.securities.end(),
                               [&](const SecurityEntry& s) { return s.number == p.securityNumber; });
        EXPECT_STREQ(it->name, p.name);
        EXPECT_STREQ(it->marketCode, p.marketCode);
        EXPECT_EQ(std::strlen(p.purchaseDate), 10u);
        bool priced = false;  // the purchase price was one of the stored prices
        // Stored prices are whole hundredths, so 31250 stands for 312.50. The comparison is exact,
        // so the purchase price must be the very double this division gives.
        for (Price x : f.rows[row]) priced = priced || x / 100.0 == p.purchasePrice;
        EXPECT_TRUE(priced) << p.name;
    };
    for (size_t i = 0; i < positions.size(); ++i) {
        check(positions[i]);
        // The sum includes the costs of buying, so it lies above quantity times price.
        EXPECT_GT(positions[i].purchaseSum, positions[i].quantity * positions[i].purchasePrice);
        if (i) {
            EXPECT_LT(nameOrder(positions[i - 1].name, positions[i].name), 0);
        }
    }
    std::vector<ArchiveRecord> sold;
    ASSERT_TRUE(loadArchive("\\kq_daten\\depot\\erstes.qxa", h, sold));
    ASSERT_GE(sold.size(), 1u);
    // The archive has a shorter head than the depot, 16 bytes, and 168 for each sale.
    EXPECT_EQ(length("kq_daten/depot/erstes.qxa"), 16 + 168 * (long long)sold.size());
    for (const ArchiveRecord& r : sold) {
        check(r.bought);
        // Costs are taken off on a sale, so the proceeds stay below quantity times price.
        EXPECT_LT(r.saleProceeds, r.bought.quantity * r.salePrice);
    }
}

TEST_F(Starter, PagesAndConfiguration) {
    for (int page : {101, 114}) {
        std::string name = pageName(page, 0);
        EXPECT_EQ(length("kq_daten/kq_seite/" + name + ".pag"), 4808);
        PageFileHeader header;
        // readPageFile writes through a bare pointer, so the vector needs its full size
        // beforehand.
        std::vector<PageCell> cells(pageCellCount);
        ASSERT_TRUE(readPageFile(pageFilePath(name).c_str(), header, cells.data()));
        EXPECT_EQ(header.pageNumber, page);
        EXPECT_EQ(header.subpageNumber, 0);
    }
    EXPECT_TRUE(fs::is_directory(driveC() / "kq_daten/kq_text"));
    // Read back the way start-up reads it.
    struct Key {
        const char *section, *key, *value;
    };
    const Key keys[] = {{"kq_card", "Adresse", "300"},
                        {"kq_card", "Warten", "1"},
                        {"kq_card", "Laufwerk", "C"},
                        {"grafik", "x_Tage", "200"},
                        {"grafik", "y_Tage", "99"}};
    for (const Key& k : keys) {
        char value[16] = {};
        // The default is empty, so a missing key shows up as a mismatch with the expected value.
        GetPrivateProfileString(k.section, k.key, "", value, sizeof value, "\\kq_syst\\kq_card.ini");
        EXPECT_STREQ(value, k.value) << k.key;
    }
}

// A row holds 40 columns, its colour codes included: the last words of a row must still be on it.
TEST_F(Starter, PageRowsKeepTheirLastWords) {
    struct Row {
        int page, row;
        const char* ending;
    };
    const Row rows[] = {{101, 0, "18:30:00"},         {101, 1, "Inhalt"},   {101, 18, "300"},
                        {101, 22, "Wetter 120"},      {114, 0, "18:30:05"}, {114, 1, "Übersicht"},
                        {114, 22, "Amtl. Handel 432"}};
    for (const Row& r : rows) {
        PageFileHeader header;
        std::vector<PageCell> cells(pageCellCount);
        ASSERT_TRUE(readPageFile(pageFilePath(pageName(r.page, 0)).c_str(), header, cells.data()));
        std::string text;
        // The cells lie row after row, so row 22 starts at 22 * pageColumns.
        for (int c = 0; c < pageColumns; ++c) text += char(cells[r.row * pageColumns + c].character);
        // On a blank row the search finds nothing and npos + 1 wraps to 0, which erases the whole
        // text.
        text.erase(text.find_last_not_of(' ') + 1);
        const std::string ending = r.ending;
        // The length is checked first, as the subtraction would wrap when the text is shorter than
        // the ending.
        EXPECT_TRUE(text.size() >= ending.size() &&
                    text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
            << "page " << r.page << " row " << r.row << ": \"" << text << "\"";
    }
}

// Every file of two runs, byte for byte.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        // Keys are relative to the root, so trees from different places can be compared. Folders
        // get an entry of their own, which makes a missing empty folder count as a difference.
        files[fs::relative(e.path(), root).string()] = e.is_directory() ? "<dir>" : s.str();
    }
    return files;
}

TEST_F(Starter, SameBytesOnEveryRun) {
    fs::create_directories(root / "D");
    // The map has to name both drives: C still holds the set from SetUp, and D must be known
    // before anything is written to it.
    platform::drives::setMap({{'C', driveC().string()}, {'D', (root / "D").string()}});
    ASSERT_TRUE(starter::writeStarterSet('D', preparedOn));
    auto second = tree(root / "D");
    auto first = tree(driveC());
    std::string ini = first["kq_syst/kq_card.ini"];
    // The configuration names its own drive, the one difference allowed. The ten characters are
    // the length of "Laufwerk=C"; if the text weren't there, replace would throw.
    ini.replace(ini.find("Laufwerk=C"), 10, "Laufwerk=D");  // the drive it was written to
    first["kq_syst/kq_card.ini"] = ini;
    EXPECT_EQ(first, second);
}

TEST_F(Starter, PrepareDriveWritesOnlyWithoutConfiguration) {
    put("kq_daten/depot/erstes.qxd", "the user's own depot");
    // Starts at true so that the false below must come from prepareDrive.
    bool written = true;
    ASSERT_TRUE(starter::prepareDrive('C', &written));
    EXPECT_FALSE(written);
    EXPECT_EQ(bytes("kq_daten/depot/erstes.qxd"), "the user's own depot");
    // The configuration alone decides. Once it is gone the whole set is written again, over the
    // user's depot too.
    fs::remove(driveC() / "kq_syst/kq_card.ini");
    ASSERT_TRUE(starter::prepareDrive('C', &written));
    EXPECT_TRUE(written);
    EXPECT_TRUE(exists("kq_syst/kq_card.ini"));
    EXPECT_NE(bytes("kq_daten/depot/erstes.qxd"), "the user's own depot");
}

TEST_F(Starter, AFailedWriteNamesItsFileAndLeavesNoConfiguration) {
    // SetUp has already written a configuration; it is removed so that its absence at the end
    // proves the failed run wrote none.
    fs::remove(driveC() / "kq_syst/kq_card.ini");
    platform::faults::failNext(platform::faults::Operation::create,
                               "C:\\kq_daten\\depot\\erstes.$xd");  // a depot is written beside its place first
    fs::remove(driveC() / "kq_daten/depot/erstes.qxd");
    std::string failed;
    EXPECT_FALSE(starter::writeStarterSet('C', &failed));
    // The failure strikes the temporary name, but the report gives the depot's final one.
    EXPECT_EQ(failed, "C:\\kq_daten\\depot\\erstes.qxd");
    EXPECT_FALSE(exists("kq_syst/kq_card.ini"));  // so the next start tries again
}

TEST_F(Starter, InstallationFilesMatchTheDriveSet) {
    fs::create_directories(driveC() / "kq_inst/kq_in");
    // The same date as in SetUp, since the histories and so the bytes depend on it.
    ASSERT_TRUE(starter::writeInstallationFiles("C:\\kq_inst\\kq_in", preparedOn));
    // The installation folder is flat, while the drive spreads the same files over its folders.
    const std::pair<const char*, const char*> same[] = {
        {"mn_daten.qxs", "kq_daten/muenchen/mn_daten.qxs"},
        {"mn_lday.qld", "kq_daten/muenchen/mn_lday.qld"},
        {"erstes.qxd", "kq_daten/depot/erstes.qxd"},
        {"erstes.qxa", "kq_daten/depot/erstes.qxa"},
        {"1010000.pag", "kq_daten/kq_seite/1010000.pag"},
        {"1140000.pag", "kq_daten/kq_seite/1140000.pag"},
        {"kq_card.ini", "kq_syst/kq_card.ini"},
    };
    for (auto [installed, placed] : same)
        EXPECT_EQ(bytes(std::string("kq_inst/kq_in/") + installed), bytes(placed)) << installed;

    // An installed drive carries the files of München alone, and its table names no other exchange.
    ExchangeTable installed;
    // The exchange table is left out of the list above because it differs: one entry here, three
    // on the drive.
    ASSERT_EQ(readExchangeTable("C:\\kq_inst\\kq_in\\bp_daten.qxs", installed), ReadResult::ok);
    ASSERT_EQ(installed.entries.size(), 1u);
    EXPECT_STREQ(installed.entries[0].directory, "muenchen");
    EXPECT_STREQ(installed.entries[0].prefix, "mn");
}

}  // namespace
