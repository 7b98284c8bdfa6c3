// The data file \kq_daten\<dir>\<xx>_daten.qxs of an exchange (and, with the same layout, its
// backup _daten.baq and the yearly archives .arh).
//
// Layout (little-endian, 16- and 32-bit numbers signed), parts in this order:
//   header            22 bytes
//     0   int16     m, market entries
//     2   int16     d, dates (columns of the price matrix)
//     4   int16     s, securities (security table, row-number table, matrix rows)
//     6   int16     f, free-number table entries
//     8   14 bytes  reserved, carried through every rewrite unchanged
//   market table      m x 24   MarketEntry
//   security table    s x 64   SecurityEntry, ascending by name (nameOrder), equal names by market code
//   row-number table  s x 2    security number of each matrix row, ascending
//   free-number table f x 2    [0] next never-used number, [1..f-1] released numbers, latest last
//   date table        d x 4    PackedDate, oldest first
//   price matrix      s x d x 4  Price; row r belongs to security rowNumbers[r], column k to dates[k]
//
// So the price of row r on date k lies at 22 + 24m + 66s + 2f + 4d + 4dr + 4k.
//
// MarketEntry (24 bytes):
//   0   char[21]  display name, up to 20 characters
//   21  char[3]   market code text, up to 2 characters; a security belongs to the market when
//                 this text occurs within its market code (empty: every security)
//
// SecurityEntry (64 bytes):
//   0   char[21]  name: 20 characters as on the quote page, blank-filled, terminator
//   21  char[12]  11-character text, "***********" for securities added by hand; read by nothing
//   33  char[5]   market code, 4 characters of the quote page's code ("MNVI") and terminator
//   38  int16     security number, unique within the exchange
//   40  PackedDate date of the highest price
//   44  Price     highest price ever stored
//   48  PackedDate date of the lowest price
//   52  Price     lowest price ever stored
//   56  PackedDate date of the transfer that created the entry (read by nothing)
//   60  char[4]   currency text "DM "
//
// The starter set's bn_daten.qxs (3 markets, 2546 dates, 12 securities), its first bytes:
//   00000000: 0300 f209 0c00 0100 0000 0000 0000 0000  m = 3, d = 2546, s = 12, f = 1, reserved
//   00000010: 0000 0000 0000 416c 6c65 2057 6572 7465  ... | market 0: "Alle Werte"
//   00000020: 0000 0000 0000 0000 0000 0000 0000 416d  0 ... code "" | market 1: "Am
//   00000030: 746c 6963 6865 7220 4861 6e64 656c 0000  tlicher Handel" 0
//   00000040: 0000 0041 4d00 4672 6569 7665 726b 6568  ... code "AM" | market 2: "Freiverkeh
//   00000050: 7200 0000 0000 0000 0000 0046 5600 42c4  r" ... code "FV" | security 0: "B\xc4
//   00000060: 5245 4e53 4945 4745 4c20 2020 2020 2020  RENSIEGEL" and blanks to 20
//   00000070: 2020 0020 2020 2020 2020 2020 2020 0042  0 | text of 11 blanks 0 | "B
//   00000080: 4e41 4d00 0700 968b 3401 f94b 0100 6cc9  NAM" 0 | number 7 | high date | high
//   00000090: 3301 4e6b 0000 c7a2 3301 444d 2000 4752  | low date | low | created | "DM " 0
//
// The matrix can be far larger than the tables (5,000 securities over ten years are 50 MB), so
// it is never held whole by the program's operations: DataFileReader gives the tables and one
// row at a time, DataFileWriter takes the tables and then the rows in order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "quote_types.h"
#include "records/byte_order.h"
#include "records/fields.h"

constexpr size_t dataHeaderSize = 22;
constexpr size_t marketEntrySize = 24;
constexpr size_t securityEntrySize = 64;
constexpr size_t numberSize = 2;
constexpr size_t dateSize = 4;
constexpr size_t priceSize = 4;

// Where everything of a data file lies, from its four counts: the one place of the layout's
// arithmetic.
struct DataShape {
    long long markets = 0, securities = 0, freeNumbers = 0, dates = 0;

    constexpr long long dateTableOffset() const {
        return dataHeaderSize + marketEntrySize * markets + (securityEntrySize + numberSize) * securities +
               numberSize * freeNumbers;
    }
    constexpr long long matrixOffset() const { return dateTableOffset() + dateSize * dates; }
    constexpr long long rowOffset(long long row) const { return matrixOffset() + priceSize * dates * row; }
    constexpr long long priceOffset(long long row, long long date) const { return rowOffset(row) + priceSize * date; }
    constexpr long long fileLength() const { return rowOffset(securities); }
};

struct MarketEntry {
    static constexpr size_t size = marketEntrySize;
    char name[21] = {};
    char code[3] = {};

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.name);
        f(21, r.code);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static MarketEntry decode(const uint8_t* in) { return kq::bytes::decodeFields<MarketEntry>(in); }
};

struct SecurityEntry {
    static constexpr size_t size = securityEntrySize;
    char name[21] = {};
    char text[12] = {};
    char marketCode[5] = {};
    int16_t number = 0;
    PackedDate highDate = 0;
    Price high = 0;
    PackedDate lowDate = 0;
    Price low = 0;
    PackedDate created = 0;
    char currency[4] = {};

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.name);
        f(21, r.text);
        f(33, r.marketCode);
        f(38, r.number);
        f(40, r.highDate);
        f(44, r.high);
        f(48, r.lowDate);
        f(52, r.low);
        f(56, r.created);
        f(60, r.currency);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static SecurityEntry decode(const uint8_t* in) { return kq::bytes::decodeFields<SecurityEntry>(in); }
};

// Everything of a data file but the price matrix. The counts of the header are the sizes of
// the vectors; only the reserved bytes are kept separately.
struct DataTables {
    std::array<uint8_t, 14> reserved{};
    std::vector<MarketEntry> markets;
    std::vector<SecurityEntry> securities;
    std::vector<int16_t> rowNumbers;
    std::vector<int16_t> freeNumbers;
    std::vector<PackedDate> dates;

    // The shape of the file these tables describe, and offsets in it.
    DataShape shape() const;
    long long dateTableOffset() const;
    long long matrixOffset() const;
    long long rowOffset(int row) const;
    long long fileLength() const;

    // The row of a security number (binary search over the ascending row numbers), or -1.
    int rowOf(int16_t number) const;

    // The tables agree with each other: as many row numbers as securities and counts that fit
    // the 16-bit header fields.
    bool consistent() const;
};

// The 24-character key of a security: its name filled with blanks to 20 characters and the
// first 4 characters of its market code, filled with blanks likewise (as the quote pages fill
// theirs), and a terminator.
void securityKey(const SecurityEntry& security, char (&key)[25]);

// The order of the security table under nameOrder: by name, and among equal names by market
// code (the order of the 24-character keys, by which the merge searches the table).
int securityOrder(const SecurityEntry& a, const SecurityEntry& b);

// The raw header as stored.
struct DataHeader {
    static constexpr size_t size = dataHeaderSize;
    int16_t markets = 0, dates = 0, securities = 0, freeNumbers = 0;
    std::array<uint8_t, 14> reserved{};

    // The one list of the fields and their offsets, for both directions.
    static void fields(auto& f, auto& r) {
        f(0, r.markets);
        f(2, r.dates);
        f(4, r.securities);
        f(6, r.freeNumbers);
        f(8, r.reserved);
    }
    void encode(uint8_t* out) const { kq::bytes::encodeFields(*this, out); }
    static DataHeader decode(const uint8_t* in) { return kq::bytes::decodeFields<DataHeader>(in); }
};

// ---- security numbers ---------------------------------------------------------------------
// Entry 0 of the free-number table is the next never-used number; the entries behind it are
// released numbers, the latest last. An empty table counts as a counter of 0.

// A number for a new security: the latest released one when there is one and `reuseReleased`
// is set (the table shrinks by one), otherwise the counter, which then grows by one.
// Returns -1 (and changes nothing) when the counter has run out of 16-bit numbers.
int16_t allocateNumber(std::vector<int16_t>& freeNumbers, bool reuseReleased = true);

// Releases the number of a deleted security for reuse.
void releaseNumber(std::vector<int16_t>& freeNumbers, int16_t number);

// ---- streamed reading ---------------------------------------------------------------------
class DataFileReader {
public:
    // Opens the file and reads header and tables. A header whose counts do not fit the file's
    // length is bounded: the tables hold the complete entries that are there and rowCount()
    // says how many whole rows the matrix has. `forUpdate` opens it "r+b" for the in-place
    // changes below (price corrections, a renamed security).
    ReadResult open(const char* path, bool forUpdate = false);

    const DataTables& tables() const { return tables_; }
    // The tables to keep: row reading goes on without them.
    DataTables takeTables() { return std::move(tables_); }
    const DataHeader& header() const { return header_; }  // as stored, before bounding
    long long matrixOffset() const { return matrixOffset_; }
    int rowCount() const { return rows_; }  // whole rows present in the file
    int dateCount() const { return int(dates_); }

    // Reads row r (d prices) into `prices`; false past the end or on a read failure.
    bool readRow(int row, std::vector<Price>& prices);
    // Reads `count` prices of row r from column `first` on into `prices`. Where the rest of the
    // row or the part itself is `skippedAlone` bytes or more, only the part is read, with one
    // seek and one read; otherwise the row comes in a block with those after it.
    bool readRowPart(int row, int first, int count, std::vector<Price>& prices);
    // The same part as stored (priceSize bytes a price) into `bytes`, read the same way: for a
    // caller that hands the prices on unchanged.
    bool readRowPartBytes(int row, int first, int count, uint8_t* bytes);
    // A page of the disk: the system reads whole pages, so skipping less saves no reading, only
    // costs a read of its own.
    static constexpr size_t skippedAlone = 4096;
    // Reads price k of row r alone.
    bool readPrice(int row, int column, Price& price);
    // Tables and rows are read in blocks of about 64 KB: one read per row would cost a system
    // call each, which for short rows costs more than the copying itself.
    static constexpr size_t blockSize = 64 * 1024;

    // In-place changes, only after open(path, true) of a complete file. Nothing in the file
    // moves: the security table keeps its number of entries (it may be re-sorted), a row or a
    // price is written over the old one. tables() shows the written security table.
    bool writeSecurities(const std::vector<SecurityEntry>& securities);
    bool writeRow(int row, const std::vector<Price>& prices);
    bool writePrice(int row, int column, Price price);

    // True when the file closed cleanly (after in-place changes: they reached the disk).
    bool close() { return file_.close(); }

private:
    bool writeAt(long long offset, const uint8_t* bytes, size_t size);
    bool holdRow(int row);

    kq::bytes::File file_;
    bool update_ = false;
    DataTables tables_;
    DataHeader header_;
    long long matrixOffset_ = 0;
    int rows_ = 0;
    size_t dates_ = 0;
    std::vector<uint8_t> chunk_;
    long long chunkStart_ = 0, chunkEnd_ = 0;  // file range held in chunk_
};

// ---- streamed writing ---------------------------------------------------------------------
class DataFileWriter {
public:
    // Creates (or truncates) the file. `mode` is "wb" unless a caller needs another.
    bool create(const char* path, const char* mode = "wb");
    // Header and tables; the header's counts are the sizes of the tables.
    bool writeTables(const DataTables& tables) { return writeTables(tables, tables.dates, tables.reserved); }
    // The same with the date table `dates` and the reserved header bytes `reserved` in place of
    // those of `tables` (a part of another file's tables, written without copying them).
    bool writeTables(const DataTables& tables, std::span<const PackedDate> dates,
                     const std::array<uint8_t, 14>& reserved);
    // The next row of the matrix: exactly as many prices as the tables have dates.
    bool writeRow(const Price* prices, size_t count);
    bool writeRow(const std::vector<Price>& prices) { return writeRow(prices.data(), prices.size()); }
    // The next row as stored: `count` prices of priceSize bytes each, as readRowPartBytes gives them.
    bool writeRowBytes(const uint8_t* bytes, size_t count);
    // The place of the next row's priceSize * count bytes in the write block, for a caller that
    // reads the row as stored straight into it (saving a copy); it must be filled before any
    // other call. nullptr, and the writer failed, when the row does not fit the tables.
    uint8_t* nextRow(size_t count);
    // Closes the file; true only when every part was written and there were as many rows as
    // securities.
    bool finish();

    int rowsWritten() const { return rows_; }

    // The file is written a block at a time, each write covering one block of the file
    // exactly. The system keeps a file in the page cache in pieces as large and as aligned as
    // the writes that made it; a view maps large pieces with few faults, so a file written this
    // way is read at many places (a year's part of each row) in a quarter of the time it takes
    // when written in 64 KB, and it is written and committed faster too. Not 2 MB: on the
    // development machine (a virtual machine) new files in pieces of 2 MB were at times a
    // third slower to write, the kernel zeroing their memory anew; in 1 MB they were not.
    static constexpr size_t blockSize = 1024 * 1024;

private:
    kq::bytes::File file_;
    bool ok_ = false;
    bool tablesDone_ = false;
    int rows_ = 0;
    int expectedRows_ = 0;
    size_t dates_ = 0;
    // Grown without being cleared first: every byte is written before it goes to the file.
    struct Uncleared : std::allocator<uint8_t> {
        template <class U>
        struct rebind {
            using other = Uncleared;
        };
        void construct(uint8_t*) {}
        void construct(uint8_t* at, uint8_t value) { *at = value; }
    };
    std::vector<uint8_t, Uncleared> buffer_;  // from a block boundary of the file on
    // Writes the gathered block once it is full and keeps what lies beyond it.
    bool spill();
};

// The latest price other than 0 of the security numbered `number`: what it was last quoted at.
// 0 when its row has none, when the file has no such row, or when the file is not whole.
Price latestStoredPrice(const char* path, int16_t number);

// ---- whole files (small files: starter data, tests, tools) ------------------------------
struct DataFile {
    DataTables tables;
    std::vector<std::vector<Price>> rows;  // rows[r][k]
};

ReadResult readDataFile(const char* path, DataFile& file);

// Whether the file is whole: ok when its length is exactly what its header's counts say,
// truncated when it is shorter or longer (a save that was cut off), notOpened when it is not
// there. Reads the header only.
ReadResult checkDataFile(const char* path);
bool writeDataFile(const char* path, const DataFile& file);
