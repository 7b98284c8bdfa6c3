// The protocol files of a transfer: new names, missing securities, winners and losers.
#include "change_file.h"
#include "missing_file.h"
#include "new_names_file.h"
#include "record_file.h"

using namespace kq::bytes;

void NewNameRecord::encode(uint8_t* out) const {
    putText(out, name);
    putText(out + 21, marketCode);
    put32(out + 26, price);
}

NewNameRecord NewNameRecord::decode(const uint8_t* in) {
    NewNameRecord r;
    getText(r.name, in);
    getText(r.marketCode, in + 21);
    r.price = get32(in + 26);
    return r;
}

ReadResult readNewNamesFile(const char* path, NewNamesFile& file) {
    std::vector<uint8_t> header;
    ReadResult result = readRecords(path, NewNamesFile::headerSize, 0, header, file.records);
    file.transferDate = get32(header.data() + 2);
    return result;
}

bool writeNewNamesFile(const char* path, const NewNamesFile& file) {
    std::vector<uint8_t> header(NewNamesFile::headerSize, 0);
    put32(header.data() + 2, file.transferDate);
    return writeRecords(path, header, 0, file.records);
}

void MissingRecord::encode(uint8_t* out) const {
    putText(out, name);
    putText(out + 21, marketCode);
    put16(out + 26, number);
}

MissingRecord MissingRecord::decode(const uint8_t* in) {
    MissingRecord r;
    getText(r.name, in);
    getText(r.marketCode, in + 21);
    r.number = get16(in + 26);
    return r;
}

ReadResult readMissingFile(const char* path, MissingFile& file) {
    std::vector<uint8_t> header;
    return readRecords(path, MissingFile::headerSize, 0, header, file.records);
}

bool writeMissingFile(const char* path, const MissingFile& file) {
    return writeRecords(path, std::vector<uint8_t>(MissingFile::headerSize, 0), 0, file.records);
}

void ChangeRecord::encode(uint8_t* out) const {
    put32(out, change);
    put16(out + 4, number);
}

ChangeRecord ChangeRecord::decode(const uint8_t* in) { return {get32(in), get16(in + 4)}; }

ReadResult readChangeFile(const char* path, ChangeFile& file) {
    std::vector<uint8_t> header;
    return readRecords(path, ChangeFile::headerSize, 2, header, file.records);
}

bool writeChangeFile(const char* path, const ChangeFile& file) {
    return writeRecords(path, std::vector<uint8_t>(ChangeFile::headerSize, 0), 2, file.records);
}
