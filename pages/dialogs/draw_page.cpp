/*
 * Paints a grid of converted cells onto a device context and turns the same cells into plain text.
 * Drawing into a control borrows its context for the general cell painting, then hands the text
 * over as the accessible description, so picture and description come from the same cells.
 */
#include "draw_page.h"

#include <string>

void drawPage(HWND control, const PageCell* cells, HFONT font) {
    HDC dc = GetDC(control);
    if (!dc) return;
    RECT client;
    GetClientRect(control, &client);
    drawPageCells(dc, client, cells, font);
    ReleaseDC(control, dc);
    // A screen reader reads the page that is drawn.
    SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION, pageLines(cells).c_str());
}

std::string pageLines(const PageCell* cells) {
    std::string text;
    for (int row = 0; row < pageRows; ++row) {
        std::string line;
        for (int column = 0; column < pageColumns; ++column) line += char(cells[row * pageColumns + column].character);
        // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + '\n';
    }
    text.erase(text.find_last_not_of('\n') + 1);
    return text;
}

void drawPageCells(HDC dc, const RECT& client, const PageCell* cells, HFONT font) {
    SetBkMode(dc, OPAQUE);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &client, black);

    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    const int cellWidth = LOWORD(GetTextExtent(dc, "X", 1));
    for (int r = 0; r < pageRows; ++r) {
        for (int c = 0; c < pageColumns; ++c) {
            const PageCell& cell = cells[r * pageColumns + c];
            // The mask keeps any index inside the eight-entry table: 9 becomes 1, -1 becomes 7.
            SetBkColor(dc, pageColours[cell.background & 7]);
            SetTextColor(dc, pageColours[cell.foreground & 7]);
            const char character = static_cast<char>(cell.character);
            TextOut(dc, c * cellWidth, r * pageRowHeight, &character, 1);
        }
    }
    // The font stays the caller's; only the brush made here is deleted.
    if (oldFont) SelectObject(dc, oldFont);
    DeleteObject(black);
}
