#include "last_day_file.h"

#include <algorithm>

#include "record_file.h"

using namespace kq::bytes;

void LastDayEntry::encode(uint8_t* out) const {
    put16(out, number);
    put32(out + 2, price);
}

LastDayEntry LastDayEntry::decode(const uint8_t* in) { return {get16(in), get32(in + 2)}; }

const LastDayEntry* LastDayTable::find(int16_t number) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), number,
                               [](const LastDayEntry& e, int16_t n) { return e.number < n; });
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
