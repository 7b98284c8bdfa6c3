#include "depot_intent.h"

#include <cstring>

#include "depot_files.h"
#include "quotes/database/data_file.h"
#include "records/byte_order.h"
#include "win/dos.h"

using namespace kq::bytes;

namespace {

constexpr char magic[4] = {'K', 'Q', 'I', 'R'};
constexpr size_t pathSize = 80;
constexpr size_t headSize = 100;

int32_t lengthOf(const std::optional<std::vector<uint8_t>>& bytes) { return bytes ? int32_t(bytes->size()) : -1; }

void appendBytes(std::vector<uint8_t>& out, const std::optional<std::vector<uint8_t>>& bytes) {
    if (bytes) out.insert(out.end(), bytes->begin(), bytes->end());
}

// The `length` bytes at `at`, moved on past them; nothing for -1.
std::optional<std::vector<uint8_t>> takeBytes(const std::vector<uint8_t>& bytes, size_t& at, int32_t length) {
    if (length < 0) return std::nullopt;
    std::vector<uint8_t> taken(bytes.begin() + long(at), bytes.begin() + long(at + size_t(length)));
    at += size_t(length);
    return taken;
}

// Whether the data file holds the split prices in the security's row.
bool pricesSaved(const DepotIntent& intent) {
    DataFileReader reader;
    if (reader.open(intent.dataPath.c_str()) != ReadResult::ok) return false;
    const int row = reader.tables().rowOf(intent.securityNumber);
    std::vector<Price> prices;
    return row >= 0 && reader.readRow(row, prices) && prices == intent.splitPrices;
}

bool readIntent(const std::string& path, DepotIntent& intent) {
    File f(path.c_str(), "rb");
    const long length = f.length();
    if (!f || length < 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    return f.read(bytes.data(), bytes.size()) && decodeIntent(bytes, intent);
}

}  // namespace

std::string intentPathOf(const std::string& depotPath) {
    if (depotPath.size() < 3) return depotPath + ".qxi";
    return depotPath.substr(0, depotPath.size() - 3) + "qxi";
}

std::vector<uint8_t> encodeIntent(const DepotIntent& intent) {
    std::vector<uint8_t> out(headSize + 4 * intent.splitPrices.size());
    std::memcpy(out.data(), magic, sizeof magic);
    put32(out.data() + 4, lengthOf(intent.depot));
    put32(out.data() + 8, lengthOf(intent.archive));
    put16(out.data() + 12, int16_t(intent.dataPath.empty() ? 0 : 1));
    std::memcpy(out.data() + 14, intent.dataPath.data(), std::min(intent.dataPath.size(), pathSize - 1));
    put16(out.data() + 94, intent.securityNumber);
    put32(out.data() + 96, int32_t(intent.splitPrices.size()));
    for (size_t i = 0; i < intent.splitPrices.size(); ++i) put32(out.data() + headSize + 4 * i, intent.splitPrices[i]);
    appendBytes(out, intent.depot);
    appendBytes(out, intent.archive);
    return out;
}

bool decodeIntent(const std::vector<uint8_t>& bytes, DepotIntent& intent) {
    intent = DepotIntent{};
    if (bytes.size() < headSize || std::memcmp(bytes.data(), magic, sizeof magic) != 0) return false;
    const int32_t depotLength = get32(bytes.data() + 4), archiveLength = get32(bytes.data() + 8);
    const int16_t waits = get16(bytes.data() + 12);
    const int32_t count = get32(bytes.data() + 96);
    if (depotLength < -1 || archiveLength < -1 || count < 0 || (waits != 0 && waits != 1)) return false;
    const long long whole = (long long)headSize + 4LL * count + std::max(0, depotLength) + std::max(0, archiveLength);
    if ((long long)bytes.size() != whole) return false;
    if (waits == 1) {
        const char* path = reinterpret_cast<const char*>(bytes.data() + 14);
        intent.dataPath.assign(path, strnlen(path, pathSize - 1));
        if (intent.dataPath.empty()) return false;
        intent.securityNumber = get16(bytes.data() + 94);
        for (int32_t i = 0; i < count; ++i)
            intent.splitPrices.push_back(get32(bytes.data() + headSize + 4 * size_t(i)));
    }
    size_t at = headSize + 4 * size_t(count);
    intent.depot = takeBytes(bytes, at, depotLength);
    intent.archive = takeBytes(bytes, at, archiveLength);
    return true;
}

bool writeIntent(const char* depotPath, const DepotIntent& intent) {
    if (intent.dataPath.size() >= pathSize) return false;
    return replaceWholeFile(intentPathOf(depotPath).c_str(), encodeIntent(intent));
}

bool finishIntent(const char* depotPath) {
    const std::string path = intentPathOf(depotPath);
    if (dos::access(path.c_str(), 0) != 0) return true;
    DepotIntent intent;
    // A damaged record cannot be carried out; the files it names are each whole as they are.
    if (readIntent(path, intent) && (intent.dataPath.empty() || pricesSaved(intent))) {
        // The archive first, as the sale wrote it: the depot is what a user sees.
        if (intent.archive && !replaceWholeFile(archivePathOf(depotPath).c_str(), *intent.archive)) return false;
        if (intent.depot && !replaceWholeFile(depotPath, *intent.depot)) return false;
    }
    dropIntent(depotPath);
    return true;
}

void dropIntent(const char* depotPath) {
    const std::string path = intentPathOf(depotPath);
    if (dos::unlink(path.c_str()) == 0) dos::commitdir(path.c_str());
}
