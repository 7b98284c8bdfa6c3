/*
 * Checks the correction of a stored price series from typed text to disk: text becomes a price in
 * hundredths, a split scales the prices, and the corrected series replaces one security's row and
 * its extremes in the data file. The first two tests work on arrays in memory. The file tests
 * write a data file, change it through the code under test and judge the result by reading it
 * back. A split reaches the depot quantities last, and only if the row on disk holds the split
 * prices.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "depot/depot_files.h"
#include "depot/security_positions.h"
#include "quote_drive.h"
#include "quotes/database/data_file.h"
#include "quotes/database/quote_correction.h"

namespace {

TEST(QuoteCorrection, TypedPricesAndSplitsAsTheUserMeansThem) {
    // Hundredths cut, never rounded, and exact: "1.15" is 115, not the 114 of 1.15 x 100 in
    // floating point.
    const std::pair<const char*, std::optional<Price>> typed[] = {
        {"125.5", 12550},    {"1.15", 115},       {"0.05", 5}, {"", 0},       {"0.999", 99},
        {"12.345", 1234},    {"3", 300},          {".5", 50},  {"0.994", 99}, {"21474836.47", INT32_MAX},
        {"21474836.48", {}}, {"99999999999", {}}, {"-5", {}},
    };
    // An empty optional means the text is refused, while empty text is accepted as price 0. The
    // upper limit is exact: 21474836.47 gives 2147483647, the largest 32-bit value, and one
    // hundredth more is refused.
    for (const auto& [text, price] : typed) EXPECT_EQ(typedPrice(text), price) << text;
    // The price is multiplied by the first number and divided by the second, with the remainder
    // cut: 1234 x 1 / 10 = 123.4 gives 123, and 1000 x 2 / 3 gives 666, not 667.
    EXPECT_EQ(splitPrice(1234, 1, 10), 123);
    EXPECT_EQ(splitPrice(1000, 2, 3), 666);
    EXPECT_EQ(splitPrice(2000000000, 999, 1), INT32_MAX);  // held within 32 bits, never wrapped
    SeriesPoint series[] = {{1996, 3, 13, 1000}, {1996, 3, 14, 0}, {1996, 3, 15, 1234}, {1996, 3, 18, 1300}};
    // The 2 is the index of the chosen day, which is itself still scaled: points 0 to 2 change,
    // point 3 does not.
    splitPrices(series, 2, 1, 10);
    EXPECT_EQ(series[0].price, 100);
    EXPECT_EQ(series[1].price, 0);
    EXPECT_EQ(series[2].price, 123);
    EXPECT_EQ(series[3].price, 1300);  // after the chosen day: untouched
}

TEST(QuoteCorrection, ExtremesTakeTheLaterOfEqualPricesAndIgnoreEmptyDays) {
    const SeriesPoint series[] = {
        {1996, 3, 13, 500}, {1996, 3, 14, 900}, {1996, 3, 15, 0}, {1996, 3, 18, 900}, {1996, 3, 19, 500}};
    // 900 stands on the 14th and the 18th, 500 on the 13th and the 19th, and the later date wins
    // both times. If the 0 of the 15th counted as a price, the low would be 0.
    SeriesExtremes e = seriesExtremes(series, 5);
    EXPECT_EQ(e.high, 900);
    EXPECT_EQ(e.highDate, 19960318);
    EXPECT_EQ(e.low, 500);
    EXPECT_EQ(e.lowDate, 19960319);
    const SeriesPoint empty[] = {{1996, 3, 13, 0}};
    e = seriesExtremes(empty, 1);
    EXPECT_EQ(e.high, 0);
    EXPECT_EQ(e.highDate, 0);
    // Without a single price the low comes back as 999999999, not 0, so an empty series shows by
    // its zero dates or zero high.
    EXPECT_EQ(e.low, 999999999);
    EXPECT_EQ(e.lowDate, 0);
}

class QuoteCorrectionFile : public QuoteDrive {};

TEST_F(QuoteCorrectionFile, TheRowAndTheExtremesGoBackAndOnlyThem) {
    const char* path = "\\kq_daten\\muenchen\\mn_daten.qxs";
    const char* backup = "\\kq_daten\\muenchen\\mn_daten.baq";
    DataFile file;
    for (auto [name, number] : {std::pair{"ALPHA", 3}, {"BETA", 7}}) {
        SecurityEntry e;
        std::snprintf(e.name, sizeof e.name, "%-20s", name);
        std::strcpy(e.marketCode, "MNVI");
        e.number = int16_t(number);
        file.tables.securities.push_back(e);
        file.tables.rowNumbers.push_back(int16_t(number));
        file.rows.push_back({100 * number, 100 * number + 1});
    }
    // The only entry is the counter, one above the highest number in use, with no released numbers
    // behind it.
    file.tables.freeNumbers = {8};
    file.tables.dates = {19960314, 19960315};
    ASSERT_TRUE(writeDataFile(path, file));
    // One point for each date in the table, in the same order, as the series replaces the whole
    // row.
    const SeriesPoint series[] = {{1996, 3, 14, 700}, {1996, 3, 15, 12550}};
    char name[21];
    std::snprintf(name, sizeof name, "%-20s", "BETA");
    ASSERT_EQ(saveSeries(path, backup, name, "MNVI", 7, series, 2), ReplaceResult::ok);
    DataFile back;
    ASSERT_EQ(readDataFile(path, back), ReadResult::ok);
    EXPECT_EQ(back.rows[0], file.rows[0]);
    EXPECT_EQ(back.rows[1], (std::vector<Price>{700, 12550}));
    EXPECT_EQ(back.tables.securities[1].high, 12550);
    EXPECT_EQ(back.tables.securities[1].highDate, 19960315);
    EXPECT_EQ(back.tables.securities[1].low, 700);
    // ALPHA was stored without extremes and must keep its 0, although its row holds prices.
    EXPECT_EQ(back.tables.securities[0].high, 0);
    // A series that does not fit the row is refused rather than written over the next row.
    const std::string saved = bytes("kq_daten/muenchen/mn_daten.qxs");
    EXPECT_EQ(saveSeries(path, backup, name, "MNVI", 7, series, 1), ReplaceResult::failed);
    EXPECT_TRUE(bytes("kq_daten/muenchen/mn_daten.qxs") == saved);
    // No data file was written at this path, and that is reported differently from a series that
    // does not fit.
    EXPECT_EQ(saveSeries("\\kq_daten\\fehlt.qxs", "\\kq_daten\\fehlt.baq", name, "MNVI", 7, series, 2),
              ReplaceResult::dataNotWhole);
}

// The depots follow a split only once its prices are on the disk: prices that could not be
// saved (the quantity once went from 50 to 500 all the same) leave every depot as it was.
TEST_F(QuoteCorrectionFile, ASplitMultipliesTheDepotQuantitiesOfTheSecurityOnceItsPricesAreSaved) {
    const char* path = "\\kq_daten\\muenchen\\mn_daten.qxs";
    const char* backup = "\\kq_daten\\muenchen\\mn_daten.baq";
    const char* depot = "\\kq_daten\\depot\\erstes.qxd";
    char name[21];
    std::snprintf(name, sizeof name, "%-20s", "BETA");
    DataFile file;
    SecurityEntry e;
    std::memcpy(e.name, name, sizeof e.name);
    std::strcpy(e.marketCode, "MNVI");
    e.number = 7;
    file.tables.securities = {e};
    file.tables.rowNumbers = {7};
    file.tables.dates = {19960314, 19960315};
    file.rows = {{7000, 7100}};
    std::vector<DepotPosition> positions(3);
    const std::tuple<const char*, const char*, int> held[] = {{"BETA", "MN", 7}, {"BETA", "BN", 7}, {"GAMMA", "MN", 9}};
    for (size_t i = 0; i < 3; ++i) {
        std::snprintf(positions[i].name, sizeof positions[i].name, "%-20s", std::get<0>(held[i]));
        std::strcpy(positions[i].marketCode, std::get<1>(held[i]));
        positions[i].securityNumber = int16_t(std::get<2>(held[i]));
        positions[i].quantity = 50;
    }
    SeriesPoint series[] = {{1996, 3, 14, 7000}, {1996, 3, 15, 7100}};
    // Index 1 is the last point, so both prices are divided by ten, to 700 and 710. That is the
    // row the data file must show before depots may change.
    splitPrices(series, 1, 1, 10);
    const std::vector<Price> splitRow = {700, 710};
    struct Case {
        const char* name;
        std::function<bool()> savePrices;
        int32_t quantity;
    } cases[] = {
        {"saved", [&] { return saveSeries(path, backup, name, "MNVI", 7, series, 2) == ReplaceResult::ok; }, 500},
        {"not saved", [] { return false; }, 50},
        {"other prices saved", [] { return true; }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written anew for each case. Otherwise the split row left by the first
        // case would satisfy the check in the last one, and the depot would start at 500.
        ASSERT_TRUE(writeDataFile(path, file));
        ASSERT_TRUE(rewriteDepot(depot, DepotFileHeader{}, CostSettings{}, positions));
        const bool done = splitWithDepots("\\kq_daten\\depot\\", name, "MNVI", 7, 1, 10, path, splitRow, c.savePrices);
        // The result follows what the save step reported, not whether a depot changed: the last
        // case returns true with its quantities still at 50.
        EXPECT_EQ(done, c.quantity == 500 || std::string(c.name) == "other prices saved");
        DepotFileHeader h;
        CostSettings costs;
        std::vector<DepotPosition> now;
        ASSERT_TRUE(loadDepot(depot, h, costs, now));
        EXPECT_EQ(now[0].quantity, c.quantity);
        EXPECT_EQ(now[1].quantity, 50);  // Berlin's BETA is another security
        EXPECT_EQ(now[2].quantity, 50);
        EXPECT_FALSE(exists("kq_daten/depot/erstes.qxi"));
    }
}

}  // namespace
