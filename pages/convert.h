// Conversion of a raw teletext page (24 rows of 40 bytes of 7-bit characters and spacing
// control codes) into coloured character cells.
//
// PageCell, 5 bytes on disk (little-endian):
//   0  int16  background   colour index 0 to 7
//   2  int16  foreground   colour index 0 to 7
//   4  byte   character    Windows ANSI character
// A converted page is 960 cells, row after row: cell r * 40 + c, on disk at 5 * (r * 40 + c).
#pragma once

#include <cstdint>

#include "win/types.h"

constexpr int pageRows = 24;
constexpr int pageColumns = 40;
constexpr int pageCellCount = pageRows * pageColumns;        // 960
constexpr int pageCellSize = 5;                              // bytes of one cell on disk
constexpr int pageCellBytes = pageCellCount * pageCellSize;  // 4800

struct PageCell {
    int16_t background = 0;
    int16_t foreground = 7;
    uint8_t character = ' ';
};

// Colour index to RGB: black, red, green, yellow, blue, magenta, cyan, white.
extern const COLORREF pageColours[8];

// The 7-bit character codes 0x20 to 0x7F as ANSI characters: the German national option set
// (umlauts and sharp s in place of brackets and braces). Entries below 0x20 are spaces.
extern const uint8_t pageCharTable[128];

// Converts the 960 bytes of `raw` into 960 cells. Any byte value is accepted.
void convertPage(const uint8_t* raw, PageCell* cells);
