/*
 * Paints tables and totals boxes directly onto a device context, works out the first visible row
 * after a scroll action, and attaches text descriptions to the drawn controls. drawWholeItem
 * prepares the context and hands it to a callback, which can use the band, line and text helpers.
 * Bands fill opaquely, so they have to be painted before the lines and text that lie on them. No
 * scroll position is kept here: the caller passes the first row in and stores the one returned.
 */
#include "table_drawing.h"

#include <algorithm>
#include <cstring>
#include <string>

void fillBand(HDC hdc, const RECT& area, int top, int height, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT band{area.left, top, area.right, top + height};
    FillRect(hdc, &band, brush);
    DeleteObject(brush);
}

void drawBands(HDC hdc, const RECT& area, int top, int height, bool wholeOnly) {
    // With top 10, height 40 and bottom 100, whole bands start at 10 and 50; without wholeOnly a
    // third starts at 90 and runs past the area to 130. The height must be positive, since adding
    // it is what ends the loop.
    for (int k = 0; wholeOnly ? top + height <= area.bottom : top < area.bottom; ++k, top += height)
        fillBand(hdc, area, top, height, k % 2 == 0 ? tableCyan : tableYellow);
}

void gridLines(HDC hdc, const RECT& area, std::initializer_list<int> xs) {
    for (int x : xs) {
        MoveTo(hdc, x, area.top);
        LineTo(hdc, x, area.bottom);
    }
}

void textAt(HDC hdc, int x, int y, const char* text, UINT align) {
    SetTextAlign(hdc, align | TA_TOP);
    TextOut(hdc, x, y, text, int(std::strlen(text)));
}

void numberAt(HDC hdc, int x, int y, const char* format, double value) {
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    textAt(hdc, x, y, text, TA_RIGHT);
}

void drawWholeItem(const DRAWITEMSTRUCT* item, const std::function<void(HDC, const RECT&, int id)>& draw) {
    // Items redrawn merely for a focus or selection change are skipped.
    if (!item || item->itemAction != ODA_DRAWENTIRE) return;
    SaveDC(item->hDC);
    IntersectClipRect(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
    SetBkMode(item->hDC, TRANSPARENT);
    draw(item->hDC, item->rcItem, int(item->CtlID));
    // -1 restores the latest saved state, so the callback must balance any SaveDC of its own.
    RestoreDC(item->hDC, -1);
}

int scrolledRow(WORD code, int thumb, int first, int count) {
    // The largest first row that still fills the table: 40 rows give 25, and 15 or fewer give 0.
    // Paging down from row 20 of 40 therefore stops at 25.
    const int last = std::max(0, count - visibleTableRows);
    switch (code) {
    case SB_LINEUP: return std::max(0, first - 1);
    case SB_LINEDOWN: return std::min(last, first + 1);
    case SB_PAGEUP: return std::max(0, first - visibleTableRows);
    case SB_PAGEDOWN: return std::min(last, first + visibleTableRows);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return std::clamp(thumb, 0, last);
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    default: return first;
    }
}

void setUpScrollBar(HWND bar, int count) {
    if (count > visibleTableRows) {
        // The upper limit matches the last row in scrolledRow. FALSE leaves the redraw to
        // SetScrollPos, which puts the thumb at 0, so the caller's first row must start at 0 too.
        SetScrollRange(bar, SB_CTL, 0, count - visibleTableRows, FALSE);
        SetScrollPos(bar, SB_CTL, 0, TRUE);
        ShowWindow(bar, SW_SHOW);
    } else {
        ShowWindow(bar, SW_HIDE);
    }
}

void describeTable(HWND table, size_t positions) {
    const std::string text = positions == 0   ? std::string("keine Position")
                             : positions == 1 ? std::string("1 Position")
                                              : std::to_string(positions) + " Positionen";
    SetHwndPropStr(table, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION, text.c_str());
}

void describeTotals(HWND box, std::initializer_list<TotalLine> lines) {
    std::string text;
    for (const TotalLine& line : lines) {
        char amount[40];
        std::snprintf(amount, sizeof amount, "%.2f", line.amount);
        text += (text.empty() ? "" : ", ") + std::string(line.label) + " " + amount + " " + line.unit;
    }
    SetHwndPropStr(box, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION, text.c_str());
}
