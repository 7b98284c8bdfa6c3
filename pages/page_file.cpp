/*
 * Converts pages between memory and their files. The encode and decode functions fix the byte
 * layout field by field, so struct padding and the machine's byte order never reach the disk, and
 * the page file reader and writer are built on them. The text writer takes just the characters and
 * drops the colours.
 */
#include "page_file.h"

#include <cstdio>

#include "win/dos.h"

namespace {

// Low byte first; the unsigned copy keeps the sign out of the shift, so -2 becomes 0xFE 0xFF and
// get16 turns 65534 back into -2.
void put16(uint8_t* bytes, int16_t value) {
    auto u = static_cast<uint16_t>(value);
    bytes[0] = static_cast<uint8_t>(u & 0xFF);
    bytes[1] = static_cast<uint8_t>(u >> 8);
}

int16_t get16(const uint8_t* bytes) { return static_cast<int16_t>(bytes[0] | (bytes[1] << 8)); }

}  // namespace

// The widths are minimums: 12 and 3 give "0120003", but a subpage above 9999 makes the name
// longer.
std::string pageName(int page, int subpage) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d%04d", page, subpage);
    return name;
}

std::string pageFilePath(const std::string& name) { return std::string(pageFileFolder) + name + ".pag"; }
std::string pageTextPath(const std::string& name) { return std::string(pageTextFolder) + name + ".txt"; }

void encodePageHeader(const PageFileHeader& header, uint8_t* bytes) {
    put16(bytes, header.pageNumber);
    put16(bytes + 2, header.subpageNumber);
    put16(bytes + 4, header.reserved1);
    put16(bytes + 6, header.reserved2);
}

PageFileHeader decodePageHeader(const uint8_t* bytes) {
    return PageFileHeader{get16(bytes), get16(bytes + 2), get16(bytes + 4), get16(bytes + 6)};
}

void encodePageCell(const PageCell& cell, uint8_t* bytes) {
    put16(bytes, cell.background);
    put16(bytes + 2, cell.foreground);
    bytes[4] = cell.character;
}

PageCell decodePageCell(const uint8_t* bytes) { return PageCell{get16(bytes), get16(bytes + 2), bytes[4]}; }

bool writePageFile(const char* path, const PageFileHeader& header, const PageCell* cells) {
    uint8_t bytes[pageFileSize];
    encodePageHeader(header, bytes);
    for (int i = 0; i < pageCellCount; ++i) encodePageCell(cells[i], bytes + pageFileHeaderSize + i * pageCellSize);
    dos::FILE* f = dos::fopen(path, "wb");
    if (!f) return false;
    bool written = dos::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
    // fclose comes first so that the file is closed even after a failed write; its own result
    // counts because buffered bytes may fail only then.
    return dos::fclose(f) == 0 && written;
}

bool writePageText(const char* path, const PageCell* cells) {
    dos::FILE* f = dos::fopen(path, "w");
    if (!f) return false;
    bool written = true;
    for (int r = 0; r < pageRows; ++r) {
        // The line feed becomes 0x0D 0x0A in text mode; the carriage return after it stays.
        char line[pageColumns + 2];
        for (int c = 0; c < pageColumns; ++c) line[c] = static_cast<char>(cells[r * pageColumns + c].character);
        line[pageColumns] = '\n';
        line[pageColumns + 1] = '\r';
        // After a failed row the remaining ones are skipped. The count compared is the 42 bytes
        // handed over, not the 43 that text mode stores.
        written = written && dos::fwrite(line, 1, sizeof line, f) == sizeof line;
    }
    return dos::fclose(f) == 0 && written;
}

bool readPageFile(const char* path, PageFileHeader& header, PageCell* cells) {
    dos::FILE* f = dos::fopen(path, "rb");
    if (!f) return false;
    uint8_t bytes[pageFileSize];
    size_t got = dos::fread(bytes, 1, sizeof bytes, f);
    dos::fclose(f);
    if (got >= static_cast<size_t>(pageFileHeaderSize)) header = decodePageHeader(bytes);
    for (int i = 0; i < pageCellCount; ++i) {
        // Offset just past cell i: cell 0 ends at 13, so a 12-byte file yields a header and no
        // cell.
        size_t end = pageFileHeaderSize + static_cast<size_t>(i + 1) * pageCellSize;
        if (got < end) break;
        cells[i] = decodePageCell(bytes + end - pageCellSize);
    }
    return true;
}
