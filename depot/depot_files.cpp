/*
 * Reads and writes whole depot and archive files and settles what cut-off changes left behind. The
 * load functions settle first and then call the read functions, which check the header's count
 * against the file length before decoding records. Writing goes the other way: wholeFile builds
 * the complete content in memory with a fresh count, and replaceWholeFile swaps it in. writeCosts
 * is the exception and overwrites the cost block in place.
 */
#include "depot_files.h"

#include <algorithm>
#include <cstring>

#include "depot_intent.h"
#include "records/byte_order.h"
#include "records/record_file.h"
#include "text/text.h"

using namespace kq::bytes;

// "erstes.qxd" gives "erstes.qxa"; a path of fewer than three characters comes back unchanged.
std::string archivePathOf(const std::string& depotPath) {
    if (depotPath.size() < 3) return depotPath;
    return depotPath.substr(0, depotPath.size() - 3) + "qxa";
}

namespace {

// Reads the counted records; a file shorter than its count says (or with a negative count) is
// damaged and is never read short.
template <typename Record>
bool readWhole(File& f, long long start, int count, std::vector<Record>& records) {
    // Six positions need 56 + 6 * 100 = 656 bytes. A longer file passes, and the bytes after the
    // counted records are not read.
    if (count < 0 || f.length() < start + (long long)count * (long long)Record::size) return false;
    return readCounted(f, start, count, records);
}

// A null costs pointer means an archive, whose records follow the header directly. The count is
// taken from the vector, whatever the header held; the cast fits only up to INT16_MAX records,
// which rewriteDepot and rewriteArchive check beforehand.
template <typename Record>
std::vector<uint8_t> wholeFile(DepotFileHeader header, const CostSettings* costs, const std::vector<Record>& records) {
    header.count = int16_t(records.size());
    std::vector<uint8_t> bytes(DepotFileHeader::size + (costs ? CostSettings::size : 0));
    header.encode(bytes.data());
    if (costs) costs->encode(bytes.data() + DepotFileHeader::size);
    appendRecords(bytes, records);
    return bytes;
}

// The base of a depot's files: the path without its extension's three characters.
std::string familyOf(const std::string& path) { return path.size() < 3 ? path : path.substr(0, path.size() - 3); }

}  // namespace

// Depot and archive paths lead to the same family, so either one settles all three files. The
// cut-off replaces come first so that finishIntent finds the files under their own names.
bool settleDepotFiles(const char* path) {
    const std::string family = familyOf(path), depot = family + "qxd";
    for (const char* extension : {"qxi", "qxa", "qxd"}) settleCutOffReplace((family + extension).c_str());
    return finishIntent(depot.c_str());
}

void settleDepotFolder(const char* folder) {
    // The families are collected before any is settled, because settling renames files in the
    // folder still being searched.
    std::vector<std::string> families;
    dos::ffblk found;
    // The "~" patterns find a depot whose replace was cut off while its old content existed only
    // under that name.
    for (const char* pattern : {"*.qxd", "*.~xd", "*.qxa", "*.~xa", "*.qxi", "*.~xi"})
        for (int done = dos::findfirst((std::string(folder) + pattern).c_str(), &found, 0); !done;
             done = dos::findnext(&found)) {
            // Upper case makes "a.qxd" and "A.~XA" one family, which is then settled once.
            const std::string family = upperAscii(familyOf(found.ff_name));
            if (std::find(families.begin(), families.end(), family) == families.end()) families.push_back(family);
        }
    // The result is ignored so that one depot that cannot be settled does not keep the others from
    // their turn.
    for (const std::string& family : families) settleDepotFiles((folder + family + "QXD").c_str());
}

std::vector<uint8_t> depotBytes(const DepotFileHeader& header, const CostSettings& costs,
                                const std::vector<DepotPosition>& positions) {
    return wholeFile(header, &costs, positions);
}

std::vector<uint8_t> archiveBytes(const DepotFileHeader& header, const std::vector<ArchiveRecord>& records) {
    return wholeFile(header, static_cast<const CostSettings*>(nullptr), records);
}

bool createDepot(const char* path, const CostSettings& costs) {
    // Without settling first, a depot left only under its "~" name would look missing and a new
    // one would take its place.
    if (!settleDepotFiles(path) || dos::access(path, 0) == 0) return false;
    return rewriteDepot(path, DepotFileHeader{}, costs, {});
}

// The outputs are cleared here as well as in readDepotFile, because a failed settle returns before
// that function runs.
bool loadDepot(const char* path, DepotFileHeader& header, CostSettings& costs, std::vector<DepotPosition>& positions) {
    header = DepotFileHeader{};
    costs = CostSettings{};
    positions.clear();
    return settleDepotFiles(path) && readDepotFile(path, header, costs, positions);
}

bool readDepotFile(const char* path, DepotFileHeader& header, CostSettings& costs,
                   std::vector<DepotPosition>& positions) {
    header = DepotFileHeader{};
    costs = CostSettings{};
    positions.clear();
    File f(path, "rb");
    if (!f) return false;
    uint8_t head[depotPositionsOffset];
    if (!f.read(head, sizeof head)) return false;
    header = DepotFileHeader::decode(head);
    costs = CostSettings::decode(head + depotCostsOffset);
    if (readWhole(f, depotPositionsOffset, header.count, positions)) return true;
    positions.clear();
    return false;
}

bool rewriteDepot(const char* path, DepotFileHeader header, const CostSettings& costs,
                  const std::vector<DepotPosition>& positions) {
    // The size test must stand before depotBytes, which narrows the count to 16 bits.
    return positions.size() <= size_t(INT16_MAX) && replaceWholeFile(path, depotBytes(header, costs, positions));
}

bool writeCosts(const char* path, CostSettings& costs, DepotFileHeader* header) {
    if (!settleDepotFiles(path)) return false;
    File f(path, "r+b");
    if (!f) return false;
    uint8_t head[depotPositionsOffset];
    // Reading the header first turns away a file too short to have one before anything is written.
    if (!f.read(head, DepotFileHeader::size)) return false;
    uint8_t block[CostSettings::size];
    costs.encode(block);
    // The read already ended at offset 16, but a C update stream needs a seek between reading and
    // writing, and again before the read that follows.
    if (!f.seek(depotCostsOffset) || !f.write(block, sizeof block)) return false;
    if (!f.seek(0) || !f.read(head, sizeof head)) return false;
    if (header) *header = DepotFileHeader::decode(head);
    // The caller gets back what the file now holds, not merely what was passed in.
    costs = CostSettings::decode(head + depotCostsOffset);
    // The result of closing counts too, since buffered data may fail to be written only then.
    return f.close();
}

bool loadArchive(const char* path, DepotFileHeader& header, std::vector<ArchiveRecord>& records) {
    header = DepotFileHeader{};
    records.clear();
    return settleDepotFiles(path) && readArchiveFile(path, header, records);
}

bool readArchiveFile(const char* path, DepotFileHeader& header, std::vector<ArchiveRecord>& records) {
    header = DepotFileHeader{};
    records.clear();
    File f(path, "rb");
    if (!f) return false;
    uint8_t head[DepotFileHeader::size];
    if (!f.read(head, sizeof head)) return false;
    header = DepotFileHeader::decode(head);
    // An archive has no cost block, so its records start at offset 16 instead of 56.
    if (readWhole(f, DepotFileHeader::size, header.count, records)) return true;
    records.clear();
    return false;
}

bool appendArchive(const char* path, const ArchiveRecord& record) {
    DepotFileHeader header;
    std::vector<ArchiveRecord> records;
    if (!settleDepotFiles(path)) return false;
    // A missing archive leaves the default header and no records, so the new record becomes the
    // first. One that exists but cannot be read stops here, or the rewrite would replace its sales
    // with this single record.
    if (dos::access(path, 0) == 0 && !loadArchive(path, header, records)) return false;
    // Tested before the record is added, so a full archive stays untouched.
    if (records.size() >= size_t(maxArchiveRecords)) return false;
    records.push_back(record);
    return rewriteArchive(path, header, records);
}

bool rewriteArchive(const char* path, DepotFileHeader header, const std::vector<ArchiveRecord>& records) {
    return records.size() <= size_t(INT16_MAX) && replaceWholeFile(path, archiveBytes(header, records));
}
