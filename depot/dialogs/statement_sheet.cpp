/*
 * Splits the rows of a statement into sheets and draws the parts common to them on a device
 * context. Callers give coordinates in layout units; the drawing methods pass them through x() and
 * y(), so scaling happens in one place. The object changes the context's mapping, background mode,
 * fonts and alignment, and its destructor undoes this, so it must not outlive the context.
 */
#include "statement_sheet.h"

#include <cstdio>
#include <cstring>

#include "print/fonts.h"
#include "win/dos.h"

// 38 rows give 1 sheet, 39 give 2 and 0 give none.
int sheetCountOf(int rows) { return rows / rowsPerSheet + (rows % rowsPerSheet ? 1 : 0); }
int firstRowOf(int sheet) { return (sheet - 1) * rowsPerSheet; }
// The end is exclusive: with 50 rows, sheet 2 starts at row 38 and ends at 50, not 76.
int endRowOf(int sheet, int rows) { return sheet * rowsPerSheet < rows ? sheet * rowsPerSheet : rows; }

StatementSheet::StatementSheet(HDC dc, SIZE pageSize) : hdc(dc) {
    SaveDC(hdc);
    SetMapMode(hdc, MM_LOMETRIC);
    SetBkMode(hdc, TRANSPARENT);
    // Millimetres times 10 match the 0.1 mm layout: a width of 180 gives 1800 / 1970, about 0.914,
    // so x(1000) becomes 913. A width of 0 or less leaves the scale at 1.
    if (pageSize.cx > 0 && pageSize.cx * 10 < statementWidth) scale = pageSize.cx * 10.0 / statementWidth;
}

// -1 restores the latest saved state, so a SaveDC made in between needs its own RestoreDC first.
StatementSheet::~StatementSheet() { RestoreDC(hdc, -1); }

int StatementSheet::x(int v) const { return scale == 1.0 ? v : int(v * scale); }
// Heights use the factor of the width, which keeps the proportions.
int StatementSheet::y(int v) const { return scale == 1.0 ? v : int(v * scale); }

void StatementSheet::line(int x1, int y1, int x2, int y2) {
    MoveTo(hdc, x(x1), y(y1));
    LineTo(hdc, x(x2), y(y2));
}

void StatementSheet::verticals(int top, int bottom, std::initializer_list<int> xs) {
    for (int v : xs) line(v, top, v, bottom);
}

void StatementSheet::text(int tx, int ty, const char* t, UINT align) {
    SetTextAlign(hdc, align);
    TextOut(hdc, x(tx), y(ty), t, int(std::strlen(t)));
}

void StatementSheet::number(int tx, int ty, const char* format, double value) {
    char t[40];
    std::snprintf(t, sizeof t, format, value);
    text(tx, ty, t, TA_RIGHT | TA_BOTTOM);
}

void StatementSheet::font(HFONT f) { SelectObject(hdc, f); }

void StatementSheet::head(const char* titleFormat, const char* path, const char* sheetFormat, int page, int sheets,
                          int sheetX) {
    char title[200], sheetLine[40];
    std::snprintf(title, sizeof title, titleFormat, path);
    std::snprintf(sheetLine, sizeof sheetLine, sheetFormat, page, sheets);
    font(printTitleFont);
    // The hollow brush makes Rectangle draw the frame only, without filling it.
    HGDIOBJ brush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, x(150), y(-40), x(statementWidth), y(-200));
    SelectObject(hdc, brush);
    text(180, -80, title, TA_LEFT | TA_TOP);
    font(printTextFont);
    text(sheetX, -100, sheetLine, TA_LEFT | TA_TOP);
    line(150, -140, statementWidth, -140);
    line(150, -145, statementWidth, -145);
}

void StatementSheet::closingBox(int ty) {
    std::time_t now = dos::time(nullptr);
    const std::tm* t = dos::localtime(&now);
    char stamp[40];
    // tm_mon counts from 0 and tm_year from 1900: 1995 is stored as 95 and 2024 as 124, which %
    // 100 makes 24.
    std::snprintf(stamp, sizeof stamp, "%02d.%02d.%2d   %02d:%02d", t->tm_mday, t->tm_mon + 1, t->tm_year % 100,
                  t->tm_hour, t->tm_min);
    text(170, ty - 160, stamp, TA_LEFT | TA_BOTTOM);
    line(1480, ty - 5, statementWidth, ty - 5);
    line(1480, ty - 85, statementWidth, ty - 85);
    line(150, ty - 165, statementWidth, ty - 165);
    // As y grows upwards, ty + 75 lies above the totals line, so these verticals also enclose the
    // totals.
    verticals(ty - 165, ty + 75, {150, 1480, 1670, 1900, statementWidth});
}
