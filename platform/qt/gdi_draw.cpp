// Lines, rectangles, pixels and bitmap transfers.
//
// On raster targets one-pixel lines are set pixel by pixel (Bresenham) so that they land exactly
// where Windows puts them: the end point of a line is not drawn, and styled pens have the
// Windows dash patterns. Thicker pens and painter-only targets (PDF pages) go through QPainter.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>

#include <QVarLengthArray>

#include "gdi_state.h"
#include "print_driver.h"

using namespace platform::qt;

namespace {

const PenObject& penOf(const DeviceContext& dc) {
    static const PenObject fallback;
    GdiEntry* entry = gdiEntryOf(dc.attributes.pen, GdiKind::Pen);
    return entry ? entry->pen : fallback;
}

const BrushObject* brushOf(HBRUSH handle) {
    GdiEntry* entry = gdiEntryOf(handle, GdiKind::Brush);
    return entry ? &entry->brush : nullptr;
}

// On and off runs of the styled one-pixel pens.
const std::vector<int>& patternOf(int style) {
    static const std::vector<int> solid{}, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return solid;
    }
}

// The 32-bit formats whose pixels are plain words in the scan lines, written without QPainter.
bool plainWords(const QImage& image) {
    const QImage::Format format = image.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

QRgb opaqueWord(COLORREF colour) { return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

int penPixels(const DeviceContext& dc, const PenObject& pen) {
    return pen.width <= 0 ? 1 : std::max(1, lengthToDevice(dc, pen.width, false));
}

class Plotter {
public:
    Plotter(DeviceContext& dc, QImage& image) : dc_(dc), image_(image) {
        // A clip of at most one rectangle is known without building a region.
        const std::optional<QRegion>& clip = dc.attributes.clip;
        if (!dc.printer && (!clip || clip->rectCount() <= 1)) {
            const QRect inside = clip ? clip->boundingRect() & image.rect() : image.rect();
            if (!inside.isEmpty()) rects_.append(inside);
        } else {
            QRegion region = effectiveClip(dc);
            rects_.append(region.begin(), region.rectCount());
        }
        // Lines are set pixel by pixel, so the formats stored as plain 32-bit words are written
        // straight into the scan lines instead of through QImage::setPixel for each of them.
        if (plainWords(image)) {
            opaqueWords_ = image.format() == QImage::Format_RGB32;
            bits_ = image.bits();
            stride_ = image.bytesPerLine();
        }
    }
    bool inside(int x, int y) const {
        for (const QRect& r : rects_)
            if (x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom()) return true;
        return false;
    }
    void plot(QPoint p, QRgb colour) {
        const int x = p.x(), y = p.y();
        if (!inside(x, y)) return;
        if (bits_)
            reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * stride_)[x] = opaqueWords_ ? 0xff000000u | colour : colour;
        else image_.setPixel(p, colour);
        if (!any_) {
            left_ = right_ = x;
            top_ = bottom_ = y;
            any_ = true;
        } else {
            left_ = std::min(left_, x);
            right_ = std::max(right_, x);
            top_ = std::min(top_, y);
            bottom_ = std::max(bottom_, y);
        }
    }
    // A line without its end point; `phase` carries the dash pattern from segment to segment.
    void line(QPoint from, QPoint to, const PenObject& pen, int& phase) {
        const std::vector<int>& pattern = patternOf(pen.style);
        int period = 0;
        for (int run : pattern) period += run;
        QRgb ink = toQColor(pen.colour).rgb();
        QRgb gap = toQColor(dc_.attributes.bkColour).rgb();
        bool opaque = dc_.attributes.bkMode == OPAQUE;
        int x = from.x(), y = from.y();
        int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
        int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
        int error = dx + dy;
        while (x != to.x() || y != to.y()) {
            bool on = true;
            if (period) {
                int at = phase % period, run = 0;
                for (size_t i = 0; i < pattern.size(); ++i) {
                    run += pattern[i];
                    if (at < run) {
                        on = i % 2 == 0;
                        break;
                    }
                }
                ++phase;
            }
            if (on) plot({x, y}, ink);
            else if (opaque) plot({x, y}, gap);
            int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y += sy;
            }
        }
    }
    QRect touched() const { return any_ ? QRect(QPoint(left_, top_), QPoint(right_, bottom_)) : QRect(); }

private:
    DeviceContext& dc_;
    QImage& image_;
    QVarLengthArray<QRect, 4> rects_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    bool opaqueWords_ = false;
    bool any_ = false;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// Joins device points with the context's pen.
void drawPath(DeviceContext& dc, std::span<const QPoint> points, const PenObject& pen) {
    if (pen.style == PS_NULL || points.size() < 2) return;
    int width = penPixels(dc, pen);
    QImage* image = targetImage(dc);
    if (image && width == 1) {
        Plotter plotter(dc, *image);
        int phase = 0;
        for (size_t i = 1; i < points.size(); ++i) plotter.line(points[i - 1], points[i], pen, phase);
        touchDevice(dc, plotter.touched());
        return;
    }
    PaintScope scope(dc);
    if (!scope.ok()) return;
    QPen qpen(toQColor(pen.colour));
    qpen.setWidth(width);
    qpen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    if (pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME && width == 1) {
        QList<qreal> dashes;
        for (int run : patternOf(pen.style)) dashes << run;
        qpen.setDashPattern(dashes);
    }
    scope.painter().setPen(qpen);
    QPolygon polygon;
    for (const QPoint& p : points) polygon << p;
    scope.painter().drawPolyline(polygon);
    scope.touched(polygon.boundingRect().adjusted(-width, -width, width, width));
}

// Sets every pixel of `area` (inside the image) to one word: the first row word by word, the
// others as copies of it, which the library copies in wide stores.
void fillWords(QImage& image, const QRect& area, QRgb word) {
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine(), offset = qsizetype(area.left()) * 4,
                    bytes = qsizetype(area.width()) * 4;
    uchar* first = bits + area.top() * stride + offset;
    std::fill_n(reinterpret_cast<QRgb*>(first), area.width(), word);
    for (int y = area.top() + 1; y <= area.bottom(); ++y) std::memcpy(bits + y * stride + offset, first, size_t(bytes));
}

void fillDevice(DeviceContext& dc, const QRect& area, COLORREF colour) {
    if (area.isEmpty()) return;
    QImage* image = targetImage(dc);
    if (image && plainWords(*image)) {
        const QRegion inside = effectiveClip(dc) & area;
        for (const QRect& r : inside) fillWords(*image, r, opaqueWord(colour));
        touchDevice(dc, area);
        return;
    }
    PaintScope scope(dc);
    if (!scope.ok()) return;
    scope.painter().fillRect(area, toQColor(colour));
    scope.touched(area);
}

// A ring of a rectangle's frame in a solid pen on a plain image, as four runs filled at once:
// the pixels of the closed path around `r`, which for a single pixel sets none. False when the
// ring needs the path (styled pens, other targets).
bool solidRing(DeviceContext& dc, const QRect& r, const PenObject& pen) {
    QImage* image = targetImage(dc);
    if (!image || !plainWords(*image) || (pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME)) return false;
    if (r.width() == 1 && r.height() == 1) return true;
    fillDevice(dc, QRect(r.left(), r.top(), r.width(), 1), pen.colour);
    fillDevice(dc, QRect(r.left(), r.bottom(), r.width(), 1), pen.colour);
    fillDevice(dc, QRect(r.left(), r.top(), 1, r.height()), pen.colour);
    fillDevice(dc, QRect(r.right(), r.top(), 1, r.height()), pen.colour);
    return true;
}

}  // namespace

DWORD MoveTo(HDC hdc, int x, int y) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return 0;
    QPoint previous = dc->attributes.position;
    dc->attributes.position = {x, y};
    return DWORD(MAKELONG(WORD(int16_t(previous.x())), WORD(int16_t(previous.y()))));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = {dc->attributes.position.x(), dc->attributes.position.y()};
    dc->attributes.position = {x, y};
    return TRUE;
}

DWORD GetCurrentPosition(HDC hdc) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return 0;
    QPoint p = dc->attributes.position;
    return DWORD(MAKELONG(WORD(int16_t(p.x())), WORD(int16_t(p.y()))));
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return FALSE;
    QPoint from = dc->attributes.position;
    if (dc->printer) dc->printer->note("LineTo", {from.x(), from.y(), x, y});
    const QPoint ends[2] = {toDevice(*dc, from.x(), from.y()), toDevice(*dc, x, y)};
    traceLine(*dc, ends[0], ends[1]);
    drawPath(*dc, ends, penOf(*dc));
    dc->attributes.position = {x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !points || count < 2) return FALSE;
    std::vector<QPoint> device;
    std::vector<int> logged;
    device.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        device.push_back(toDevice(*dc, points[i].x, points[i].y));
        logged.push_back(points[i].x);
        logged.push_back(points[i].y);
    }
    if (dc->printer) dc->printer->note("Polyline", logged);
    for (size_t i = 1; i < device.size(); ++i) traceLine(*dc, device[i - 1], device[i]);
    drawPath(*dc, device, penOf(*dc));
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return FALSE;
    if (dc->printer) dc->printer->note("Rectangle", {left, top, right, bottom});
    QRect area = toDeviceRect(*dc, left, top, right, bottom);
    if (area.width() < 1 || area.height() < 1) return TRUE;
    const PenObject& pen = penOf(*dc);
    const BrushObject* brush = brushOf(dc->attributes.brush);
    if (pen.style == PS_NULL) {
        // Without a pen the filled area is one pixel smaller, as on Windows.
        if (brush && !brush->hollow) fillDevice(*dc, area.adjusted(0, 0, -1, -1), brush->colour);
        return TRUE;
    }
    int width = std::min({penPixels(*dc, pen), area.width() / 2 + 1, area.height() / 2 + 1});
    if (brush && !brush->hollow) fillDevice(*dc, area.adjusted(width, width, -width, -width), brush->colour);
    // The frame lies inside the rectangle, `width` pixels wide.
    for (int ring = 0; ring < width; ++ring) {
        QRect r = area.adjusted(ring, ring, -ring, -ring);
        if (r.width() < 1 || r.height() < 1) break;
        int x0 = r.left(), y0 = r.top(), x1 = r.left() + r.width() - 1, y1 = r.top() + r.height() - 1;
        PenObject thin = pen;
        thin.width = 0;
        if (width > 1) thin.style = PS_SOLID;
        if (solidRing(*dc, r, thin)) continue;
        // Closed path: the last segment ends where the first began, so every corner is set once.
        const QPoint corners[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        drawPath(*dc, corners, thin);
    }
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = contextOf(hdc);
    const BrushObject* b = brushOf(brush);
    if (!dc || !rect || !b) return 0;
    if (dc->printer) dc->printer->note("FillRect", {rect->left, rect->top, rect->right, rect->bottom});
    if (!b->hollow) fillDevice(*dc, toDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom), b->colour);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = contextOf(hdc);
    const BrushObject* b = brushOf(brush);
    if (!dc || !rect || !b) return 0;
    QRect area = toDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (area.isEmpty() || b->hollow) return 1;
    int w = area.width(), h = area.height();
    fillDevice(*dc, QRect(area.left(), area.top(), w, 1), b->colour);
    fillDevice(*dc, QRect(area.left(), area.bottom(), w, 1), b->colour);
    fillDevice(*dc, QRect(area.left(), area.top(), 1, h), b->colour);
    fillDevice(*dc, QRect(area.right(), area.top(), 1, h), b->colour);
    return 1;
}

namespace {

// Where single pixels go: the context, its image, and whether that image takes plain words.
struct PixelTarget {
    DeviceContext* dc = nullptr;
    QImage* image = nullptr;
    QSize size;
    bool plain = false;
    uchar* bits = nullptr;  // of a plain image, taken for writing
    qsizetype stride = 0;
};

// Dotted grids set thousands of pixels in a row on one context, and looking up the context and
// its bitmap is most of the cost of each: the target of the last pixel on a memory context is
// kept while no handle was made or freed and the context keeps its bitmap (a bitmap keeps its
// image from its creation on).
PixelTarget pixelTarget(HDC hdc) {
    static struct {
        uint64_t generation;
        HDC hdc;
        HBITMAP bitmap;
        PixelTarget target;
    } last{};
    if (last.target.dc && last.hdc == hdc && last.generation == gdiGeneration() &&
        last.target.dc->attributes.bitmap == last.bitmap)
        return last.target;
    PixelTarget target;
    target.dc = contextOf(hdc);
    target.image = target.dc ? targetImage(*target.dc) : nullptr;
    if (target.image) {
        target.size = target.image->size();
        target.plain = !target.dc->printer && plainWords(*target.image);
        if (target.plain) {
            target.bits = target.image->bits();
            target.stride = target.image->bytesPerLine();
        }
    }
    if (target.dc && target.dc->kind == DcKind::Memory)
        last = {gdiGeneration(), hdc, target.dc->attributes.bitmap, target};
    return target;
}

}  // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    const PixelTarget target = pixelTarget(hdc);
    DeviceContext* dc = target.dc;
    QImage* image = target.image;
    if (!dc) return COLORREF(-1);
    QPoint p = toDevice(*dc, x, y);
    // A plain bitmap or surface takes the word directly, tested against the clip without
    // building a region.
    if (target.plain) {
        if (uint(p.x()) >= uint(target.size.width()) || uint(p.y()) >= uint(target.size.height())) return COLORREF(-1);
        if (dc->attributes.clip && !dc->attributes.clip->contains(p)) return COLORREF(-1);
        // The bits taken earlier are still the image's own unless it was shared meanwhile.
        uchar* bits = target.bits;
        if (!image->isDetached() || image->constBits() != bits) bits = image->bits();
        reinterpret_cast<QRgb*>(bits + p.y() * target.stride)[p.x()] = opaqueWord(colour);
        if (dc->kind == DcKind::Display) touchDevice(*dc, QRect(p, QSize(1, 1)));
        return colour & 0xFFFFFFu;
    }
    if (!insideClip(*dc, p)) return COLORREF(-1);
    if (image) {
        image->setPixel(p, opaqueWord(colour));
        touchDevice(*dc, QRect(p, QSize(1, 1)));
        return fromQColor(QColor(image->pixel(p)));
    }
    PaintScope scope(*dc);
    if (!scope.ok()) return COLORREF(-1);
    scope.painter().fillRect(QRect(p, QSize(1, 1)), toQColor(colour));
    return colour & 0xFFFFFFu;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return COLORREF(-1);
    QImage* image = targetImage(*dc);
    QPoint p = toDevice(*dc, x, y);
    if (!image || !insideClip(*dc, p)) return COLORREF(-1);
    return fromQColor(QColor(image->pixel(p)));
}

namespace {

// Raster operations without a source.
bool patternOperation(DeviceContext& dc, const QRect& area, DWORD rop) {
    PaintScope scope(dc);
    if (!scope.ok()) return false;
    QPainter& painter = scope.painter();
    switch (rop) {
    case BLACKNESS: painter.fillRect(area, Qt::black); break;
    case WHITENESS: painter.fillRect(area, Qt::white); break;
    case PATCOPY: {
        const BrushObject* brush = brushOf(dc.attributes.brush);
        if (brush && !brush->hollow) painter.fillRect(area, toQColor(brush->colour));
        break;
    }
    case DSTINVERT:
        if (!targetImage(dc)) return false;
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(area, Qt::white);
        break;
    default: return false;
    }
    scope.touched(area);
    return true;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return FALSE;
    return patternOperation(*dc, toDeviceRect(*dc, x, y, x + width, y + height), rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop) {
    DeviceContext* dc = contextOf(target);
    if (!dc) return FALSE;
    if (dc->printer)
        dc->printer->note("StretchBlt", {x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight});
    QPoint t0 = toDevice(*dc, x, y), t1 = toDevice(*dc, x + width, y + height);
    QRect targetArea = toDeviceRect(*dc, x, y, x + width, y + height);
    if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY || rop == DSTINVERT)
        return patternOperation(*dc, targetArea, rop) ? TRUE : FALSE;

    DeviceContext* src = contextOf(source);
    QImage* sourceImage = src ? targetImage(*src) : nullptr;
    if (!sourceImage) return FALSE;
    QPoint s0 = toDevice(*src, sourceX, sourceY), s1 = toDevice(*src, sourceX + sourceWidth, sourceY + sourceHeight);
    QRect sourceArea = toDeviceRect(*src, sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight);
    if (targetArea.isEmpty() || sourceArea.isEmpty()) return TRUE;
    // Opposite directions of source and target mirror the picture.
    bool mirrorX = (t1.x() < t0.x()) != (s1.x() < s0.x());
    bool mirrorY = (t1.y() < t0.y()) != (s1.y() < s0.y());
    // Parts of the source outside its bitmap read as black, as a copy of nothing would.
    QImage part(sourceArea.size(), QImage::Format_RGB32);
    part.fill(Qt::black);
    {
        QPainter copier(&part);
        copier.setCompositionMode(QPainter::CompositionMode_Source);
        copier.drawImage(QPoint(0, 0), *sourceImage, sourceArea);
    }
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);

    QPainter::CompositionMode mode;
    switch (rop) {
    case SRCCOPY: mode = QPainter::CompositionMode_Source; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; break;
    default: return FALSE;
    }
    if (mode != QPainter::CompositionMode_Source && !targetImage(*dc)) return FALSE;
    PaintScope scope(*dc);
    if (!scope.ok()) return FALSE;
    scope.painter().setCompositionMode(mode);
    scope.painter().drawImage(QRectF(targetArea), part, QRectF(part.rect()));
    scope.touched(targetArea);
    return TRUE;
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    // The same logical extent in both contexts, as Windows has it: contexts with different mapping
    // modes scale the picture, and opposite y directions turn it upside down.
    return StretchBlt(target, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}
