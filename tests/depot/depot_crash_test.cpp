// The whole-file replace of the depot and archive files cut off by a crash at every step of
// the file layer (crash_points.h), then run once more.
//
// After the crash the previous or the new file is whole: under the file's own name, or beside
// it in the replace's side files ("NAME.~XD" the previous, "NAME.$XD" the new). The second
// run starts from the previous file taken back and leaves the new one under its name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "crash_points.h"
#include "depot/depot_files.h"
#include "platform/drives.h"
#include "scratch_drive.h"
#include "win/dos.h"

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

// Where the previous or the new file is found whole after a crash.
enum class Found { underItsName, besideIt, nowhere };

// The bytes of a host file, "" when it is missing.
std::string hostBytes(const std::string& dosPath) {
    std::ostringstream bytes;
    bytes << std::ifstream(platform::drives::hostPath(dosPath), std::ios::binary).rdbuf();
    return bytes.str();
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
    const std::string backup = sideFile(path, '~'), fresh = sideFile(path, '$');
    const std::string previous = hostBytes(path);
    auto restore = [&] {
        dos::unlink(backup.c_str());
        dos::unlink(fresh.c_str());
        std::ofstream(platform::drives::hostPath(path), std::ios::binary | std::ios::trunc) << previous;
    };
    const int steps = kqtest::stepsOf(operation);
    const std::string next = hostBytes(path);
    operation();
    const std::string twice = hostBytes(path);  // an append adds once more
    ASSERT_NE(next, previous);
    ASSERT_GT(steps, 3);
    int found[3] = {};
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(path + ": crash at step " + std::to_string(step) + " of " + std::to_string(steps));
        restore();
        ASSERT_EQ(kqtest::runInChild(step, operation), platform::faults::crashStatus);
        const std::string now = hostBytes(path);
        Found where = now == previous || now == next                              ? Found::underItsName
                      : hostBytes(backup) == previous || hostBytes(fresh) == next ? Found::besideIt
                                                                                  : Found::nowhere;
        ++found[int(where)];
        EXPECT_NE(where, Found::nowhere);

        // The next ordinary run starts from what the crash left, never from nothing.
        ASSERT_EQ(kqtest::runInChild(-1, operation), 0);
        EXPECT_EQ(hostBytes(path), now == next ? twice : next);
        EXPECT_EQ(hostBytes(backup), "");
    }
    std::printf(
        "%s: %d steps; after the crash whole under its name %d times, only beside it %d times, nowhere %d times\n",
        path.c_str(), steps, found[0], found[1], found[2]);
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
