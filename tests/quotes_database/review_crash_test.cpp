// Settling the transfer protocol ("neu", "löschen", "ändern") cut off by a crash at every step
// of the file layer, then settled once more as the user would after starting the program again:
// the protocol read, the entry settled if it is still listed, a data file left not whole taken
// back from its backup (the answer Yes to the review's question) and the entry settled again.
// Each cut is also followed by the next ordinary settling of another entry, after which the
// tests' own reader finds every security, name, number and price of before.
//
// After the crash every file is whole in its previous or its new form: the data file under its
// name or (while it is not whole) in the backup, a protocol file or a depot under its name or
// beside it. After the second run the data file and the depots hold the new state.
#include <gtest/gtest.h>

#include <cstring>

#include "crash_files.h"
#include "depot/depot_files.h"
#include "depot/security_positions.h"
#include "depot_reader.h"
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

    // Each action as the user takes it after starting the program: the protocol read, the entry
    // settled if it is still listed.
    void addAlpha() {
        NewNamesFile fresh;
        if (readNewNamesFile(newNamesPath, fresh) != ReadResult::ok) return;
        const NewNameRecord* alpha = listed<NewNameRecord>(fresh, "ALPHA AG            ");
        if (!alpha) return;
        const NewNameRecord record = *alpha;
        if (files.rewrite([&] { return addSecurity(dataPath, backupPath, record, transferDay, {}); }) ==
            ReplaceResult::ok)
            settleNew(fresh, record.name);
    }
    void deleteBeta() {
        MissingFile missing;
        if (readMissingFile(missingPath, missing) != ReadResult::ok) return;
        const MissingRecord* beta = listed<MissingRecord>(missing, "BETA AG             ");
        if (!beta) return;
        const MissingRecord record = *beta;
        if (files.rewrite([&] { return deleteSecurity(dataPath, backupPath, record, {}); }) == ReplaceResult::ok)
            settleMissing(missing, record.name);
    }
    // The depots follow the renamed security before the protocol lets go of the entries, so
    // that a crash in between leaves them listed for the user to settle again.
    void renameGamma() {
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
    }

    // Nothing of the database before is lost: every security the two actions do not settle is
    // there with its name, number and every price, and each settled entry is either done in the
    // data file or still listed in its protocol file. `changed` are the securities an action
    // settles; `settled(number, security)` tells whether one of them is done where it is found.
    bool nothingLost(std::initializer_list<int16_t> changed, const std::vector<std::string>& stillNew,
                     const std::vector<std::string>& stillMissing) const {
        const kqtest::QuoteImage before = kqtest::readQuoteBytes(files.previous.at(dataPath));
        const kqtest::QuoteImage after = kqtest::readQuotesAt(dataPath);
        const kqtest::NamesImage fresh = kqtest::readNewNamesAt(newNamesPath);
        const kqtest::NamesImage missing = kqtest::readMissingAt(missingPath);
        const std::string lost = kqtest::lostFrom(
            before, after, [&](int16_t n) { return std::find(changed.begin(), changed.end(), n) != changed.end(); });
        EXPECT_EQ(lost, "");
        EXPECT_TRUE(fresh.whole && missing.whole);
        bool kept = lost.empty() && fresh.whole && missing.whole;
        for (const std::string& name : stillNew) kept = kept && fresh.lists(name);
        for (const std::string& name : stillMissing) kept = kept && missing.lists(name);
        // ALPHA: added with its price, or still a new name; BETA: deleted, or still missing.
        const bool alphaHeld = std::any_of(after.securities.begin(), after.securities.end(), [](const auto& s) {
            return s.second.name == "ALPHA AG            " && s.second.prices.back() == 1250;
        });
        kept = kept && (alphaHeld || fresh.lists("ALPHA AG            "));
        // BETA's number may be ALPHA's now: BETA is looked for by its name.
        const bool betaHeld = std::any_of(after.securities.begin(), after.securities.end(),
                                          [](const auto& s) { return s.second.name == "BETA AG             "; });
        if (betaHeld) kept = kept && missing.lists("BETA AG             ");
        EXPECT_TRUE(kept) << "ALPHA held " << alphaHeld << ", BETA held " << betaHeld;
        return kept;
    }

    void cutOffEverywhere(const std::string& name, const std::function<void()>& action,
                          const std::function<void()>& nextOperation, const std::function<bool()>& checkNothingLost) {
        files.cutOffEverywhere(
            name, action, [&] { checkDepots(); }, nextOperation, checkNothingLost);
    }

    kqtest::CrashFiles files{dataPath, backupPath, {missingPath, newNamesPath, depots[0], depots[1]}, {}, {}};
};

// Cut off, then the next ordinary settling: "löschen" of BETA.
TEST_F(ReviewCrash, NewSecurity) {
    cutOffEverywhere(
        "\"neu\"", [this] { addAlpha(); }, [this] { deleteBeta(); },
        [this] {
            return nothingLost({10}, {"GAMMA HOLDING       "}, {"GAMMA AG            "}) &&
                   hostBytes(depots[0]) == files.previous.at(depots[0]);
        });
}

// Cut off, then the next ordinary settling: "neu" of ALPHA.
TEST_F(ReviewCrash, DeletedSecurity) {
    cutOffEverywhere(
        "\"löschen\"", [this] { deleteBeta(); }, [this] { addAlpha(); },
        [this] { return nothingLost({10}, {"GAMMA HOLDING       "}, {"GAMMA AG            "}); });
}

// Cut off, then the next ordinary settling: "neu" of ALPHA. GAMMA is renamed with its last
// price, or still listed under both names; the depots hold every piece under either name.
TEST_F(ReviewCrash, RenamedSecurity) {
    cutOffEverywhere(
        "\"ändern\"", [this] { renameGamma(); }, [this] { addAlpha(); },
        [this] {
            bool kept = nothingLost({40}, {}, {"BETA AG             "});
            const kqtest::QuoteImage before = kqtest::readQuoteBytes(files.previous.at(dataPath));
            const kqtest::QuoteImage after = kqtest::readQuotesAt(dataPath);
            auto gamma = after.securities.find(40);
            kept = kept && gamma != after.securities.end();
            if (!kept) return false;
            const std::vector<int32_t>& was = before.securities.at(40).prices;
            const std::vector<int32_t>& now = gamma->second.prices;
            kept =
                std::equal(was.begin(), was.end() - 1, now.begin()) && (now.back() == was.back() || now.back() == 4100);
            if (gamma->second.name == "GAMMA AG            ")
                kept = kept && kqtest::readMissingAt(missingPath).lists("GAMMA AG            ") &&
                       kqtest::readNewNamesAt(newNamesPath).lists("GAMMA HOLDING       ");
            else kept = kept && gamma->second.name == "GAMMA HOLDING       " && now.back() == 4100;
            for (const std::string& depot : depots) {
                const kqtest::RecordFileImage held = kqtest::readDepotBytes(kqtest::replacedFileBytes(depot));
                const kqtest::RecordFileImage was = kqtest::readDepotBytes(files.previous.at(depot));
                kept = kept && held.whole && held.records.size() == was.records.size();
                for (size_t i = 0; kept && i < was.records.size(); ++i)
                    kept = kqtest::securityOf(held.records[i]).second == kqtest::securityOf(was.records[i]).second &&
                           kqtest::piecesOf(held.records[i]) == kqtest::piecesOf(was.records[i]);
            }
            EXPECT_TRUE(kept);
            return kept;
        });
}

}  // namespace
