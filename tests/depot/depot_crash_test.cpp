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
#include "depot/depot_file_management.h"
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

// A depot and its archive as the depot window finds them, sold from as the sell dialog does.
struct Trade {
    std::string depot = "\\kq_daten\\depot\\erstes.qxd";
    std::string archive = "\\kq_daten\\depot\\erstes.qxa";

    SaleResult sell(int index, int32_t quantity) const {
        DepotFileHeader header;
        CostSettings costs;
        std::vector<DepotPosition> positions;
        if (!loadDepot(depot.c_str(), header, costs, positions)) return SaleResult::depotFailed;
        SaleOrder order;
        order.index = index;
        order.quantity = quantity;
        order.salePrice = 130.0;
        std::strcpy(order.saleDate, "15.03.1996");
        return sellPosition(depot.c_str(), header, costs, positions, order);
    }
};

// The pieces bought of each security are held in the depot or sold into the archive, never
// both, never neither; the sales archived before are still there, first and in their order.
struct NothingLost {
    kqtest::Pieces bought;
    std::vector<std::string> sales;

    static NothingLost of(const Trade& t) {
        const kqtest::RecordFileImage depot = kqtest::readDepotAt(t.depot), archive = kqtest::readArchiveAt(t.archive);
        return {kqtest::piecesBought(depot, archive), archive.records};
    }
    bool heldBy(const Trade& t, size_t salesAfter) const {
        const kqtest::RecordFileImage depot = kqtest::readDepotAt(t.depot), archive = kqtest::readArchiveAt(t.archive);
        EXPECT_TRUE(depot.whole && archive.whole);
        EXPECT_TRUE(kqtest::beginsWith(archive.records, sales)) << archive.records.size() << " sales archived";
        EXPECT_EQ(kqtest::piecesBought(depot, archive), bought);
        EXPECT_GE(archive.records.size(), sales.size() + salesAfter);
        return depot.whole && archive.whole && kqtest::beginsWith(archive.records, sales) &&
               kqtest::piecesBought(depot, archive) == bought && archive.records.size() >= sales.size() + salesAfter;
    }
};

// Every file a depot's operations leave beside it: the replaces' side files and the sale's
// intent record with its own.
const std::vector<std::string> besideErstes = {"\\kq_daten\\depot\\erstes.$xd", "\\kq_daten\\depot\\erstes.~xd",
                                               "\\kq_daten\\depot\\erstes.$xa", "\\kq_daten\\depot\\erstes.~xa",
                                               "\\kq_daten\\depot\\erstes.qxi", "\\kq_daten\\depot\\erstes.$xi",
                                               "\\kq_daten\\depot\\erstes.~xi"};

// What a crash left of a sale, as the files are on the drive: each file previous or new, under
// its name or (cut off between a replace's renames) only beside it; a sale done in one file
// only is "part done" when its intent record is beside the depot, and "" (neither) without.
std::string saleState(const kqtest::FileImages& previous, const kqtest::FileImages& sold) {
    std::string states;
    for (const auto& [path, bytes] : sold) {
        const std::string now = kqtest::hostBytes(path), before = kqtest::hostBytes(sideFile(path, '~'));
        if (now == bytes || (now.empty() && kqtest::hostBytes(sideFile(path, '$')) == bytes)) states += 'N';
        else if (now == previous.at(path) || (now.empty() && before == previous.at(path))) states += 'P';
        else states += 'X';
    }
    if (states == "PP") return "previous";
    if (states == "NN") return "sold";
    const bool intent = !kqtest::hostBytes("\\kq_daten\\depot\\erstes.qxi").empty();
    return states.find('X') == std::string::npos && intent ? "part done, its intent record beside" : "";
}

// A sale cut off anywhere, then the next sale as the user makes it after starting again: no
// earlier sale leaves the archive and no piece is counted twice or lost (a sale cut off between
// its renames once built a new archive over the old one; one cut off between its two files
// left the pieces in both).
TEST_F(DepotCrash, ASaleCutOffAnywhereThenTheNextSale) {
    const Trade t;
    ASSERT_TRUE(rewriteDepot(t.depot.c_str(), DepotFileHeader{}, CostSettings{},
                             {position("ALPHA AG", 10), position("BETA BANK", 5)}));
    ASSERT_EQ(t.sell(1, 2), SaleResult::sold);
    ASSERT_EQ(t.sell(1, 1), SaleResult::sold);
    std::vector<std::string> all = besideErstes;
    all.insert(all.end(), {t.depot, t.archive});
    const kqtest::FileImages start = kqtest::imagesOf(all);
    const NothingLost before = NothingLost::of(t);
    ASSERT_EQ(before.sales.size(), 2u);
    ASSERT_EQ(t.sell(0, 3), SaleResult::sold);
    const kqtest::FileImages sold = kqtest::imagesOf({t.depot, t.archive});
    const auto found = kqtest::cutOffAtEveryStep({
        "a sale",
        [&] { kqtest::putImages(start); },
        [&] { t.sell(0, 3); },
        {},
        [&] { return saleState(start, sold); },
        {},
        [&] { t.sell(1, 1); },
        [&] { return before.heldBy(t, 1); },
    });
    EXPECT_EQ(found.at(kqtest::lostAfterNextOperation), 0);
}

// A copy cut off anywhere (it once wrote its target in place: a depot of 40 of its 99
// positions), then the copy opened and bought into: the target is missing or a whole copy.
TEST_F(DepotCrash, ACopyCutOffAnywhereThenABuyIntoIt) {
    const char* source = "\\kq_daten\\depot\\erstes.qxd";
    const char* target = "\\kq_daten\\depot\\kopie.qxd";
    std::vector<DepotPosition> positions;
    for (int i = 0; i < 99; ++i) positions.push_back(position("ALPHA AG", i + 1));
    ASSERT_TRUE(rewriteDepot(source, DepotFileHeader{}, CostSettings{}, positions));
    const std::string bytes = kqtest::hostBytes(source);
    const kqtest::RecordFileImage original = kqtest::readDepotBytes(bytes);
    const auto found = kqtest::cutOffAtEveryStep({
        "a depot's copy",
        [&] {
            kqtest::putImages({{target, ""}, {sideFile(target, '$'), ""}});
        },
        [&] { copyDepotOrArchive(source, target); },
        {},
        [&]() -> std::string {
            const std::string now = kqtest::hostBytes(target);
            if (now.empty()) return "no copy";
            return now == bytes ? "copied" : "";
        },
        [&] { EXPECT_EQ(kqtest::hostBytes(target), bytes); },
        [&] {
            if (appendPosition(target, position("BETA BANK", 1)) == BuyResult::notRead) createDepot(target, {});
        },
        [&] {
            const kqtest::RecordFileImage copy = kqtest::readDepotAt(target);
            const bool copied = copy.records.size() == 100 && kqtest::beginsWith(copy.records, original.records);
            return kqtest::hostBytes(source) == bytes && copy.whole && (copied || copy.records.empty());
        },
    });
    EXPECT_EQ(found.count("neither"), 0u);
    EXPECT_EQ(found.at(kqtest::lostAfterNextOperation), 0);
}

// The depot folder's files as the tests' own reader takes them: a file missing under its name
// but whole under its replace's "~" name counts as that one (the previous, taken back by the
// next operation).
const std::vector<std::string> folderFiles = {"\\kq_daten\\depot\\erstes.qxd", "\\kq_daten\\depot\\erstes.qxa",
                                              "\\kq_daten\\depot\\zweites.qxd", "\\kq_daten\\depot\\zweites.qxa",
                                              "\\kq_daten\\depot\\kopie.qxa"};

kqtest::FileImages folderAsItStands() {
    kqtest::FileImages images;
    for (const std::string& path : folderFiles) {
        images[path] = kqtest::hostBytes(path);
        if (images[path].empty()) images[path] = kqtest::hostBytes(sideFile(path, '~'));
    }
    return images;
}

// Every file of the folder, with the replaces' side files and the intent records.
std::vector<std::string> everyFolderFile() {
    std::vector<std::string> all;
    for (const std::string& path : folderFiles)
        for (const char* ending : {"", "~", "$", "qxi", "~xi", "$xi"}) {
            std::string name = path;
            if (std::strlen(ending) == 1) name = sideFile(path, ending[0]);
            else if (*ending) name.replace(name.size() - 3, 3, ending);
            all.push_back(name);
        }
    return all;
}

// The pieces of each security over every depot and archive of the folder.
kqtest::Pieces piecesInFolder() {
    kqtest::Pieces all;
    for (const std::string& path : folderFiles) {
        const bool depot = path.ends_with("qxd");
        const kqtest::RecordFileImage image = depot ? kqtest::readDepotAt(path) : kqtest::readArchiveAt(path);
        for (const auto& [security, pieces] : kqtest::piecesBySecurity(image.records)) all[security] += pieces;
    }
    return all;
}

// The other operations on a depot or an archive, each cut off anywhere and followed by the next
// ordinary operation; `nothingLost` looks at the folder with the tests' own reader.
struct FolderCase {
    const char* name;
    std::function<void()> operation, nextOperation;
    std::function<bool(const kqtest::Pieces& before, const std::vector<std::string>& sales)> nothingLost;
};

bool salesKept(const std::string& archive, const std::vector<std::string>& sales) {
    const kqtest::RecordFileImage image = kqtest::readArchiveAt(archive);
    return image.whole && kqtest::beginsWith(image.records, sales);
}

TEST_F(DepotCrash, EveryDepotFileOperationCutOffAnywhereThenTheNextOne) {
    const Trade erstes, zweites{"\\kq_daten\\depot\\zweites.qxd", "\\kq_daten\\depot\\zweites.qxa"};
    const char* kopie = "\\kq_daten\\depot\\kopie.qxa";
    const kqtest::Pieces none;
    auto buyGamma = [](const std::string& depot) { appendPosition(depot.c_str(), position("GAMMA", 7)); };
    auto gammaBought = [](const kqtest::Pieces& before, const kqtest::Pieces& now) {
        kqtest::Pieces expected = before;
        expected[{"GAMMA", 7}] += 7;
        return now == expected;
    };
    const FolderCase cases[] = {
        {"a buy", [&] { buyGamma(erstes.depot); }, [&] { erstes.sell(0, 1); },
         [&](const kqtest::Pieces& before, const std::vector<std::string>& sales) {
             kqtest::Pieces now = piecesInFolder();
             const bool bought = now.count({"GAMMA", 7}) != 0;
             if (bought) now.erase({"GAMMA", 7});
             return now == before && salesKept(erstes.archive, sales) && kqtest::readDepotAt(erstes.depot).whole;
         }},
        {"a cost change",
         [&] {
             CostSettings costs{2.0, 60.0, 0.08, 6.0, 11.0};
             writeCosts(erstes.depot.c_str(), costs);
         },
         [&] { buyGamma(erstes.depot); },
         [&](const kqtest::Pieces& before, const std::vector<std::string>& sales) {
             return gammaBought(before, piecesInFolder()) && salesKept(erstes.archive, sales);
         }},
        {"an archive record's removal", [&] { removeArchiveRecord(erstes.archive.c_str(), 0); },
         [&] { erstes.sell(0, 1); },
         [&](const kqtest::Pieces&, const std::vector<std::string>& sales) {
             const kqtest::RecordFileImage archive = kqtest::readArchiveAt(erstes.archive);
             const std::vector<std::string> kept(sales.begin() + 1, sales.end());
             return archive.whole && archive.records.size() >= kept.size() + 1 &&
                    (kqtest::beginsWith(archive.records, sales) || kqtest::beginsWith(archive.records, kept)) &&
                    kqtest::readDepotAt(erstes.depot).whole;
         }},
        {"a depot's rename", [&] { renameDepotOrArchive(erstes.depot.c_str(), zweites.depot.c_str()); },
         [&] {
             settleDepotFolder("\\kq_daten\\depot\\");
             (kqtest::hostBytes(erstes.depot).empty() ? zweites : erstes).sell(0, 1);
         },
         [&](const kqtest::Pieces& before, const std::vector<std::string>& sales) {
             const bool one = kqtest::hostBytes(erstes.depot).empty() != kqtest::hostBytes(zweites.depot).empty();
             return one && piecesInFolder() == before && salesKept(erstes.archive, sales);
         }},
        {"an archive's rename", [&] { renameDepotOrArchive(erstes.archive.c_str(), zweites.archive.c_str()); },
         [&] { erstes.sell(0, 1); },
         [&](const kqtest::Pieces& before, const std::vector<std::string>& sales) {
             return piecesInFolder() == before &&
                    (salesKept(erstes.archive, sales) || salesKept(zweites.archive, sales));
         }},
        {"an archive's copy", [&] { copyDepotOrArchive(erstes.archive.c_str(), kopie); }, [&] { erstes.sell(0, 1); },
         [&](const kqtest::Pieces& before, const std::vector<std::string>& sales) {
             const std::string copy = kqtest::hostBytes(kopie);
             const kqtest::RecordFileImage copied = kqtest::readArchiveBytes(copy);
             kqtest::Pieces now = piecesInFolder();
             for (const auto& [security, pieces] : kqtest::piecesBySecurity(copied.records)) now[security] -= pieces;
             std::erase_if(now, [](const auto& entry) { return entry.second == 0; });
             return now == before && salesKept(erstes.archive, sales) &&
                    (copy.empty() || (copied.whole && copied.records == sales));
         }},
        {"a depot's deletion", [&] { deleteDepotOrArchive(erstes.depot.c_str()); },
         [&] {
             settleDepotFolder("\\kq_daten\\depot\\");
             createDepot(erstes.depot.c_str(), CostSettings{});  // "Neu ..." under the name, when it is free
             buyGamma(erstes.depot);
         },
         [&](const kqtest::Pieces&, const std::vector<std::string>& sales) {
             const kqtest::RecordFileImage archive = kqtest::readArchiveAt(erstes.archive);
             return archive.whole && archive.records == sales && kqtest::readDepotAt(erstes.depot).whole;
         }},
        {"an archive's deletion", [&] { deleteDepotOrArchive(erstes.archive.c_str()); }, [&] { erstes.sell(0, 1); },
         [&](const kqtest::Pieces&, const std::vector<std::string>& sales) {
             const kqtest::RecordFileImage archive = kqtest::readArchiveAt(erstes.archive);
             return archive.whole && kqtest::readDepotAt(erstes.depot).whole &&
                    (archive.records.size() == 1 || kqtest::beginsWith(archive.records, sales));
         }},
    };
    ASSERT_TRUE(rewriteDepot(erstes.depot.c_str(), DepotFileHeader{}, CostSettings{},
                             {position("ALPHA AG", 10), position("BETA BANK", 5)}));
    ASSERT_EQ(erstes.sell(1, 2), SaleResult::sold);
    ASSERT_EQ(erstes.sell(1, 1), SaleResult::sold);
    const kqtest::FileImages start = kqtest::imagesOf(everyFolderFile());
    const kqtest::Pieces before = piecesInFolder();
    const std::vector<std::string> sales = kqtest::readArchiveAt(erstes.archive).records;
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        kqtest::putImages(start);
        c.operation();
        const kqtest::FileImages done = folderAsItStands();
        kqtest::FileImages previous;
        for (const std::string& path : folderFiles) previous[path] = start.at(path);
        ASSERT_NE(done, previous);
        const auto found = kqtest::cutOffAtEveryStep({
            c.name,
            [&] { kqtest::putImages(start); },
            c.operation,
            {},
            [&]() -> std::string {
                const kqtest::FileImages now = folderAsItStands();
                if (now == done) return "done";
                return now == previous ? "previous" : "";
            },
            {},
            c.nextOperation,
            [&] { return c.nothingLost(before, sales); },
        });
        EXPECT_EQ(found.count("neither"), 0u);
        EXPECT_EQ(found.at(kqtest::lostAfterNextOperation), 0);
    }
}

}  // namespace
