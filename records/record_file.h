// Reading and writing the simple files of the quote database: a fixed header holding a record
// count, then that many fixed-size records. Shared by the protocol files and the depot files.
#pragma once

#include <algorithm>
#include <vector>

#include "byte_order.h"
#include "read_result.h"

namespace kq::bytes {

// Reads `count` records from the current position, `start` bytes into the file, as many of
// them as the file's length holds (a negative count reads none). False when fewer were there
// or they could not be read; what could not be read is left out.
template <typename Record>
bool readCounted(File& f, long long start, int count, std::vector<Record>& records) {
    long long wanted = std::max(0, count);
    long long there = std::max(0LL, (f.length() - start) / (long long)Record::size);
    long long n = std::min(wanted, there);
    std::vector<uint8_t> block(size_t(n) * Record::size);
    if (!f.read(block.data(), block.size())) return false;
    records.reserve(records.size() + size_t(n));
    for (long long i = 0; i < n; ++i) records.push_back(Record::decode(block.data() + i * Record::size));
    return n == wanted;
}

// Encodes the records behind the bytes already in `bytes`.
template <typename Record>
void appendRecords(std::vector<uint8_t>& bytes, const std::vector<Record>& records) {
    size_t at = bytes.size();
    bytes.resize(at + records.size() * Record::size);
    for (const auto& r : records) r.encode(bytes.data() + at), at += Record::size;
}

// Replaces the file with `bytes`; true only when they were all written and the file closed cleanly.
inline bool writeWholeFile(const char* path, const std::vector<uint8_t>& bytes) {
    File f(path, "wb");
    if (!f) return false;
    bool ok = f.write(bytes.data(), bytes.size());
    return f.close() && ok;
}

// Reads a header of `headerSize` bytes whose 16-bit count sits at `countOffset`, then the
// records, bounded by the file's length. `header` receives the header bytes.
template <typename Record>
ReadResult readRecords(const char* path, size_t headerSize, size_t countOffset, std::vector<uint8_t>& header,
                       std::vector<Record>& records) {
    records.clear();
    header.assign(headerSize, 0);
    File f(path, "rb");
    if (!f) return ReadResult::notOpened;
    if (!f.read(header.data(), headerSize)) return ReadResult::truncated;
    return readCounted(f, (long long)headerSize, get16(header.data() + countOffset), records) ? ReadResult::ok
                                                                                              : ReadResult::truncated;
}

// Writes `header` (its count field filled in here) and the records, truncating the file.
template <typename Record>
bool writeRecords(const char* path, std::vector<uint8_t> header, size_t countOffset,
                  const std::vector<Record>& records) {
    if (records.size() > size_t(INT16_MAX)) return false;
    put16(header.data() + countOffset, int16_t(records.size()));
    appendRecords(header, records);
    return writeWholeFile(path, header);
}

}  // namespace kq::bytes
