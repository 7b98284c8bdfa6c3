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
    static void fields(auto& f, auto& r) { f(0, r.name); f(21, r.marketCode); f(26, r.price); }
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
