// GDI internals of the Qt implementation: the handle table of drawing objects and device
// contexts, the mapping from logical to device coordinates, and the painting scope that every
// drawing call goes through. Internal to platform/qt.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include "win/gdi.h"

namespace platform::qt {

class PrinterContext;

enum class GdiKind { Free, Pen, Brush, Font, Bitmap, Region, Context };

struct PenObject {
    int style = PS_SOLID;
    int width = 0;  // logical units; 0 is one device pixel
    COLORREF colour = 0;
};

struct BrushObject {
    bool hollow = false;
    COLORREF colour = 0;
};

struct BitmapObject {
    QImage image;  // Format_RGB32
    int bitsPixel = 32;
    HDC selectedInto = 0;
};

struct RegionObject {
    QRect rect;  // device units; right and bottom exclusive as QRect(l, t, r - l, b - t)
};

enum class DcKind { Display, Memory, Printer, Information };

struct DcAttributes {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;  // memory contexts
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    QPoint viewportOrg;
    QPoint windowOrg;
    QPoint position;              // logical
    std::optional<QRegion> clip;  // device units; none: the whole device
};

struct DeviceContext {
    HDC handle = 0;
    DcKind kind = DcKind::Display;
    HWND hwnd = 0;
    QImage* surface = nullptr;  // display contexts
    int dpiX = 96;
    int dpiY = 96;
    DcAttributes attributes;
    std::vector<DcAttributes> saved;
    std::unique_ptr<PrinterContext> printer;
    QRect changed;  // device area drawn since creation (display contexts)
    // BeginPaint's context draws inside the invalid area only, whatever clip the program sets.
    std::optional<QRect> paintArea;
    bool fromGetDC = false;
};

struct GdiEntry {
    GdiKind kind = GdiKind::Free;
    bool stock = false;
    bool doomed = false;  // deleted while selected: goes when no context holds it any more
    PenObject pen;
    BrushObject brush;
    LOGFONT font{};
    std::unique_ptr<BitmapObject> bitmap;
    RegionObject region;
    std::unique_ptr<DeviceContext> context;
};

// Handle table. Handles are 16-bit and never 0; stock objects keep fixed handles.
GdiEntry* gdiEntry(HANDLE handle);
GdiEntry* gdiEntryOf(HANDLE handle, GdiKind kind);
HANDLE gdiAllocate(GdiKind kind, GdiEntry** entry);
void gdiRelease(HANDLE handle);
uint64_t gdiGeneration();  // changes whenever a handle is made or freed
DeviceContext* contextOf(HDC hdc);
HDC newContext(DcKind kind, DeviceContext** context);
HGDIOBJ stockObject(int index);  // creates the stock objects on first use
int liveObjectCount();           // non-stock objects and contexts
std::vector<DeviceContext*> liveContexts();
bool selectedSomewhere(HGDIOBJ object);            // in a live context, now or in a saved state
void collectDoomed(const DcAttributes& released);  // frees the doomed objects these held

// Mapping.
double scaleX(const DeviceContext& dc);  // device units per logical unit (signed)
double scaleY(const DeviceContext& dc);
QPoint toDeviceScaled(const DeviceContext& dc, int x, int y);  // the mapping modes other than MM_TEXT
inline QPoint toDevice(const DeviceContext& dc, int x, int y) {
    const DcAttributes& a = dc.attributes;
    // Pixels map to pixels: the rounding of the other modes would give the same, at a cost paid per pixel.
    if (a.mapMode == MM_TEXT)
        return {int(int64_t(x) - a.windowOrg.x() + a.viewportOrg.x()),
                int(int64_t(y) - a.windowOrg.y() + a.viewportOrg.y())};
    return toDeviceScaled(dc, x, y);
}
QPoint toLogical(const DeviceContext& dc, QPoint device);
QRect toDeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom);  // normalised
int lengthToDevice(const DeviceContext& dc, int logical, bool vertical);                // magnitude
int lengthToLogical(const DeviceContext& dc, int device, bool vertical);                // magnitude

// The image a context draws on (display surface, selected bitmap, printer page image); nullptr for
// contexts without one (GetDC(0), PDF pages).
QImage* targetImage(DeviceContext& dc);
QRect deviceBounds(DeviceContext& dc);              // the whole drawing surface in device units
QRegion effectiveClip(DeviceContext& dc);           // device bounds, the context's clipping and a printer band
void keepInsidePaintArea(DeviceContext& dc);        // after a change of the clip: BeginPaint's area still holds
bool insideClip(DeviceContext& dc, QPoint device);  // whether effectiveClip holds the point, without building it
// The drawing trace of the control interface: a text's cell and a line's ends in device pixels.
void traceText(const DeviceContext& dc, const std::string& text, const QRect& cell);
void traceLine(const DeviceContext& dc, const QPoint& from, const QPoint& to);

void touchDevice(DeviceContext& dc, const QRect& deviceArea);  // remembers what a display context changed

// A painter on the context's target with its clipping applied, in device units. `ok()` is false
// when there is nothing to draw on.
class PaintScope {
public:
    explicit PaintScope(DeviceContext& dc);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    bool ok() const { return painter_ != nullptr; }
    QPainter& painter() { return *painter_; }
    void touched(const QRect& deviceArea);

private:
    DeviceContext& dc_;
    std::unique_ptr<QPainter> own_;
    QPainter* painter_ = nullptr;
    bool shared_ = false;
};

QColor toQColor(COLORREF colour);
COLORREF fromQColor(QColor colour);

// Font realised for a context.
QFont realiseFont(DeviceContext& dc);
const LOGFONT& selectedFontDescription(DeviceContext& dc);

}  // namespace platform::qt
