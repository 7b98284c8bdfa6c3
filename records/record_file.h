// Reading and writing the simple files of the quote database: a fixed header holding a record
// count, then that many fixed-size records; and the whole-file replace by which these files
// and the depot files are written. Shared by the protocol files, the last-day file and the
// depot files.
#pragma once

#include <algorithm>
#include <string>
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

// ---- whole-file replace -----------------------------------------------------------------
// A file is replaced by writing the new one beside it ("NAME.$XT"), renaming the old one aside
// ("NAME.~XT") and the new one in, so that a crash at any step leaves the previous or the new
// file whole, under its name or beside it. Side names differ from the file's own only in the
// first character of its extension, so they never match the listings' patterns.

// The name beside a file with `mark` as the first character of its extension
// ("ERSTES.QXD" -> "ERSTES.$XD").
inline std::string sideName(const std::string& path, char mark) {
    size_t slash = path.find_last_of("\\/:");
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size())
        return path + "." + mark;
    std::string side = path;
    side[dot + 1] = mark;
    return side;
}

// A replace cut off by a crash between its two renames leaves the previous file only under
// its "~" name: it takes its own name back before anything reads or replaces the file. A "~"
// file beside the file itself is from a replace cut off after its last rename, and goes.
inline void settleCutOffReplace(const char* path) {
    const std::string backup = sideName(path, '~');
    if (dos::access(backup.c_str(), 0) != 0) return;
    if (dos::access(path, 0) == 0) dos::unlink(backup.c_str());
    else dos::rename(backup.c_str(), path);
}

// Undoes a replace whose folder could not be committed: true when the old file (or, for a new
// one, no file) is back; false leaves the new file in place, which then counts as written.
inline bool putBackReplaced(const char* path, const std::string& fresh, const std::string& backup, bool existed) {
    if (!existed) return dos::unlink(path) == 0;
    if (dos::rename(path, fresh.c_str()) != 0) return false;
    if (dos::rename(backup.c_str(), path) != 0) {
        dos::rename(fresh.c_str(), path);
        return false;
    }
    dos::unlink(fresh.c_str());
    return true;
}

// Replaces the file at `path` by `bytes` through a fresh file beside it and the renames above;
// false (and the file as it was) when a step fails.
inline bool replaceWholeFile(const char* path, const std::vector<uint8_t>& bytes) {
    settleCutOffReplace(path);
    const std::string fresh = sideName(path, '$'), backup = sideName(path, '~');
    dos::unlink(fresh.c_str());
    if (!writeWholeFile(fresh.c_str(), bytes)) {
        dos::unlink(fresh.c_str());
        return false;
    }
    const bool existed = dos::access(path, 0) == 0;
    if (existed) {
        dos::unlink(backup.c_str());
        if (dos::rename(path, backup.c_str()) != 0) {
            dos::unlink(fresh.c_str());
            return false;
        }
    }
    if (dos::rename(fresh.c_str(), path) != 0) {
        if (existed) dos::rename(backup.c_str(), path);
        dos::unlink(fresh.c_str());
        return false;
    }
    // The renames count only once the folder is on the disk; otherwise the old file goes back.
    if (dos::commitdir(path) != 0 && putBackReplaced(path, fresh, backup, existed)) return false;
    if (existed) dos::unlink(backup.c_str());
    return true;
}

// ---- counted record files ----------------------------------------------------------------
// Reads a header of `headerSize` bytes whose 16-bit count sits at `countOffset`, then the
// records, bounded by the file's length (a negative count reads none and is a damaged file).
// `header` receives the header bytes. A replace that a crash cut off is settled first.
template <typename Record>
ReadResult readRecords(const char* path, size_t headerSize, size_t countOffset, std::vector<uint8_t>& header,
                       std::vector<Record>& records) {
    records.clear();
    header.assign(headerSize, 0);
    settleCutOffReplace(path);
    File f(path, "rb");
    if (!f) return ReadResult::notOpened;
    if (!f.read(header.data(), headerSize)) return ReadResult::truncated;
    const int count = get16(header.data() + countOffset);
    if (count < 0) return ReadResult::truncated;  // a negative count is damage, not an empty file
    return readCounted(f, (long long)headerSize, count, records) ? ReadResult::ok : ReadResult::truncated;
}

// Writes `header` (its count field filled in here) and the records in place of the file, through
// the whole-file replace.
template <typename Record>
bool writeRecords(const char* path, std::vector<uint8_t> header, size_t countOffset,
                  const std::vector<Record>& records) {
    if (records.size() > size_t(INT16_MAX)) return false;
    put16(header.data() + countOffset, int16_t(records.size()));
    appendRecords(header, records);
    return replaceWholeFile(path, header);
}

}  // namespace kq::bytes
