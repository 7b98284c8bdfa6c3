// Device contexts: display contexts on window surfaces, memory contexts, printer contexts and
// their attributes, mapping modes, clipping and capabilities.
#include <strings.h>
#include <cmath>
#include <cstring>

#include <QGuiApplication>
#include <QScreen>

#include "gdi_state.h"
#include "print_driver.h"
#include "surface.h"
#include "win/user.h"
#include "window_core.h"

using namespace platform::qt;

namespace {

// A bitmap's selectedInto names the context that holds it. The mark is cleared when it names this
// context, so a bitmap held elsewhere keeps its own.
void releaseSelections(DeviceContext& dc) {
    if (GdiEntry* bitmap = gdiEntryOf(dc.attributes.bitmap, GdiKind::Bitmap); bitmap && !bitmap->stock)
        if (bitmap->bitmap->selectedInto == dc.handle) bitmap->bitmap->selectedInto = 0;
}

bool destroyContext(HDC hdc) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return false;
    releaseSelections(*dc);
    if (dc->printer) dc->printer->close();  // a document still open is discarded
    // Copies of the current and saved attributes are taken first, because dc must not be used
    // after gdiRelease. collectDoomed then sees each set once the context no longer holds it.
    std::vector<DcAttributes> held = dc->saved;
    held.push_back(dc->attributes);
    gdiRelease(hdc);
    for (const DcAttributes& attributes : held) collectDoomed(attributes);
    return true;
}

// The x goes into the low word and the y into the high word, each cut to 16 bits: (-1, 2) becomes
// 0x0002FFFF.
DWORD packPoint(QPoint point) { return DWORD(MAKELONG(WORD(int16_t(point.x())), WORD(int16_t(point.y())))); }

QSize screenSize() {
    // The cast gives null without an application or with a plain QCoreApplication, so the metrics
    // then fall back to a fixed size.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = app->primaryScreen()) return screen->geometry().size();
    return QSize(1024, 768);
}

}  // namespace

namespace platform::qt {

// A null surface makes an Information context, which surfaceGone passes over and releaseSurfaceDC
// does not report. The window is stored either way, so that ReleaseDC and EndPaint can match it.
HDC createSurfaceDC(HWND hwnd, QImage* surface) {
    DeviceContext* dc = nullptr;
    HDC hdc = newContext(surface ? DcKind::Display : DcKind::Information, &dc);
    if (!hdc) return 0;
    dc->hwnd = hwnd;
    dc->surface = surface;
    return hdc;
}

// Contexts keep a bare pointer to the window's picture, so this has to run when the picture goes
// away. The handles stay valid and can still be released.
void surfaceGone(HWND hwnd) {
    for (DeviceContext* dc : liveContexts())
        if (dc->hwnd == hwnd && dc->kind == DcKind::Display) dc->surface = nullptr;
}

void releaseSurfaceDC(HDC hdc) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return;
    // Window, changed area and kind are read before destroyContext ends the life of dc. The window
    // hears of the change last, when the context is already gone.
    HWND hwnd = dc->hwnd;
    QRect changed = dc->changed;
    bool display = dc->kind == DcKind::Display;
    destroyContext(hdc);
    if (display && hwnd && !changed.isEmpty()) surfaceChanged(hwnd, changed);
}

}  // namespace platform::qt

HDC GetDC(HWND hwnd) {
    // A window without a picture yet (no size) still gets a context; it draws nothing.
    QImage* surface = hwnd ? surfaceOf(hwnd) : nullptr;
    if (hwnd && !surface && !IsWindow(hwnd)) return 0;
    HDC hdc = createSurfaceDC(hwnd, surface);
    // This mark decides who may end the context: ReleaseDC insists on it, while EndPaint and
    // DeleteDC refuse a context that has it.
    if (DeviceContext* dc = contextOf(hdc)) dc->fromGetDC = true;
    return hdc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !dc->fromGetDC || dc->hwnd != hwnd) return 0;
    releaseSurfaceDC(hdc);
    return 1;
}

// The order matters: the invalid state is taken and cleared, the context is limited to that area,
// and then the window is asked to erase, so that erasing is clipped too.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    QImage* surface = surfaceOf(hwnd);
    if (!surface && !IsWindow(hwnd)) return 0;
    HDC hdc = createSurfaceDC(hwnd, surface);  // without a picture: a context that draws nothing
    if (!hdc) return 0;
    QRect bounds = surface ? surface->rect() : QRect();
    // BeginPaint validates the window; the background is offered to the window first when the
    // invalidation asked for erasing, as Windows does. fErase tells that nobody erased it.
    QRect area = bounds;
    bool erase = true;
    if (Window* w = windowOf(hwnd)) {
        erase = w->erase;
        // An invalidation reaching past the picture is cut to it: 200 by 200 at the origin on a
        // 100 by 50 surface leaves 100 by 50. An invalid window with an empty area is painted
        // whole.
        if (w->invalid && !w->invalidArea.isEmpty()) area = w->invalidArea & bounds;
        // Cleared before WM_ERASEBKGND is sent, so an invalidation made while the window handles
        // that message is kept for the next paint.
        w->invalid = false;
        w->erase = false;
        w->invalidArea = QRect();
    }
    // As on Windows, the context draws inside the invalid area only.
    if (DeviceContext* dc = contextOf(hdc); dc && surface) {
        dc->paintArea = area;
        keepInsidePaintArea(*dc);
    }
    BOOL erased = FALSE;
    if (erase) erased = SendMessage(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(hdc), 0) ? TRUE : FALSE;
    if (paint) {
        std::memset(paint, 0, sizeof *paint);
        paint->hdc = hdc;
        paint->fErase = erase && !erased ? TRUE : FALSE;
        // RECT excludes its right and bottom edges, while QRect::right() is the last column
        // inside. Left 10 and width 20 must give 30, where right() would give 29.
        paint->rcPaint = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    }
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return;
    DeviceContext* dc = contextOf(paint->hdc);
    // A context from GetDC or of another window is left alone here; its own release call must end
    // it.
    if (!dc || dc->hwnd != hwnd || dc->fromGetDC) return;
    releaseSurfaceDC(paint->hdc);
}

HDC CreateDC(LPCSTR driverName, LPCSTR device, LPCSTR port, const DEVMODE* settings) {
    if (!driverName) return 0;
    std::string name = driverName;
    if (strcasecmp(name.c_str(), "DISPLAY") == 0) return createSurfaceDC(0, nullptr);
    const PrinterDriver* driver = findPrinterDriver(driverName);
    if (!driver || !driver->create) return 0;
    std::string deviceName = device ? device : "";
    DEVMODE mode = mergedSettings(*driver, deviceName, settings);
    DeviceContext* dc = nullptr;
    HDC hdc = newContext(DcKind::Printer, &dc);
    if (!hdc) return 0;
    std::unique_ptr<PrinterContext> printer = driver->create(hdc, deviceName, port ? port : "", mode);
    // The driver was handed the handle and may have worked with the context, so the pointer is
    // looked up again instead of being kept across the call.
    dc = contextOf(hdc);
    if (!printer) {
        gdiRelease(hdc);
        return 0;
    }
    // The resolution must be read before the move on the next line empties printer.
    dc->dpiX = dc->dpiY = printer->geometry().dpi;
    dc->printer = std::move(printer);
    return hdc;
}

HDC CreateCompatibleDC(HDC hdc) {
    DeviceContext* source = hdc ? contextOf(hdc) : nullptr;
    if (hdc && !source) return 0;
    DeviceContext* dc = nullptr;
    HDC memory = newContext(DcKind::Memory, &dc);
    if (memory && source) {
        // newContext adds a context, so the source is looked up again and the earlier pointer is
        // not relied on. With a null hdc the new context keeps its default resolution.
        source = contextOf(hdc);
        dc->dpiX = source->dpiX;
        dc->dpiY = source->dpiY;
    }
    return memory;
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return FALSE;
    if (dc->kind == DcKind::Display || dc->kind == DcKind::Information) {
        if (dc->fromGetDC) return FALSE;  // GetDC contexts go back through ReleaseDC
        releaseSurfaceDC(hdc);
        return TRUE;
    }
    // The note has to come before destroyContext, which closes the printer.
    if (dc->printer) dc->printer->note("DeleteDC");
    return destroyContext(hdc) ? TRUE : FALSE;
}

// The result is the new depth, 1 for the first save, and RestoreDC accepts it as a level. Only the
// attributes are saved, not the surface, the paint area or the printer.
int SaveDC(HDC hdc) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->attributes);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || dc->saved.empty()) return FALSE;
    int depth = int(dc->saved.size());
    // Negative levels count back from the top: with three saved, -1 means 3 and -3 means 1. Both 0
    // and -4 end up below 1 and are refused.
    if (level < 0) level = depth + 1 + level;
    if (level < 1 || level > depth) return FALSE;
    DcAttributes restored = dc->saved[size_t(level - 1)];
    // The restored level goes too, with those above it: restoring 2 of 3 keeps level 1 only. The
    // copies are needed for collectDoomed after the attributes have been replaced.
    std::vector<DcAttributes> dropped(dc->saved.begin() + (level - 1), dc->saved.end());
    dropped.push_back(dc->attributes);
    dc->saved.resize(size_t(level - 1));
    // The selection marks move from the present bitmap to the restored one, which must happen
    // while dc->attributes still names the present one.
    if (restored.bitmap != dc->attributes.bitmap && dc->kind == DcKind::Memory) {
        if (GdiEntry* old = gdiEntryOf(dc->attributes.bitmap, GdiKind::Bitmap); old && !old->stock)
            old->bitmap->selectedInto = 0;
        if (GdiEntry* now = gdiEntryOf(restored.bitmap, GdiKind::Bitmap); now && !now->stock)
            now->bitmap->selectedInto = hdc;
    }
    // Objects deleted meanwhile fall back to the stock ones.
    if (!gdiEntryOf(restored.pen, GdiKind::Pen)) restored.pen = stockObject(BLACK_PEN);
    if (!gdiEntryOf(restored.brush, GdiKind::Brush)) restored.brush = stockObject(WHITE_BRUSH);
    if (!gdiEntryOf(restored.font, GdiKind::Font)) restored.font = stockObject(SYSTEM_FONT);
    if (dc->kind == DcKind::Memory && !gdiEntryOf(restored.bitmap, GdiKind::Bitmap)) restored.bitmap = stockObject(15);
    dc->attributes = restored;
    for (const DcAttributes& attributes : dropped) collectDoomed(attributes);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc) return 0;
    QSize pixels;
    int technology = DT_RASDISPLAY, raster = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_STRETCHBLT | RC_BIGFONT,
        bits = 24;
    if (dc->printer) {
        pixels = dc->printer->geometry().printable.size();
        technology = dc->printer->technology();
        raster = dc->printer->rasterCaps();
        bits = dc->printer->bitsPerPixel();
    } else {
        pixels = screenSize();  // display and memory contexts describe the screen, as on Windows
    }
    switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return technology;
    // Pixels become millimetres through the resolution: 1024 pixels at 96 dpi give 270.9, rounded
    // to 271. For a printer this measures the printable area, not the sheet.
    case HORZSIZE: return int(std::lround(pixels.width() * 25.4 / dc->dpiX));
    case VERTSIZE: return int(std::lround(pixels.height() * 25.4 / dc->dpiY));
    case HORZRES: return pixels.width();
    case VERTRES: return pixels.height();
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 3;
    // One bit gives 2 colours and eight give 256; from 16 bits on the answer is -1.
    case NUMCOLORS: return bits >= 16 ? -1 : (1 << bits);
    case RASTERCAPS: return raster;
    case ASPECTX: return dc->dpiX;
    case ASPECTY: return dc->dpiY;
    case ASPECTXY: return int(std::lround(std::hypot(dc->dpiX, dc->dpiY)));
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    default: return 0;
    }
}

// ---- attributes -------------------------------------------------------------------------------------

#define DC_OR(value)                    \
    DeviceContext* dc = contextOf(hdc); \
    if (!dc) return value;              \
    [[maybe_unused]] DcAttributes& a = dc->attributes;

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    DC_OR(0)
    COLORREF previous = a.textColour;
    // The top byte is dropped, so palette flags are not stored: 0x020000FF is kept as 0x000000FF.
    a.textColour = colour & 0xFFFFFFu;
    return previous;
}
COLORREF GetTextColor(HDC hdc) { DC_OR(0) return a.textColour; }
COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    // The failure value has its top byte set, so it cannot be mistaken for a colour stored by this
    // function.
    DC_OR(COLORREF(-1))
    COLORREF previous = a.bkColour;
    a.bkColour = colour & 0xFFFFFFu;
    return previous;
}
COLORREF GetBkColor(HDC hdc) { DC_OR(0) return a.bkColour; }
int SetBkMode(HDC hdc, int mode) {
    DC_OR(0)
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    int previous = a.bkMode;
    a.bkMode = mode;
    return previous;
}
int GetBkMode(HDC hdc) { DC_OR(0) return a.bkMode; }
UINT SetTextAlign(HDC hdc, UINT align) {
    DC_OR(0)
    UINT previous = a.textAlign;
    a.textAlign = align;
    return previous;
}
UINT GetTextAlign(HDC hdc) { DC_OR(0) return a.textAlign; }
int SetMapMode(HDC hdc, int mode) {
    DC_OR(0)
    if (mode < MM_TEXT || mode > MM_TWIPS) return 0;
    int previous = a.mapMode;
    a.mapMode = mode;
    if (dc->printer) dc->printer->note("SetMapMode", {mode});
    return previous;
}
int GetMapMode(HDC hdc) { DC_OR(0) return a.mapMode; }
DWORD SetViewportOrg(HDC hdc, int x, int y) {
    DC_OR(0)
    DWORD previous = packPoint(a.viewportOrg);
    // The origin is stored in full, though the returned one has 16 bits per axis: an x of 40000
    // comes back as a word that reads -25536 when signed.
    a.viewportOrg = {x, y};
    return previous;
}
DWORD SetWindowOrg(HDC hdc, int x, int y) {
    DC_OR(0)
    DWORD previous = packPoint(a.windowOrg);
    a.windowOrg = {x, y};
    return previous;
}
DWORD GetViewportOrg(HDC hdc) { DC_OR(0) return packPoint(a.viewportOrg); }
DWORD GetWindowOrg(HDC hdc) { DC_OR(0) return packPoint(a.windowOrg); }

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    DeviceContext* dc = contextOf(hdc);
    // A count of zero or less succeeds without touching points, even when that is null; the
    // conversion works in place.
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        QPoint p = toLogical(*dc, {points[i].x, points[i].y});
        points[i] = {p.x(), p.y()};
    }
    return TRUE;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        QPoint p = toDevice(*dc, points[i].x, points[i].y);
        points[i] = {p.x(), p.y()};
    }
    return TRUE;
}

// ---- clipping ----------------------------------------------------------------------------------------

namespace {

int regionType(const QRegion& region) {
    if (region.isEmpty()) return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

int SelectClipRgn(HDC hdc, HRGN region) {
    DC_OR(ERROR)
    if (!region) {
        a.clip.reset();
        keepInsidePaintArea(*dc);
        // The clip is tested again after the reset, because keepInsidePaintArea may have set one
        // for a context from BeginPaint.
        return regionType(a.clip ? *a.clip : QRegion(deviceBounds(*dc)));
    }
    GdiEntry* entry = gdiEntryOf(region, GdiKind::Region);
    if (!entry) return ERROR;
    a.clip = QRegion(entry->region.rect);  // a copy: the region object stays the caller's
    // Without this a new region could open up drawing outside the invalid area of a BeginPaint
    // context.
    keepInsidePaintArea(*dc);
    return regionType(*a.clip & QRegion(deviceBounds(*dc)));
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DC_OR(ERROR)
    QRegion current = a.clip ? *a.clip : QRegion(deviceBounds(*dc));
    // The rectangle is in logical units, unlike the region in SelectClipRgn, which is taken as
    // device pixels. An intersection can only shrink the clip, so the paint area needs no second
    // check.
    a.clip = current & QRegion(toDeviceRect(*dc, left, top, right, bottom));
    return regionType(*a.clip);
}

int GetClipBox(HDC hdc, RECT* rect) {
    DC_OR(ERROR)
    QRegion clip = effectiveClip(*dc);
    QRect box = clip.boundingRect();
    if (rect) {
        QPoint a1 = toLogical(*dc, box.topLeft());
        // The corner is top left plus size, since bottomRight() would lie one pixel short of the
        // edge RECT expects.
        QPoint b1 = toLogical(*dc, box.topLeft() + QPoint(box.width(), box.height()));
        *rect = {a1.x(), a1.y(), b1.x(), b1.y()};
    }
    return regionType(clip);
}
