// The missing-securities protocol \kq_daten\<dir>\protokol\<xx>_miss.qxs ("Fehlbestand"):
// securities of the data file without a price on the quote pages.
//
// Layout (little-endian):
//   0   int16     c, number of records
//   2   c x 28    MissingRecord, in security table order
//
// MissingRecord (28 bytes):
//   0   char[21]  name, 20 characters and terminator
//   21  char[5]   market code, 4 characters and terminator
//   26  int16     security number
//
// A missing-securities file the merge wrote (two records), 58 bytes:
//   00000000: 0200 4245 5441 2042 414e 4b20 2020 2020  c = 2 | "BETA BANK" and blanks to 20
//   00000010: 2020 2020 2020 004d 4e56 4100 0100 4741  0 | "MNVA" 0 | number 1 | "GA
//   00000020: 4d4d 4120 2020 2020 2020 2020 2020 2020  MMA" and blanks
//   00000030: 2020 004d 4e4b 4d00 0200                 0 | "MNKM" 0 | number 2
// An empty file is the count alone, 2 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quote_types.h"
#include "records/fields.h"

struct MissingRecord {
    static constexpr size_t size = 28;
    char name[21] = {};
    char marketCode[5] = {};
    int16_t number = 0;

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.name);
        f(21, r.marketCode);
        f(26, r.number);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static MissingRecord decode(const uint8_t* in) { return kq::bytes::decodeFields<MissingRecord>(in); }
};

struct MissingFile {
    static constexpr size_t headerSize = 2;
    std::vector<MissingRecord> records;
};

ReadResult readMissingFile(const char* path, MissingFile& file);
bool writeMissingFile(const char* path, const MissingFile& file);
