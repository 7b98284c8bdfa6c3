// The crash tests' own reader of the quote files: it takes the bytes as they are on the drive,
// repairs nothing and shares no code with the quote database, so that it can tell what a user
// has lost after a crash and the next ordinary operation: every price, date, name and number.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "crash_points.h"

namespace kqtest {

inline int16_t bytes16(const std::string& b, size_t at) { return int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
inline int32_t bytes32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return int32_t(v);
}
// A text field of `width` bytes, up to its terminator.
inline std::string textAt(const std::string& b, size_t at, size_t width) {
    return std::string(b.data() + at, strnlen(b.data() + at, width));
}

// A data file (or archive) as the reader finds it: whole when the file is there and its length
// is exactly what its header's counts say.
struct QuoteImage {
    struct Security {
        std::string name, code;
        std::vector<int32_t> prices;  // one a date
    };
    bool whole = false;
    std::vector<int32_t> dates;
    std::map<int16_t, Security> securities;  // by number
};

inline QuoteImage readQuoteBytes(const std::string& b) {
    QuoteImage image;
    if (b.size() < 22) return image;
    const long long m = bytes16(b, 0), d = bytes16(b, 2), s = bytes16(b, 4), f = bytes16(b, 6);
    if (m < 0 || d < 0 || s < 0 || f < 0 || (long long)b.size() != 22 + 24 * m + 66 * s + 2 * f + 4 * d + 4 * d * s)
        return image;
    const size_t table = size_t(22 + 24 * m), rowTable = table + size_t(64 * s);
    const size_t dateTable = rowTable + size_t(2 * s + 2 * f), matrix = dateTable + size_t(4 * d);
    for (long long k = 0; k < d; ++k) image.dates.push_back(bytes32(b, dateTable + size_t(4 * k)));
    std::map<int16_t, std::vector<int32_t>> rows;
    for (long long r = 0; r < s; ++r) {
        std::vector<int32_t>& row = rows[bytes16(b, rowTable + size_t(2 * r))];
        for (long long k = 0; k < d; ++k) row.push_back(bytes32(b, matrix + size_t(4 * (d * r + k))));
    }
    for (long long i = 0; i < s; ++i) {
        const size_t at = table + size_t(64 * i);
        const int16_t number = bytes16(b, at + 38);
        image.securities[number] = {textAt(b, at, 21), textAt(b, at + 33, 5), rows[number]};
    }
    image.whole = true;
    return image;
}
inline QuoteImage readQuotesAt(const std::string& dosPath) { return readQuoteBytes(hostBytes(dosPath)); }

// The bytes of a file replaced beside its name (protocol, last-day and depot files) as the program's
// next read finds them: under its name, or where a replace cut off between its renames left it
// only beside it, its previous form there ("mn_new.~xs"). Nothing is renamed here.
inline std::string replacedFileBytes(const std::string& dosPath) {
    const std::string bytes = hostBytes(dosPath);
    if (!bytes.empty()) return bytes;
    std::string previous = dosPath;
    previous[previous.rfind('.') + 1] = '~';
    return hostBytes(previous);
}

// The names of a protocol file of new names (count, date, 30-byte records) or of missing
// securities (count, 28-byte records); whole as above.
struct NamesImage {
    bool whole = false;
    std::vector<std::string> names;
    bool lists(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
};
inline NamesImage readNamesBytes(const std::string& b, size_t headSize, size_t recordSize) {
    NamesImage image;
    if (b.size() < headSize) return image;
    const int count = bytes16(b, 0);
    if (count < 0 || b.size() != headSize + size_t(count) * recordSize) return image;
    for (int i = 0; i < count; ++i) image.names.push_back(textAt(b, headSize + size_t(i) * recordSize, 21));
    image.whole = true;
    return image;
}
inline NamesImage readNewNamesAt(const std::string& dosPath) {
    return readNamesBytes(replacedFileBytes(dosPath), 6, 30);
}
inline NamesImage readMissingAt(const std::string& dosPath) {
    return readNamesBytes(replacedFileBytes(dosPath), 2, 28);
}

// A last-day file (16-byte header with the count at 2, 6-byte entries): the price by number,
// whole as above.
struct LastDayImage {
    bool whole = false;
    std::map<int16_t, int32_t> prices;
};
inline LastDayImage readLastDayAt(const std::string& dosPath) {
    const std::string b = replacedFileBytes(dosPath);
    LastDayImage image;
    if (b.size() < 16) return image;
    const int count = bytes16(b, 2);
    if (count < 0 || b.size() != 16 + size_t(count) * 6) return image;
    for (int i = 0; i < count; ++i) image.prices[bytes16(b, 16 + size_t(6 * i))] = bytes32(b, 18 + size_t(6 * i));
    image.whole = true;
    return image;
}

// What of `before` is not in `after` as it was: a security (name, market code, number), a date,
// a price of an earlier date; "" when nothing. The securities for which `changes` is true are the
// operations' own, which the caller looks at itself.
template <class Changes>
std::string lostFrom(const QuoteImage& before, const QuoteImage& after, Changes changes) {
    if (!after.whole) return "the file is not whole";
    if (after.dates.size() < before.dates.size() ||
        !std::equal(before.dates.begin(), before.dates.end(), after.dates.begin()))
        return "an earlier date";
    for (const auto& [number, security] : before.securities) {
        if (changes(number)) continue;
        auto now = after.securities.find(number);
        if (now == after.securities.end()) return "security " + std::to_string(number);
        if (now->second.name != security.name || now->second.code != security.code)
            return "the name of security " + std::to_string(number);
        if (!std::equal(security.prices.begin(), security.prices.end(), now->second.prices.begin()))
            return "a price of security " + std::to_string(number);
    }
    return "";
}

}  // namespace kqtest
