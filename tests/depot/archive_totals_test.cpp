// The archive's money: each sale's gain and percentage, and the totals the archive window and
// the archive statement show, on hand-computed amounts.
#include <gtest/gtest.h>

#include "depot/depot_costs.h"

namespace {

ArchiveRecord sale(double purchaseSum, double proceeds) {
    ArchiveRecord record;
    record.bought.purchaseSum = purchaseSum;
    record.saleProceeds = proceeds;
    return record;
}

TEST(ArchiveMoney, EachSalesGainAndItsPercentage) {
    struct Case {
        double purchaseSum, proceeds, gain, percent;
    } const cases[] = {
        {1000.00, 1250.50, 250.50, 25.05},  // a gain
        {500.00, 450.00, -50.00, -10.00},   // a loss
        {800.00, 800.00, 0.00, 0.00},       // even
        {0.00, 10.00, 10.00, 0.00},         // no purchase sum: no percentage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.purchaseSum << " -> " << c.proceeds);
        EXPECT_NEAR(saleGain(sale(c.purchaseSum, c.proceeds)), c.gain, 1e-9);
        EXPECT_NEAR(saleGainPercent(sale(c.purchaseSum, c.proceeds)), c.percent, 1e-9);
    }
}

TEST(ArchiveMoney, TotalsCoverEveryRecord) {
    const ArchiveTotals totals = archiveTotals({sale(1000.00, 1250.50), sale(500.00, 450.00), sale(0.00, 10.00)});
    EXPECT_NEAR(totals.purchase, 1500.00, 1e-9);
    EXPECT_NEAR(totals.proceeds, 1710.50, 1e-9);
    EXPECT_NEAR(totals.gain, 210.50, 1e-9);
    const ArchiveTotals empty = archiveTotals({});
    EXPECT_EQ(empty.purchase, 0);
    EXPECT_EQ(empty.proceeds, 0);
    EXPECT_EQ(empty.gain, 0);
}

}  // namespace
