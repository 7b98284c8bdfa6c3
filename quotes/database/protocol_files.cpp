// The protocol files of a transfer: new names, missing securities, winners and losers.
#include "change_file.h"
#include "missing_file.h"
#include "new_names_file.h"
#include "records/record_file.h"

using namespace kq::bytes;

ReadResult readNewNamesFile(const char* path, NewNamesFile& file) {
    std::vector<uint8_t> header;
    ReadResult result = readRecords(path, NewNamesFile::headerSize, 0, header, file.records);
    // readRecords sizes the header to 6 zero bytes before it opens the file, so this read stays in
    // bounds after a failure too, and a file that cannot be opened gives date 0.
    file.transferDate = get32(header.data() + 2);
    return result;
}

bool writeNewNamesFile(const char* path, const NewNamesFile& file) {
    std::vector<uint8_t> header(NewNamesFile::headerSize, 0);
    put32(header.data() + 2, file.transferDate);
    // writeRecords puts the count at offset 0, in front of the date. Above 32767 records it
    // returns false before opening the file, so the old one stays.
    return writeRecords(path, header, 0, file.records);
}

ReadResult readMissingFile(const char* path, MissingFile& file) {
    std::vector<uint8_t> header;
    return readRecords(path, MissingFile::headerSize, 0, header, file.records);
}

bool writeMissingFile(const char* path, const MissingFile& file) {
    return writeRecords(path, std::vector<uint8_t>(MissingFile::headerSize, 0), 0, file.records);
}

ReadResult readChangeFile(const char* path, ChangeFile& file) {
    std::vector<uint8_t> header;
    // The count sits at offset 2 here, not 0; the header is dropped after the read.
    return readRecords(path, ChangeFile::headerSize, 2, header, file.records);
}

bool writeChangeFile(const char* path, const ChangeFile& file) {
    return writeRecords(path, std::vector<uint8_t>(ChangeFile::headerSize, 0), 2, file.records);
}
