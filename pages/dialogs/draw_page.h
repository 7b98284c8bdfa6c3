// Draws a converted page into the owner-drawn page display: 24 rows of 40 cells, each cell
// one character in its colours, in the font given (the fixed screen font), 16 pixels a row.
#pragma once

#include <string>

#include "pages/convert.h"
#include "win/windows.h"

constexpr int pageRowHeight = 16;

// Draws into the display control's own device context; the page's text becomes the display's
// accessible description.
void drawPage(HWND control, const PageCell* cells, HFONT font);

// The page's 24 rows as text lines, each without the blanks that end it, without the empty rows
// at the end.
std::string pageLines(const PageCell* cells);

// The same into any context whose drawable area is `client`.
void drawPageCells(HDC dc, const RECT& client, const PageCell* cells, HFONT font);
