// Settling the transfer protocol ("neu", "löschen", "ändern") cut off by a crash at every step
// of the file layer, then settled once more as the user would after starting the program again:
// the protocol read, the entry settled if it is still listed, a data file left not whole taken
// back from its backup (the answer Yes to the review's question) and the entry settled again.
//
// After the crash every file is whole in its previous or its new form: the data file under its
// name or (while it is not whole) in the backup, a depot under its name or beside it. The
// protocol files are written in place and may be cut short. After the second run the data file
// and the depots hold the new state.
#include <gtest/gtest.h>

#include <cstring>

#include "crash_files.h"
#include "depot/depot_files.h"
#include "depot/security_positions.h"
#include "quote_drive.h"
#include "quotes/database/data_file.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"
#include "quotes/database/protocol_review.h"

namespace {

using kqtest::depotPosition;
using kqtest::hostBytes;
using kqtest::imagesOf;
using kqtest::setName;

const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const char* backupPath = "\\kq_daten\\muenchen\\mn_daten.baq";
const char* missingPath = "\\kq_daten\\muenchen\\protokol\\mn_miss.qxs";
const char* newNamesPath = "\\kq_daten\\muenchen\\protokol\\mn_new.qxs";
const char* depotFolder = "\\kq_daten\\depot\\";
const std::vector<std::string> depots = {"\\kq_daten\\depot\\erstes.qxd", "\\kq_daten\\depot\\zweites.qxd"};
constexpr PackedDate transferDay = 19961220;

SecurityEntry security(const char* name, const char* code, int16_t number) {
    SecurityEntry e;
    setName(e.name, sizeof e.name, name);
    std::strcpy(e.marketCode, code);
    e.number = number;
    e.high = 100 * number + 50;
    e.low = 100 * number - 50;
    std::strcpy(e.currency, "DM ");
    return e;
}

// BETA (10), DELTA (20) and GAMMA (40) over three dates; BETA and GAMMA missing from the
// transfer, ALPHA and GAMMA HOLDING new in it; both depots hold GAMMA, the second BETA too.
class ReviewCrash : public QuoteDrive {
protected:
    void SetUp() override {
        QuoteDrive::SetUp();
        DataFile file;
        MarketEntry market;
        std::strcpy(market.name, "Amtlich");
        file.tables.markets.push_back(market);
        file.tables.securities = {security("BETA AG", "MNAM", 10), security("DELTA AG", "MNVI", 20),
                                  security("GAMMA AG", "MNKM", 40)};
        file.tables.rowNumbers = {10, 20, 40};
        file.tables.freeNumbers = {50, 15};
        file.tables.dates = {19961218, 19961219, transferDay};
        for (int16_t n : file.tables.rowNumbers) file.rows.push_back({100 * n, 100 * n + 1, 100 * n + 2});
        ASSERT_TRUE(writeDataFile(dataPath, file));

        MissingFile missing;
        for (auto [name, code, number] : {std::tuple{"BETA AG", "MNAM", 10}, {"GAMMA AG", "MNKM", 40}}) {
            MissingRecord r;
            setName(r.name, sizeof r.name, name);
            std::strcpy(r.marketCode, code);
            r.number = int16_t(number);
            missing.records.push_back(r);
        }
        ASSERT_TRUE(writeMissingFile(missingPath, missing));
        NewNamesFile fresh;
        fresh.transferDate = transferDay;
        for (auto [name, price] : {std::pair{"ALPHA AG", 1250}, {"GAMMA HOLDING", 4100}}) {
            NewNameRecord r;
            setName(r.name, sizeof r.name, name);
            std::strcpy(r.marketCode, "MNVI");
            r.price = price;
            fresh.records.push_back(r);
        }
        ASSERT_TRUE(writeNewNamesFile(newNamesPath, fresh));

        ASSERT_TRUE(
            rewriteDepot(depots[0].c_str(), DepotFileHeader{}, CostSettings{}, {depotPosition("GAMMA AG", 40, 40)}));
        ASSERT_TRUE(rewriteDepot(depots[1].c_str(), DepotFileHeader{}, CostSettings{},
                                 {depotPosition("BETA AG", 10, 10), depotPosition("GAMMA AG", 40, 40)}));
        files.previous = imagesOf(files.all());
    }

    // The second run leaves the depots new too; a protocol file keeps a settled entry only
    // where the crash cut the action off after the other file.
    void checkDepots() const {
        for (const std::string& depot : depots) {
            DepotFileHeader header;
            CostSettings costs;
            std::vector<DepotPosition> positions;
            EXPECT_TRUE(loadDepot(depot.c_str(), header, costs, positions));
            EXPECT_TRUE(hostBytes(depot) == files.next.at(depot)) << depot;
        }
    }

    template <class Record, class File>
    static const Record* listed(const File& file, const char* name) {
        for (const Record& r : file.records)
            if (std::strcmp(r.name, name) == 0) return &r;
        return nullptr;
    }

    static void settleNew(NewNamesFile& fresh, const char* name) {
        removeSettled(fresh.records, name);
        writeNewNamesFile(newNamesPath, fresh);
    }
    static void settleMissing(MissingFile& missing, const char* name) {
        removeSettled(missing.records, name);
        writeMissingFile(missingPath, missing);
    }

    void cutOffEverywhere(const std::string& name, const std::function<void()>& action) {
        files.cutOffEverywhere(name, "protocol cut short", action, [&] { checkDepots(); });
    }

    kqtest::CrashFiles files{dataPath, backupPath, {missingPath, newNamesPath}, depots, {}, {}};
};

TEST_F(ReviewCrash, NewSecurity) {
    cutOffEverywhere("\"neu\"", [this] {
        NewNamesFile fresh;
        if (readNewNamesFile(newNamesPath, fresh) != ReadResult::ok) return;
        const NewNameRecord* alpha = listed<NewNameRecord>(fresh, "ALPHA AG            ");
        if (!alpha) return;
        const NewNameRecord record = *alpha;
        if (files.rewrite([&] { return addSecurity(dataPath, backupPath, record, transferDay, {}); }) ==
            ReplaceResult::ok)
            settleNew(fresh, record.name);
    });
}

TEST_F(ReviewCrash, DeletedSecurity) {
    cutOffEverywhere("\"löschen\"", [this] {
        MissingFile missing;
        if (readMissingFile(missingPath, missing) != ReadResult::ok) return;
        const MissingRecord* beta = listed<MissingRecord>(missing, "BETA AG             ");
        if (!beta) return;
        const MissingRecord record = *beta;
        if (files.rewrite([&] { return deleteSecurity(dataPath, backupPath, record, {}); }) == ReplaceResult::ok)
            settleMissing(missing, record.name);
    });
}

// The depots follow the renamed security before the protocol lets go of the entries, so that
// a crash in between leaves them listed for the user to settle again.
TEST_F(ReviewCrash, RenamedSecurity) {
    cutOffEverywhere("\"ändern\"", [this] {
        MissingFile missing;
        NewNamesFile fresh;
        if (readMissingFile(missingPath, missing) != ReadResult::ok) return;
        if (readNewNamesFile(newNamesPath, fresh) != ReadResult::ok) return;
        const MissingRecord* gamma = listed<MissingRecord>(missing, "GAMMA AG            ");
        const NewNameRecord* holding = listed<NewNameRecord>(fresh, "GAMMA HOLDING       ");
        if (!gamma || !holding) return;
        const MissingRecord old = *gamma;
        const NewNameRecord renamedTo = *holding;
        RenamedSecurity renamed;
        if (files.rewrite([&] {
                return renameSecurity(dataPath, backupPath, old, renamedTo, fresh.transferDate, {}, &renamed);
            }) != ReplaceResult::ok)
            return;
        renameDepotPositions(depotFolder, old.name, renamed.marketCode, renamed.number, renamedTo.name);
        settleMissing(missing, old.name);
        settleNew(fresh, renamedTo.name);
    });
}

}  // namespace
