// The exchange table \kq_daten\bp_daten.qxs and the paths of every quote file of an exchange.
//
// Layout (little-endian):
//   0   int16     n, number of exchanges
//   2   12 bytes  rest of the header, not interpreted (kept for a byte-exact rewrite)
//   14  n x 23    ExchangeEntry, in display order
//
// ExchangeEntry (23 bytes):
//   0   char[11]  display name, up to 10 characters ("München")
//   11  char[9]   directory under \kq_daten\, up to 8 characters ("muenchen")
//   20  char[3]   file prefix, 2 lower-case letters ("mn")
//
// The program only reads this file; the installation puts it in place.
//
// The starter set's table, 83 bytes:
//   00000000: 0300 0000 0000 0000 0000 0000 0000 4dfc  n = 3, 12 bytes rest, "M\xfc" (CP1252 "Mü")
//   00000010: 6e63 6865 6e00 0000 006d 7565 6e63 6865  "nchen" 0 0 0 0 | "muenche"
//   00000020: 6e00 6d6e 0042 6572 6c69 6e00 0000 0000  "n" 0 | "mn" 0 | "Berlin" 0 ...
//   00000030: 6265 726c 696e 0000 0062 6e00 4672 616e  "berlin" 0 0 0 | "bn" 0 | "Fran"
//   00000040: 6b66 7572 7400 0066 7261 6e6b 6675 7200  "kfurt" 0 0 | "frankfur" 0
//   00000050: 666d 00                                  "fm" 0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quote_types.h"
#include "records/fields.h"

struct ExchangeEntry {
    static constexpr size_t size = 23;
    char displayName[11] = {};
    char directory[9] = {};
    char prefix[3] = {};

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.displayName);
        f(11, r.directory);
        f(20, r.prefix);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static ExchangeEntry decode(const uint8_t* in) { return kq::bytes::decodeFields<ExchangeEntry>(in); }
};

struct ExchangeTable {
    static constexpr size_t headerSize = 14;
    std::array<uint8_t, 12> rest{};  // header bytes 2..13
    std::vector<ExchangeEntry> entries;
};

constexpr const char* exchangeTablePath = "\\kq_daten\\bp_daten.qxs";

// Reads the whole table. Entries beyond the end of a short file are not invented.
ReadResult readExchangeTable(const char* path, ExchangeTable& table);
bool writeExchangeTable(const char* path, const ExchangeTable& table);

// The paths of an exchange's files, without drive letter, from its entry:
//   \kq_daten\<dir>\<xx>_daten.qxs  _daten.baq  _lday.qld
//   \kq_daten\<dir>\protokol\<xx>_new.qxs  _miss.qxs  _gew.qxs  _verl.qxs
//   \kq_daten\<dir>\archiv\ (yearly archives <xx>_<yyyy>.arh, in the data file's layout)
struct ExchangePaths {
    std::string directory;         // \kq_daten\<dir>
    std::string archiveDirectory;  // \kq_daten\<dir>\archiv\ (with the closing backslash)
    std::string dataFile;
    std::string backupFile;
    std::string lastDayFile;
    std::string newNamesFile;
    std::string missingFile;
    std::string winnersFile;
    std::string losersFile;
};

ExchangePaths exchangePaths(const ExchangeEntry& entry);
ExchangePaths exchangePaths(const char* directory, const char* prefix);
