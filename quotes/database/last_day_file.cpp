/*
 * Reads, writes and searches last-day tables; the search relies on entries being ascending by
 * number.
 */
#include "last_day_file.h"

#include <algorithm>

#include "records/record_file.h"

using namespace kq::bytes;

const LastDayEntry* LastDayTable::find(int16_t number) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), number,
                               [](const LastDayEntry& e, int16_t n) { return e.number < n; });
    // lower_bound stops at the first number not below the wanted one, so with 1, 2, 5 a search for
    // 3 lands on 5 and gives nullptr.
    return it != entries.end() && it->number == number ? &*it : nullptr;
}

Price LastDayTable::priceOf(int16_t number) const {
    const LastDayEntry* e = find(number);
    return e ? e->price : 0;
}

ReadResult readLastDayFile(const char* path, LastDayTable& table) {
    std::vector<uint8_t> header;
    return readRecords(path, LastDayTable::headerSize, 2, header, table.entries);
}

bool writeLastDayFile(const char* path, const LastDayTable& table) {
    return writeRecords(path, std::vector<uint8_t>(LastDayTable::headerSize, 0), 2, table.entries);
}
