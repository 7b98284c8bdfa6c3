// Trading on any depot and archive files: the input makes two depots of the depot folder
// (built from its numbers, or its bytes as they are) and an archive beside the first, then
// runs a script of purchases, sales (any position, any quantity), removals of archive
// records, cost changes, renames and splits of a security, as the depot windows and the
// protocol review do them.
//
// Properties after every step: a step that fails leaves every file byte for byte; a purchase
// adds exactly its position, the others unchanged, the depot in name order when it was; a
// sale moves exactly the pieces sold from the depot into one new archive record at the end,
// so that the pieces of every security in depot and archive together stay the same, and no
// other position or record changes; a removal takes exactly its record; a cost change touches
// only the cost block; a rename changes only names, a split only quantities, and only of the
// positions of that security (name within its name, market code within its market code, its
// number); the archive never changes but by a sale or a removal.
#include <map>
#include <tuple>

#include "depot/security_positions.h"
#include "depot/trading.h"
#include "engine_input.h"

namespace {

using namespace kqfuzz;

// The folder, ending in its backslash, is what the rename and split calls receive; the buy, sale
// and cost calls are given single files from the arrays below it.
constexpr const char* folder = "\\kq_daten\\depot\\";
const char* const depots[] = {"\\kq_daten\\depot\\erstes.qxd", "\\kq_daten\\depot\\zweites.qxd"};
// These name the same files as `depots`, index for index, as the host sees them. readFiles loads
// through one array and takes raw bytes through the other, so a change to one needs the same
// change in the other.
const char* const hosts[] = {"kq_daten/depot/erstes.qxd", "kq_daten/depot/zweites.qxd"};
constexpr const char* archive = "\\kq_daten\\depot\\erstes.qxa";
const std::string archiveHost = "kq_daten/depot/erstes.qxa";

// Two records count as equal when their encoded bytes are equal. The string form also gives them
// an order, which recordSet needs for its multiset.
template <typename Record>
std::string bytesOfRecord(const Record& r) {
    std::string bytes(Record::size, '\0');
    r.encode(reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

CostSettings costsFrom(Input& in) {
    CostSettings c;
    c.provisionPercent = in.below(300) / 100.0;
    c.provisionMinimum = in.below(10000) / 100.0;
    c.courtagePercent = in.below(100) / 1000.0;
    c.limitFee = in.below(1000) / 100.0;
    // With the flag set the fee is any 32-bit integer, negative ones included; otherwise it lies
    // between 0.00 and 19.99.
    c.otherFees = in.flag() ? double(in.int32()) : in.below(2000) / 100.0;
    return c;
}

DepotPosition positionFrom(Input& in) {
    DepotPosition p;
    kq::bytes::setText(p.name, nameFrom(in).c_str());
    kq::bytes::setText(p.marketCode, marketCodeFrom(in).c_str());
    // Only twelve numbers are possible, so that positions, renames and splits drawn separately
    // often meet on the same security.
    p.securityNumber = int16_t(in.below(12));
    // One draw in eight takes any 32-bit value, so zero and negative holdings occur; the others
    // hold 1 to 500 pieces.
    p.quantity = in.below(8) == 0 ? in.int32() : 1 + in.below(500);
    p.purchasePrice = in.below(8) == 0 ? double(in.int32()) : in.below(100000) / 100.0;
    kq::bytes::setText(p.purchaseDate, "17.06.1996");
    return p;
}

// A snapshot of both depots and the archive, decoded and as raw bytes. The decoded fields of a
// depot mean something only where its depotRead is true. archiveThere without archiveRead marks an
// archive that exists but does not load, a case checkSale treats differently from no archive at
// all.
struct Files {
    bool depotRead[2] = {};
    DepotFileHeader header[2];
    CostSettings costs[2];
    std::vector<DepotPosition> positions[2];
    bool archiveThere = false, archiveRead = false;
    std::vector<ArchiveRecord> records;
    std::string bytes[2], archiveBytes;
};

Files readFiles() {
    Files f;
    for (int d = 0; d < 2; ++d) {
        f.depotRead[d] = loadDepot(depots[d], f.header[d], f.costs[d], f.positions[d]);
        f.bytes[d] = hostFileBytes(hosts[d]);
    }
    f.archiveThere = hostFileExists(archiveHost);
    DepotFileHeader header;
    // An absent archive is not loaded: archiveRead stays false and the records stay empty, so a
    // first sale is expected to bring the count from 0 to 1.
    f.archiveRead = f.archiveThere && loadArchive(archive, header, f.records);
    f.archiveBytes = hostFileBytes(archiveHost);
    return f;
}

// Compares raw bytes, so it also works for files that do not load. Existence is compared
// separately, so that an archive newly created but empty still counts as a change.
bool sameFiles(const Files& a, const Files& b) {
    return a.bytes[0] == b.bytes[0] && a.bytes[1] == b.bytes[1] && a.archiveBytes == b.archiveBytes &&
           a.archiveThere == b.archiveThere;
}

// The comparison is strict, so neighbours with equal names count as ordered.
bool nameOrdered(const std::vector<DepotPosition>& p) {
    return std::is_sorted(p.begin(), p.end(),
                          [](const DepotPosition& a, const DepotPosition& b) { return nameOrder(a.name, b.name) < 0; });
}

// A multiset, because a depot may hold two identical positions and a plain set would merge them.
// The order of the positions is left out on purpose; nameOrdered looks at that.
std::multiset<std::string> recordSet(const std::vector<DepotPosition>& positions) {
    std::multiset<std::string> set;
    for (const DepotPosition& p : positions) set.insert(bytesOfRecord(p));
    return set;
}

// Pieces of each security (name, market code, number) in a depot and its archive together.
using Key = std::tuple<std::string, std::string, int16_t>;
// The sums are 64 bits wide because single quantities may be any 32-bit value and several may fall
// on one key.
std::map<Key, long long> pieces(const std::vector<DepotPosition>& positions,
                                const std::vector<ArchiveRecord>& records) {
    std::map<Key, long long> n;
    for (const DepotPosition& p : positions) n[{p.name, p.marketCode, p.securityNumber}] += p.quantity;
    for (const ArchiveRecord& r : records)
        n[{r.bought.name, r.bought.marketCode, r.bought.securityNumber}] += r.bought.quantity;
    // A total of zero counts the same as no entry, so that the comparison rests on the pieces and
    // not on which keys happen to be present.
    std::erase_if(n, [](const auto& e) { return e.second == 0; });
    return n;
}

// The split's prices saved: a data file whose row of the security holds the split row {1}.
bool saveSplitPrices(int16_t number) {
    DataFile file;
    SecurityEntry security;
    security.number = number;
    file.tables.securities = {security};
    file.tables.rowNumbers = {number};
    // The next free number lies above the security's own, so the file does not list a number as
    // both used and free.
    file.tables.freeNumbers = {int16_t(number + 1)};
    file.tables.dates = {19970103};
    file.rows = {{1}};
    return writeDataFile(dataPath, file);
}

// The drive is emptied first, so that nothing from an earlier input can influence this one and a
// failing input fails again when run alone.
void putFiles(Input& in) {
    removeDriveContents();
    makeHostFolder("kq_daten/depot");
    makeHostFolder("kq_daten/muenchen");
    for (int d = 0; d < 2; ++d) {
        // One depot in six consists of raw input bytes and may not load; the checks therefore have
        // to ask depotRead before using its positions.
        if (in.below(6) == 0) {
            putHostFile(hosts[d], in.part("<ENDE>"));
            continue;
        }
        std::vector<DepotPosition> positions;
        for (int n = in.below(6); n > 0; --n) positions.push_back(positionFrom(in));
        // Sorted before writing, so that a built depot meets the condition in checkBuy under which
        // a purchase must keep the name order.
        std::stable_sort(positions.begin(), positions.end(),
                         [](const DepotPosition& a, const DepotPosition& b) { return nameOrder(a.name, b.name) < 0; });
        KQ_FUZZ_CHECK(rewriteDepot(depots[d], {}, costsFrom(in), positions));
    }
    // 0 leaves the archive absent, 1 fills it with raw bytes, and 2 and 3 write a well-formed one
    // with 0 to 3 records.
    switch (in.below(4)) {
    case 0: break;
    case 1: putHostFile(archiveHost, in.part("<ENDE>")); break;
    default: {
        std::vector<ArchiveRecord> records;
        for (int n = in.below(4); n > 0; --n) {
            ArchiveRecord r;
            r.bought = positionFrom(in);
            r.salePrice = in.below(10000) / 100.0;
            records.push_back(r);
        }
        KQ_FUZZ_CHECK(rewriteArchive(archive, {}, records));
    }
    }
}

// Needs the snapshots from directly before and after the purchase; `d` is the depot bought into,
// so `1 - d` is the one that must not change.
void checkBuy(const Files& before, const Files& after, int d, const DepotPosition& bought, BuyResult result) {
    KQ_FUZZ_CHECK((result == BuyResult::notRead) == !before.depotRead[d]);
    if (result != BuyResult::bought) return KQ_FUZZ_CHECK(sameFiles(before, after));
    KQ_FUZZ_CHECK(after.bytes[1 - d] == before.bytes[1 - d] && after.archiveBytes == before.archiveBytes);
    const auto& was = before.positions[d];
    const auto& now = after.positions[d];
    // A depot made of raw bytes may be out of order already; then no order is asked of the result.
    KQ_FUZZ_CHECK(!nameOrdered(was) || nameOrdered(now));
    // Takes each old record out of the new set once. With A, B before and A, B, C after, only C
    // remains; a lost or altered old record fails the count check in the loop.
    std::multiset<std::string> added = recordSet(now);
    for (const std::string& r : recordSet(was)) {
        KQ_FUZZ_CHECK(added.count(r));
        added.erase(added.find(r));
    }
    KQ_FUZZ_CHECK(added.size() == 1);
    const DepotPosition p = DepotPosition::decode(reinterpret_cast<const uint8_t*>(added.begin()->data()));
    KQ_FUZZ_CHECK(p.quantity == bought.quantity && p.securityNumber == bought.securityNumber &&
                  std::strcmp(p.name, bought.name) == 0 && std::strcmp(p.marketCode, bought.marketCode) == 0);
    KQ_FUZZ_CHECK(bytesOfRecord(after.costs[d]) == bytesOfRecord(before.costs[d]));
}

// Works on depot 0 throughout, since the archive belongs to that depot.
void checkSale(const Files& before, const Files& after, const SaleOrder& order, SaleResult result) {
    const auto& was = before.positions[0];
    // The sign of the index is tested before the cast to size_t, and the bounds before the element
    // is read; -1 would otherwise become a huge index.
    const bool possible = order.index >= 0 && size_t(order.index) < was.size() && order.quantity > 0 &&
                          order.quantity <= was[size_t(order.index)].quantity;
    // This holds in one direction only: a possible sale may still end without a sale, for instance
    // when the archive cannot be read.
    if (!possible) KQ_FUZZ_CHECK(result == SaleResult::nothingSold);
    if (result != SaleResult::sold) {
        KQ_FUZZ_CHECK(result != SaleResult::depotFailed);
        // A failing archive is accepted only when the file was there and did not load. An absent
        // one must not stop a sale.
        KQ_FUZZ_CHECK(result != SaleResult::archiveFailed || (before.archiveThere && !before.archiveRead));
        return KQ_FUZZ_CHECK(sameFiles(before, after));
    }
    KQ_FUZZ_CHECK(possible && after.bytes[1] == before.bytes[1]);
    KQ_FUZZ_CHECK(after.archiveRead && after.records.size() == before.records.size() + 1);
    for (size_t i = 0; i < before.records.size(); ++i)
        KQ_FUZZ_CHECK(bytesOfRecord(after.records[i]) == bytesOfRecord(before.records[i]));
    const ArchiveRecord& sale = after.records.back();
    const DepotPosition& held = was[size_t(order.index)];
    KQ_FUZZ_CHECK(sale.bought.quantity == order.quantity && std::strcmp(sale.bought.name, held.name) == 0 &&
                  sale.bought.securityNumber == held.securityNumber);
    KQ_FUZZ_CHECK(pieces(after.positions[0], after.records) == pieces(was, before.records));
    KQ_FUZZ_CHECK(after.positions[0].size() == was.size() - (order.quantity == held.quantity ? 1 : 0));
    // `i` walks the old positions and `j` the new ones. With A, B, C and B sold whole, `j` stays
    // at 1 and C is compared with new position 1; after a partial sale B remains, `j` moves to 2
    // and C is compared with that. The sold position itself is covered by the piece totals.
    for (size_t i = 0, j = 0; i < was.size(); ++i) {
        if (int(i) == order.index) {
            j += order.quantity == held.quantity ? 0 : 1;
            continue;
        }
        KQ_FUZZ_CHECK(bytesOfRecord(after.positions[0][j++]) == bytesOfRecord(was[i]));
    }
}

// Success is demanded exactly when the archive loaded and the index lies within it, so both a
// wrong refusal and a wrong success are caught.
void checkRemoval(const Files& before, const Files& after, int index, bool removed) {
    const bool possible = before.archiveRead && index >= 0 && size_t(index) < before.records.size();
    KQ_FUZZ_CHECK(removed == possible);
    if (!removed) return KQ_FUZZ_CHECK(sameFiles(before, after));
    KQ_FUZZ_CHECK(after.bytes[0] == before.bytes[0] && after.bytes[1] == before.bytes[1]);
    std::vector<ArchiveRecord> expected = before.records;
    expected.erase(expected.begin() + index);
    KQ_FUZZ_CHECK(after.records.size() == expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        KQ_FUZZ_CHECK(bytesOfRecord(after.records[i]) == bytesOfRecord(expected[i]));
}

// After a rename or a split: only the given field of the security's positions changed.
void checkSecurityChange(const Files& before, const Files& after, const char* name, const char* marketCode,
                         int16_t number, bool ok, bool renaming) {
    // Stands before the look at `ok`, so the archive must stay the same after a failed change too.
    KQ_FUZZ_CHECK(after.archiveBytes == before.archiveBytes);
    if (!ok) return;
    for (int d = 0; d < 2; ++d) {
        KQ_FUZZ_CHECK(after.depotRead[d] == before.depotRead[d]);
        if (!before.depotRead[d]) continue;
        const auto& was = before.positions[d];
        const auto& now = after.positions[d];
        KQ_FUZZ_CHECK(now.size() == was.size() && bytesOfRecord(after.costs[d]) == bytesOfRecord(before.costs[d]));
        // With the changed field blanked the positions are the same; those of other securities
        // are the same whole.
        auto blanked = [&](const std::vector<DepotPosition>& list) {
            std::multiset<std::string> set;
            // Each position is copied, so that blanking leaves the snapshot as it was. The whole
            // name array is cleared, so names of different lengths leave no difference behind.
            for (DepotPosition p : list) {
                if (renaming) std::memset(p.name, 0, sizeof p.name);
                else p.quantity = 0;
                set.insert(bytesOfRecord(p));
            }
            return set;
        };
        KQ_FUZZ_CHECK(blanked(was) == blanked(now));
        const std::multiset<std::string> whole = recordSet(now);
        // A position belongs to the security if its number is equal and its own texts occur within
        // the given ones: "Muster" matches a given "Muster AG", but not the other way round. An
        // empty text matches everything, as strstr finds it anywhere. Every other position must be
        // found again byte for byte.
        for (const DepotPosition& p : was)
            if (!(p.securityNumber == number && std::strstr(name, p.name) && std::strstr(marketCode, p.marketCode)))
                KQ_FUZZ_CHECK(whole.count(bytesOfRecord(p)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    putFiles(in);
    Files after = readFiles();
    for (int step = 0; step < 8 && !in.done(); ++step) {
        // The last state becomes the starting point of this step without reading the files again.
        // `after` is moved from here, so every case must assign it before it ends, or the next
        // step would compare with an emptied snapshot.
        const Files before = std::move(after);
        const int d = in.below(2);
        switch (in.below(6)) {
        case 0: {
            const DepotPosition position = positionFrom(in);
            const BuyResult result = appendPosition(depots[d], position);
            // The files are read again inside the call, which also renews `after` for the next
            // step. The operation has to be a statement of its own before it, since the order in
            // which arguments are evaluated is not fixed.
            checkBuy(before, after = readFiles(), d, position, result);
            break;
        }
        case 1: {
            // A sale needs the loaded header, costs and positions; without them the step does
            // nothing and puts the snapshot back.
            if (!before.depotRead[0]) {
                after = before;
                break;
            }
            SaleOrder order;
            // Runs from -1 to 6, so both a negative index and one past the end occur.
            order.index = in.below(8) - 1;
            const int32_t held = before.positions[0].empty() ? 1 : before.positions[0][0].quantity;
            // For a first position of 10 pieces this draws 0 to 11: nothing, a part, the whole and
            // one too many. A negative holding gives 0 to 2 through the max. The other branch
            // tries any 32-bit quantity.
            order.quantity = in.flag() ? in.int32() : in.below(std::max(1, held % 1000) + 2);
            order.salePrice = in.below(100000) / 100.0;
            kq::bytes::setText(order.saleDate, "03.01.1997");
            const SaleResult result =
                sellPosition(depots[0], before.header[0], before.costs[0], before.positions[0], order);
            checkSale(before, after = readFiles(), order, result);
            break;
        }
        case 2: {
            const int index = in.below(6) - 1;
            const bool removed = removeArchiveRecord(archive, index);
            checkRemoval(before, after = readFiles(), index, removed);
            break;
        }
        case 3: {
            CostSettings costs = costsFrom(in);
            // Kept apart from the variable handed to writeCosts, so the check compares with what
            // was asked for even if the call changes its argument.
            const CostSettings wanted = costs;
            const bool written = writeCosts(depots[d], costs);
            after = readFiles();
            KQ_FUZZ_CHECK(after.bytes[1 - d] == before.bytes[1 - d] && after.archiveBytes == before.archiveBytes);
            if (!written) break;
            if (before.depotRead[d]) {
                KQ_FUZZ_CHECK(bytesOfRecord(after.costs[d]) == bytesOfRecord(wanted));
                KQ_FUZZ_CHECK(recordSet(after.positions[d]) == recordSet(before.positions[d]));
            }
            break;
        }
        case 4:
        case 5: {
            const bool renaming = in.flag();
            std::string name = nameFrom(in), market = marketCodeFrom(in);
            int16_t number = int16_t(in.below(12));
            // Often takes a security the depot really holds, so that the change has something to
            // act on; freely drawn names would mostly miss.
            if (before.depotRead[d] && !before.positions[d].empty() && in.flag()) {
                const DepotPosition& p = before.positions[d][size_t(in.below(int(before.positions[d].size())))];
                name = p.name, market = p.marketCode, number = p.securityNumber;
            }
            bool ok;
            if (renaming) {
                ok = renameDepotPositions(folder, name.c_str(), market.c_str(), number, nameFrom(in).c_str());
            } else {
                // The first figure is 0 to 11 and the second sometimes any 16-bit value, so zero
                // and negative ratios are tried as well.
                const int first = in.below(12), second = in.flag() ? in.int16() : in.below(12);
                // The row {1} given here must stay the same as the one saveSplitPrices writes to
                // dataPath, and both must use the same number.
                ok = splitWithDepots(folder, name.c_str(), market.c_str(), number, first, second, dataPath, {1},
                                     [&] { return saveSplitPrices(number); });
            }
            checkSecurityChange(before, after = readFiles(), name.c_str(), market.c_str(), number, ok, renaming);
            break;
        }
        }
    }
    return 0;
}
