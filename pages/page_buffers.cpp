/*
 * Holds the page buffers as globals, zeroing the raw page on allocation.
 */
#include "page_buffers.h"

#include <new>

uint8_t* rawPage = nullptr;
PageCell* pageCells = nullptr;
PageFileHeader pageHeader;

bool allocatePageBuffers() {
    if (!rawPage) rawPage = new (std::nothrow) uint8_t[rawPageSize]();
    if (!pageCells) pageCells = new (std::nothrow) PageCell[pageCellCount + pageCellsSpare];
    return rawPage && pageCells;
}

void freePageBuffers() {
    delete[] rawPage;
    rawPage = nullptr;
    delete[] pageCells;
    // Null again, so allocatePageBuffers allocates afresh and a second free does nothing.
    pageCells = nullptr;
}
