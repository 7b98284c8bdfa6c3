// Settling a transfer protocol on small data files, each rewrite checked by an independent
// read: the file whole against its header, names in order, numbers against the row table,
// every untouched row as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "depot/depot_files.h"
#include "depot/security_positions.h"
#include "quote_drive.h"
#include "quotes/database/data_file.h"
#include "quotes/database/protocol_review.h"
#include "text/text.h"

namespace {

const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const char* backupPath = "\\kq_daten\\muenchen\\mn_daten.baq";
constexpr PackedDate transferDay = 19961220;

// Names are stored blank-filled to 20 characters, as on the quote pages.
std::string padded(const char* name) {
    char field[21];
    std::snprintf(field, sizeof field, "%-20s", name);
    return field;
}

SecurityEntry security(const char* name, const char* code, int16_t number, Price high, Price low) {
    SecurityEntry e;
    std::snprintf(e.name, sizeof e.name, "%-20s", name);
    std::strcpy(e.marketCode, code);
    e.number = number;
    e.high = high;
    e.highDate = 19960102;
    e.low = low;
    e.lowDate = 19960103;
    std::strcpy(e.currency, "DM ");
    return e;
}

// BETA (10), DELTA (20) and GAMMA (40) over three dates; released numbers 15 and 25 behind the
// counter 50. The price of the row of number n on date k is 100 n + k.
DataFile sample() {
    DataFile file;
    MarketEntry market;
    std::strcpy(market.name, "Amtlich");
    std::strcpy(market.code, "AM");
    file.tables.markets.push_back(market);
    file.tables.securities = {security("BETA AG", "MNAM", 10, 1500, 900), security("DELTA AG", "MNVI", 20, 2200, 0),
                              security("GAMMA AG", "MNKM", 40, 4400, 3900)};
    file.tables.rowNumbers = {10, 20, 40};
    file.tables.freeNumbers = {50, 15, 25};
    file.tables.dates = {19961218, 19961219, 19961220};
    for (int16_t n : file.tables.rowNumbers) file.rows.push_back({100 * n, 100 * n + 1, 100 * n + 2});
    return file;
}

NewNameRecord newName(const char* name, const char* code, Price price) {
    NewNameRecord r;
    std::snprintf(r.name, sizeof r.name, "%-20s", name);
    std::strcpy(r.marketCode, code);
    r.price = price;
    return r;
}

MissingRecord missingRecord(const char* name, const char* code, int16_t number) {
    MissingRecord r;
    std::snprintf(r.name, sizeof r.name, "%-20s", name);
    std::strcpy(r.marketCode, code);
    r.number = number;
    return r;
}

class ProtocolReviewTest : public QuoteDrive {
protected:
    void SetUp() override {
        QuoteDrive::SetUp();
        ASSERT_TRUE(writeDataFile(dataPath, sample()));
    }

    // The data file read afresh, after checking every invariant of the format.
    DataFile checkedRead() {
        EXPECT_EQ(checkDataFile(dataPath), ReadResult::ok);
        DataFile file;
        EXPECT_EQ(readDataFile(dataPath, file), ReadResult::ok);
        const DataTables& t = file.tables;
        EXPECT_TRUE(t.consistent());
        for (size_t i = 1; i < t.securities.size(); ++i)
            EXPECT_LE(securityOrder(t.securities[i - 1], t.securities[i]), 0) << i;  // by name, then market code
        for (size_t i = 1; i < t.rowNumbers.size(); ++i) EXPECT_LT(t.rowNumbers[i - 1], t.rowNumbers[i]) << i;
        for (const SecurityEntry& e : t.securities) EXPECT_GE(t.rowOf(e.number), 0) << e.name;
        return file;
    }

    // The row of number n as the sample wrote it.
    static std::vector<Price> original(int16_t n) { return {100 * n, 100 * n + 1, 100 * n + 2}; }
    static const SecurityEntry* named(const DataFile& file, const char* name) {
        for (const SecurityEntry& e : file.tables.securities)
            if (nameOrder(e.name, padded(name).c_str()) == 0) return &e;
        return nullptr;
    }
};

TEST_F(ProtocolReviewTest, NewSecuritiesTakeTheLatestReleasedNumberThenTheCounter) {
    struct Case {
        const char* name;
        Price price;
        int16_t number;             // the number it gets
        std::vector<int16_t> free;  // the free-number table afterwards
        int tablePlace;             // its place in the security table
    };
    const Case cases[] = {
        {"ALPHA AG", 1250, 25, {50, 15}, 0},  // released 25, first by name, row between 20 and 40
        {"EPSILON AG", 800, 15, {50}, 3},     // released 15, row between 10 and 20
        {"OMEGA AG", 9900, 50, {51}, 5},      // the counter: the row goes at the end of the matrix
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool refused = true;
        ASSERT_EQ(addSecurity(dataPath, backupPath, newName(c.name, "MNVIX", c.price), transferDay, {}, &refused),
                  ReplaceResult::ok);
        EXPECT_FALSE(refused);
        DataFile file = checkedRead();
        EXPECT_EQ(file.tables.freeNumbers, c.free);
        ASSERT_LT(size_t(c.tablePlace), file.tables.securities.size());
        const SecurityEntry& e = file.tables.securities[size_t(c.tablePlace)];
        EXPECT_EQ(nameOrder(e.name, padded(c.name).c_str()), 0);
        EXPECT_EQ(e.number, c.number);
        EXPECT_STREQ(e.text, "***********");
        EXPECT_STREQ(e.marketCode, "MNVI");  // four characters of the page's code
        EXPECT_EQ(e.high, c.price);
        EXPECT_EQ(e.low, c.price);
        EXPECT_EQ(e.highDate, transferDay);
        EXPECT_EQ(e.lowDate, transferDay);
        EXPECT_EQ(e.created, transferDay);
        EXPECT_STREQ(e.currency, "DM ");
        EXPECT_EQ(file.rows[size_t(file.tables.rowOf(c.number))], (std::vector<Price>{0, 0, c.price}));
        for (int16_t old : {10, 20, 40}) EXPECT_EQ(file.rows[size_t(file.tables.rowOf(old))], original(old));
    }
    EXPECT_EQ(checkedRead().tables.rowNumbers, (std::vector<int16_t>{10, 15, 20, 25, 40, 50}));
}

TEST_F(ProtocolReviewTest, ADeletedSecuritysNumberIsTheNextOneGiven) {
    ASSERT_EQ(deleteSecurity(dataPath, backupPath, missingRecord("DELTA AG", "MNVI", 20), {}), ReplaceResult::ok);
    DataFile file = checkedRead();
    EXPECT_EQ(named(file, "DELTA AG"), nullptr);
    EXPECT_EQ(file.tables.rowNumbers, (std::vector<int16_t>{10, 40}));
    EXPECT_EQ(file.tables.freeNumbers, (std::vector<int16_t>{50, 15, 25, 20}));
    EXPECT_EQ(file.rows, (std::vector<std::vector<Price>>{original(10), original(40)}));
    // The backup is the file as it was before.
    DataFile before;
    ASSERT_EQ(readDataFile(backupPath, before), ReadResult::ok);
    EXPECT_EQ(before.tables.rowNumbers.size(), 3u);

    ASSERT_EQ(addSecurity(dataPath, backupPath, newName("ZETA AG", "MNVI", 700), transferDay, {}), ReplaceResult::ok);
    const DataFile afterAdd = checkedRead();
    const SecurityEntry* zeta = named(afterAdd, "ZETA AG");
    ASSERT_NE(zeta, nullptr);
    EXPECT_EQ(zeta->number, 20);
}

// A name in a second market goes among the entries of its name in the order of the market
// codes, where the merge's search by name and market code finds it.
TEST_F(ProtocolReviewTest, ANewNameInASecondMarketGoesInOrderOfItsMarketCode) {
    for (const char* code : {"MNAA", "MNZZ"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(writeDataFile(dataPath, sample()));
        ASSERT_EQ(addSecurity(dataPath, backupPath, newName("BETA AG", code, 700), transferDay, {}), ReplaceResult::ok);
        const DataFile file = checkedRead();
        ASSERT_EQ(file.tables.securities.size(), 4u);
        const size_t place = std::strcmp(code, "MNAM") < 0 ? 0 : 1;
        EXPECT_STREQ(file.tables.securities[place].marketCode, code);
        EXPECT_EQ(file.tables.securities[place].number, 25);
    }
}

// A missing record whose number another security holds now (the protocol is older than the
// data file): neither "löschen" nor "ändern" touches that security's prices or frees its
// number; both are refused and the data file stays as it was.
TEST_F(ProtocolReviewTest, AStaleMissingRecordTouchesNoOtherSecurity) {
    const std::string before = bytes("kq_daten/muenchen/mn_daten.qxs");
    const MissingRecord stale = missingRecord("BETA AG", "MNAM", 40);  // BETA AG holds 10, GAMMA AG 40
    bool refused = false;
    ASSERT_EQ(deleteSecurity(dataPath, backupPath, stale, {}, &refused), ReplaceResult::ok);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(bytes("kq_daten/muenchen/mn_daten.qxs") == before);
    refused = false;
    ASSERT_EQ(renameSecurity(dataPath, backupPath, stale, newName("BETA NEU", "MNAM", 777), transferDay, {}, nullptr,
                             &refused),
              ReplaceResult::ok);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(bytes("kq_daten/muenchen/mn_daten.qxs") == before);
    const DataFile file = checkedRead();
    EXPECT_EQ(file.rows[2], original(40));
    EXPECT_EQ(file.tables.freeNumbers, (std::vector<int16_t>{50, 15, 25}));

    // The record of the entry's own number is settled as ever.
    ASSERT_EQ(deleteSecurity(dataPath, backupPath, missingRecord("BETA AG", "MNAM", 10), {}, &refused),
              ReplaceResult::ok);
    EXPECT_FALSE(refused);
    EXPECT_EQ(checkedRead().tables.rowNumbers, (std::vector<int16_t>{20, 40}));
}

TEST_F(ProtocolReviewTest, AMissingSecurityTheFileNoLongerHasReleasesNothing) {
    ASSERT_EQ(deleteSecurity(dataPath, backupPath, missingRecord("XAVER AG", "MNVI", 33), {}), ReplaceResult::ok);
    DataFile file = checkedRead();
    EXPECT_EQ(file.tables.securities.size(), 3u);
    EXPECT_EQ(file.tables.freeNumbers, (std::vector<int16_t>{50, 15, 25}));
}

// Settling again what a crash cut off before its protocol file was written: a new name the
// data file holds already is not added twice, and a missing security renamed since keeps the
// row of its number.
TEST_F(ProtocolReviewTest, SettlingAgainChangesNothingTwice) {
    const NewNameRecord alpha = newName("ALPHA AG", "MNVIX", 1250);
    ASSERT_EQ(addSecurity(dataPath, backupPath, alpha, transferDay, {}), ReplaceResult::ok);
    const std::string once = bytes("kq_daten/muenchen/mn_daten.qxs");
    bool refused = true;
    ASSERT_EQ(addSecurity(dataPath, backupPath, alpha, transferDay, {}, &refused), ReplaceResult::ok);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(bytes("kq_daten/muenchen/mn_daten.qxs") == once);

    ASSERT_EQ(renameSecurity(dataPath, backupPath, missingRecord("GAMMA AG", "MNKM", 40),
                             newName("GAMMA HOLDING", "MNKM", 4100), transferDay, {}),
              ReplaceResult::ok);
    ASSERT_EQ(deleteSecurity(dataPath, backupPath, missingRecord("GAMMA AG", "MNKM", 40), {}), ReplaceResult::ok);
    DataFile file = checkedRead();
    ASSERT_NE(named(file, "GAMMA HOLDING"), nullptr);
    EXPECT_EQ(file.tables.rowNumbers, (std::vector<int16_t>{10, 20, 25, 40}));
    EXPECT_EQ(file.rows.back(), (std::vector<Price>{4000, 4001, 4100}));
    EXPECT_EQ(file.tables.freeNumbers, (std::vector<int16_t>{50, 15}));
}

TEST_F(ProtocolReviewTest, ARenameFollowsTheNameInEveryMarketAndMovesTheExtremes) {
    DataFile twoMarkets = sample();
    twoMarkets.tables.securities[0] = security("GAMMA AG", "MNAM", 10, 1500, 900);  // same name, other market
    std::sort(twoMarkets.tables.securities.begin(), twoMarkets.tables.securities.end(),
              [](const SecurityEntry& a, const SecurityEntry& b) { return nameOrder(a.name, b.name) < 0; });
    ASSERT_TRUE(writeDataFile(dataPath, twoMarkets));
    RenamedSecurity renamed;
    ASSERT_EQ(renameSecurity(dataPath, backupPath, missingRecord("GAMMA AG", "MNKM", 40),
                             newName("AAA HOLDING", "MNVIX", 4400), transferDay, {}, &renamed),
              ReplaceResult::ok);
    EXPECT_STREQ(renamed.marketCode, "MNVI");
    EXPECT_EQ(renamed.number, 40);
    DataFile file = checkedRead();
    ASSERT_EQ(file.tables.securities.size(), 3u);
    for (size_t i : {0u, 1u}) {  // both GAMMA entries, sorted to the front under the new name
        const SecurityEntry& e = file.tables.securities[i];
        EXPECT_EQ(nameOrder(e.name, padded("AAA HOLDING").c_str()), 0);
        EXPECT_STREQ(e.marketCode, "MNVI");
    }
    const SecurityEntry& was40 = file.tables.securities[file.tables.securities[0].number == 40 ? 0 : 1];
    EXPECT_EQ(was40.high, 4400);  // equal to the highest: its date moves to the transfer
    EXPECT_EQ(was40.highDate, transferDay);
    EXPECT_EQ(was40.low, 3900);
    EXPECT_EQ(file.rows[2], (std::vector<Price>{4000, 4001, 4400}));  // the last date of row 40 only
    EXPECT_EQ(file.rows[0], original(10));
    EXPECT_EQ(file.rows[1], original(20));

    // A lowest price of 0 is none yet; a new price of 0 is no price and moves neither extreme.
    ASSERT_EQ(renameSecurity(dataPath, backupPath, missingRecord("DELTA AG", "MNVI", 20),
                             newName("DELTA NEU", "MNVI", 1900), transferDay, {}),
              ReplaceResult::ok);
    DataFile renamedOnce = checkedRead();
    const SecurityEntry* delta = named(renamedOnce, "DELTA NEU");
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->low, 1900);
    EXPECT_EQ(delta->high, 2200);
    ASSERT_EQ(renameSecurity(dataPath, backupPath, missingRecord("DELTA NEU", "MNVI", 20),
                             newName("DELTA AG", "MNVI", 0), transferDay, {}),
              ReplaceResult::ok);
    const DataFile renamedTwice = checkedRead();
    delta = named(renamedTwice, "DELTA AG");
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->low, 1900);
    EXPECT_EQ(delta->high, 2200);
}

TEST_F(ProtocolReviewTest, TheDepotPositionsOfARenamedSecurityFollowIt) {
    auto position = [](const char* name, const char* code, int16_t number) {
        DepotPosition p;
        std::snprintf(p.name, sizeof p.name, "%-20s", name);
        std::strcpy(p.marketCode, code);
        p.securityNumber = number;
        p.quantity = 50;
        return p;
    };
    const char* depot = "\\kq_daten\\depot\\erstes.qxd";
    ASSERT_TRUE(createDepot(depot, CostSettings{}));
    DepotFileHeader header;
    CostSettings costs;
    std::vector<DepotPosition> positions = {position("BETA AG", "MN", 10), position("GAMMA AG", "MN", 40),
                                            position("GAMMA AG", "BN", 40), position("GAMMA AG", "MN", 41)};
    ASSERT_TRUE(rewriteDepot(depot, header, costs, positions));
    char oldName[21];
    std::snprintf(oldName, sizeof oldName, "%-20s", "GAMMA AG");
    ASSERT_TRUE(renameDepotPositions("\\kq_daten\\depot\\", oldName, "MNKM", 40, "AAA HOLDING         "));
    ASSERT_TRUE(loadDepot(depot, header, costs, positions));
    ASSERT_EQ(header.count, 4);
    // Only the Munich position of number 40 follows; the depot stays in name order.
    EXPECT_EQ(nameOrder(positions[0].name, padded("AAA HOLDING").c_str()), 0);
    EXPECT_EQ(positions[0].securityNumber, 40);
    EXPECT_EQ(nameOrder(positions[1].name, padded("BETA AG").c_str()), 0);
    EXPECT_EQ(nameOrder(positions[2].name, padded("GAMMA AG").c_str()), 0);
    EXPECT_EQ(nameOrder(positions[3].name, padded("GAMMA AG").c_str()), 0);
}

TEST_F(ProtocolReviewTest, SettlingTheLastEntryLeavesAnEmptyProtocol) {
    MissingFile file;
    file.records = {missingRecord("BETA AG", "MNAM", 10), missingRecord("BETA AG", "MNVI", 11)};
    EXPECT_TRUE(removeSettled(file.records, padded("beta ag").c_str()));  // the name order folds a to z
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_EQ(file.records[0].number, 11);
    EXPECT_TRUE(removeSettled(file.records, padded("BETA AG").c_str()));
    EXPECT_FALSE(removeSettled(file.records, padded("BETA AG").c_str()));
    const char* path = "\\kq_daten\\muenchen\\protokol\\mn_miss.qxs";
    ASSERT_TRUE(writeMissingFile(path, file));
    EXPECT_EQ(bytes("kq_daten/muenchen/protokol/mn_miss.qxs"), std::string(2, '\0'));
}

}  // namespace
