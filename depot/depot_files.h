// Depot files (.qxd) and depot archive files (.qxa) in \kq_daten\depot\.
//
// DepotFileHeader (16 bytes, first in both files; little-endian):
//   0   int16     always 0
//   2   int16     count of the records that follow (positions, or archive records)
//   4   12 bytes  reserved, written as zero
//
// Depot file: header, CostSettings (40 bytes, the depot's current costs), count x DepotPosition
// (100 bytes each, ascending by name under nameOrder). A new depot is 56 bytes.
// Archive file: header, count x ArchiveRecord (168 bytes each, in the order of sale). No costs.
//
// CostSettings (40 bytes), five IEEE doubles:
//   0 provisionPercent  8 provisionMinimum (DM)  16 courtagePercent  24 limitFee (DM)  32 otherFees (DM)
//
// DepotPosition (100 bytes):
//   0   char[21]  name as listed in the quote database, at most 20 characters
//   21  char[5]   market code as the quote database stores it ("MNVI"; holds "MN", "BN" or "FM")
//   26  int16     security number within its exchange (key of the last-day table)
//   28  int32     quantity ("Stück")
//   32  CostSettings  the depot's costs at the time of the purchase
//   72  double    purchase price per piece, DM
//   80  double    purchase sum including costs, DM
//   88  char[11]  purchase date text as typed, meant as dd.mm.yyyy
//   99  byte      reserved (kept as read)
//
// ArchiveRecord (168 bytes): bytes 0..99 as DepotPosition (quantity: pieces sold, purchase sum:
// cost basis of the pieces sold), then
//   100 CostSettings  the depot's costs at the time of the sale
//   140 double    sale price per piece, DM
//   148 double    sale proceeds after costs, DM
//   156 char[11]  sale date text as typed
//   167 byte      reserved (kept as read)
//
// Every operation opens, transfers and closes the file within the call. Whole files are
// replaced safely: the new content goes to "NAME.$XD" (the extension's first character
// replaced by "$"), the old file is renamed to "NAME.~XD", the new one takes its name, and only
// then the old one is deleted; a failed step puts the old file back, so a file is always
// either wholly old or wholly new and its count equals the records that follow. A change of
// more than one file puts down an intent record first (depot_intent.h).
//
// Every operation settles what a cut-off one left of the files it touches before it reads or
// tests them, through one entry point (settleDepotFiles).
//
// The starter set's erstes.qxd (six positions, 56 + 600 bytes), its first bytes:
//   00000000: 0000 0600 0000 0000 0000 0000 0000 0000  0, count = 6, 12 zero bytes
//   00000010: 0000 0000 0000 f03f 0000 0000 0020 4940  costs: provision 1.0 % | minimum 50.25
//   00000020: b81e 85eb 51b8 ae3f 0000 0000 0000 1440  courtage 0.06 % | limit fee 5.0
//   00000030: 0000 0000 0000 2440 484f 5046 454e 4c41  other fees 10.0 | "HOPFENLA
//   00000040: 4e44 2020 2020 2020 2020 2020 004d 4e56  ND" and blanks to 20, 0 | "MNV
//   00000050: 4900 1e00 3200 0000 0000 0000 0000 f03f  I" 0 | number 30 | 50 pieces | costs...
//   00000060: ...                                      purchase costs as above (40 bytes)
//   00000080: d7a3 703d 0aa3 7140 6f81 04c5 07e1 cb40  price 282.19 | sum 14274.0607
//   00000090: 3137 2e30 362e 3230 3234 0000 4953 4152  "17.06.2024" 0 | reserved 0 | "ISAR...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "records/fields.h"
#include "records/record_file.h"

struct DepotFileHeader {
    static constexpr size_t size = 16;
    int16_t first = 0;
    int16_t count = 0;
    uint8_t reserved[12] = {};

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.first);
        f(2, r.count);
        f(4, r.reserved);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static DepotFileHeader decode(const uint8_t* in) { return kq::bytes::decodeFields<DepotFileHeader>(in); }
};

struct CostSettings {
    static constexpr size_t size = 40;
    double provisionPercent = 0;
    double provisionMinimum = 0;
    double courtagePercent = 0;
    double limitFee = 0;
    double otherFees = 0;

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.provisionPercent);
        f(8, r.provisionMinimum);
        f(16, r.courtagePercent);
        f(24, r.limitFee);
        f(32, r.otherFees);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static CostSettings decode(const uint8_t* in) { return kq::bytes::decodeFields<CostSettings>(in); }
    bool operator==(const CostSettings&) const = default;
};

struct DepotPosition {
    static constexpr size_t size = 100;
    char name[21] = {};
    char marketCode[5] = {};
    int16_t securityNumber = 0;
    int32_t quantity = 0;
    CostSettings purchaseCosts;
    double purchasePrice = 0;
    double purchaseSum = 0;
    char purchaseDate[11] = {};
    uint8_t reserved = 0;

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.name);
        f(21, r.marketCode);
        f(26, r.securityNumber);
        f(28, r.quantity);
        f(32, r.purchaseCosts);
        f(72, r.purchasePrice);
        f(80, r.purchaseSum);
        f(88, r.purchaseDate);
        f(99, r.reserved);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static DepotPosition decode(const uint8_t* in) { return kq::bytes::decodeFields<DepotPosition>(in); }
};

struct ArchiveRecord {
    static constexpr size_t size = 168;
    DepotPosition bought;  // bytes 0..99: what was bought, for the pieces sold
    CostSettings saleCosts;
    double salePrice = 0;
    double saleProceeds = 0;
    char saleDate[11] = {};
    uint8_t reserved = 0;

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.bought);
        f(100, r.saleCosts);
        f(140, r.salePrice);
        f(148, r.saleProceeds);
        f(156, r.saleDate);
        f(167, r.reserved);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static ArchiveRecord decode(const uint8_t* in) { return kq::bytes::decodeFields<ArchiveRecord>(in); }
};

// The 16-bit count bounds an archive; it is read and written whole, so it has no other limit.
constexpr int maxArchiveRecords = INT16_MAX;

constexpr size_t depotCostsOffset = DepotFileHeader::size;
constexpr size_t depotPositionsOffset = DepotFileHeader::size + CostSettings::size;  // 56

// The depot files are replaced whole through the records' whole-file replace.
using kq::bytes::replaceWholeFile;

// The archive of a depot: the last three characters of its path replaced by "qxa".
std::string archivePathOf(const std::string& depotPath);

// The one entry point that settles a depot's files, given the path of the depot or of its
// archive: a replace of the depot, the archive or the intent record cut off between its renames
// gets its previous file back under its name, and an intent record left by a change cut off
// half way is finished (depot_intent.h). False when the record could not be carried out; the
// files must then not be read, since depot and archive may not agree yet.
bool settleDepotFiles(const char* path);

// The same for every depot, archive and intent record in `folder` (with its closing
// backslash), before the folder is listed: a depot left only under its replace's "~" name is
// listed under its own again.
void settleDepotFolder(const char* folder);

// The bytes of a whole depot or archive file, the header's count set to the records.
std::vector<uint8_t> depotBytes(const DepotFileHeader& header, const CostSettings& costs,
                                const std::vector<DepotPosition>& positions);
std::vector<uint8_t> archiveBytes(const DepotFileHeader& header, const std::vector<ArchiveRecord>& records);

// ---- depot ----------------------------------------------------------------------------------
// Header with count 0 and the costs, 56 bytes. False, with nothing touched, when a depot of the
// name is there already: a new depot never replaces one.
bool createDepot(const char* path, const CostSettings& costs);

// Header, cost block and the positions. False (and everything empty) when the file cannot be
// opened or read, or is damaged: shorter than header and cost block and the positions its count
// says, or with a negative count (a depot is never read short).
bool loadDepot(const char* path, DepotFileHeader& header, CostSettings& costs, std::vector<DepotPosition>& positions);
// The same read of the file as it stands, settling nothing: for a check that changes nothing.
bool readDepotFile(const char* path, DepotFileHeader& header, CostSettings& costs,
                   std::vector<DepotPosition>& positions);

// Replaces the file by header, costs and the positions in the given order; the header's count
// is set to the number of positions. The caller has settled the depot (by loading it).
bool rewriteDepot(const char* path, DepotFileHeader header, const CostSettings& costs,
                  const std::vector<DepotPosition>& positions);

// Writes the costs over the block at offset 16 of an existing depot and reads header and cost
// block back into the caller's copies; the positions are not touched.
bool writeCosts(const char* path, CostSettings& costs, DepotFileHeader* header = nullptr);

// ---- archive --------------------------------------------------------------------------------
// Header and records; false (and everything empty) as loadDepot.
bool loadArchive(const char* path, DepotFileHeader& header, std::vector<ArchiveRecord>& records);
bool readArchiveFile(const char* path, DepotFileHeader& header, std::vector<ArchiveRecord>& records);

// Adds one record at the end through a whole-file replace; a missing archive is created with
// count 1. False, with the archive as it was, when it exists but cannot be read whole, when
// it already holds maxArchiveRecords, or when the replace fails.
bool appendArchive(const char* path, const ArchiveRecord& record);

bool rewriteArchive(const char* path, DepotFileHeader header, const std::vector<ArchiveRecord>& records);
