// What the depot window and the archive window share: their banded tables in pixels, the
// totals boxes, and scrolling 15 rows over the records.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "win/windows.h"

constexpr COLORREF tableGreen = RGB(0, 255, 0);
constexpr COLORREF tableCyan = RGB(0, 255, 255);
constexpr COLORREF tableYellow = RGB(255, 255, 0);
constexpr COLORREF lossRed = RGB(255, 0, 0);
constexpr int visibleTableRows = 15;

// Bands of `height` pixels from `top` down to the bottom of `area` (whole bands only when
// `wholeOnly`), alternating cyan and yellow, starting with cyan.
void drawBands(HDC hdc, const RECT& area, int top, int height, bool wholeOnly);
void fillBand(HDC hdc, const RECT& area, int top, int height, COLORREF colour);
// Vertical lines over the full height of `area` at each x.
void gridLines(HDC hdc, const RECT& area, std::initializer_list<int> xs);
// Text with its alignment (TA_LEFT or TA_RIGHT) at x; top-aligned at y.
void textAt(HDC hdc, int x, int y, const char* text, UINT align);
// A formatted number, right-aligned.
void numberAt(HDC hdc, int x, int y, const char* format, double value);

// Runs `draw` for an owner-drawn item that is to be drawn whole, clipped to it and with a
// transparent text background, restoring the context afterwards.
void drawWholeItem(const DRAWITEMSTRUCT* item, const std::function<void(HDC, const RECT&, int id)>& draw);

// The first visible row after a scroll action over `count` rows, 15 at a time; `first` when
// the code is one to ignore.
int scrolledRow(WORD code, int thumb, int first, int count);

// Shows the scroll bar with the range 0 to count - 15 when there are more than 15 rows,
// hides it otherwise.
void setUpScrollBar(HWND bar, int count);

// The table is a drawing: assistive technology hears how many positions it holds ("keine
// Position", "1 Position", "12 Positionen") as its description.
void describeTable(HWND table, size_t positions);

// The totals box is a drawing too: its lines as its description, each label with its amount
// and unit ("Summe 195369.13 DM, Gewinn 11960.05 DM").
struct TotalLine {
    const char* label;
    double amount;
    const char* unit;
};
void describeTotals(HWND box, std::initializer_list<TotalLine> lines);
