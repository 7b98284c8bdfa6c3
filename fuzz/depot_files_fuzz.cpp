// Depot and depot archive files on any bytes (the first byte chooses which): a file shorter
// than its count says refused, never read short; read -> write -> read equal, costs kept.
#include "depot/depot_files.h"
#include "record_checks.h"

namespace {

using namespace kqfuzz;

const char* path = "\\kq_daten\\depot\\erstes.qxd";
const char* copyPath = "\\kq_daten\\depot\\kopie.qxd";

// Loads the bytes as a depot, writes what was loaded to the copy and loads that again; the two
// loads must encode alike.
void checkDepot(std::string_view bytes) {
    putHostFile("kq_daten/depot/erstes.qxd", bytes);
    DepotFileHeader header;
    CostSettings costs;
    std::vector<DepotPosition> positions;
    bool complete = loadDepot(path, header, costs, positions);
    // A negative count becomes a huge size_t here, so a load that reports it as complete fails the
    // check.
    KQ_FUZZ_CHECK(!complete || positions.size() == size_t(header.count));
    KQ_FUZZ_CHECK(positions.empty() ||
                  DepotFileHeader::size + CostSettings::size + positions.size() * DepotPosition::size <= bytes.size());
    // Too short for header and costs, so there is nothing to write back; a file cut later goes on
    // with the positions it gave.
    if (!complete && positions.empty() && bytes.size() < DepotFileHeader::size + CostSettings::size) return;
    // The count must match the list, or the reload below could not be complete: with 2 positions
    // loaded of 5 announced, it becomes 2.
    header.count = int16_t(positions.size());
    KQ_FUZZ_CHECK(rewriteDepot(copyPath, header, costs, positions));
    DepotFileHeader h2;
    CostSettings c2;
    std::vector<DepotPosition> p2;
    KQ_FUZZ_CHECK(loadDepot(copyPath, h2, c2, p2));
    KQ_FUZZ_CHECK(encoded(p2) == encoded(positions));
    uint8_t a[CostSettings::size], b[CostSettings::size];
    costs.encode(a);
    c2.encode(b);
    KQ_FUZZ_CHECK(std::equal(a, a + sizeof a, b));
    KQ_FUZZ_CHECK(h2.count == header.count);
}

void checkArchive(std::string_view bytes) {
    putHostFile("kq_daten/depot/erstes.qxd", bytes);
    DepotFileHeader header;
    std::vector<ArchiveRecord> records;
    bool complete = loadArchive(path, header, records);
    KQ_FUZZ_CHECK(!complete || records.size() == size_t(header.count));
    KQ_FUZZ_CHECK(records.empty() || DepotFileHeader::size + records.size() * ArchiveRecord::size <= bytes.size());
    // An archive has no cost block, so the header alone is the least length.
    if (!complete && records.empty() && bytes.size() < DepotFileHeader::size) return;
    header.count = int16_t(records.size());
    KQ_FUZZ_CHECK(rewriteArchive(copyPath, header, records));
    DepotFileHeader h2;
    std::vector<ArchiveRecord> r2;
    KQ_FUZZ_CHECK(loadArchive(copyPath, h2, r2));
    KQ_FUZZ_CHECK(encoded(r2) == encoded(records));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no choice to read, and size - 1 would wrap around.
    if (size == 0) return 0;
    removeDriveContents();
    std::string_view bytes = bytesOf(data + 1, size - 1);
    // Odd means archive, even depot: 7 % 2 is 1, 4 % 2 is 0.
    if (data[0] % 2) checkArchive(bytes);
    else checkDepot(bytes);
    return 0;
}
