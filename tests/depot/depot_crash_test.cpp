// The whole-file replace of the depot and archive files cut off by a crash at every step of
// the file layer (crash_points.h), then run once more.
//
// After the crash the previous or the new file is whole: under the file's own name, or beside
// it in the replace's side files ("NAME.~XD" the previous, "NAME.$XD" the new). The second
// run starts from the previous file taken back and leaves the new one under its name.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "crash_points.h"
#include "depot/depot_files.h"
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
// is the test's own and repairs nothing.
void runEveryCrashPoint(const std::string& path, const std::function<void()>& operation) {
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
    });
    EXPECT_EQ(found.count("neither"), 0u);
}

TEST_F(DepotCrash, ADepotRewriteCutOffAnywhere) {
    const char* path = "\\kq_daten\\depot\\erstes.qxd";
    const CostSettings costs{1.0, 50.25, 0.06, 5.0, 10.0};
    ASSERT_TRUE(rewriteDepot(path, DepotFileHeader{}, costs, {position("ALPHA AG", 1), position("BETA BANK", 2)}));
    runEveryCrashPoint(path, [&] {
        rewriteDepot(path, DepotFileHeader{}, costs,
                     {position("ALPHA AG", 1), position("BETA BANK", 2), position("GAMMA", 3)});
    });
}

// A sale cut off: the archive never loses the sales before it.
TEST_F(DepotCrash, AnArchiveAppendCutOffAnywhere) {
    const char* path = "\\kq_daten\\depot\\erstes.qxa";
    ArchiveRecord first;
    first.bought = position("ALPHA AG", 1);
    ASSERT_TRUE(appendArchive(path, first));
    runEveryCrashPoint(path, [&] {
        ArchiveRecord sold;
        sold.bought = position("BETA BANK", 2);
        std::strcpy(sold.saleDate, "06.03.1996");
        appendArchive(path, sold);
    });
}

}  // namespace
