// The new-names protocol \kq_daten\<dir>\protokol\<xx>_new.qxs ("Newcommer"): names on the
// quote pages that the data file does not know.
//
// Layout (little-endian):
//   0   int16       c, number of records
//   2   PackedDate  transfer date
//   6   c x 30      NewNameRecord, in the order of the parsed quote table (by name)
//
// NewNameRecord (30 bytes):
//   0   char[21]  name, 20 characters and terminator
//   21  char[5]   market code, 4 characters and terminator
//   26  Price     price of the day
//
// A new-names file the merge wrote (three names on 23.12.1996), 96 bytes:
//   00000000: 0300 8795 3001 4141 4120 4e45 5520 2020  c = 3 | 19961223 | "AAA NEU" and blanks
//   00000010: 2020 2020 2020 2020 2020 004d 4e56 4100  ... 0 | "MNVA" 0
//   00000020: 0c30 0000 414c 5048 4120 4147 2020 2020  price 12300 | "ALPHA AG" ...
//   00000030: 2020 2020 2020 2020 004d 4e4b 4d00 8813  0 | "MNKM" 0 | price 5000
//   00000040: 0000 5a45 5441 2020 2020 2020 2020 2020  | "ZETA" ...
//   00000050: 2020 2020 2020 004d 4e56 4900 0903 0000  0 | "MNVI" 0 | price 777
// An empty file is 6 bytes: the count 0 and the transfer date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quote_types.h"
#include "records/fields.h"

struct NewNameRecord {
    static constexpr size_t size = 30;
    char name[21] = {};
    char marketCode[5] = {};
    Price price = 0;

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.name);
        f(21, r.marketCode);
        f(26, r.price);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static NewNameRecord decode(const uint8_t* in) { return kq::bytes::decodeFields<NewNameRecord>(in); }
};

struct NewNamesFile {
    static constexpr size_t headerSize = 6;
    PackedDate transferDate = 0;
    std::vector<NewNameRecord> records;
};

ReadResult readNewNamesFile(const char* path, NewNamesFile& file);
bool writeNewNamesFile(const char* path, const NewNamesFile& file);
