// Drawing into memory bitmaps and window surfaces, read back pixel by pixel.
#include <gtest/gtest.h>

#include "platform/printers.h"
#include "win/windows.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// A memory context with a white bitmap of its own, cleaned up at the end.
class Canvas {
public:
    Canvas(int width, int height) {
        dc = CreateCompatibleDC(0);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // The former bitmap goes back first: one deleted while selected would live on until the
        // context lets go of it.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST(GdiDraw, RectangleFramesWithThePenAndFillsWithTheBrushRightAndBottomExclusive) {
    // Counted before the canvas exists and compared after the inner block has destroyed it, so a
    // pen, brush, bitmap or context left behind shows.
    int before = platform::liveGdiObjects();
    {
        Canvas canvas(12, 12);
        HPEN pen = CreatePen(PS_SOLID, 1, red);
        HBRUSH brush = CreateSolidBrush(blue);
        HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
        HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
        // From 2 to 8 means pixels 2 to 7: the frame lies on 2 and 7, the brush fills 3 to 6.
        EXPECT_TRUE(Rectangle(canvas.dc, 2, 2, 8, 8));
        struct Case {
            int x, y;
            COLORREF colour;
        } cases[] = {
            {2, 2, red},   {7, 2, red},   {2, 7, red},   {7, 7, red}, {5, 2, red},  // the frame, corners included
            {3, 3, blue},  {6, 6, blue},                                            // the inside
            {8, 8, white}, {8, 5, white}, {1, 1, white},                            // right and bottom exclusive
        };
        for (const Case& c : cases) EXPECT_EQ(canvas.at(c.x, c.y), c.colour) << c.x << "," << c.y;

        // Without a pen the filled area is one pixel smaller.
        SelectObject(canvas.dc, GetStockObject(NULL_PEN));
        RECT clear{0, 0, 12, 12};
        FillRect(canvas.dc, &clear, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // Now only pixels 2 to 6 are filled, in both directions, so 7,7 keeps the white just laid
        // down.
        Rectangle(canvas.dc, 2, 2, 8, 8);
        EXPECT_EQ(canvas.at(2, 2), blue);
        EXPECT_EQ(canvas.at(6, 6), blue);
        EXPECT_EQ(canvas.at(7, 7), white);

        // A pen deleted while selected keeps drawing until the context lets go of it.
        SelectObject(canvas.dc, pen);
        EXPECT_TRUE(DeleteObject(pen));
        // The first call already gave up the handle, so a second one fails although the context
        // still draws with the pen.
        EXPECT_FALSE(DeleteObject(pen));
        MoveTo(canvas.dc, 0, 11);
        LineTo(canvas.dc, 3, 11);
        EXPECT_EQ(canvas.at(0, 11), red);
        // Putting the old pen back ends the last use of the deleted one, which is then really
        // freed.
        SelectObject(canvas.dc, oldPen);
        EXPECT_EQ(SelectObject(canvas.dc, pen), 0);  // gone now
        SelectObject(canvas.dc, oldBrush);
        EXPECT_TRUE(DeleteObject(brush));
    }
    EXPECT_EQ(platform::liveGdiObjects(), before);
}

TEST(GdiDraw, LinesLeaveOutTheirEndPointAndMoveToGivesThePreviousPosition) {
    Canvas canvas(10, 10);
    // A new context starts at 0,0. The previous position comes back packed, x in the low word and
    // y in the high word.
    EXPECT_EQ(MoveTo(canvas.dc, 1, 1), 0u);
    EXPECT_EQ(MoveTo(canvas.dc, 0, 3), DWORD(MAKELONG(1, 1)));
    LineTo(canvas.dc, 5, 3);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.at(x, 3), black) << x;
    EXPECT_EQ(canvas.at(5, 3), white);
    // The position moves to 5,3 although that pixel was not set, so a following line would start
    // there without a gap.
    EXPECT_EQ(GetCurrentPosition(canvas.dc), DWORD(MAKELONG(5, 3)));
    POINT zigzag[] = {{0, 9}, {0, 6}, {3, 6}};
    Polyline(canvas.dc, zigzag, 3);
    EXPECT_EQ(canvas.at(0, 9), black);
    // The corner is left out as the end of the first segment but set as the start of the second;
    // only the very last point, 3,6, stays white.
    EXPECT_EQ(canvas.at(0, 6), black);
    EXPECT_EQ(canvas.at(2, 6), black);
    EXPECT_EQ(canvas.at(3, 6), white);
}

TEST(GdiDraw, LometricHasYGrowingUpwardsInTenthsOfAMillimetre) {
    Canvas canvas(200, 200);  // a memory context measures 96 dots per inch
    struct Case {
        int mode;
        POINT logical;
        POINT device;
    } cases[] = {
        {MM_TEXT, {10, 20}, {10, 20}},          {MM_LOMETRIC, {254, -508}, {96, 192}},
        {MM_HIMETRIC, {2540, -2540}, {96, 96}}, {MM_LOENGLISH, {100, -50}, {96, 48}},
        {MM_TWIPS, {1440, -720}, {96, 48}},
    };
    // 254 tenths of a millimetre are one inch, hence 96 pixels, and -508 becomes 192 because y
    // changes sign. The same inch is 2540, 100 or 1440 units in the other modes. The values are
    // whole or half inches, so the way back must give them exactly, without rounding.
    for (const Case& c : cases) {
        SetMapMode(canvas.dc, c.mode);
        POINT p = c.logical;
        LPtoDP(canvas.dc, &p, 1);
        EXPECT_EQ(p.x, c.device.x) << c.mode;
        EXPECT_EQ(p.y, c.device.y) << c.mode;
        DPtoLP(canvas.dc, &p, 1);
        EXPECT_EQ(p.x, c.logical.x) << c.mode;
        EXPECT_EQ(p.y, c.logical.y) << c.mode;
    }
    SetMapMode(canvas.dc, MM_LOMETRIC);
    EXPECT_EQ(SetPixel(canvas.dc, 254, -254, red), red);
    SetMapMode(canvas.dc, MM_TEXT);
    // Read back in pixels to show that SetPixel went through the mapping: 254,-254 is 96,96.
    EXPECT_EQ(canvas.at(96, 96), red);
    SetMapMode(canvas.dc, MM_LOMETRIC);
    EXPECT_EQ(SetPixel(canvas.dc, 254, 254, red), COLORREF(-1));  // above the top: not on the bitmap
}

TEST(GdiDraw, SaveAndRestoreBringBackAttributesAndObjects) {
    Canvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    // SaveDC returns the depth of the saved states, counted from 1.
    int level = SaveDC(canvas.dc);
    EXPECT_EQ(level, 1);
    SelectObject(canvas.dc, pen);
    SetMapMode(canvas.dc, MM_LOMETRIC);
    SetTextColor(canvas.dc, blue);
    // An empty clip rectangle: until it is undone nothing can be drawn, which the SetPixel below
    // relies on.
    IntersectClipRect(canvas.dc, 0, 0, 0, 0);
    EXPECT_EQ(SaveDC(canvas.dc), 2);
    // -1 takes back the newest save, made when the mode was already MM_LOMETRIC.
    EXPECT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_EQ(GetMapMode(canvas.dc), MM_LOMETRIC);
    EXPECT_TRUE(RestoreDC(canvas.dc, level));
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
    EXPECT_EQ(GetTextColor(canvas.dc), black);
    EXPECT_EQ(SetPixel(canvas.dc, 1, 1, red), red);  // the clipping is gone again
    // Restoring a level also uses it up, so level 1 no longer exists.
    EXPECT_FALSE(RestoreDC(canvas.dc, 1));
    EXPECT_TRUE(DeleteObject(pen));  // no longer selected
}

TEST(GdiDraw, ClippingLimitsEveryDrawingCall) {
    Canvas canvas(20, 20);
    // SIMPLEREGION says that the clipping is a single rectangle; it lets pixels 5 to 9 through.
    EXPECT_EQ(IntersectClipRect(canvas.dc, 5, 5, 10, 10), SIMPLEREGION);
    RECT all{0, 0, 20, 20};
    HBRUSH brush = CreateSolidBrush(blue);
    FillRect(canvas.dc, &all, brush);
    EXPECT_EQ(canvas.at(5, 5), blue);
    EXPECT_EQ(canvas.at(9, 9), blue);
    EXPECT_EQ(canvas.at(10, 10), COLORREF(-1));  // outside the clipping reads as invalid
    // Without a region the clipping is lifted. This has to come before the reads below, which
    // would otherwise return the invalid value instead of white.
    SelectClipRgn(canvas.dc, 0);
    EXPECT_EQ(canvas.at(10, 10), white);
    EXPECT_EQ(canvas.at(4, 5), white);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(SelectClipRgn(canvas.dc, region), SIMPLEREGION);
    EXPECT_TRUE(DeleteObject(region));  // the context keeps a copy
    MoveTo(canvas.dc, 0, 1);
    // The line crosses the whole width, but the region from 0 to 2 lets only columns 0 and 1
    // through.
    LineTo(canvas.dc, 20, 1);
    SelectClipRgn(canvas.dc, 0);
    EXPECT_EQ(canvas.at(1, 1), black);
    EXPECT_EQ(canvas.at(2, 1), white);
    DeleteObject(brush);
}

TEST(GdiDraw, StretchBltOfAPaletteBitmapRepeatsEachPixelAndBitBltCopiesOnePart) {
    // Each digit is an index into the four colours, the top row first: the upper row is black,
    // red, green, blue and the lower row the reverse.
    static const BitmapResource resource{4711,
                                         4,
                                         2,
                                         {black, red, RGB(0, 255, 0), blue},
                                         "0123"
                                         "3210"};
    RegisterBitmap(1, resource);
    HBITMAP pattern = LoadBitmap(1, MAKEINTRESOURCE(4711));
    ASSERT_NE(pattern, 0);
    BITMAP info{};
    EXPECT_EQ(GetObject(pattern, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(LoadBitmap(1, MAKEINTRESOURCE(4712)), 0);

    HDC source = CreateCompatibleDC(0);
    ASSERT_NE(SelectObject(source, pattern), 0);
    Canvas canvas(12, 6);
    // Doubling both extents turns each source pixel into a block of two by two: 2,0 comes from
    // source 1,0 and is red, 7,3 from source 3,1 and is black.
    EXPECT_TRUE(StretchBlt(canvas.dc, 0, 0, 8, 4, source, 0, 0, 4, 2, SRCCOPY));
    struct Case {
        int x, y;
        COLORREF colour;
    } cases[] = {
        {0, 0, black}, {1, 1, black}, {2, 0, red},   {3, 1, red},
        {7, 0, blue},  {0, 2, blue},  {7, 3, black}, {8, 0, white},
    };
    for (const Case& c : cases) EXPECT_EQ(canvas.at(c.x, c.y), c.colour) << c.x << "," << c.y;
    // The middle two columns, once.
    EXPECT_TRUE(BitBlt(canvas.dc, 9, 4, 2, 2, source, 1, 0, SRCCOPY));
    // The source offset of 1 puts column 1 at x = 9 and column 2 at x = 10; in the lower row
    // column 1 is green.
    EXPECT_EQ(canvas.at(9, 4), red);
    EXPECT_EQ(canvas.at(10, 4), RGB(0, 255, 0));
    EXPECT_EQ(canvas.at(9, 5), RGB(0, 255, 0));
    EXPECT_EQ(canvas.at(11, 4), white);
    // A negative extent mirrors.
    EXPECT_TRUE(StretchBlt(canvas.dc, 4, 4, -4, 2, source, 0, 0, 4, 2, SRCCOPY));
    // Starting at 4 with width -4 covers columns 0 to 3 from the right, so source column 0 lands
    // on 3 and column 3 on 0.
    EXPECT_EQ(canvas.at(0, 4), blue);
    EXPECT_EQ(canvas.at(3, 4), black);
    EXPECT_EQ(canvas.at(0, 5), black);
    EXPECT_EQ(canvas.at(1, 5), red);
    // A bitmap sits in one memory context at a time; deleted while selected, it goes with the context.
    int live = platform::liveGdiObjects();
    HDC other = CreateCompatibleDC(0);
    // Refused because the bitmap is still selected into the source context.
    EXPECT_EQ(SelectObject(other, pattern), 0);
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(pattern));
    // Creating and deleting the other context cancel out, and the deleted bitmap still counts
    // while it is selected.
    EXPECT_EQ(platform::liveGdiObjects(), live);
    DeleteDC(source);
    // The context and the bitmap it held go together, which makes two.
    EXPECT_EQ(platform::liveGdiObjects(), live - 2);
}

// Fills whatever area needs painting with red, so a red pixel proves that WM_PAINT arrived and
// that BeginPaint gave a usable context.
LRESULT paintingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        HBRUSH brush = CreateSolidBrush(red);
        FillRect(hdc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(GdiDraw, WindowContextsDrawOnTheWindowsSurface) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = paintingProcedure;
    windowClass.hInstance = 1;
    windowClass.lpszClassName = "GdiTestWindow";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClass(&windowClass);
    HWND hwnd = CreateWindow("GdiTestWindow", "GDI", WS_OVERLAPPED, 0, 0, 120, 90, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    ShowWindow(hwnd, SW_SHOW);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Delivers WM_PAINT directly to the procedure, so the test needs no message loop before it
    // reads pixels.
    UpdateWindow(hwnd);
    HDC hdc = GetDC(hwnd);
    ASSERT_NE(hdc, 0);
    // The class brush is white, so red can only come from the procedure.
    EXPECT_EQ(GetPixel(hdc, 5, 5), red);  // painted through BeginPaint
    SetPixel(hdc, 6, 6, blue);
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    // A newly fetched context, to show that the blue pixel belongs to the window and not to the
    // released context.
    hdc = GetDC(hwnd);
    EXPECT_EQ(GetPixel(hdc, 6, 6), blue);  // GetDC drawings stay on the retained picture
    // The same 96 dots per inch as a memory context, so mapping modes give equal sizes on both.
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASDISPLAY);
    ReleaseDC(hwnd, hdc);
    DestroyWindow(hwnd);
}

}  // namespace
