// The raster paths that write straight into bitmaps (solid fills, single pixels) and draw text
// from its shaped-once layout, each against Qt's painter drawing the same on a copy of the
// image: every pixel must agree.
#include <cstring>
#include <string>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "ansi.h"
#include "font_mapper.h"
#include "gdi_state.h"
#include "win/windows.h"

namespace {

using platform::qt::gdiEntryOf;
using platform::qt::GdiKind;

// A memory context on a bitmap of its own, filled with a pattern so that every write shows.
class Raster {
public:
    Raster(int width, int height) {
        dc = CreateCompatibleDC(0);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        old = SelectObject(dc, bitmap);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image().setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, 200));
    }
    ~Raster() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    QImage& image() { return gdiEntryOf(bitmap, GdiKind::Bitmap)->bitmap->image; }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// The first pixel where two images differ, or "" when none does.
std::string firstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "size";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.pixel(x, y)) +
                       " instead of " + std::to_string(b.pixel(x, y));
    return "";
}

TEST(GdiRaster, SolidFillsAndPixelsEqualThePaintersAlsoWhereTheClipOrTheBitmapEdgeCutsThem) {
    struct Case {
        RECT fill;
        RECT clip;  // left == right: no clipping
    } cases[] = {
        {{3, 4, 17, 9}, {0, 0, 0, 0}},       // inside
        {{-5, -3, 6, 7}, {0, 0, 0, 0}},      // over the top left corner
        {{25, 20, 60, 40}, {0, 0, 0, 0}},    // over the bottom right corner
        {{-10, 5, 50, 6}, {0, 0, 0, 0}},     // one row across the whole width and beyond
        {{2, 2, 38, 28}, {10, 5, 20, 50}},   // clipped to a column reaching past the bottom
        {{2, 2, 38, 28}, {-4, -4, 3, 3}},    // clipped to a corner partly outside
        {{0, 0, 40, 30}, {50, 50, 60, 60}},  // clipped away entirely
        {{40, 30, 45, 35}, {0, 0, 0, 0}},    // wholly outside
        {{7, 7, 7, 12}, {0, 0, 0, 0}},       // empty
        {{30, 12, 10, 20}, {0, 0, 0, 0}},    // given right to left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fill.left) + "," + std::to_string(c.fill.top) + " clip " +
                     std::to_string(c.clip.left) + "," + std::to_string(c.clip.top));
        Raster raster(40, 30);
        QImage expected = raster.image().copy();
        const bool clipped = c.clip.left != c.clip.right;
        if (clipped) IntersectClipRect(raster.dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        HBRUSH brush = CreateSolidBrush(RGB(10, 220, 30));
        FillRect(raster.dc, &c.fill, brush);
        DeleteObject(brush);
        const QColor ink(10, 220, 30);
        const QRect fill =
            QRect(QPoint(std::min(c.fill.left, c.fill.right), std::min(c.fill.top, c.fill.bottom)),
                  QPoint(std::max(c.fill.left, c.fill.right) - 1, std::max(c.fill.top, c.fill.bottom) - 1));
        {
            QPainter painter(&expected);
            if (clipped)
                painter.setClipRect(
                    QRect(QPoint(c.clip.left, c.clip.top), QPoint(c.clip.right - 1, c.clip.bottom - 1)));
            painter.fillRect(fill, ink);
        }
        // A pixel grid across and beyond the bitmap: set where it is inside, refused outside.
        for (int y = -2; y < 33; y += 4)
            for (int x = -3; x < 44; x += 5) {
                const bool inside =
                    x >= 0 && y >= 0 && x < 40 && y < 30 &&
                    (!clipped || (x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom));
                EXPECT_EQ(SetPixel(raster.dc, x, y, RGB(250, 0, 90)), inside ? RGB(250, 0, 90) : COLORREF(-1));
                if (inside) expected.setPixel(x, y, qRgb(250, 0, 90));
            }
        EXPECT_EQ(firstDifference(raster.image(), expected), "");
    }
}

TEST(GdiRaster, RectangleFramesSetThePixelsOfTheirClosedPathAlsoWhenThinClippedOrOverTheEdge) {
    struct Case {
        RECT frame;
        RECT clip;  // left == right: no clipping
    } cases[] = {
        {{3, 4, 17, 9}, {0, 0, 0, 0}},    {{5, 5, 6, 6}, {0, 0, 0, 0}},        // a single pixel sets nothing
        {{5, 5, 6, 12}, {0, 0, 0, 0}},    {{5, 5, 12, 6}, {0, 0, 0, 0}},       // one column, one row
        {{8, 8, 10, 10}, {0, 0, 0, 0}},   {{-5, -3, 30, 20}, {0, 0, 0, 0}},    // two by two; over the edge
        {{20, 10, 60, 50}, {0, 0, 0, 0}}, {{2, 2, 38, 28}, {10, 0, 20, 50}},   // over the other edge; clipped
        {{2, 2, 38, 28}, {0, 0, 3, 40}},  {{2, 2, 38, 28}, {50, 50, 60, 60}},  // left side only; clipped away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.left) + "," + std::to_string(c.frame.top) + " clip " +
                     std::to_string(c.clip.left));
        Raster framed(40, 30), traced(40, 30);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 40, 0));
        for (Raster* raster : {&framed, &traced}) {
            SelectObject(raster->dc, pen);
            SelectObject(raster->dc, GetStockObject(NULL_BRUSH));
            if (c.clip.left != c.clip.right)
                IntersectClipRect(raster->dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        }
        Rectangle(framed.dc, c.frame.left, c.frame.top, c.frame.right, c.frame.bottom);
        // The frame is the closed one-pixel path through the rectangle's corner pixels.
        const LONG x0 = c.frame.left, y0 = c.frame.top, x1 = c.frame.right - 1, y1 = c.frame.bottom - 1;
        const POINT path[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        Polyline(traced.dc, path, 5);
        EXPECT_EQ(firstDifference(framed.image(), traced.image()), "");
        for (Raster* raster : {&framed, &traced}) SelectObject(raster->dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(GdiRaster, PixelsInARowFollowTheBitmapAndTheContextTheyAreSetOn) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP first = CreateCompatibleBitmap(dc, 4, 4), second = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ old = SelectObject(dc, first);
    SetPixel(dc, 1, 1, RGB(255, 0, 0));
    SelectObject(dc, second);
    SetPixel(dc, 2, 2, RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 255, 0));
    SelectObject(dc, first);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
    // A picture taken of the bitmap stays as it was when pixels follow.
    const QImage picture = gdiEntryOf(second, GdiKind::Bitmap)->bitmap->image;
    SelectObject(dc, second);
    SetPixel(dc, 0, 0, RGB(0, 0, 255));
    SetPixel(dc, 0, 1, RGB(0, 0, 255));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    // A pixel on a deleted context is refused, also right after one was set on it.
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(0, 0, 255)), COLORREF(-1));
    HDC other = CreateCompatibleDC(0);
    SelectObject(other, second);
    EXPECT_EQ(SetPixel(other, 3, 3, RGB(0, 0, 255)), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(other, 3, 3), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(other, 2, 2), RGB(0, 255, 0));
    SelectObject(other, old);
    DeleteDC(other);
    DeleteObject(first);
    DeleteObject(second);
}

TEST(GdiRaster, TextDrawnFromItsShapedLayoutEqualsQtsDrawTextPixelForPixel) {
    struct Font {
        int height, weight;
        BYTE underline, italic, pitchAndFamily;
        const char* face;
    } fonts[] = {
        {6, FW_NORMAL, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv"},  // the charts' small labels
        {16, FW_BOLD, 0, 0, VARIABLE_PITCH | FF_SWISS, "System"},
        {-14, FW_NORMAL, 1, 0, FIXED_PITCH | FF_MODERN, "Courier"},
        {20, FW_NORMAL, 0, 1, VARIABLE_PITCH | FF_ROMAN, "Tms Rmn"},
    };
    const char* texts[] = {"Jan",
                           "12.50",
                           "Mrz 1996",
                           "M\xFC"
                           "nchener R\xFC"
                           "ck & S\xF6hne",
                           "  AV ",
                           "W",
                           ""};
    for (const Font& f : fonts) {
        SCOPED_TRACE(f.face);
        Raster raster(260, 80);
        QImage expected = raster.image().copy();
        HFONT font = CreateFont(f.height, 0, 0, 0, f.weight, f.italic, f.underline, 0, ANSI_CHARSET, 0, 0, 0,
                                f.pitchAndFamily, f.face);
        HGDIOBJ previous = SelectObject(raster.dc, font);
        SetBkMode(raster.dc, TRANSPARENT);
        SetTextColor(raster.dc, RGB(20, 0, 120));
        LOGFONT description{};
        GetObject(font, sizeof description, &description);
        const QFont qfont = platform::qt::mapFont(description, platform::qt::FontRequest{});
        const int ascent = QFontMetrics(qfont).ascent();
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(qfont);
        painter.setPen(QColor(20, 0, 120));
        int y = 2;
        for (const char* text : texts) {
            // Twice: shaped anew the first time, from the cache the second.
            for (int x : {3, 131}) {
                TextOut(raster.dc, x, y, text, int(std::strlen(text)));
                painter.drawText(QPoint(x, y + ascent), platform::qt::fromAnsi(text));
            }
            y += 11;
        }
        painter.end();
        EXPECT_EQ(firstDifference(raster.image(), expected), "");
        SelectObject(raster.dc, previous);
        DeleteObject(font);
    }
}

}  // namespace
