/*
 * Draws the sheets of a print job in one of two layouts: the page already in memory, large, or
 * stored page files, six to a sheet. The constructor fixes the number of sheets, printPage notes
 * the sheet it draws, and hasNextPage compares the two. The six-page layout loads its files into
 * the shared pageHeader and pageCells, overwriting the page held there.
 */
#include "page_printout.h"

#include <algorithm>

#include "app/framework/dialog_base.h"
#include "app/framework/messages.h"
#include "pages/page_buffers.h"
#include "print/fonts.h"
#include "print/printer_device.h"

int16_t pagePrintMode = 0;

namespace {

// The 24 rows of `cells`, each as one text of its 40 characters, from (x, y) downwards.
void printRows(HDC hdc, const PageCell* cells, int x, int y, int rowHeight) {
    for (int r = 0; r < pageRows; ++r) {
        char row[pageColumns];
        for (int c = 0; c < pageColumns; ++c) row[c] = static_cast<char>(cells[r * pageColumns + c].character);
        // The y axis points upwards in the callers' mapping mode, so going down the paper
        // subtracts. The row has no terminating zero; TextOut goes by the length.
        TextOut(hdc, x, y - r * rowHeight, row, pageColumns);
    }
}

void line(HDC hdc, int x1, int y1, int x2, int y2) {
    MoveTo(hdc, x1, y1);
    LineTo(hdc, x2, y2);
}

}  // namespace

// The parameter has been moved from when the sizes are taken, hence this->names. Sheets round up:
// 13 files fill 2 and need a third.
PagePrintout::PagePrintout(const char* title, DialogBase& owner, int16_t mode, std::vector<std::string> names)
    : PrintDocument(title), owner(owner), mode(mode), names(std::move(names)), reported(this->names.size()) {
    const int count = static_cast<int>(this->names.size());
    sheetCount = mode == 0 ? 1 : static_cast<int16_t>(count / pagesPerSheet + (count % pagesPerSheet ? 1 : 0));
}

bool PagePrintout::hasNextPage() { return lastSheet < sheetCount; }

void PagePrintout::printPage(HDC hdc, int16_t page, SIZE, RECT, int) {
    if (printerDevice) printerDevice->userAbort = owner.printAbort;
    lastSheet = page;
    HGDIOBJ previous = mode == 0 ? printOne(hdc) : printSix(hdc, page);
    if (previous) SelectObject(hdc, previous);
}

HGDIOBJ PagePrintout::printSix(HDC hdc, int sheet) {
    SaveDC(hdc);
    SetMapMode(hdc, MM_LOMETRIC);
    HGDIOBJ previous = SelectObject(hdc, printTextFont);
    // Measured once mapping mode and font are set, so w and h are tenths of a millimetre like the
    // coordinates.
    const DWORD extent = GetTextExtent(hdc, "W", 1);
    const int w = LOWORD(extent), h = HIWORD(extent);

    // Two columns of three boxes.
    Rectangle(hdc, 200, -40, 1970, -2820);
    line(hdc, 1085, -40, 1085, -2820);
    line(hdc, 200, -970, 1970, -970);
    line(hdc, 200, -1900, 1970, -1900);

    // The pages of this sheet. Without any stored page the sheet keeps its empty frame.
    const size_t first = static_cast<size_t>(sheet - 1) * pagesPerSheet;
    // Sheets count from 1: with 13 files, sheet 3 runs from index 12 up to 13.
    const size_t last = std::min(names.size(), first + pagesPerSheet);
    int x = 250, y = -60;
    for (size_t i = first; i < last; ++i) {
        const std::string path = std::string(pageFileFolder) + names[i];
        // A page file that cannot be read leaves the page in memory to be printed instead.
        if (!readPageFile(path.c_str(), pageHeader, pageCells) && !reported[i]) {
            reported[i] = true;
            showMessage(path.c_str(), missingFileCaption, MB_ICONSTOP);
        }
        printRows(hdc, pageCells, x, y, h);
        // Beyond 42 character widths x is in the right column, so the next page starts a new row
        // of boxes on the left.
        if (x > 42 * w) {
            x = 250;
            y -= 930;
        } else {
            x = 1140;
        }
    }
    RestoreDC(hdc, -1);
    return previous;
}

HGDIOBJ PagePrintout::printOne(HDC hdc) {
    SaveDC(hdc);
    SetMapMode(hdc, MM_LOMETRIC);
    HGDIOBJ previous = SelectObject(hdc, printLargeFont);
    const int h = HIWORD(GetTextExtent(hdc, "W", 1));
    Rectangle(hdc, 200, -50, 1970, -2740);
    line(hdc, 200, -2190, 1970, -2190);
    printRows(hdc, pageCells, 250, -100, h);
    RestoreDC(hdc, -1);
    return previous;
}
