// The page display read back from the pixels of a memory context.
#include <gtest/gtest.h>

#include <vector>

#include "pages/dialogs/draw_page.h"
#include "print/fonts.h"
#include "win/windows.h"

namespace {

class PageCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        fixedScreenFont =
            CreateFont(16, 0, 0, 0, 500, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN, "Courier");
        ASSERT_NE(fixedScreenFont, 0);
        dc = CreateCompatibleDC(0);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(dc, fixedScreenFont);
        cellWidth = LOWORD(GetTextExtent(dc, "X", 1));
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
    }
    void TearDown() override {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DeleteObject(fixedScreenFont);
        fixedScreenFont = 0;
    }
    // How many pixels of the cell (row, column) pass `test`.
    template <typename Test>
    int pixelsWhere(int row, int column, Test test) {
        int count = 0;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = column * cellWidth; x < (column + 1) * cellWidth; ++x) count += test(GetPixel(dc, x, y));
        return count;
    }
    int pixelsOf(int row, int column, COLORREF colour) {
        return pixelsWhere(row, column, [colour](COLORREF p) { return p == colour; });
    }
    static constexpr int width = 800, height = 400;
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ old = 0;
    int cellWidth = 0;
};

TEST_F(PageCanvas, CellsShowTheirColoursOnBlackWithinTheClient) {
    std::vector<PageCell> cells(pageCellCount);  // white spaces on black
    cells[0] = PageCell{1, 7, ' '};              // a red blank
    cells[2 * 40 + 3] = PageCell{4, 3, 'W'};     // a yellow W on blue
    ASSERT_GT(cellWidth, 0);
    const RECT client{0, 0, 40 * cellWidth + 10, 24 * 16};
    const int saved = SaveDC(dc);
    drawPageCells(dc, client, cells.data(), fixedScreenFont);
    RestoreDC(dc, saved);  // lift the clipping to the client again

    const int cellArea = cellWidth * 16;
    EXPECT_EQ(pixelsOf(0, 0, RGB(255, 0, 0)), cellArea);
    EXPECT_EQ(pixelsOf(0, 1, RGB(0, 0, 0)), cellArea);
    // The glyph's pixels are yellow or, at its smoothed edges, between yellow and blue.
    const int ink = pixelsWhere(2, 3, [](COLORREF p) { return GetRValue(p) > 128 && GetGValue(p) > 128; });
    const int blue = pixelsOf(2, 3, RGB(0, 0, 255));
    EXPECT_GT(ink, 10);
    EXPECT_GT(blue, cellArea / 2);
    // Beyond the 40 columns the client is black; beyond the client nothing is touched.
    EXPECT_EQ(GetPixel(dc, 40 * cellWidth + 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 40 * cellWidth + 20, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 5, 24 * 16 + 5), RGB(255, 255, 255));
}

}  // namespace
