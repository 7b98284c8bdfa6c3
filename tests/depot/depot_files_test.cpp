/*
 * Checks the byte layout of depot and archive files and how loading, rewriting and appending
 * answer damaged files and failing disk steps. The helpers build expected images byte by byte, so
 * the layout is tested against something other than the code's own output. A depot is a 16-byte
 * header, 40 bytes of costs and 100 bytes per position; an archive is the same header and 168
 * bytes per sale. The record count sits at offset 2 of the header, 16 bits with the low byte
 * first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "depot/depot_files.h"
#include "scratch_drive.h"

namespace {

using kqtest::field;
using kqtest::le16;
using kqtest::le32;

// Drive C with the depot folder.
class DepotFiles : public kqtest::ScratchDrive {
protected:
    DepotFiles() : ScratchDrive("kq-depot", {"kq_daten/depot"}) {}
};

// The two pairs name the same two files: the backslash paths go to the depot functions and the
// fault injection, the host paths, relative to the folder behind drive C, to the helpers that
// handle raw bytes.
const char* depotPath = "\\kq_daten\\depot\\erstes.qxd";
const char* archivePath = "\\kq_daten\\depot\\erstes.qxa";
const std::string depotHost = "kq_daten/depot/erstes.qxd";
const std::string archiveHost = "kq_daten/depot/erstes.qxa";

const CostSettings costs{1.0, 50.25, 0.06, 5.0, 10.0};

// memcpy takes the bit pattern without converting the number, and the shifts put the low byte
// first whatever the byte order of the machine: 1.0 becomes six zero bytes, then F0 3F.
void ledouble(std::string& s, double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i) s += char(u >> (8 * i));
}

std::string costImage(const CostSettings& c) {
    std::string s;
    for (double d : {c.provisionPercent, c.provisionMinimum, c.courtagePercent, c.limitFee, c.otherFees})
        ledouble(s, d);
    return s;
}

// One position record: name 21, market code 5, number 2, quantity 4, costs 40, price and sum 8
// each, date 11 and one reserved byte make 100.
std::string positionImage(const char* name, int number, int quantity, double price, double sum) {
    std::string s;
    field(s, name, 21), field(s, "MNVI", 5), le16(s, number), le32(s, quantity);
    s += costImage(costs);
    ledouble(s, price), ledouble(s, sum);
    field(s, "05.03.1996", 11);
    s += char(0x7E);  // the reserved byte survives a rewrite
    return s;
}

DepotPosition position(const char* name, int quantity) {
    DepotPosition p;
    std::strcpy(p.name, name);
    std::strcpy(p.marketCode, "MNAM");
    p.securityNumber = 4;
    p.quantity = quantity;
    p.purchaseCosts = costs;
    p.purchasePrice = 125.5;
    // The sum fits 50 pieces: 6275 plus 1 percent (62.75), 0.06 percent (3.765) and 15 of fees. It
    // stays the same whatever quantity is passed.
    p.purchaseSum = 6356.515;
    std::strcpy(p.purchaseDate, "05.03.1996");
    return p;
}

TEST_F(DepotFiles, ANewDepotIsSixteenZeroBytesAndTheCostBlock) {
    ASSERT_TRUE(createDepot(depotPath, costs));
    EXPECT_EQ(bytes(depotHost), std::string(16, '\0') + costImage(costs));
}

TEST_F(DepotFiles, HandMadeDepotReadsFieldByFieldAndRewritesIdentically) {
    std::string img(16, '\0');
    img[2] = 2;
    img += costImage(costs);
    img += positionImage("BAYERNWERK AG", 12, 50, 125.5, 6356.515);
    img += positionImage("ZUGSPITZBAHN AG", -3, 7, 0.05, 0);
    put(depotHost, img);
    DepotFileHeader h;
    CostSettings c;
    std::vector<DepotPosition> p;
    ASSERT_TRUE(loadDepot(depotPath, h, c, p));
    EXPECT_EQ(h.count, 2);
    EXPECT_EQ(c, costs);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_STREQ(p[0].name, "BAYERNWERK AG");
    EXPECT_STREQ(p[0].marketCode, "MNVI");
    EXPECT_EQ(p[0].securityNumber, 12);
    EXPECT_EQ(p[0].quantity, 50);
    EXPECT_EQ(p[0].purchaseCosts, costs);
    EXPECT_EQ(p[0].purchasePrice, 125.5);
    EXPECT_EQ(p[0].purchaseSum, 6356.515);
    EXPECT_STREQ(p[0].purchaseDate, "05.03.1996");
    EXPECT_EQ(p[1].securityNumber, -3);
    ASSERT_TRUE(rewriteDepot(depotPath, h, c, p));
    // Comparing whole images also covers what the checks above leave out, such as the second name
    // and the reserved byte.
    EXPECT_EQ(bytes(depotHost), img);
}

TEST_F(DepotFiles, RewriteCountsThePositionsAndWriteCostsLeavesThemAlone) {
    ASSERT_TRUE(createDepot(depotPath, CostSettings{}));
    DepotFileHeader h;  // count 0 on purpose
    ASSERT_TRUE(rewriteDepot(depotPath, h, CostSettings{}, {position("B", 1), position("D", 2)}));
    EXPECT_EQ(length(depotHost), 56 + 200);
    CostSettings c = costs;
    // The header passed in still says 0, so the 2 expected next has to come from the file.
    ASSERT_TRUE(writeCosts(depotPath, c, &h));
    EXPECT_EQ(h.count, 2);
    std::vector<DepotPosition> p;
    ASSERT_TRUE(loadDepot(depotPath, h, c, p));
    EXPECT_EQ(c, costs);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_STREQ(p[1].name, "D");
    CostSettings none;
    EXPECT_FALSE(writeCosts("\\kq_daten\\depot\\fehlt.qxd", none));
}

// A depot or archive cut short (a copy cut off after 40 of its 99 positions once loaded as a
// depot of 40) is damaged: it is refused, never read short; so is a negative count.
TEST_F(DepotFiles, FilesShorterThanTheirCountSaysAreRefusedAndMissingFilesLoadEmpty) {
    std::string img(16, '\0');
    img[2] = 99;
    img += costImage(costs);
    for (int i = 0; i < 99; ++i) img += positionImage("EINE", i, 1, 1, 1);
    put(depotHost, img);
    DepotFileHeader h;
    CostSettings c;
    std::vector<DepotPosition> p;
    ASSERT_TRUE(loadDepot(depotPath, h, c, p));
    EXPECT_EQ(p.size(), 99u);
    // The cut falls exactly between two records, at 4056 bytes, so no torn record gives it away;
    // only the count of 99 does.
    put(depotHost, img.substr(0, 56 + 40 * 100));
    EXPECT_FALSE(loadDepot(depotPath, h, c, p));
    EXPECT_TRUE(p.empty());
    img[3] = char(0x80);  // count -32669
    put(depotHost, img);
    EXPECT_FALSE(loadDepot(depotPath, h, c, p));
    // A missing file also returns false, but it must leave an empty depot with count 0 in the
    // outputs.
    EXPECT_FALSE(loadDepot("\\kq_daten\\depot\\fehlt.qxd", h, c, p));
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(h.count, 0);
    put(depotHost, std::string(30, '\0'));  // shorter than header and costs
    EXPECT_FALSE(loadDepot(depotPath, h, c, p));

    std::string archive(16, '\0');
    archive[2] = 2;
    // One whole record and 100 bytes of the second, where a count of 2 needs 336. Appending has to
    // refuse as well: a record put behind the torn one would not start at a multiple of 168.
    put(archiveHost, archive + std::string(168 + 100, '\0'));
    std::vector<ArchiveRecord> r;
    EXPECT_FALSE(loadArchive(archivePath, h, r));
    ArchiveRecord sale;
    EXPECT_FALSE(appendArchive(archivePath, sale));
    EXPECT_EQ(length(archiveHost), 16 + 168 + 100);
}

TEST_F(DepotFiles, ArchiveGrowsByOneRecordPerSale) {
    ArchiveRecord r;
    r.bought = position("BAYERNWERK AG", 20);
    r.saleCosts = costs;
    r.salePrice = 130.25;
    r.saleProceeds = 2500.5;
    std::strcpy(r.saleDate, "24.12.1996");
    r.reserved = 3;
    for (int n = 1; n <= 3; ++n) {
        r.bought.quantity = n;
        ASSERT_TRUE(appendArchive(archivePath, r));
        EXPECT_EQ(length(archiveHost), 16 + 168 * n);
    }
    DepotFileHeader h;
    std::vector<ArchiveRecord> all;
    ASSERT_TRUE(loadArchive(archivePath, h, all));
    EXPECT_EQ(h.count, 3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].bought.quantity, 3);
    EXPECT_EQ(all[0].saleCosts, costs);
    EXPECT_EQ(all[0].salePrice, 130.25);
    EXPECT_EQ(all[0].saleProceeds, 2500.5);
    EXPECT_STREQ(all[0].saleDate, "24.12.1996");
    // Byte positions of the sale part.
    std::string b = bytes(archiveHost);
    EXPECT_EQ(b.substr(16 + 100, 40), costImage(costs));
    // Offset 156 is 100 for the purchase, 40 for the sale costs and 8 each for price and proceeds.
    // Length 11 takes in the terminating zero of the literal.
    EXPECT_EQ(b.substr(16 + 156, 11), std::string("24.12.1996", 11));
    EXPECT_EQ(b[16 + 167], 3);

    all.erase(all.begin() + 1);
    // The header still carries 3 here; the 2 read back shows that the count is taken from the
    // vector.
    ASSERT_TRUE(rewriteArchive(archivePath, h, all));
    ASSERT_TRUE(loadArchive(archivePath, h, all));
    EXPECT_EQ(h.count, 2);
    EXPECT_EQ(all[1].bought.quantity, 3);
}

TEST_F(DepotFiles, AFailedAppendLeavesTheCountTrue) {
    ArchiveRecord r;
    r.bought = position("A", 1);
    ASSERT_TRUE(appendArchive(archivePath, r));
    // The fault hits the fresh file beside the archive, so the archive in place must keep its one
    // record.
    platform::faults::failNext(platform::faults::Operation::write, "\\kq_daten\\depot\\erstes.$xa");
    EXPECT_FALSE(appendArchive(archivePath, r));
    DepotFileHeader h;
    std::vector<ArchiveRecord> all;
    ASSERT_TRUE(loadArchive(archivePath, h, all));
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(all.size(), 1u);
    platform::faults::failNext(platform::faults::Operation::create, "\\kq_daten\\depot\\erstes.$xa");
    std::filesystem::remove(driveC() / archiveHost);
    EXPECT_FALSE(appendArchive(archivePath, r));
    EXPECT_FALSE(exists(archiveHost));
}

TEST_F(DepotFiles, AWriteIsDoneOnlyOnceItIsOnTheDisk) {
    ASSERT_TRUE(createDepot(depotPath, CostSettings{}));
    // Whole files are written beside their place first, then renamed into it.
    const char* freshDepot = "\\kq_daten\\depot\\erstes.$xd";
    platform::faults::failNext(platform::faults::Operation::commit, freshDepot);
    EXPECT_FALSE(rewriteDepot(depotPath, DepotFileHeader{}, CostSettings{}, {position("B", 1)}));
    EXPECT_EQ(length(depotHost), 56);
    platform::faults::failNext(platform::faults::Operation::commit, "\\kq_daten\\depot");  // the folder
    EXPECT_FALSE(rewriteDepot(depotPath, DepotFileHeader{}, CostSettings{}, {position("B", 1)}));
    EXPECT_EQ(length(depotHost), 56);
    CostSettings c = costs;
    // Costs are written into the depot file itself, so this fault names that file and not a fresh
    // one.
    platform::faults::failNext(platform::faults::Operation::commit, depotPath);
    EXPECT_FALSE(writeCosts(depotPath, c));
    ArchiveRecord r;
    r.bought = position("A", 1);
    platform::faults::failNext(platform::faults::Operation::commit, "\\kq_daten\\depot\\erstes.$xa");
    EXPECT_FALSE(appendArchive(archivePath, r));
    EXPECT_FALSE(exists(archiveHost));
    // Nothing pending means the four faults were really met, so the false results above were not
    // due to some other cause.
    EXPECT_EQ(platform::faults::pending(), 0);
}

TEST(DepotPaths, ArchiveReplacesTheLastThreeCharacters) {
    EXPECT_EQ(archivePathOf("C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD"), "C:\\KQ_DATEN\\DEPOT\\ERSTES.qxa");
    // A path shorter than three characters has nothing to replace and comes back unchanged.
    EXPECT_EQ(archivePathOf("ab"), "ab");
}

}  // namespace
