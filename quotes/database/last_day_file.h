// The last-day file \kq_daten\<dir>\<xx>_lday.qld: the latest saved price of every security.
//
// Layout (little-endian):
//   0   int16     0
//   2   int16     c, number of entries
//   4   12 bytes  0
//   16  c x 6     LastDayEntry: int16 security number at 0, Price at 2; ascending by number
//
// The program keeps the tables of "mn", "bn" and "fm" in memory for the whole run; a depot
// position finds its current price there by binary search on the security number.
//
// The starter set's bn_lday.qld (12 securities, 16 + 72 bytes), first lines:
//   00000000: 0000 0c00 0000 0000 0000 0000 0000 0000  0, c = 12, 12 zero bytes
//   00000010: 0000 7b36 0000 0100 9333 0000 0200 897a  number 0: 13947 (139,47 DM) | number 1:
//   00000020: 0000 0300 4ff0 0000 ...                  13203 | number 2: 31369 | number 3: ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quote_types.h"
#include "records/fields.h"

struct LastDayEntry {
    static constexpr size_t size = 6;
    int16_t number = 0;
    Price price = 0;

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.number);
        f(2, r.price);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static LastDayEntry decode(const uint8_t* in) { return kq::bytes::decodeFields<LastDayEntry>(in); }
};

struct LastDayTable {
    static constexpr size_t headerSize = 16;
    std::vector<LastDayEntry> entries;  // ascending by security number

    // The entry of a security number, by binary search, or nullptr.
    const LastDayEntry* find(int16_t number) const;
    // Its price, 0 when the number is not in the table.
    Price priceOf(int16_t number) const;
};

constexpr long long lastDayFileLength(long long entries) {
    return LastDayTable::headerSize + LastDayEntry::size * entries;
}

ReadResult readLastDayFile(const char* path, LastDayTable& table);
bool writeLastDayFile(const char* path, const LastDayTable& table);
