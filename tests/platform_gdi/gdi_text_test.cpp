// Text output, alignment, background modes, measurement and the font mapper.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/testdriver.h"
#include "win/windows.h"

namespace {

// Draws short strings into a small white memory bitmap, reads the pixels back and compares where
// they landed with what the measuring calls report. The fixture supplies context and bitmap, and
// inkOf reduces the pixels to a bounding box and a count for the tests to judge. Font tests select
// a font, measure through the context, and put another object in its place before deleting it. The
// last test uses no canvas: it measures on a context of the test printer driver, whose resolution
// has to be set before that context is created.
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF green = RGB(0, 255, 0);

// Starts as an inverted box, so the first matching pixel sets all four edges through min and max.
// Without a match it stays inverted (left 1 << 30, right -1), so the edges mean something only
// when count is above zero. Edges are inclusive: a single pixel at x 5 gives left and right 5.
struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int count = 0;
};

// Where pixels of `colour` (or, with colour -1, any pixel that is not white) lie.
Ink inkOf(HDC dc, int width, int height, COLORREF colour = COLORREF(-1)) {
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF p = GetPixel(dc, x, y);
            // Skips the pixels that do not count. COLORREF(-1) can serve as "no colour given"
            // because RGB leaves the top byte zero and so cannot produce it. A given colour must
            // match exactly; blended shades are left out.
            if (colour == COLORREF(-1) ? p == white : p != colour) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    return ink;
}

class TextCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        dc = CreateCompatibleDC(0);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        old = SelectObject(dc, bitmap);
        clear();
    }
    void TearDown() override {
        // The context takes its old bitmap back first, so the one being deleted is no longer
        // selected.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void clear() {
        // FillRect leaves out the right and bottom edges, so this rectangle covers columns 0 to
        // 159 and rows 0 to 59.
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    static constexpr int width = 160, height = 60;
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ old = 0;
};

TEST_F(TextCanvas, AlignmentPutsTheTextOnTheRightSideOfItsReferencePoint) {
    SetBkMode(dc, TRANSPARENT);
    struct Case {
        UINT align;
        // The same x in all three rows, so only the alignment decides on which side of column 80
        // the ink falls.
        int x;
    } cases[] = {{TA_LEFT, 80}, {TA_RIGHT, 80}, {TA_CENTER, 80}};
    SIZE size{};
    GetTextExtentPoint(dc, "WWW", 3, &size);
    for (const Case& c : cases) {
        clear();
        SetTextAlign(dc, c.align | TA_TOP);
        TextOut(dc, c.x, 10, "WWW", 3);
        Ink ink = inkOf(dc, width, height);
        ASSERT_GT(ink.count, 0) << c.align;
        switch (c.align) {
        case TA_LEFT:
            EXPECT_GE(ink.left, 80);
            EXPECT_LE(ink.right, 80 + size.cx);
            break;
        case TA_RIGHT:
            EXPECT_LE(ink.right, 80);
            // With an extent of 45, for example, the ink must lie between columns 34 and 80; one
            // column beyond the measured width is tolerated.
            EXPECT_GE(ink.left, 80 - size.cx - 1);
            break;
        default:
            EXPECT_LT(ink.left, 80);
            EXPECT_GT(ink.right, 80);
            break;
        }
        EXPECT_GE(ink.top, 10);
    }
    clear();
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    // TA_BOTTOM makes y the lower edge of the cell, so the letter stands above row 40 instead of
    // hanging below it.
    TextOut(dc, 10, 40, "W", 1);
    EXPECT_LE(inkOf(dc, width, height).bottom, 40);
}

TEST_F(TextCanvas, OpaqueModeFillsTheTextCellWithTheBackgroundColourAndTransparentDoesNot) {
    SetBkColor(dc, green);
    DWORD extent = GetTextExtent(dc, "Wa", 2);
    struct Case {
        int mode;
        bool filled;
    } cases[] = {{OPAQUE, true}, {TRANSPARENT, false}};
    for (const Case& c : cases) {
        clear();
        EXPECT_NE(SetBkMode(dc, c.mode), 0);
        TextOut(dc, 5, 5, "Wa", 2);
        Ink background = inkOf(dc, width, height, green);
        if (c.filled) {
            EXPECT_EQ(background.left, 5);
            EXPECT_EQ(background.top, 5);
            // Edges are inclusive while the extent is a size: a cell 20 wide that starts at 5 ends
            // in column 24.
            EXPECT_EQ(background.right, 5 + LOWORD(extent) - 1);
            EXPECT_EQ(background.bottom, 5 + HIWORD(extent) - 1);
        } else {
            EXPECT_EQ(background.count, 0);
            // Something must still have been drawn; otherwise the missing green would prove
            // nothing.
            EXPECT_GT(inkOf(dc, width, height).count, 0);
        }
    }
}

TEST_F(TextCanvas, TextExtentPacksWidthAndHeightIntoOneDword) {
    HFONT courier =
        CreateFont(16, 0, 0, 0, 500, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, FIXED_PITCH | FF_MODERN, "Courier");
    HGDIOBJ previous = SelectObject(dc, courier);
    DWORD one = GetTextExtent(dc, "X", 1);
    DWORD three = GetTextExtent(dc, "Xi.", 3);
    SIZE size{};
    GetTextExtentPoint(dc, "Xi.", 3, &size);
    EXPECT_EQ(LOWORD(three), size.cx);
    EXPECT_EQ(HIWORD(three), size.cy);
    EXPECT_EQ(LOWORD(three), 3 * LOWORD(one));  // fixed pitch: every cell is as wide as "X"
    EXPECT_EQ(HIWORD(one), 16);                 // a positive height asks for the cell height
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "", 0)), 0);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // This bit means the opposite of its Windows name, TMPF_FIXED_PITCH: it is set for variable
    // pitch, so zero is the fixed font.
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 0);  // fixed pitch
    char face[40];
    // The result counts the characters of the name without the terminating zero.
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), 7);
    EXPECT_STREQ(face, "Courier");
    SelectObject(dc, previous);
    DeleteObject(courier);
}

TEST_F(TextCanvas, FontHeightsFollowWindowsAndScreenFontsStayLegible) {
    // A positive height asks for the whole cell, a negative one for the characters without the
    // internal leading. Where minCell equals maxCell the height must come out exactly; the other
    // rows allow for the font that the mapper finds.
    struct Case {
        const char* face;
        int height;
        int weight;
        BYTE pitch;
        int minCell, maxCell;
    } cases[] = {
        {"Helv", 6, 400, VARIABLE_PITCH | FF_SWISS, 13, 14},  // too small for a screen: the floor
        {"Helv", 12, 700, VARIABLE_PITCH | FF_SWISS, 13, 14},
        {"Courier", 16, 500, FIXED_PITCH | FF_MODERN, 16, 16},
        {"Tms Rmn", 30, 400, VARIABLE_PITCH | FF_ROMAN, 30, 30},
        {"Arial", -20, 400, VARIABLE_PITCH | FF_SWISS, 21, 25},  // character height 20 plus the leading
    };
    for (const Case& c : cases) {
        HFONT font =
            CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, c.pitch, c.face);
        HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(dc, &tm));
        EXPECT_GE(tm.tmHeight, c.minCell) << c.face << c.height;
        EXPECT_LE(tm.tmHeight, c.maxCell) << c.face << c.height;
        EXPECT_EQ(tm.tmWeight, c.weight);
        if (c.height < 0) {
            // For -20 the cell less its leading must be 19 to 21; a cell of 23 with a leading of 3
            // gives 20.
            EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, -c.height, 1) << c.face;
        }
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    // Proportional sans: a "W" is wider than an "i".
    HFONT helv = CreateFont(16, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
    SelectObject(dc, helv);
    EXPECT_GT(LOWORD(GetTextExtent(dc, "W", 1)), LOWORD(GetTextExtent(dc, "i", 1)));
    // A stock font takes the place of helv, which can then be deleted unselected.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(helv);
}

TEST(GdiFonts, StockAnsiFixedFontDescribesCourierAndPrintFontsScaleInTenthsOfAMillimetre) {
    LOGFONT fixed{};
    ASSERT_EQ(GetObject(GetStockObject(ANSI_FIXED_FONT), sizeof fixed, &fixed), int(sizeof fixed));
    EXPECT_STREQ(fixed.lfFaceName, "Courier");
    // The low two bits hold the pitch; the family sits in the bits above them.
    EXPECT_EQ(fixed.lfPitchAndFamily & 3, FIXED_PITCH);

    platform::testdriver::Settings settings;
    settings.dpi = 254;  // one device pixel per 0.1 mm
    platform::testdriver::reset(settings);
    HDC printer = CreateDC("TESTDRV", "Test", "LPT1:", nullptr);
    ASSERT_NE(printer, 0);
    SetMapMode(printer, MM_LOMETRIC);
    // Face, pitch and character set stay those of the stock font; only size and quality change.
    LOGFONT print = fixed;
    print.lfHeight = 35;
    print.lfWidth = 20;
    print.lfQuality = DRAFT_QUALITY;
    HFONT font = CreateFontIndirect(&print);
    SelectObject(printer, font);
    TEXTMETRIC tm{};
    GetTextMetrics(printer, &tm);
    EXPECT_EQ(tm.tmHeight, 35);
    EXPECT_NEAR(tm.tmAveCharWidth, 20, 1);
    // A fixed font on paper comes out 5 % narrower than the width asked.
    DWORD extent = GetTextExtent(printer, "WWWWWWWWWW", 10);
    // Ten characters of 20 make 200, and 5 % less is 190; 187 to 193 passes.
    EXPECT_NEAR(LOWORD(extent), 190, 3);
    EXPECT_EQ(HIWORD(extent), 35);
    // A small printer font is not raised to the screen's floor.
    print.lfHeight = 8;
    print.lfWidth = 0;
    HFONT small = CreateFontIndirect(&print);
    SelectObject(printer, small);
    EXPECT_EQ(HIWORD(GetTextExtent(printer, "W", 1)), 8);
    SelectObject(printer, GetStockObject(SYSTEM_FONT));
    DeleteDC(printer);
    DeleteObject(font);
    DeleteObject(small);
}

}  // namespace
