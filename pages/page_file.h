// Page files (".pag") and page texts (".txt") of received teletext pages.
//
// Page file "\kq_daten\kq_seite\PPPSSSS.pag", 4808 bytes, little-endian:
//   0     8 bytes     PageFileHeader
//           0  int16  pageNumber      100 to 999
//           2  int16  subpageNumber   0 for a page without subpages
//           4  int16  reserved        0
//           6  int16  reserved        0
//   8     960 x 5     PageCell, row after row (layout in convert.h)
//
// Page text "\kq_daten\kq_text\PPPSSSS.txt", 1032 bytes: 24 lines, each the 40 characters of a
// row followed by 0x0D 0x0A 0x0D. The file is written in text mode: each row is its characters,
// a line feed (which text mode writes as 0x0D 0x0A) and a carriage return.
//
// PPPSSSS: the page number as 3 digits and the subpage number as 4, left-padded with "0".
//
// The starter set's 1010000.pag, its first bytes:
//   00000000: 6500 0000 0000 0000 0000 0700 2000 0007  page 101, subpage 0, 0, 0 | first cells
//   00000010: 0031 0000 0700 3000 0007 0031 0000 0700  (5 bytes each, convert.h)
#pragma once

#include <cstdint>
#include <string>

#include "pages/convert.h"

constexpr int pageFileHeaderSize = 8;
constexpr int pageFileSize = pageFileHeaderSize + pageCellBytes;  // 4808
constexpr int pageTextLineSize = pageColumns + 3;                 // 43
constexpr int pageTextFileSize = pageRows * pageTextLineSize;     // 1032

constexpr const char* pageFileFolder = "\\kq_daten\\kq_seite\\";
constexpr const char* pageTextFolder = "\\kq_daten\\kq_text\\";

struct PageFileHeader {
    int16_t pageNumber = 0;
    int16_t subpageNumber = 0;
    int16_t reserved1 = 0;
    int16_t reserved2 = 0;
};

// "PPPSSSS": page 101 without subpages is "1010000", subpage 2 of page 432 "4320002".
std::string pageName(int page, int subpage);
std::string pageFilePath(const std::string& name);  // "\kq_daten\kq_seite\" + name + ".pag"
std::string pageTextPath(const std::string& name);  // "\kq_daten\kq_text\" + name + ".txt"

// The on-disk bytes of a header and of the 960 cells.
void encodePageHeader(const PageFileHeader& header, uint8_t* bytes);
PageFileHeader decodePageHeader(const uint8_t* bytes);
void encodePageCell(const PageCell& cell, uint8_t* bytes);
PageCell decodePageCell(const uint8_t* bytes);

// Each returns false when the file cannot be opened (the caller shows the message) or, for
// the writers, when not every byte reached the file.
bool writePageFile(const char* path, const PageFileHeader& header, const PageCell* cells);
bool writePageText(const char* path, const PageCell* cells);

// Reads the header and the cells. A file shorter than 4808 bytes fills only what it holds:
// the header when all its 8 bytes are there, and every cell whose 5 bytes are there; the
// rest keeps what it held before the read.
bool readPageFile(const char* path, PageFileHeader& header, PageCell* cells);
