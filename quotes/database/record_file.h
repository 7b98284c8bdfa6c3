// Reading and writing the simple files of the quote database: a fixed header holding a record
// count, then that many fixed-size records. Shared by the protocol files.
#pragma once

#include <algorithm>
#include <vector>

#include "byte_order.h"
#include "quote_types.h"

namespace kq::bytes {

// Reads a header of `headerSize` bytes whose 16-bit count sits at `countOffset`, then the
// records, bounded by the file's length. `header` receives the header bytes.
template <typename Record>
ReadResult readRecords(const char* path, size_t headerSize, size_t countOffset, std::vector<uint8_t>& header,
                       std::vector<Record>& records) {
    records.clear();
    header.assign(headerSize, 0);
    File f(path, "rb");
    if (!f) return ReadResult::notOpened;
    long long length = f.length();
    if (!f.read(header.data(), headerSize)) return ReadResult::truncated;
    long long wanted = std::max<int>(0, get16(header.data() + countOffset));
    long long there = std::max(0LL, (length - (long long)headerSize) / (long long)Record::size);
    long long n = std::min(wanted, there);
    std::vector<uint8_t> block(size_t(n) * Record::size);
    if (!f.read(block.data(), block.size())) return ReadResult::truncated;
    records.reserve(size_t(n));
    for (long long i = 0; i < n; ++i) records.push_back(Record::decode(block.data() + i * Record::size));
    return n == wanted ? ReadResult::ok : ReadResult::truncated;
}

// Writes `header` (its count field filled in here) and the records, truncating the file.
template <typename Record>
bool writeRecords(const char* path, std::vector<uint8_t> header, size_t countOffset,
                  const std::vector<Record>& records) {
    if (records.size() > size_t(INT16_MAX)) return false;
    put16(header.data() + countOffset, int16_t(records.size()));
    size_t at = header.size();
    header.resize(at + records.size() * Record::size);
    for (const auto& r : records) r.encode(header.data() + at), at += Record::size;
    File f(path, "wb");
    if (!f) return false;
    bool ok = f.write(header.data(), header.size());
    return f.close() && ok;
}

}  // namespace kq::bytes
