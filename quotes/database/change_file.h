// The winners protocol <xx>_gew.qxs and the losers protocol <xx>_verl.qxs in
// \kq_daten\<dir>\protokol\: the change of every security's price with the latest transfer.
//
// Layout (little-endian), the same for both:
//   0   int16     0
//   2   int16     c, number of records
//   4   12 bytes  0
//   16  c x 6     ChangeRecord
//
// ChangeRecord (6 bytes):
//   0   int32     change against the previous price in hundredths of a percent
//   4   int16     security number
// The winners file holds the changes >= 0 (largest first), the losers file those < 0
// (largest fall first).
//
// A losers file the merge wrote (three falls), 34 bytes:
//   00000000: 0000 0300 0000 0000 0000 0000 0000 0000  0, c = 3, 12 zero bytes
//   00000010: b4e2 ffff 0200 78ec ffff 0000 a9fb ffff  -7500 number 2 | -5000 number 0 | -1111
//   00000020: 0100                                     number 1
// An empty winners or losers file is the 16-byte header alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quote_types.h"
#include "records/fields.h"

struct ChangeRecord {
    static constexpr size_t size = 6;
    int32_t change = 0;
    int16_t number = 0;

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.change);
        f(4, r.number);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static ChangeRecord decode(const uint8_t* in) { return kq::bytes::decodeFields<ChangeRecord>(in); }
};

struct ChangeFile {
    static constexpr size_t headerSize = 16;
    std::vector<ChangeRecord> records;
};

ReadResult readChangeFile(const char* path, ChangeFile& file);
bool writeChangeFile(const char* path, const ChangeFile& file);
