/*
 * Checks the money arithmetic of purchases, sales and valuations, then trades on real files in a
 * scratch folder mapped as drive C. A sale changes two files, so the fault tests arm one failing
 * file step, run the trade and read both files afresh to see that the position is in just one of
 * them. A sale works on the header, costs and positions its caller has loaded, so the tests load
 * again before the next sale. Expected file sizes are 56 bytes plus 100 per position, and 16 plus
 * 168 per sale.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "depot/depot_costs.h"
#include "depot/trading.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "scratch_folder.h"

namespace {

using platform::faults::Operation;

const char* depotPath = "\\kq_daten\\depot\\erstes.qxd";
const char* archivePath = "\\kq_daten\\depot\\erstes.qxa";
// 1 percent provision but at least 50.25, 0.06 percent courtage, and fees of 5 + 10 per trade; the
// literal sums in the tests rest on these numbers.
const CostSettings costs{1.0, 50.25, 0.06, 5.0, 10.0};

class Trading : public kqtest::ScratchFolderTest {
protected:
    Trading() : ScratchFolderTest("kq-depot") {}
    // The base SetUp has to run first, as root is used right after it. Mapping C to root makes the
    // backslash paths land in the folder that size() measures.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        std::filesystem::create_directories(root / "kq_daten" / "depot");
        platform::drives::setMap({{'C', root.string()}});
        platform::faults::reset();
    }
    void TearDown() override {
        // A fault that no file step has met would otherwise stay armed for the next test.
        platform::faults::reset();
        ScratchFolderTest::TearDown();
    }
    // Returns -1 for a file that is not there, which the tests use as their check for absence. The
    // error_code overload keeps file_size from throwing in that case.
    long long size(const char* name) {
        std::error_code ec;
        auto n = std::filesystem::file_size(root / "kq_daten" / "depot" / name, ec);
        return ec ? -1 : (long long)n;
    }
};

// Costs and purchase sum are not set here: appendPosition fills them in from the costs in the
// depot file.
DepotPosition order(const char* name, int32_t quantity, double price) {
    DepotPosition p;
    std::strncpy(p.name, name, 20);
    std::strcpy(p.marketCode, "MNAM");
    p.securityNumber = 7;
    p.quantity = quantity;
    p.purchasePrice = price;
    std::strcpy(p.purchaseDate, "05.03.1996");
    return p;
}

// What loadDepot fills in and sellPosition needs, kept together so that the three parts come from
// the same load.
struct Depot {
    DepotFileHeader header;
    CostSettings costs;
    std::vector<DepotPosition> positions;
};

// The result of loadDepot is dropped, so a depot that is refused shows up as one without
// positions.
Depot load() {
    Depot d;
    loadDepot(depotPath, d.header, d.costs, d.positions);
    return d;
}

// The count is the one in the header, so a caller can hold it against the records returned.
std::vector<ArchiveRecord> archive(int* count = nullptr) {
    DepotFileHeader h;
    std::vector<ArchiveRecord> r;
    loadArchive(archivePath, h, r);
    if (count) *count = h.count;
    return r;
}

// The index counts in the loaded positions, which are in name order and not in the order of
// purchase.
SaleOrder sale(int index, int32_t quantity, double price = 130.0) {
    SaleOrder s;
    s.index = index;
    s.quantity = quantity;
    s.salePrice = price;
    std::strcpy(s.saleDate, "15.03.1996");
    return s;
}

// A purchase adds the costs, a sale takes them off. The provision is the larger of 1 percent and
// 50.25: 1255 would give 12.55, so the total is 1255 + 50.25 + 0.753 + 15 = 1321.003. A part basis
// ignores that minimum: 2510 + 25.10 + 1.506 + 15 = 2551.606. The fees count in full in both
// parts, so 2551.606 + 3819.909 is 15 more than the 6356.515 of the whole.
TEST(CostArithmetic, PurchaseSaleAndPartCostBasis) {
    struct Case {
        const char* what;
        double result, expected;
    } cases[] = {
        {"50 at 125.50: provision 62.75, courtage 3.765", purchaseTotal(50 * 125.5, costs), 6356.515},
        {"10 at 125.50: the minimum provision", purchaseTotal(10 * 125.5, costs), 1321.003},
        {"20 of 50 sold: basis of the pieces sold", partCostBasis(20, 125.5, costs), 2551.606},
        {"30 of 50 kept: basis of the pieces kept", partCostBasis(30, 125.5, costs), 3819.909},
        {"net value of 50 at 125.50", netSaleValue(6275, costs), 6275 - 62.75 - 3.765 - 15},
        {"price 0: minus minimum provision and fees", netSaleValue(0, costs), -65.25},
        {"gain percent of a purchase sum 0", gainPercent(12, 0), 0},
        {"gain percent", gainPercent(-25, 500), -5},
    };
    // The tolerance takes up rounding, since amounts such as 3.765 have no exact binary form.
    for (const Case& c : cases) EXPECT_NEAR(c.result, c.expected, 1e-9) << c.what;
}

TEST(CostArithmetic, CurrentPriceByExchangeOfTheMarketCode) {
    LastDayTable mn, fm;
    // Entries pair a security number, which may be negative, with a price in hundredths: 12550
    // reads as 125.5.
    mn.entries = {{-4, 100}, {3, 12550}, {7, 9999}};
    fm.entries = {{3, 200}};
    // MN is looked up in slot 0 and FM in slot 2; slot 1 has no table. The two letters may stand
    // inside the market code, as in xFMx. A number without an entry, or a code without a table,
    // gives 0.
    ExchangePrices prices{{&mn, nullptr, &fm}};
    struct Case {
        const char* code;
        int16_t number;
        double price;
    } cases[] = {
        {"MNAM", 3, 125.5}, {"MNAM", -4, 1.0}, {"MNAM", 5, 0},     {"xFMx", 3, 2.0},
        {"BNAM", 3, 0},     {"XXAM", 3, 0},    {"FMMN", 3, 125.5},  // "MN" is tested first
    };
    for (const Case& c : cases) EXPECT_EQ(currentPrice(c.code, c.number, prices), c.price) << c.code << c.number;
}

// A security without a price in the latest transfer (its last-day price 0) is valued at its
// latest stored price, never at 0.
TEST(CostArithmetic, ASecurityWithoutTodaysPriceKeepsItsLatestStoredPrice) {
    LastDayTable mn;
    mn.entries = {{3, 0}, {7, 9999}};
    ExchangePrices prices{{&mn, nullptr, nullptr}};
    // The stored price is in hundredths too. Number 3 has 0 as its last-day price and so falls
    // back to 6525, or 65.25, while number 7 has a price of its own.
    prices.stored = [](int exchange, int16_t number) { return exchange == 0 && number == 3 ? Price(6525) : Price(0); };
    EXPECT_EQ(currentPrice("MNAM", 3, prices), 65.25);
    EXPECT_EQ(currentPrice("MNAM", 7, prices), 99.99);
    EXPECT_EQ(currentPrice("MNAM", 5, prices), 0);  // nothing stored either
    EXPECT_EQ(currentPrice("XXAM", 3, prices), 0);
}

TEST(CostArithmetic, ValuationUsesTheCurrentCostsAndTotals) {
    LastDayTable mn;
    mn.entries = {{7, 13000}};
    ExchangePrices prices{{&mn, nullptr, nullptr}};
    DepotPosition a = order("A", 50, 125.5), b = order("B", 10, 1);
    a.purchaseSum = 6356.515;
    // With a purchase sum of 0 and a market code of no exchange, this position has price 0, a
    // value of 0 - 10 = -10 and a gain percent of 0 instead of a division by zero.
    b.purchaseSum = 0;
    std::strcpy(b.marketCode, "XX");
    // With a fee of 10 as the sole cost, the first position is worth 50 * 130 - 10 = 6490. The
    // total is 6480 against 6356.515 paid, a gain of about 1.94 percent.
    const CostSettings current{0, 0, 0, 0, 10};
    DepotValuation d = valueDepot({a, b}, current, prices);
    EXPECT_EQ(d.price[0], 130.0);
    EXPECT_NEAR(d.value[0], 6490, 1e-9);
    EXPECT_NEAR(d.gain[0], 6490 - 6356.515, 1e-9);
    EXPECT_EQ(d.value[1], -10);
    EXPECT_EQ(d.gainPercent[1], 0);
    EXPECT_NEAR(d.totalPurchase, 6356.515, 1e-9);
    EXPECT_NEAR(d.totalValue, 6480, 1e-9);
    EXPECT_NEAR(d.totalGainPercent, (6480 - 6356.515) / 6356.515 * 100, 1e-9);
    EXPECT_EQ(valueDepot({}, current, prices).totalGainPercent, 0);
}

TEST_F(Trading, BuyingKeepsNameOrderAndChargesTheFileCosts) {
    ASSERT_TRUE(createDepot(depotPath, costs));
    EXPECT_EQ(size("erstes.qxd"), 56);
    // The hex escape ends before the R, which is no hex digit, so the umlaut is the single byte
    // C4.
    for (const char* name : {"d", "B", "\xC4RZTE AG", "C", "b", "ZEISS"})
        ASSERT_EQ(appendPosition(depotPath, order(name, 50, 125.5)), BuyResult::bought) << name;
    EXPECT_EQ(size("erstes.qxd"), 56 + 6 * 100);
    Depot d = load();
    ASSERT_EQ(d.header.count, 6);
    std::vector<std::string> names;
    for (const auto& p : d.positions) names.push_back(p.name);
    // Equal names under the folding keep the order they were bought in; an umlaut sorts after Z.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "b", "C", "d", "ZEISS", "\xC4RZTE AG"}));
    // The order carried no sum; this one is worked out from the costs stored in the file, 6275 +
    // 62.75 + 3.765 + 15.
    EXPECT_NEAR(d.positions[0].purchaseSum, 6356.515, 1e-9);
    EXPECT_EQ(d.positions[0].purchaseCosts, costs);
    EXPECT_EQ(appendPosition("\\kq_daten\\depot\\fehlt.qxd", order("A", 1, 1)), BuyResult::notRead);
}

TEST_F(Trading, SellingPartThenAllGrowsTheArchiveAndShrinksTheDepot) {
    ASSERT_TRUE(createDepot(depotPath, costs));
    ASSERT_EQ(appendPosition(depotPath, order("BAYERNWERK AG", 50, 125.5)), BuyResult::bought);
    Depot d = load();
    ASSERT_EQ(sellPosition(depotPath, d.header, d.costs, d.positions, sale(0, 20)), SaleResult::sold);
    EXPECT_EQ(size("erstes.qxa"), 16 + 168);
    d = load();
    ASSERT_EQ(d.positions.size(), 1u);
    EXPECT_EQ(d.positions[0].quantity, 30);
    // The 30 pieces kept get a new basis from their price, not three fifths of the old sum, which
    // would be 3813.909.
    EXPECT_NEAR(d.positions[0].purchaseSum, 3819.909, 1e-9);
    std::vector<ArchiveRecord> a = archive();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].bought.quantity, 20);
    EXPECT_NEAR(a[0].bought.purchaseSum, 2551.606, 1e-9);
    // 2600 less the minimum provision of 50.25, 1.56 courtage and 15 fees leaves 2533.19.
    EXPECT_NEAR(a[0].saleProceeds, netSaleValue(20 * 130.0, costs), 1e-9);
    EXPECT_STREQ(a[0].saleDate, "15.03.1996");

    // Selling the remaining 30 removes the record itself, so the depot shrinks to header and
    // costs.
    ASSERT_EQ(sellPosition(depotPath, d.header, d.costs, d.positions, sale(0, 30)), SaleResult::sold);
    EXPECT_EQ(size("erstes.qxd"), 56);
    EXPECT_EQ(load().header.count, 0);
    int count = 0;
    a = archive(&count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(size("erstes.qxa"), 16 + 2 * 168);
    EXPECT_NEAR(a[1].bought.purchaseSum, partCostBasis(30, 125.5, costs), 1e-9);
}

// The archive holds as many records as its 16-bit count tells: the sale that fills it is
// archived, the one past it refused before any file is touched (the dialog says the archive
// is full).
TEST_F(Trading, TheArchiveTakesSalesUpToItsLimitAndNotOnePast) {
    ASSERT_TRUE(createDepot(depotPath, costs));
    ASSERT_EQ(appendPosition(depotPath, order("A", 50, 125.5)), BuyResult::bought);
    ArchiveRecord earlier;
    std::strcpy(earlier.saleDate, "01.03.1996");
    // Writing the archive in one go leaves room for exactly one more sale. The count comes from
    // the vector, so an empty header will do.
    ASSERT_TRUE(rewriteArchive(archivePath, DepotFileHeader{},
                               std::vector<ArchiveRecord>(size_t(maxArchiveRecords) - 1, earlier)));
    Depot d = load();
    ASSERT_EQ(sellPosition(depotPath, d.header, d.costs, d.positions, sale(0, 10)), SaleResult::sold);
    EXPECT_EQ(size("erstes.qxa"), 16 + 168LL * maxArchiveRecords);
    d = load();
    EXPECT_EQ(d.positions[0].quantity, 40);
    const std::string depotBefore = get("kq_daten/depot/erstes.qxd"), archiveBefore = get("kq_daten/depot/erstes.qxa");
    EXPECT_EQ(sellPosition(depotPath, d.header, d.costs, d.positions, sale(0, 10)), SaleResult::archiveFull);
    EXPECT_FALSE(appendArchive(archivePath, earlier));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
    EXPECT_TRUE(get("kq_daten/depot/erstes.qxd") == depotBefore);
    EXPECT_TRUE(get("kq_daten/depot/erstes.qxa") == archiveBefore);
}

TEST_F(Trading, SellingMoreThanHeldNoneOrNothingTouchesNoFile) {
    ASSERT_TRUE(createDepot(depotPath, costs));
    ASSERT_EQ(appendPosition(depotPath, order("A", 50, 125.5)), BuyResult::bought);
    Depot d = load();
    // One piece too many, none, a negative quantity, and an index just past either end of the
    // single position.
    for (SaleOrder s : {sale(0, 51), sale(0, 0), sale(0, -5), sale(1, 1), sale(-1, 1)})
        EXPECT_EQ(sellPosition(depotPath, d.header, d.costs, d.positions, s), SaleResult::nothingSold)
            << s.index << " " << s.quantity;
    EXPECT_EQ(size("erstes.qxa"), -1);
    EXPECT_EQ(load().positions[0].quantity, 50);
}

// Every file step of a purchase and of a sale failing once: an independent read then finds
// each count equal to the records behind it and the position in exactly one file.
struct FaultCase {
    // Also becomes part of the test's name, so it must be unique and keep to letters and digits.
    const char* name;
    Operation operation;
    const char* path;
    // These decide whether the armed fault must have been met and the trade must have failed, so
    // they have to change along with the file steps of a trade.
    bool inPurchase, inSale;  // whether the step is one of a purchase, of a sale
};

class TradingFaults : public Trading, public ::testing::WithParamInterface<FaultCase> {};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase; without it a failing case is shown as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// Compares the length of a file with its own count: a depot with two positions must have 56 + 2 *
// 100 = 256 bytes. That also finds surplus bytes behind the last record. A size below 0 means
// there is no file, which passes.
void expectWhole(const char* path, size_t headerAndCosts, size_t record, long long size) {
    if (size < 0) return;
    DepotFileHeader h;
    CostSettings c;
    std::vector<DepotPosition> p;
    std::vector<ArchiveRecord> r;
    // The record size picks the loader: 100 means a depot, any other value an archive.
    bool loaded = record == DepotPosition::size ? loadDepot(path, h, c, p) : loadArchive(path, h, r);
    ASSERT_TRUE(loaded) << path;
    EXPECT_EQ(size, (long long)(headerAndCosts + record * size_t(h.count))) << path;
}

TEST_P(TradingFaults, APurchaseIsWhollyThereOrNotAtAll) {
    ASSERT_TRUE(createDepot(depotPath, costs));
    ASSERT_EQ(appendPosition(depotPath, order("A", 1, 1)), BuyResult::bought);
    platform::faults::failNext(GetParam().operation, GetParam().path);
    BuyResult result = appendPosition(depotPath, order("B", 2, 2));
    // A step that belongs to a purchase uses up the fault; one that does not leaves it pending,
    // and the purchase must then succeed.
    EXPECT_EQ(platform::faults::pending(), GetParam().inPurchase ? 0 : 1);
    EXPECT_EQ(result == BuyResult::bought, !GetParam().inPurchase);
    // Disarm before reading back, or a fault still pending could hit the check instead of the
    // trade.
    platform::faults::reset();
    Depot d = load();
    expectWhole(depotPath, 56, 100, size("erstes.qxd"));
    EXPECT_EQ(d.positions.size(), result == BuyResult::bought ? 2u : 1u);
    // Neither a fresh file nor one set aside may be left behind, whether the purchase failed or
    // not.
    for (const char* side : {"erstes.$xd", "erstes.~xd"}) EXPECT_EQ(size(side), -1) << side;
}

TEST_P(TradingFaults, ASoldPositionIsInExactlyOneFile) {
    for (bool archiveThere : {false, true}) {
        SCOPED_TRACE(archiveThere ? "archive there" : "first sale");
        // Both rounds share one scratch folder, so the files of the first have to go before the
        // second starts.
        for (const char* name : {"erstes.qxa", "erstes.qxd"})
            std::filesystem::remove(root / "kq_daten" / "depot" / name);
        ASSERT_TRUE(createDepot(depotPath, costs));
        ASSERT_EQ(appendPosition(depotPath, order("A", 10, 1)), BuyResult::bought);
        ASSERT_EQ(appendPosition(depotPath, order("B", 10, 1)), BuyResult::bought);
        Depot d = load();
        if (archiveThere) {
            // Sells B at index 1, so that an archive exists and A is still at index 0 for the sale
            // under test.
            ASSERT_EQ(sellPosition(depotPath, d.header, d.costs, d.positions, sale(1, 10)), SaleResult::sold);
        }
        d = load();
        const size_t archivedBefore = archive().size();
        platform::faults::failNext(GetParam().operation, GetParam().path);
        SaleResult result = sellPosition(depotPath, d.header, d.costs, d.positions, sale(0, 10));
        const bool readsArchive =
            GetParam().operation == Operation::openRead || GetParam().operation == Operation::read;
        // The first sale finds no archive to open or read, so those faults stay pending and the
        // sale goes through; the other steps of a sale are met in both rounds.
        const bool reached = GetParam().inSale && (archiveThere || !readsArchive);
        EXPECT_EQ(platform::faults::pending(), reached ? 0 : 1);
        EXPECT_EQ(result == SaleResult::sold, !reached);
        platform::faults::reset();
        expectWhole(depotPath, 56, 100, size("erstes.qxd"));
        expectWhole(archivePath, 16, 168, size("erstes.qxa"));
        // A sorts first, so as long as it is unsold it is at index 0 in either round.
        const bool inDepot = !load().positions.empty() && std::strcmp(load().positions[0].name, "A") == 0;
        const bool inArchive = archive().size() == archivedBefore + 1;
        // Equal values would mean that the position was lost or is in both files. The next check
        // ties its place to the result the caller was given.
        EXPECT_NE(inDepot, inArchive) << "result " << int(result);
        EXPECT_EQ(inArchive, result == SaleResult::sold);
        for (const char* side : {"erstes.$xd", "erstes.~xd", "erstes.$xa", "erstes.~xa", "erstes.qxi", "erstes.$xi"})
            EXPECT_EQ(size(side), -1) << side;
    }
}

// The two flags stand for purchase and sale. Opening and reading the depot count for a purchase
// only, because a sale is handed positions already loaded. A step added to either trade needs its
// own case here.
INSTANTIATE_TEST_SUITE_P(
    EachStep, TradingFaults,
    ::testing::Values(FaultCase{"depotOpenRead", Operation::openRead, depotPath, true, false},
                      FaultCase{"depotRead", Operation::read, depotPath, true, false},
                      FaultCase{"freshDepotCreate", Operation::create, "\\kq_daten\\depot\\erstes.$xd", true, true},
                      FaultCase{"freshDepotWrite", Operation::write, "\\kq_daten\\depot\\erstes.$xd", true, true},
                      FaultCase{"depotRename", Operation::rename, depotPath, true, true},
                      FaultCase{"freshDepotRename", Operation::rename, "\\kq_daten\\depot\\erstes.$xd", true, true},
                      FaultCase{"archiveOpenRead", Operation::openRead, archivePath, false, true},
                      FaultCase{"archiveRead", Operation::read, archivePath, false, true},
                      FaultCase{"freshArchiveCreate", Operation::create, "\\kq_daten\\depot\\erstes.$xa", false, true},
                      FaultCase{"freshArchiveWrite", Operation::write, "\\kq_daten\\depot\\erstes.$xa", false, true},
                      FaultCase{"archiveRename", Operation::rename, archivePath, false, true},
                      FaultCase{"freshArchiveRename", Operation::rename, "\\kq_daten\\depot\\erstes.$xa", false, true},
                      FaultCase{"freshDepotCommit", Operation::commit, "\\kq_daten\\depot\\erstes.$xd", true, true},
                      FaultCase{"freshArchiveCommit", Operation::commit, "\\kq_daten\\depot\\erstes.$xa", false, true},
                      FaultCase{"folderCommit", Operation::commit, "\\kq_daten\\depot", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Trading, RemovingAnArchiveRecordKeepsTheOthersInOrder) {
    ASSERT_TRUE(createDepot(depotPath, costs));
    for (const char* name : {"A", "B", "C"}) ASSERT_EQ(appendPosition(depotPath, order(name, 1, 1)), BuyResult::bought);
    for (int i = 0; i < 3; ++i) {
        Depot d = load();
        // Index 0 is the next name after each reload, so the archive receives A, B and C in that
        // order.
        ASSERT_EQ(sellPosition(depotPath, d.header, d.costs, d.positions, sale(0, 1)), SaleResult::sold);
    }
    ASSERT_TRUE(removeArchiveRecord(archivePath, 1));
    std::vector<ArchiveRecord> a = archive();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_STREQ(a[1].bought.name, "C");
    // Two records are left, so index 2 is just past the end and must be refused.
    EXPECT_FALSE(removeArchiveRecord(archivePath, 2));
    ASSERT_TRUE(removeArchiveRecord(archivePath, 0));
    ASSERT_TRUE(removeArchiveRecord(archivePath, 0));
    // Removing the last record leaves the bare header; the archive file itself stays.
    EXPECT_EQ(size("erstes.qxa"), 16);
}

}  // namespace
