// The intent record of a change over more than one file: its bytes, and what the next load of
// its depot does with it.
#include <gtest/gtest.h>

#include <cstring>

#include "depot/depot_files.h"
#include "depot/depot_intent.h"
#include "platform/faults.h"
#include "scratch_drive.h"

namespace {

using platform::faults::Operation;

const char* depotPath = "\\kq_daten\\depot\\erstes.qxd";
const std::string depotHost = "kq_daten/depot/erstes.qxd", archiveHost = "kq_daten/depot/erstes.qxa",
                  intentHost = "kq_daten/depot/erstes.qxi";

class DepotIntents : public kqtest::ScratchDrive {
protected:
    DepotIntents() : ScratchDrive("kq-depot-intent", {"kq_daten/depot"}) {}
};

DepotIntent sale() {
    DepotIntent intent;
    intent.depot = std::vector<uint8_t>(56, 0);
    intent.archive = std::vector<uint8_t>(16, 0);
    (*intent.archive)[0] = 0x11;
    return intent;
}

TEST(DepotIntent, ReadsBackWhatItWroteAndRefusesEveryOtherLength) {
    DepotIntent split;
    split.depot = std::vector<uint8_t>(156, 7);
    split.dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
    split.securityNumber = 40;
    split.splitPrices = {700, 0, 710};
    for (const DepotIntent& intent : {sale(), split}) {
        const std::vector<uint8_t> bytes = encodeIntent(intent);
        DepotIntent back;
        ASSERT_TRUE(decodeIntent(bytes, back));
        EXPECT_EQ(back.depot, intent.depot);
        EXPECT_EQ(back.archive, intent.archive);
        EXPECT_EQ(back.dataPath, intent.dataPath);
        EXPECT_EQ(back.securityNumber, intent.securityNumber);
        EXPECT_EQ(back.splitPrices, intent.splitPrices);
        std::vector<uint8_t> damaged = bytes;
        damaged.pop_back();
        EXPECT_FALSE(decodeIntent(damaged, back));
        damaged = bytes;
        damaged.push_back(0);
        EXPECT_FALSE(decodeIntent(damaged, back));
        damaged = bytes;
        damaged[0] = 'X';
        EXPECT_FALSE(decodeIntent(damaged, back));
    }
    std::vector<uint8_t> bytes = encodeIntent(split);
    bytes[96 + 3] = 0x80;  // a negative count of prices
    DepotIntent back;
    EXPECT_FALSE(decodeIntent(bytes, back));
    bytes = encodeIntent(sale());
    bytes[4] = 0xFE;  // a depot length of -2
    bytes[5] = bytes[6] = bytes[7] = 0xFF;
    EXPECT_FALSE(decodeIntent(bytes, back));
}

// A damaged record is never carried out; one whose files cannot be written stays, and the depot
// is not read until it has been carried out.
TEST_F(DepotIntents, TheNextLoadCarriesOutAWholeRecordOnly) {
    ASSERT_TRUE(rewriteDepot(depotPath, DepotFileHeader{}, CostSettings{}, {}));
    const std::string before = bytes(depotHost);
    std::vector<uint8_t> damaged = encodeIntent(sale());
    damaged.pop_back();
    put(intentHost, std::string(damaged.begin(), damaged.end()));
    DepotFileHeader header;
    CostSettings costs;
    std::vector<DepotPosition> positions;
    EXPECT_TRUE(loadDepot(depotPath, header, costs, positions));
    EXPECT_FALSE(exists(intentHost));
    EXPECT_FALSE(exists(archiveHost));
    EXPECT_EQ(bytes(depotHost), before);

    ASSERT_TRUE(writeIntent(depotPath, sale()));
    platform::faults::failNext(Operation::create, "\\kq_daten\\depot\\erstes.$xa");
    EXPECT_FALSE(loadDepot(depotPath, header, costs, positions));
    EXPECT_TRUE(exists(intentHost));
    EXPECT_TRUE(loadDepot(depotPath, header, costs, positions));
    EXPECT_FALSE(exists(intentHost));
    EXPECT_EQ(bytes(archiveHost), std::string("\x11") + std::string(15, '\0'));
}

// A split's record waits for its prices: without them in the data file it goes unused.
TEST_F(DepotIntents, ASplitsRecordWithoutItsPricesSavedGoesUnused) {
    ASSERT_TRUE(rewriteDepot(depotPath, DepotFileHeader{}, CostSettings{}, {}));
    const std::string before = bytes(depotHost);
    DepotIntent split;
    split.depot = std::vector<uint8_t>(56, 9);
    split.dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";  // not there
    split.splitPrices = {700};
    ASSERT_TRUE(writeIntent(depotPath, split));
    EXPECT_TRUE(finishIntent(depotPath));
    EXPECT_FALSE(exists(intentHost));
    EXPECT_EQ(bytes(depotHost), before);
}

}  // namespace
