// The whole-file replace of the depot and archive files cut off by a crash at every step of
// the file layer (crash_points.h), then followed by the next ordinary operation (a buy, another
// sale) and, from a fresh cut, run once more.
//
// After the crash the previous or the new file is whole: under the file's own name, or beside
// it in the replace's side files ("NAME.~XD" the previous, "NAME.$XD" the new). The next
// operation loses none of the records before it; the second run starts from the previous file
// taken back and leaves the new one under its name.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "crash_points.h"
#include "depot/depot_files.h"
#include "depot/trading.h"
#include "depot_reader.h"
#include "scratch_drive.h"

namespace {

// Drive C with the depot folder.
class DepotCrash : public kqtest::ScratchDrive {
protected:
    DepotCrash() : ScratchDrive("kq-depot-crash", {"kq_daten/depot"}) {}
};

DepotPosition position(const char* name, int quantity) {
    DepotPosition p;
    std::strcpy(p.name, name);
    std::strcpy(p.marketCode, "MNVI");
    p.securityNumber = int16_t(quantity);
    p.quantity = quantity;
    p.purchasePrice = 12.5 * quantity;
    std::strcpy(p.purchaseDate, "05.03.1996");
    return p;
}

// The replace's side file of a path: the extension's first character replaced.
std::string sideFile(const std::string& path, char first) {
    std::string side = path;
    side[side.size() - 3] = first;
    return side;
}

// `operation` rewrites the file at `path`; the files are compared as bytes, so the reader
// is the test's own and repairs nothing. `nextOperation` is what the program does next on
// what the crash left, and `nothingLost` looks at its result.
void runEveryCrashPoint(const std::string& path, const std::function<void()>& operation,
                        const std::function<void()>& nextOperation, const std::function<bool()>& nothingLost) {
    using kqtest::hostBytes;
    const std::string backup = sideFile(path, '~'), fresh = sideFile(path, '$');
    const kqtest::FileImages previous = kqtest::imagesOf({path});
    auto restore = [&] { kqtest::putImages({{backup, ""}, {fresh, ""}, *previous.begin()}); };
    operation();
    const std::string next = hostBytes(path);
    operation();
    const std::string twice = hostBytes(path);  // an append adds once more
    ASSERT_NE(next, previous.at(path));
    std::string afterCrash;
    const auto found = kqtest::cutOffAtEveryStep({
        path,
        restore,
        operation,
        {},
        [&]() -> std::string {
            afterCrash = hostBytes(path);
            if (afterCrash == previous.at(path) || afterCrash == next) return "whole under its name";
            if (hostBytes(backup) == previous.at(path) || hostBytes(fresh) == next) return "only beside it";
            return "";
        },
        // The next ordinary run starts from what the crash left, never from nothing.
        [&] {
            EXPECT_EQ(hostBytes(path), afterCrash == next ? twice : next);
            EXPECT_EQ(hostBytes(backup), "");
        },
        nextOperation,
        nothingLost,
    });
    EXPECT_EQ(found.count("neither"), 0u);
    EXPECT_EQ(found.at(kqtest::lostAfterNextOperation), 0);
}

TEST_F(DepotCrash, ADepotRewriteCutOffAnywhere) {
    const char* path = "\\kq_daten\\depot\\erstes.qxd";
    const CostSettings costs{1.0, 50.25, 0.06, 5.0, 10.0};
    ASSERT_TRUE(rewriteDepot(path, DepotFileHeader{}, costs, {position("ALPHA AG", 1), position("BETA BANK", 2)}));
    const kqtest::RecordFileImage before = kqtest::readDepotAt(path);
    runEveryCrashPoint(
        path,
        [&] {
            rewriteDepot(path, DepotFileHeader{}, costs,
                         {position("ALPHA AG", 1), position("BETA BANK", 2), position("GAMMA", 3)});
        },
        [&] { appendPosition(path, position("DELTA", 4)); },  // a buy
        [&] {
            const kqtest::RecordFileImage now = kqtest::readDepotAt(path);
            const kqtest::Pieces held = kqtest::piecesBySecurity(now.records);
            return now.whole && now.costs == before.costs && held.size() >= 3 && held.at({"ALPHA AG", 1}) == 1 &&
                   held.at({"BETA BANK", 2}) == 2 && held.at({"DELTA", 4}) == 4;
        });
}

// A sale cut off: the archive never loses the sales before it.
TEST_F(DepotCrash, AnArchiveAppendCutOffAnywhere) {
    const char* path = "\\kq_daten\\depot\\erstes.qxa";
    ArchiveRecord first;
    first.bought = position("ALPHA AG", 1);
    ASSERT_TRUE(appendArchive(path, first));
    const kqtest::RecordFileImage before = kqtest::readArchiveAt(path);
    ArchiveRecord later;
    later.bought = position("DELTA", 4);
    runEveryCrashPoint(
        path,
        [&] {
            ArchiveRecord sold;
            sold.bought = position("BETA BANK", 2);
            std::strcpy(sold.saleDate, "06.03.1996");
            appendArchive(path, sold);
        },
        [&] { appendArchive(path, later); },
        [&] {
            const kqtest::RecordFileImage now = kqtest::readArchiveAt(path);
            return now.whole && kqtest::beginsWith(now.records, before.records) &&
                   kqtest::securityOf(now.records.back()) == std::pair<std::string, int>("DELTA", 4);
        });
}

}  // namespace
