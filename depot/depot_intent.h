// The intent record of a depot change that spans more than one file: "NAME.QXI" beside the
// depot "NAME.QXD" (the listings' patterns never match it).
//
// A sale rewrites the archive and then the depot, and a split rewrites the data file and then
// the depots that hold the security; a crash in between would count the pieces twice or leave
// them unsplit. So before the first write the change puts down what each of its depot files
// is to hold, and it removes the record after the last write. The next operation on that depot
// (settleDepotFiles, the one entry point) finds the record and finishes the change: it writes
// the files as recorded, which is the same whether they were written before or not. A split's
// record holds the security's row of prices as the split saves it: the depot is adjusted only
// when the data file holds exactly those prices, and otherwise the record goes unused.
//
// Layout (little-endian), written whole through the depot files' replace:
//   0    char[4]   "KQIR"
//   4    int32     length d of the depot's new bytes, -1 when the depot is not written
//   8    int32     length a of the archive's new bytes, -1 when the archive is not written
//   12   int16     1 when the change waits for the split prices below, else 0
//   14   char[80]  (1) the data file's DOS path, NUL-padded; else zero
//   94   int16     (1) the security's number in that data file; else 0
//   96   int32     (1) count n of its prices; else 0
//   100  n x int32 (1) the security's row of prices, one a date, as the split saves it
//   then d bytes of the depot, then a bytes of the archive.
// A record of any other length is damaged: it is removed without being carried out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quotes/database/quote_types.h"

struct DepotIntent {
    std::optional<std::vector<uint8_t>> depot, archive;  // the new bytes of each file written
    // A split's condition: the row of `securityNumber` in `dataPath` holds `splitPrices`.
    std::string dataPath;  // empty: no condition
    int16_t securityNumber = 0;
    std::vector<Price> splitPrices;
};

// The intent record beside a depot or its archive: the path's last three characters "qxi".
std::string intentPathOf(const std::string& depotPath);

// The record's bytes, and back (false for a damaged record).
std::vector<uint8_t> encodeIntent(const DepotIntent& intent);
bool decodeIntent(const std::vector<uint8_t>& bytes, DepotIntent& intent);

// Puts the record down beside the depot at `depotPath`; false (and no record) when it cannot be
// written whole, so the change must not begin.
bool writeIntent(const char* depotPath, const DepotIntent& intent);

// Carries out the record beside `depotPath`, if there is one, and removes it: its files are
// written as recorded, a split's only when its prices are saved. False when a file could not
// be written; the record then stays for the next attempt.
bool finishIntent(const char* depotPath);

// Removes the record of a change that did not take place.
void dropIntent(const char* depotPath);
