// The page buffers shared by the card dialogs. Whichever card dialog uses them allocates them
// when it opens and frees them when it closes; only one such dialog is open at a time.
#pragma once

#include <cstdint>

#include "pages/page_file.h"

constexpr int rawPageSize = 1100;  // 960 raw bytes, a terminating zero and room to spare
constexpr int pageCellsSpare = 1;  // one cell beyond the page, as the old 5 spare bytes

extern uint8_t* rawPage;           // the raw page as read from the card's page memory
extern PageCell* pageCells;        // the converted page
extern PageFileHeader pageHeader;  // written with, or read from, a page file

// Returns false when the memory cannot be had; allocating twice keeps the first buffers.
bool allocatePageBuffers();
void freePageBuffers();
