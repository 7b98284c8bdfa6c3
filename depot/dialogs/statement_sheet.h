// What the depot and archive statements share: sheets of 38 rows in 0.1 mm with y growing
// upwards, the frame with title and sheet line, the head row, ruled rows, and the closing box
// with the print date and time. On paper narrower than the layout's 197 mm every coordinate
// is scaled to the printable width; on A4 and Letter the layout is as drawn.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "win/windows.h"

constexpr int rowsPerSheet = 38;
constexpr int statementWidth = 1970;  // 0.1 mm, the right edge of the layout

// n rows need n / 38 sheets rounded up; sheet p (from 1) shows rows [first, end).
int sheetCountOf(int rows);
int firstRowOf(int sheet);
int endRowOf(int sheet, int rows);

class StatementSheet {
public:
    // Saves the context's state and sets the metric mapping; pageSize is HORZSIZE, VERTSIZE in mm.
    StatementSheet(HDC hdc, SIZE pageSize);
    ~StatementSheet();  // restores the context's state

    void line(int x1, int y1, int x2, int y2);
    void verticals(int top, int bottom, std::initializer_list<int> xs);
    void text(int x, int y, const char* text, UINT align);  // TA_LEFT/TA_RIGHT | TA_TOP/TA_BOTTOM
    void number(int x, int y, const char* format, double value);
    void font(HFONT f);

    // Frame, the title `titleFormat` with `path` (title font), the sheet line `sheetFormat` with
    // the sheet and the sheet count (text font) at sheetX, then the double rule.
    void head(const char* titleFormat, const char* path, const char* sheetFormat, int sheet, int sheets, int sheetX);
    // The closing box below the totals at y: the date and time and its lines.
    void closingBox(int y);

    HDC hdc;

private:
    int x(int v) const;
    int y(int v) const;
    double scale = 1.0;
};
