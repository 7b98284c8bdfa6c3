// The crash tests' own reader of depot and archive files: it takes the bytes as they are on the
// drive, repairs nothing and shares no code with the depot engine, so that it can tell what a
// user has lost after a crash and the next ordinary operation.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "crash_points.h"

namespace kqtest {

// A depot (with its cost block) or an archive as the reader finds it: whole when the file is
// there and its length is exactly what its header's count says.
struct RecordFileImage {
    bool whole = false;
    std::string costs;                 // the 40 bytes of a depot's cost block
    std::vector<std::string> records;  // the records' bytes, in file order
};

inline RecordFileImage readRecordFile(const std::string& bytes, size_t headSize, size_t recordSize) {
    RecordFileImage image;
    if (bytes.size() < headSize) return image;
    const int count = int16_t(uint8_t(bytes[2]) | uint8_t(bytes[3]) << 8);
    if (count < 0 || bytes.size() != headSize + size_t(count) * recordSize) return image;
    image.whole = true;
    image.costs = bytes.substr(16, headSize - 16);
    for (int i = 0; i < count; ++i)
        image.records.push_back(bytes.substr(headSize + size_t(i) * recordSize, recordSize));
    return image;
}

inline RecordFileImage readDepotBytes(const std::string& bytes) { return readRecordFile(bytes, 56, 100); }
inline RecordFileImage readArchiveBytes(const std::string& bytes) { return readRecordFile(bytes, 16, 168); }
inline RecordFileImage readDepotAt(const std::string& dosPath) { return readDepotBytes(hostBytes(dosPath)); }
inline RecordFileImage readArchiveAt(const std::string& dosPath) { return readArchiveBytes(hostBytes(dosPath)); }

// A position's or archive record's security: name (21 bytes) and number (offset 26).
inline std::pair<std::string, int> securityOf(const std::string& record) {
    return {std::string(record.c_str(), strnlen(record.c_str(), 21)),
            int16_t(uint8_t(record[26]) | uint8_t(record[27]) << 8)};
}

// The pieces of a position or of an archive record (offset 28).
inline int32_t piecesOf(const std::string& record) {
    int32_t pieces;
    std::memcpy(&pieces, record.data() + 28, sizeof pieces);
    return pieces;
}

// The pieces per security of a list of positions or archive records.
using Pieces = std::map<std::pair<std::string, int>, long long>;

inline Pieces piecesBySecurity(const std::vector<std::string>& records) {
    Pieces pieces;
    for (const std::string& record : records) pieces[securityOf(record)] += piecesOf(record);
    return pieces;
}

// The pieces held in a depot and sold into its archive together, per security: a sale moves
// pieces from the one to the other and never changes this.
inline Pieces piecesBought(const RecordFileImage& depot, const RecordFileImage& archive) {
    Pieces pieces = piecesBySecurity(depot.records);
    for (const auto& [security, sold] : piecesBySecurity(archive.records)) pieces[security] += sold;
    return pieces;
}

// Whether `records` begins with `earlier`, record for record.
inline bool beginsWith(const std::vector<std::string>& records, const std::vector<std::string>& earlier) {
    return records.size() >= earlier.size() && std::equal(earlier.begin(), earlier.end(), records.begin());
}

}  // namespace kqtest
