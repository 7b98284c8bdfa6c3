/*
 * Reads, patches and writes the data file: a header with the counts, five tables, then one row of
 * prices per security. The reader loads the tables on open and fetches prices from the matrix on
 * demand, through one block of neighbouring rows that its read methods share and its writes
 * invalidate. The writer must be driven in file order: create, writeTables, one row for each
 * security, finish; its ok_ flag stays false after a failure, so finish reports errors of earlier
 * steps. The functions at the end build on these two classes or on the header alone.
 */
#include "data_file.h"

#include <algorithm>
#include <cstring>

#include "text/text.h"

using namespace kq::bytes;

// ---- tables -------------------------------------------------------------------------------

DataShape DataTables::shape() const {
    // The order is markets, securities, free numbers, dates, as in the other places that build a
    // DataShape. All four are plain counts, so a swapped pair would compile and shift every
    // offset.
    return {(long long)markets.size(), (long long)securities.size(), (long long)freeNumbers.size(),
            (long long)dates.size()};
}

long long DataTables::dateTableOffset() const { return shape().dateTableOffset(); }

long long DataTables::matrixOffset() const { return shape().matrixOffset(); }

long long DataTables::rowOffset(int row) const { return shape().rowOffset(row); }

long long DataTables::fileLength() const { return shape().fileLength(); }

// A binary search, so rowNumbers must be ascending. With {0, 2, 5}, number 2 gives row 1; number 3
// lands on the 5, does not match and gives -1.
int DataTables::rowOf(int16_t number) const {
    auto it = std::lower_bound(rowNumbers.begin(), rowNumbers.end(), number);
    return it != rowNumbers.end() && *it == number ? int(it - rowNumbers.begin()) : -1;
}

// The header stores each count as an int16, so a larger table could not be described by it. Each
// security also needs its row number, since the file keeps no separate count for that table.
bool DataTables::consistent() const {
    auto fits = [](size_t n) { return n <= size_t(INT16_MAX); };
    return rowNumbers.size() == securities.size() && fits(markets.size()) && fits(securities.size()) &&
           fits(freeNumbers.size()) && fits(dates.size());
}

// ---- numbers ------------------------------------------------------------------------------

int16_t allocateNumber(std::vector<int16_t>& freeNumbers, bool reuseReleased) {
    // Entry 0 is the next number never used; the entries behind it are a stack of released
    // numbers. From {7, 3, 5}, reuse returns 5 and leaves {7, 3}, while no reuse returns 7 and
    // leaves {8, 3, 5}. An empty list starts counting at 0.
    if (freeNumbers.empty()) freeNumbers.push_back(0);
    if (reuseReleased && freeNumbers.size() >= 2) {
        int16_t n = freeNumbers.back();
        freeNumbers.pop_back();
        return n;
    }
    int16_t n = freeNumbers[0];
    // The counter has run out, or is damaged. The list stays as it was and the caller gets -1,
    // which it must not use as a number.
    if (n < 0 || n == INT16_MAX) return -1;  // never hand out a number twice
    freeNumbers[0] = int16_t(n + 1);
    return n;
}

void releaseNumber(std::vector<int16_t>& freeNumbers, int16_t number) {
    // Without the counter in front, the released number would itself become entry 0 and be taken
    // for the next unused one.
    if (freeNumbers.empty()) freeNumbers.push_back(0);
    freeNumbers.push_back(number);
}

// ---- reader -------------------------------------------------------------------------------

ReadResult DataFileReader::open(const char* path, bool forUpdate) {
    // All state is reset before the result of opening is looked at, so a reader used a second time
    // keeps nothing of the former file even when this open fails.
    file_ = File(path, forUpdate ? "r+b" : "rb");
    update_ = false;
    tables_ = DataTables{};
    header_ = DataHeader{};
    matrixOffset_ = 0;
    rows_ = 0;
    dates_ = 0;
    chunk_.clear();
    chunkStart_ = chunkEnd_ = 0;
    if (!file_) return ReadResult::notOpened;
    // The reader moves whole blocks itself: each read of the stream is then one of the disk's.
    dos::setvbuf(file_.get(), nullptr, _IONBF, 0);
    long long length = file_.length();
    uint8_t head[dataHeaderSize];
    if (length < (long long)dataHeaderSize || !file_.read(head, sizeof head)) {
        file_.close();
        return ReadResult::truncated;
    }
    header_ = DataHeader::decode(head);
    tables_.reserved = header_.reserved;

    long long pos = dataHeaderSize;
    // Turns false at the first sign of a short or damaged file. The result is then truncated, but
    // what was read up to there stays available.
    bool whole = true;
    // How many of `count` entries of `size` bytes the rest of the file holds. Behind a table
    // that was cut short nothing is where the header puts it, so nothing more is read.
    auto bounded = [&](int count, size_t size) {
        if (count < 0) whole = false;  // a negative count is damage, not an empty table
        long long wanted = whole ? count : 0;
        // With 100 bytes left, 30 entries of 4 bytes are cut to 25 and whole turns false; every
        // later table then gets a count of 0.
        long long there = std::max(0LL, (length - pos) / (long long)size);
        if (there < wanted) whole = false;
        return int(std::min(wanted, there));
    };
    // Reads n entries of `size` bytes a block at a time (so a table is not held twice) and
    // hands each to `take`.
    std::vector<uint8_t> block;
    auto readEntries = [&](int n, size_t size, auto take) {
        // At least one entry per block, otherwise an entry larger than the block would give 0 and
        // the loop would not advance.
        size_t perBlock = std::max<size_t>(1, blockSize / size);
        for (int done = 0; done < n;) {
            int count = int(std::min<size_t>(perBlock, size_t(n - done)));
            block.resize(count * size);
            if (!file_.read(block.data(), block.size())) return false;
            for (int i = 0; i < count; ++i) take(block.data() + i * size);
            done += count;
            pos += (long long)block.size();
        }
        return true;
    };
    // For a read that fails although the length promised the bytes. The file is closed, so no rows
    // can be read; a file that is merely too short stays open for the rows it does hold.
    auto fail = [&] {
        file_.close();
        return ReadResult::truncated;
    };

    int m = bounded(header_.markets, marketEntrySize);
    tables_.markets.reserve(m);
    if (!readEntries(m, marketEntrySize, [&](const uint8_t* p) { tables_.markets.push_back(MarketEntry::decode(p)); }))
        return fail();
    int s = bounded(header_.securities, securityEntrySize);
    tables_.securities.reserve(s);
    if (!readEntries(s, securityEntrySize,
                     [&](const uint8_t* p) { tables_.securities.push_back(SecurityEntry::decode(p)); }))
        return fail();
    // Counted by the securities, as the header has no count of its own for the row numbers.
    int r = bounded(s, numberSize);
    tables_.rowNumbers.reserve(r);
    if (!readEntries(r, numberSize, [&](const uint8_t* p) { tables_.rowNumbers.push_back(get16(p)); })) return fail();
    int f = bounded(header_.freeNumbers, numberSize);
    tables_.freeNumbers.reserve(f);
    if (!readEntries(f, numberSize, [&](const uint8_t* p) { tables_.freeNumbers.push_back(get16(p)); })) return fail();
    int d = bounded(header_.dates, dateSize);
    tables_.dates.reserve(d);
    if (!readEntries(d, dateSize, [&](const uint8_t* p) { tables_.dates.push_back(get32(p)); })) return fail();

    matrixOffset_ = pos;
    dates_ = size_t(d);
    if (whole) {
        long long rowBytes = (long long)priceSize * d;
        // Without dates a row has no bytes, so all rows count as present and the division by zero
        // is avoided. Otherwise only whole rows count: 3 dates make rows of 12 bytes, and 30
        // remaining bytes hold 2 of them. Bytes behind the last row are not objected to here,
        // unlike in checkDataFile.
        long long there = rowBytes == 0 ? s : (length - pos) / rowBytes;
        rows_ = int(std::min<long long>(s, there));
        if (rows_ < s) whole = false;
    }
    // Changes in place only where every table sits where the header says.
    update_ = forUpdate && whole;
    return whole ? ReadResult::ok : ReadResult::truncated;
}

bool DataFileReader::writeAt(long long offset, const uint8_t* bytes, size_t size) {
    if (!update_ || !file_) return false;
    chunkStart_ = chunkEnd_ = 0;  // the block read before may hold the old bytes
    // The flush hands the bytes on before success is reported, and C requires a flush or a seek
    // between writing and reading on the same update stream.
    return file_.seek(long(offset)) && file_.write(bytes, size) && dos::fflush(file_.get()) == 0;
}

bool DataFileReader::writeSecurities(const std::vector<SecurityEntry>& securities) {
    // The table is overwritten in place, so its length must not change: everything behind it would
    // otherwise sit at the wrong offset.
    if (securities.size() != tables_.securities.size()) return false;
    std::vector<uint8_t> bytes(securities.size() * securityEntrySize);
    for (size_t i = 0; i < securities.size(); ++i) securities[i].encode(bytes.data() + i * securityEntrySize);
    long long at = dataHeaderSize + marketEntrySize * (long long)tables_.markets.size();
    if (!writeAt(at, bytes.data(), bytes.size())) return false;
    // The table in memory follows only after the write succeeded; a refused or failed call leaves
    // it as it was.
    tables_.securities = securities;
    return true;
}

bool DataFileReader::writeRow(int row, const std::vector<Price>& prices) {
    // Bounded by the rows actually found in the file, and only a full row is accepted, so a write
    // cannot run into the next row.
    if (row < 0 || row >= rows_ || prices.size() != dates_) return false;
    std::vector<uint8_t> bytes(priceSize * dates_);
    put32s(bytes.data(), prices.data(), dates_);
    return writeAt(matrixOffset_ + (long long)(priceSize * dates_) * row, bytes.data(), bytes.size());
}

bool DataFileReader::writePrice(int row, int column, Price price) {
    if (row < 0 || row >= rows_ || column < 0 || size_t(column) >= dates_) return false;
    uint8_t b[priceSize];
    put32(b, price);
    // Row 2, column 5 with 10 dates lies 4 * 10 * 2 + 4 * 5 = 100 bytes behind the start of the
    // matrix.
    return writeAt(matrixOffset_ + (long long)(priceSize * dates_) * row + priceSize * column, b, sizeof b);
}

// Row `row` whole in chunk_, with the whole rows after it that fit the block (at least this one).
bool DataFileReader::holdRow(int row) {
    const long long rowBytes = (long long)(priceSize * dates_);
    const long long offset = matrixOffset_ + rowBytes * row;
    if (offset >= chunkStart_ && offset + rowBytes <= chunkEnd_) return true;
    long long rowsThere = rows_ - row;
    // As many whole rows as fit, but no more than remain. If a block were 1000 bytes, rows of 300
    // would be fetched 3 at a time and a row of 1200 alone. Reading rows in ascending order thus
    // needs few disk reads.
    long long count =
        std::min<long long>(rowsThere, std::max<long long>(1, rowBytes ? (long long)blockSize / rowBytes : rowsThere));
    chunk_.resize(size_t(count * rowBytes));
    // The buffer is about to be overwritten. Emptying the range first keeps a failed read from
    // leaving bytes that pass for valid ones.
    chunkStart_ = chunkEnd_ = 0;
    if (!file_.seek(long(offset)) || !file_.read(chunk_.data(), chunk_.size())) return false;
    chunkStart_ = offset;
    chunkEnd_ = offset + (long long)chunk_.size();
    return true;
}

bool DataFileReader::readRow(int row, std::vector<Price>& prices) { return readRowPart(row, 0, int(dates_), prices); }

bool DataFileReader::readRowPart(int row, int first, int count, std::vector<Price>& prices) {
    // A negative count would turn into a huge size; it becomes 0 here and is refused by the range
    // check in readRowPartBytes.
    prices.resize(size_t(std::max(count, 0)));
    // The stored bytes land where their prices go and are decoded in place.
    if (!readRowPartBytes(row, first, count, reinterpret_cast<uint8_t*>(prices.data()))) return false;
    get32sInPlace(prices.data(), prices.size());
    return true;
}

bool DataFileReader::readRowPartBytes(int row, int first, int count, uint8_t* bytes) {
    // The sum is formed in size_t, so large values of first and count cannot overflow an int and
    // slip past the check.
    if (row < 0 || row >= rows_ || first < 0 || count < 0 || size_t(first) + size_t(count) > dates_ || !file_)
        return false;
    const size_t rowBytes = priceSize * dates_, partBytes = priceSize * size_t(count);
    const long long offset = matrixOffset_ + (long long)rowBytes * row + (long long)priceSize * first;
    if (partBytes == 0) return true;
    // Read directly when much of the row would be skipped or the part is large itself. If
    // skippedAlone were 100, 40 bytes out of a 400-byte row would skip 360 and be read alone; 40
    // out of 120 skip only 80 and go through the block.
    if (rowBytes - partBytes >= skippedAlone || partBytes >= skippedAlone) {
        // Only the part, one seek and one read straight into its place (a block would only
        // copy it once more). The block stays valid: reading elsewhere does not change the file.
        return file_.seek(long(offset)) && file_.read(bytes, partBytes);
    }
    if (!holdRow(row)) return false;
    std::memcpy(bytes, chunk_.data() + (offset - chunkStart_), partBytes);
    return true;
}

bool DataFileReader::readPrice(int row, int column, Price& price) {
    if (row < 0 || row >= rows_ || column < 0 || size_t(column) >= dates_ || !file_) return false;
    long long offset = matrixOffset_ + (long long)(priceSize * dates_) * row + priceSize * column;
    // A price within the held block costs no disk access. Otherwise just its own bytes are read
    // and no block is loaded for it.
    if (offset >= chunkStart_ && offset + (long long)priceSize <= chunkEnd_) {
        price = get32(chunk_.data() + (offset - chunkStart_));
        return true;
    }
    uint8_t b[priceSize];
    chunkStart_ = chunkEnd_ = 0;  // the file position moves away from the block
    if (!file_.seek(long(offset)) || !file_.read(b, sizeof b)) return false;
    price = get32(b);
    return true;
}

// ---- writer -------------------------------------------------------------------------------

bool DataFileWriter::create(const char* path, const char* mode) {
    file_ = File(path, mode);
    ok_ = bool(file_);
    // Every write is a whole block: the stream need not gather them again.
    if (ok_) dos::setvbuf(file_.get(), nullptr, _IONBF, 0);
    tablesDone_ = false;
    rows_ = expectedRows_ = 0;
    dates_ = 0;
    return ok_;
}

bool DataFileWriter::writeTables(const DataTables& t, std::span<const PackedDate> dates,
                                 const std::array<uint8_t, 14>& reserved) {
    // The dates come separately from the tables, so that a file can take the tables whole but only
    // some of their dates; consistent() sees only t.dates, hence the extra check. A refusal also
    // clears ok_, which spoils the file for good.
    if (!ok_ || tablesDone_ || !t.consistent() || dates.size() > size_t(INT16_MAX)) return ok_ = false;
    DataHeader h;
    h.markets = int16_t(t.markets.size());
    h.dates = int16_t(dates.size());
    h.securities = int16_t(t.securities.size());
    h.freeNumbers = int16_t(t.freeNumbers.size());
    h.reserved = reserved;
    // Encoded a block at a time, so that the tables are never held twice. The buffer holds a
    // block and the entry or row that completes it, a small file no more than itself.
    buffer_.clear();
    const DataShape shape{h.markets, h.securities, h.freeNumbers, h.dates};
    const size_t largestPiece = std::max(securityEntrySize, priceSize * dates.size());
    buffer_.reserve(size_t(std::min<long long>(blockSize + largestPiece, shape.fileLength())));
    // Gives n bytes at the end of the buffer. The pointer holds only until the next call, which
    // may shift or move the buffer, so each piece is encoded before the next is requested. A
    // failed write shows in ok_, returned at the end.
    auto room = [&](size_t n) {
        spill();
        size_t at = buffer_.size();
        buffer_.resize(at + n);
        return buffer_.data() + at;
    };
    h.encode(room(dataHeaderSize));
    for (const auto& e : t.markets) e.encode(room(marketEntrySize));
    for (const auto& e : t.securities) e.encode(room(securityEntrySize));
    for (int16_t n : t.rowNumbers) put16(room(numberSize), n);
    for (int16_t n : t.freeNumbers) put16(room(numberSize), n);
    for (PackedDate d : dates) put32(room(dateSize), d);
    tablesDone_ = true;
    expectedRows_ = int(t.securities.size());
    dates_ = dates.size();
    return ok_;
}

// Writes one block once the buffer holds that much and moves the rest to the front: with blocks of
// 1000, a buffer of 1100 keeps 100. The block is dropped even after a failure, as the file is lost
// by then anyway.
bool DataFileWriter::spill() {
    if (buffer_.size() < blockSize) return ok_;
    ok_ = ok_ && file_.write(buffer_.data(), blockSize);
    buffer_.erase(buffer_.begin(), buffer_.begin() + blockSize);
    return ok_;
}

bool DataFileWriter::writeRow(const Price* prices, size_t count) {
    // A row of the wrong length or one too many is not just skipped: it makes the whole file count
    // as failed, because later rows would no longer match their securities.
    if (!ok_ || !tablesDone_ || count != dates_ || rows_ >= expectedRows_ || !spill()) return ok_ = false;
    size_t at = buffer_.size();
    buffer_.resize(at + priceSize * count);
    put32s(buffer_.data() + at, prices, count);
    ++rows_;
    return true;
}

bool DataFileWriter::writeRowBytes(const uint8_t* bytes, size_t count) {
    uint8_t* row = nextRow(count);
    if (row) std::memcpy(row, bytes, priceSize * count);
    return row != nullptr;
}

// Reserves the next row inside the buffer and counts it as written at once. The caller must fill
// all of it with prices in their stored form before calling the writer again, since the next spill
// can move the bytes.
uint8_t* DataFileWriter::nextRow(size_t count) {
    if (!ok_ || !tablesDone_ || count != dates_ || rows_ >= expectedRows_ || !spill()) {
        ok_ = false;
        return nullptr;
    }
    // Never null: the tables reserved room for at least the header.
    const size_t at = buffer_.size();
    buffer_.resize(at + priceSize * count);
    ++rows_;
    return buffer_.data() + at;
}

bool DataFileWriter::finish() {
    ok_ = ok_ && file_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
    // Too few rows is a failure too: the header has already promised one per security.
    bool complete = ok_ && tablesDone_ && rows_ == expectedRows_;
    // The file is closed whatever happened before, and a failing close counts as a failed write.
    // With ok_ cleared afterwards, the writer accepts nothing until the next create.
    bool closed = file_.close();
    ok_ = false;
    return complete && closed;
}

// ---- whole files --------------------------------------------------------------------------

ReadResult readDataFile(const char* path, DataFile& file) {
    file = DataFile{};
    DataFileReader reader;
    ReadResult result = reader.open(path);
    // Only a file that did not open ends here. A truncated one goes on, and the caller gets its
    // readable tables and rows together with that result.
    if (result == ReadResult::notOpened) return result;
    // The tables can be taken before the rows are read, because the reader finds rows by its own
    // offset, row count and date count.
    file.tables = reader.takeTables();
    file.rows.resize(reader.rowCount());
    for (int r = 0; r < reader.rowCount(); ++r)
        if (!reader.readRow(r, file.rows[r])) {
            file.rows.resize(r);
            return ReadResult::truncated;
        }
    return result;
}

ReadResult checkDataFile(const char* path) {
    File f(path, "rb");
    if (!f) return ReadResult::notOpened;
    uint8_t head[dataHeaderSize];
    const long long length = f.length();
    if (length < (long long)dataHeaderSize || !f.read(head, sizeof head)) return ReadResult::truncated;
    const DataHeader h = DataHeader::decode(head);
    // Negative counts could cancel out in the computed length, so they are refused before it is
    // compared.
    if (h.markets < 0 || h.dates < 0 || h.securities < 0 || h.freeNumbers < 0) return ReadResult::truncated;
    // The length must match exactly, so one byte too many fails as well as one too few. The tables
    // and prices themselves are not looked at.
    return DataShape{h.markets, h.securities, h.freeNumbers, h.dates}.fileLength() == length ? ReadResult::ok
                                                                                             : ReadResult::truncated;
}

bool writeDataFile(const char* path, const DataFile& file) {
    // Checked before create, so that a mismatch does not cost an existing file its contents.
    if (file.rows.size() != file.tables.securities.size()) return false;
    DataFileWriter writer;
    if (!writer.create(path) || !writer.writeTables(file.tables)) {
        writer.finish();
        return false;
    }
    for (const auto& row : file.rows)
        if (!writer.writeRow(row)) break;
    return writer.finish();
}

// Builds 20 characters of name and 4 of code, padded with blanks and closed by a zero. Name "AB"
// with code "F" becomes "AB", 18 blanks, "F", 3 blanks, so the code starts at position 20 whatever
// the name's length. The loops also stop at the field width, for a field filled without a closing
// zero.
void securityKey(const SecurityEntry& security, char (&key)[25]) {
    constexpr int nameLength = 20, codeLength = 4;
    std::memset(key, ' ', nameLength + codeLength);
    key[nameLength + codeLength] = 0;
    for (int i = 0; i < nameLength && security.name[i]; ++i) key[i] = security.name[i];
    for (int i = 0; i < codeLength && security.marketCode[i]; ++i) key[nameLength + i] = security.marketCode[i];
}

int securityOrder(const SecurityEntry& a, const SecurityEntry& b) {
    char keyA[25], keyB[25];
    securityKey(a, keyA);
    securityKey(b, keyB);
    return nameOrder(keyA, keyB);
}

Price latestStoredPrice(const char* path, int16_t number) {
    DataFileReader reader;
    // Even a file that is only partly readable gives 0, the same answer as for an unknown number
    // or a row without prices.
    if (reader.open(path) != ReadResult::ok) return 0;
    const int row = reader.tables().rowOf(number);
    std::vector<Price> prices;
    Price latest = 0;
    if (row >= 0 && reader.readRow(row, prices)) {
        // Searches back from the last date, skipping the zeros that stand for days without a
        // price: {150, 0, 155, 0} gives 155.
        auto found = std::find_if(prices.rbegin(), prices.rend(), [](Price p) { return p != 0; });
        if (found != prices.rend()) latest = *found;
    }
    reader.close();
    return latest;
}
