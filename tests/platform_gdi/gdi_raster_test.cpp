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
