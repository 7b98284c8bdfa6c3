#include "data_file.h"

#include <algorithm>

using namespace kq::bytes;

// ---- records ------------------------------------------------------------------------------

void MarketEntry::encode(uint8_t* out) const {
    putText(out, name);
    putText(out + 21, code);
}

MarketEntry MarketEntry::decode(const uint8_t* in) {
    MarketEntry e;
    getText(e.name, in);
    getText(e.code, in + 21);
    return e;
}

void SecurityEntry::encode(uint8_t* out) const {
    putText(out, name);
    putText(out + 21, text);
    putText(out + 33, marketCode);
    put16(out + 38, number);
    put32(out + 40, highDate);
    put32(out + 44, high);
    put32(out + 48, lowDate);
    put32(out + 52, low);
    put32(out + 56, created);
    putText(out + 60, currency);
}

SecurityEntry SecurityEntry::decode(const uint8_t* in) {
    SecurityEntry e;
    getText(e.name, in);
    getText(e.text, in + 21);
    getText(e.marketCode, in + 33);
    e.number = get16(in + 38);
    e.highDate = get32(in + 40);
    e.high = get32(in + 44);
    e.lowDate = get32(in + 48);
    e.low = get32(in + 52);
    e.created = get32(in + 56);
    getText(e.currency, in + 60);
    return e;
}

void DataHeader::encode(uint8_t* out) const {
    put16(out, markets);
    put16(out + 2, dates);
    put16(out + 4, securities);
    put16(out + 6, freeNumbers);
    std::copy(reserved.begin(), reserved.end(), out + 8);
}

DataHeader DataHeader::decode(const uint8_t* in) {
    DataHeader h;
    h.markets = get16(in);
    h.dates = get16(in + 2);
    h.securities = get16(in + 4);
    h.freeNumbers = get16(in + 6);
    std::copy(in + 8, in + 22, h.reserved.begin());
    return h;
}

// ---- tables -------------------------------------------------------------------------------

long long DataTables::dateTableOffset() const {
    return dataHeaderSize + marketEntrySize * markets.size() + securityEntrySize * securities.size() +
           numberSize * rowNumbers.size() + numberSize * freeNumbers.size();
}

long long DataTables::matrixOffset() const { return dateTableOffset() + dateSize * dates.size(); }

long long DataTables::rowOffset(int row) const {
    return matrixOffset() + (long long)(priceSize * dates.size()) * row;
}

long long DataTables::fileLength() const { return rowOffset(int(rowNumbers.size())); }

int DataTables::rowOf(int16_t number) const {
    auto it = std::lower_bound(rowNumbers.begin(), rowNumbers.end(), number);
    return it != rowNumbers.end() && *it == number ? int(it - rowNumbers.begin()) : -1;
}

bool DataTables::consistent() const {
    auto fits = [](size_t n) { return n <= size_t(INT16_MAX); };
    return rowNumbers.size() == securities.size() && fits(markets.size()) && fits(securities.size()) &&
           fits(freeNumbers.size()) && fits(dates.size());
}

// ---- numbers ------------------------------------------------------------------------------

int16_t allocateNumber(std::vector<int16_t>& freeNumbers, bool reuseReleased) {
    if (freeNumbers.empty()) freeNumbers.push_back(0);
    if (reuseReleased && freeNumbers.size() >= 2) {
        int16_t n = freeNumbers.back();
        freeNumbers.pop_back();
        return n;
    }
    int16_t n = freeNumbers[0];
    if (n < 0 || n == INT16_MAX) return -1;   // never hand out a number twice
    freeNumbers[0] = int16_t(n + 1);
    return n;
}

void releaseNumber(std::vector<int16_t>& freeNumbers, int16_t number) {
    if (freeNumbers.empty()) freeNumbers.push_back(0);
    freeNumbers.push_back(number);
}

// ---- reader -------------------------------------------------------------------------------

ReadResult DataFileReader::open(const char* path) {
    file_ = File(path, "rb");
    tables_ = DataTables{};
    header_ = DataHeader{};
    matrixOffset_ = 0;
    position_ = -1;
    rows_ = 0;
    if (!file_) return ReadResult::notOpened;
    long long length = file_.length();
    uint8_t head[dataHeaderSize];
    if (length < (long long)dataHeaderSize || !file_.read(head, sizeof head)) {
        file_.close();
        return ReadResult::truncated;
    }
    header_ = DataHeader::decode(head);
    tables_.reserved = header_.reserved;

    long long pos = dataHeaderSize;
    bool whole = true;
    // How many of `count` entries of `size` bytes the rest of the file holds. Behind a table
    // that was cut short nothing is where the header puts it, so nothing more is read.
    auto bounded = [&](int count, size_t size) {
        long long wanted = whole ? std::max(0, count) : 0;
        long long there = std::max(0LL, (length - pos) / (long long)size);
        if (there < wanted) whole = false;
        return int(std::min(wanted, there));
    };
    // Reads n entries into buffer_; `p` points at them (an empty block is no failure).
    const uint8_t* p = nullptr;
    auto readBlock = [&](int n, size_t size) {
        buffer_.resize(n * size);
        if (!file_.read(buffer_.data(), buffer_.size())) return false;
        pos += (long long)buffer_.size();
        p = buffer_.data();
        return true;
    };
    auto fail = [&] {
        file_.close();
        return ReadResult::truncated;
    };

    int m = bounded(header_.markets, marketEntrySize);
    if (!readBlock(m, marketEntrySize)) return fail();
    for (int i = 0; i < m; ++i) tables_.markets.push_back(MarketEntry::decode(p + i * marketEntrySize));

    int s = bounded(header_.securities, securityEntrySize);
    if (!readBlock(s, securityEntrySize)) return fail();
    for (int i = 0; i < s; ++i) tables_.securities.push_back(SecurityEntry::decode(p + i * securityEntrySize));

    int r = bounded(s, numberSize);
    if (!readBlock(r, numberSize)) return fail();
    for (int i = 0; i < r; ++i) tables_.rowNumbers.push_back(get16(p + i * numberSize));

    int f = bounded(header_.freeNumbers, numberSize);
    if (!readBlock(f, numberSize)) return fail();
    for (int i = 0; i < f; ++i) tables_.freeNumbers.push_back(get16(p + i * numberSize));

    int d = bounded(header_.dates, dateSize);
    if (!readBlock(d, dateSize)) return fail();
    for (int i = 0; i < d; ++i) tables_.dates.push_back(get32(p + i * dateSize));

    matrixOffset_ = pos;
    position_ = pos;
    if (whole) {
        long long rowBytes = (long long)priceSize * d;
        long long there = rowBytes == 0 ? s : (length - pos) / rowBytes;
        rows_ = int(std::min<long long>(s, there));
        if (rows_ < s) whole = false;
    }
    return whole ? ReadResult::ok : ReadResult::truncated;
}

bool DataFileReader::readRow(int row, std::vector<Price>& prices) {
    size_t d = tables_.dates.size();
    prices.resize(d);
    if (row < 0 || row >= rows_ || !file_) return false;
    long long offset = matrixOffset_ + (long long)(priceSize * d) * row;
    if (position_ != offset) {
        if (!file_.seek(long(offset))) return false;
        position_ = offset;
    }
    buffer_.resize(priceSize * d);
    if (!file_.read(buffer_.data(), buffer_.size())) {
        position_ = -1;
        return false;
    }
    position_ += (long long)buffer_.size();
    for (size_t k = 0; k < d; ++k) prices[k] = get32(buffer_.data() + priceSize * k);
    return true;
}

bool DataFileReader::readPrice(int row, int column, Price& price) {
    size_t d = tables_.dates.size();
    if (row < 0 || row >= rows_ || column < 0 || size_t(column) >= d || !file_) return false;
    long long offset = matrixOffset_ + (long long)(priceSize * d) * row + priceSize * column;
    uint8_t b[priceSize];
    position_ = -1;
    if (!file_.seek(long(offset)) || !file_.read(b, sizeof b)) return false;
    price = get32(b);
    position_ = offset + priceSize;
    return true;
}

// ---- writer -------------------------------------------------------------------------------

bool DataFileWriter::create(const char* path, const char* mode) {
    file_ = File(path, mode);
    ok_ = bool(file_);
    tablesDone_ = false;
    rows_ = expectedRows_ = 0;
    dates_ = 0;
    return ok_;
}

bool DataFileWriter::writeTables(const DataTables& t) {
    if (!ok_ || tablesDone_ || !t.consistent()) return ok_ = false;
    DataHeader h;
    h.markets = int16_t(t.markets.size());
    h.dates = int16_t(t.dates.size());
    h.securities = int16_t(t.securities.size());
    h.freeNumbers = int16_t(t.freeNumbers.size());
    h.reserved = t.reserved;
    buffer_.assign(size_t(t.matrixOffset()), 0);
    uint8_t* p = buffer_.data();
    h.encode(p);
    p += dataHeaderSize;
    for (const auto& e : t.markets) e.encode(p), p += marketEntrySize;
    for (const auto& e : t.securities) e.encode(p), p += securityEntrySize;
    for (int16_t n : t.rowNumbers) put16(p, n), p += numberSize;
    for (int16_t n : t.freeNumbers) put16(p, n), p += numberSize;
    for (PackedDate d : t.dates) put32(p, d), p += dateSize;
    tablesDone_ = true;
    expectedRows_ = int(t.securities.size());
    dates_ = t.dates.size();
    return ok_ = file_.write(buffer_.data(), buffer_.size());
}

bool DataFileWriter::writeRow(const Price* prices, size_t count) {
    if (!ok_ || !tablesDone_ || count != dates_ || rows_ >= expectedRows_) return ok_ = false;
    buffer_.resize(priceSize * count);
    for (size_t k = 0; k < count; ++k) put32(buffer_.data() + priceSize * k, prices[k]);
    ++rows_;
    return ok_ = file_.write(buffer_.data(), buffer_.size());
}

bool DataFileWriter::finish() {
    bool complete = ok_ && tablesDone_ && rows_ == expectedRows_;
    bool closed = file_.close();
    ok_ = false;
    return complete && closed;
}

// ---- whole files --------------------------------------------------------------------------

ReadResult readDataFile(const char* path, DataFile& file) {
    file = DataFile{};
    DataFileReader reader;
    ReadResult result = reader.open(path);
    if (result == ReadResult::notOpened) return result;
    file.tables = reader.tables();
    file.rows.resize(reader.rowCount());
    for (int r = 0; r < reader.rowCount(); ++r)
        if (!reader.readRow(r, file.rows[r])) {
            file.rows.resize(r);
            return ReadResult::truncated;
        }
    return result;
}

bool writeDataFile(const char* path, const DataFile& file) {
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
