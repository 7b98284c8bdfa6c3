// The quote correction and the split cut off by a crash at every step of the file layer, then
// run once more as the user would after starting the program again: the series read from the
// data file (its whole backup taken back where the crash left it not whole), the price changed (or, where the prices are not split yet, the split done), the
// data file, the last-day file and (after a split) the depots written as the dialog writes them.
//
// After the crash every file is whole in its previous or its new form (the data file under its
// name or, while it is not whole, in its backup; the last-day file or a depot under its name
// or beside it). After the second run the data file holds the new prices; after the next
// ordinary correction instead, every earlier price is still there.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "crash_files.h"
#include "depot/depot_files.h"
#include "depot/security_positions.h"
#include "depot/trading.h"
#include "depot_reader.h"
#include "quote_drive.h"
#include "quote_reader.h"
#include "quotes/database/data_file.h"
#include "quotes/database/last_day_file.h"
#include "quotes/database/quote_correction.h"

namespace {

using kqtest::depotPosition;
using kqtest::hostBytes;
using kqtest::imagesOf;
using kqtest::setName;

const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const char* backupPath = "\\kq_daten\\muenchen\\mn_daten.baq";
const char* lastDayPath = "\\kq_daten\\muenchen\\mn_lday.qld";
const char* depotFolder = "\\kq_daten\\depot\\";
const std::vector<std::string> depots = {"\\kq_daten\\depot\\erstes.qxd", "\\kq_daten\\depot\\zweites.qxd"};
const std::vector<PackedDate> dates = {19960313, 19960314, 19960315, 19960318};
constexpr int16_t beta = 7;
constexpr int chosenDay = 2;

// ALPHA (3) and BETA (7) over four dates; both depots hold BETA, the second ALPHA too.
class CorrectionCrash : public QuoteDrive {
protected:
    void SetUp() override {
        QuoteDrive::SetUp();
        DataFile file;
        for (int16_t number : {3, 7}) {
            SecurityEntry e;
            setName(e.name, sizeof e.name, number == beta ? "BETA AG" : "ALPHA AG");
            std::strcpy(e.marketCode, "MNVI");
            e.number = number;
            file.tables.securities.push_back(e);
            file.tables.rowNumbers.push_back(number);
            file.rows.push_back({1000 * number, 1000 * number + 10, 1000 * number + 20, 1000 * number + 30});
        }
        file.tables.freeNumbers = {8};
        file.tables.dates = dates;
        ASSERT_TRUE(writeDataFile(dataPath, file));
        LastDayTable lastDay;
        lastDay.entries = {{3, 3030}, {7, 7030}};
        ASSERT_TRUE(writeLastDayFile(lastDayPath, lastDay));
        ASSERT_TRUE(
            rewriteDepot(depots[0].c_str(), DepotFileHeader{}, CostSettings{}, {depotPosition("BETA AG", beta, 50)}));
        ASSERT_TRUE(rewriteDepot(depots[1].c_str(), DepotFileHeader{}, CostSettings{},
                                 {depotPosition("ALPHA AG", 3, 50), depotPosition("BETA AG", beta, 50)}));
        files.previous = imagesOf(files.all());
    }

    // The series of BETA as the selection box builds it, one point a date, after it has
    // offered the whole backup of a data file left not whole back (the answer Yes).
    static std::vector<SeriesPoint> betaSeries() {
        if (checkDataFile(dataPath) != ReadResult::ok) restoreFromBackup(dataPath, backupPath);
        DataFile file;
        std::vector<SeriesPoint> series;
        if (readDataFile(dataPath, file) != ReadResult::ok) return series;
        const std::vector<Price>& row = file.rows[size_t(file.tables.rowOf(beta))];
        for (size_t i = 0; i < row.size(); ++i) {
            const PackedDate d = file.tables.dates[i];
            series.push_back({int16_t(d / 10000), int16_t(d / 100 % 100), int16_t(d % 100), row[i]});
        }
        return series;
    }

    // As the dialog saves: the data file through its backup (a data file left not whole taken
    // back from the backup first, the answer Yes), then the last-day file with the latest price.
    bool save(std::vector<SeriesPoint>& series) const {
        char name[21];
        setName(name, sizeof name, "BETA AG");
        const ReplaceResult result = files.rewrite(
            [&] { return saveSeries(dataPath, backupPath, name, "MNVI", beta, series.data(), int(series.size())); });
        if (result != ReplaceResult::ok) return false;
        LastDayTable lastDay;
        readLastDayFile(lastDayPath, lastDay);
        for (LastDayEntry& entry : lastDay.entries)
            if (entry.number == beta) entry.price = series.back().price;
        return writeLastDayFile(lastDayPath, lastDay);
    }

    // The next ordinary correction: BETA's last day set to 75.00.
    void correctLastDay() const {
        std::vector<SeriesPoint> series = betaSeries();
        if (series.size() != dates.size()) return;
        series.back().price = 7500;
        save(series);
    }

    // After the next correction nothing of before is lost: ALPHA as it was, BETA's days other
    // than `changedDays` as they were and each of those in its previous or its `changed` form,
    // its last day 75.00, and the last-day file whole with both securities.
    bool nothingLost(const std::vector<int>& changedDays, const std::vector<int32_t>& changed) const {
        const kqtest::QuoteImage before = kqtest::readQuoteBytes(files.previous.at(dataPath));
        const kqtest::QuoteImage after = kqtest::readQuotesAt(dataPath);
        const std::string lost = kqtest::lostFrom(before, after, [](int16_t n) { return n == beta; });
        EXPECT_EQ(lost, "");
        if (!lost.empty() || !after.securities.count(beta)) return false;
        const std::vector<int32_t>& was = before.securities.at(beta).prices;
        const std::vector<int32_t>& now = after.securities.at(beta).prices;
        bool kept = now.size() == was.size() && now.back() == 7500;
        // A split changes its days together or not at all.
        bool allChanged = true, noneChanged = true;
        for (size_t k = 0; kept && k + 1 < was.size(); ++k) {
            auto at = std::find(changedDays.begin(), changedDays.end(), int(k));
            if (at == changedDays.end()) {
                kept = now[k] == was[k];
                continue;
            }
            allChanged = allChanged && now[k] == changed[size_t(at - changedDays.begin())];
            noneChanged = noneChanged && now[k] == was[k];
        }
        kept = kept && (allChanged || noneChanged);
        const kqtest::LastDayImage lastDay = kqtest::readLastDayAt(lastDayPath);
        kept = kept && lastDay.whole && lastDay.prices.size() == 2 && lastDay.prices.at(3) == 3030 &&
               lastDay.prices.at(beta) == 7500;
        EXPECT_TRUE(kept);
        return kept;
    }

    kqtest::CrashFiles files{dataPath, backupPath, {lastDayPath, depots[0], depots[1]}, {}, {}};
};

// After the second run the last-day file reads whole with both entries.
void lastDayWhole() {
    LastDayTable lastDay;
    EXPECT_EQ(readLastDayFile(lastDayPath, lastDay), ReadResult::ok);
    EXPECT_EQ(lastDay.entries.size(), 2u);
}

TEST_F(CorrectionCrash, AChangedPrice) {
    files.cutOffEverywhere(
        "the correction of a price",
        [this] {
            std::vector<SeriesPoint> series = betaSeries();
            if (series.size() != dates.size()) return;
            series[1].price = 12550;
            save(series);
        },
        lastDayWhole, [this] { correctLastDay(); }, [this] { return nothingLost({1}, {12550}); });
}

// The split as the dialog runs it: the depots follow once the prices are saved.
void splitBeta(const std::function<bool(std::vector<SeriesPoint>&)>& save, std::vector<SeriesPoint> series) {
    splitPrices(series.data(), chosenDay, 1, 10);
    std::vector<Price> row;
    for (const SeriesPoint& point : series) row.push_back(point.price);
    splitWithDepots(depotFolder, "BETA AG             ", "MNVI", beta, 1, 10, dataPath, row,
                    [&] { return save(series); });
}

// The user splits once more only where the prices are not split yet. A crash between the
// prices and the depots leaves each depot an intent record, which its next load carries out:
// after the second run every depot is adjusted (a depot was once left unadjusted, which the
// second run could not tell from done).
TEST_F(CorrectionCrash, ASplit) {
    int depotsLeft = 0;
    files.cutOffEverywhere(
        "the split",
        [this] {
            std::vector<SeriesPoint> series = betaSeries();
            if (series.size() != dates.size() || series[chosenDay].price != 7020) return;
            splitBeta([this](std::vector<SeriesPoint>& s) { return save(s); }, series);
        },
        [&] {
            lastDayWhole();
            bool allNew = true;
            for (const std::string& depot : depots) {
                DepotFileHeader header;
                CostSettings costs;
                std::vector<DepotPosition> positions;
                EXPECT_TRUE(loadDepot(depot.c_str(), header, costs, positions));  // settles what the crash left
                const std::string now = hostBytes(depot);
                EXPECT_TRUE(now == files.next.at(depot)) << depot;
                allNew = allNew && now == files.next.at(depot);
            }
            if (!allNew) ++depotsLeft;
        },
        // The next ordinary operation: a correction of the last day. The split's days are all
        // split (7000 -> 700 ...) or none.
        [this] { correctLastDay(); },
        [this] {
            return nothingLost({0, 1, 2}, {700, 701, 702});
        });
    EXPECT_EQ(depotsLeft, 0);
    std::printf("split: depots left to adjust after the second run %d times\n", depotsLeft);
}

// The BETA pieces of a depot, held and sold, as the tests' own reader finds them.
long long betaPieces(const std::string& depot) {
    const kqtest::RecordFileImage held = kqtest::readDepotAt(depot);
    const kqtest::RecordFileImage sold = kqtest::readArchiveAt(archivePathOf(depot));
    EXPECT_TRUE(held.whole) << depot;
    long long pieces = 0;
    for (const auto& [security, count] : kqtest::piecesBought(held, sold))
        if (security.first.starts_with("BETA AG") && security.second == beta) pieces += count;
    return pieces;
}

// Whether BETA's prices are split on the disk: in the data file, or where the crash left that
// not whole, in its backup, which the selection box takes back.
bool betaSplitOnDisk() {
    DataFile file;
    if (readDataFile(dataPath, file) != ReadResult::ok && readDataFile(backupPath, file) != ReadResult::ok)
        return false;
    const int row = file.tables.rowOf(beta);
    return row >= 0 && file.rows[size_t(row)][chosenDay] == 702;
}

// A split cut off anywhere, then the next ordinary operation: the depot listing and a sale of
// one BETA piece. Every depot holds BETA split exactly when the prices are (500 pieces, held or
// sold, or 50); before, 95 of 300 kills left the depots of a split security unadjusted.
TEST_F(CorrectionCrash, ASplitThenTheNextSale) {
    files.restore();
    splitBeta([this](std::vector<SeriesPoint>& s) { return save(s); }, betaSeries());
    files.next = imagesOf(files.all());
    ASSERT_TRUE(betaSplitOnDisk());
    const auto found = kqtest::cutOffAtEveryStep({
        "the split's depot adjustment",
        [this] {
            files.restore();
            kqtest::putImages({{archivePathOf(depots[0]), ""}});
        },
        [this] { splitBeta([this](std::vector<SeriesPoint>& s) { return save(s); }, betaSeries()); },
        {},
        [this] { return files.state(); },
        {},
        [] {
            settleDepotFolder(depotFolder);
            DepotFileHeader header;
            CostSettings costs;
            std::vector<DepotPosition> positions;
            if (!loadDepot(depots[0].c_str(), header, costs, positions)) return;
            SaleOrder order;
            order.quantity = 1;
            std::strcpy(order.saleDate, "19.03.1996");
            sellPosition(depots[0].c_str(), header, costs, positions, order);
        },
        [] {
            const long long expected = betaSplitOnDisk() ? 500 : 50;
            bool nothingLost = true;
            for (const std::string& depot : depots) {
                EXPECT_EQ(betaPieces(depot), expected) << depot;
                nothingLost = nothingLost && betaPieces(depot) == expected;
            }
            const kqtest::RecordFileImage alpha = kqtest::readDepotAt(depots[1]);
            return nothingLost && alpha.whole && kqtest::piecesOf(alpha.records.at(0)) == 50;
        },
    });
    EXPECT_EQ(found.count("neither"), 0u);
    EXPECT_EQ(found.at(kqtest::lostAfterNextOperation), 0);
}

}  // namespace
