// The GDI handle table, coordinate mapping and the painting scope.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "gdi_state.h"
#include "print_driver.h"
#include "user_control.h"
#include "window_core.h"

namespace platform::qt {

namespace {

// Table handles run from 0x0100 to 0xFFEF: place i has handle 0x0100 + i. They start above the
// stock range, so one comparison in gdiEntry tells the two kinds apart, and 0 stays free to mean
// failure.
constexpr HANDLE firstHandle = 0x0100;
constexpr int stockCount = 17;
constexpr HANDLE stockBase = 0x0010;  // stock objects: 0x0010 + index

constexpr size_t tableSize = 0xFFF0 - firstHandle;

// Each live object has an entry of its own and a freed handle leaves an empty place, so the
// table holds only what is alive; it has its full size from the start so that it never grows.
std::vector<std::unique_ptr<GdiEntry>>& table() {
    static std::vector<std::unique_ptr<GdiEntry>> entries = [] {
        std::vector<std::unique_ptr<GdiEntry>> t;
        // This sets capacity, not size. The size counts the places ever handed out, and
        // gdiAllocate relies on that to tell an untouched place from a freed one.
        t.reserve(tableSize);
        return t;
    }();
    return entries;
}

// The live contexts, so that the question whether an object is selected somewhere looks at
// the few contexts instead of the whole table.
std::vector<HANDLE>& contextHandles() {
    // gdiAllocate adds to this list and gdiRelease takes away. A handle left here after its entry
    // is gone would make liveContexts follow a null pointer.
    static std::vector<HANDLE> handles;
    return handles;
}

// No place below this one is free: a full table takes the lowest freed place from here on.
size_t lowestFreed = tableSize;

GdiEntry stockEntries[stockCount];
// Goes up with each allocation and each release, so an unchanged value means that no table handle
// has come to name another object in between. Changes inside an entry do not count.
uint64_t generation = 0;
bool stockMade = false;

// Clearing the whole field and copying at most its size less one keeps the name terminated,
// cutting a longer one short.
void setFace(LOGFONT& font, const char* face) {
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
}

// A positive height is a cell height to mapFont, and a width above zero stretches the face to that
// average width. The 12 high "Helv" therefore comes out at least 13 pixels high on a screen, where
// minimumScreenCell is the floor.
LOGFONT stockFont(int height, int width, int weight, BYTE charSet, BYTE pitchAndFamily, const char* face) {
    LOGFONT font{};
    font.lfHeight = static_cast<int16_t>(height);
    font.lfWidth = static_cast<int16_t>(width);
    font.lfWeight = static_cast<int16_t>(weight);
    font.lfCharSet = charSet;
    font.lfPitchAndFamily = pitchAndFamily;
    setFace(font, face);
    return font;
}

void makeStock() {
    if (stockMade) return;
    stockMade = true;
    auto brush = [](int index, COLORREF colour, bool hollow = false) {
        stockEntries[index].kind = GdiKind::Brush;
        stockEntries[index].brush = {hollow, colour};
    };
    brush(WHITE_BRUSH, RGB(255, 255, 255));
    brush(LTGRAY_BRUSH, RGB(192, 192, 192));
    brush(GRAY_BRUSH, RGB(128, 128, 128));
    brush(DKGRAY_BRUSH, RGB(64, 64, 64));
    brush(BLACK_BRUSH, RGB(0, 0, 0));
    // The hollow flag is what tells this brush from BLACK_BRUSH, since both carry colour 0.
    brush(NULL_BRUSH, 0, true);
    auto pen = [](int index, int style, COLORREF colour) {
        stockEntries[index].kind = GdiKind::Pen;
        stockEntries[index].pen = {style, 0, colour};
    };
    pen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
    pen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
    pen(NULL_PEN, PS_NULL, 0);
    auto font = [](int index, const LOGFONT& description) {
        stockEntries[index].kind = GdiKind::Font;
        stockEntries[index].font = description;
    };
    font(OEM_FIXED_FONT, stockFont(12, 8, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal"));
    font(ANSI_FIXED_FONT, stockFont(12, 9, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"));
    font(ANSI_VAR_FONT, stockFont(12, 5, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "Helv"));
    font(SYSTEM_FONT, stockFont(16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    font(DEVICE_DEFAULT_FONT, stockFont(16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    font(SYSTEM_FIXED_FONT, stockFont(15, 8, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"));
    // The 1 by 1 bitmap of a fresh memory context (index 15, where Windows keeps its default palette).
    stockEntries[15].kind = GdiKind::Bitmap;
    stockEntries[15].bitmap = std::make_unique<BitmapObject>();
    stockEntries[15].bitmap->image = QImage(1, 1, QImage::Format_RGB32);
    stockEntries[15].bitmap->image.fill(Qt::black);
    // The context's bitmap counts as monochrome, although its pixels are held in a 32-bit image.
    stockEntries[15].bitmap->bitsPixel = 1;
    // The flag makes gdiRelease leave these entries alone. Their handles lie below firstHandle, so
    // working out a table place from one would give an index far out of range.
    for (auto& entry : stockEntries) entry.stock = true;
}

}  // namespace

// Finds the entry of a stock or table handle, making the stock objects on first use. Handle 0x0105
// is place 5 of the table; 0, the gap from 0x0021 to 0x00FF, places not yet handed out and freed
// places give nullptr. The pointer holds until the handle is released.
GdiEntry* gdiEntry(HANDLE handle) {
    if (handle >= stockBase && handle < stockBase + stockCount) {
        makeStock();
        GdiEntry& entry = stockEntries[handle - stockBase];
        return entry.kind == GdiKind::Free ? nullptr : &entry;
    }
    if (handle < firstHandle) return nullptr;
    auto& entries = table();
    size_t index = handle - firstHandle;
    if (index >= entries.size() || !entries[index]) return nullptr;
    return entries[index].get();
}

// A handle of another kind is treated like a dead one, so callers need a single null check before
// using the member that belongs to the kind.
GdiEntry* gdiEntryOf(HANDLE handle, GdiKind kind) {
    GdiEntry* entry = gdiEntry(handle);
    return entry && entry->kind == kind ? entry : nullptr;
}

// Makes a fresh entry and returns its handle, or 0 with `out` untouched when no place is left. The
// caller fills in the part that belongs to the kind.
HANDLE gdiAllocate(GdiKind kind, GdiEntry** out) {
    auto& entries = table();
    // Freed handles are taken again only after the table has grown to its limit, so that a stale
    // handle rarely names a new object.
    size_t index = entries.size();
    if (index >= tableSize) {
        while (lowestFreed < tableSize && entries[lowestFreed]) ++lowestFreed;
        // The search ran to the end, so all places are taken. lowestFreed stays at the limit until
        // a release lowers it, which keeps further failing calls short.
        if (lowestFreed >= tableSize) return 0;
        // The place is about to be filled, so the next search may start behind it. After releases
        // of places 7 and 3 the mark is 3; the next two allocations in a full table take 3 and
        // then, passing the occupied ones, 7.
        index = lowestFreed++;
    } else {
        entries.emplace_back();
    }
    entries[index] = std::make_unique<GdiEntry>();
    GdiEntry& entry = *entries[index];
    entry.kind = kind;
    ++generation;
    if (out) *out = &entry;
    const HANDLE handle = static_cast<HANDLE>(firstHandle + index);
    // The handle is listed before its DeviceContext exists. newContext has to create that before
    // anything walks liveContexts, which would otherwise hand out a null pointer.
    if (kind == GdiKind::Context) contextHandles().push_back(handle);
    return handle;
}

// Destroys the object at once without asking whether a context still has it selected;
// collectDoomed asks selectedSomewhere first. Unknown and stock handles are ignored.
void gdiRelease(HANDLE handle) {
    GdiEntry* entry = gdiEntry(handle);
    if (!entry || entry->stock) return;
    // This needs the entry's kind, so it comes before the reset that destroys the entry.
    if (entry->kind == GdiKind::Context) std::erase(contextHandles(), handle);
    const size_t index = handle - firstHandle;
    table()[index].reset();
    lowestFreed = std::min(lowestFreed, index);
    ++generation;
}

uint64_t gdiGeneration() { return generation; }

// Stock objects live outside the table and are not counted.
int liveObjectCount() {
    int count = 0;
    for (const auto& entry : table())
        if (entry) ++count;
    return count;
}

std::vector<DeviceContext*> liveContexts() {
    std::vector<DeviceContext*> result;
    for (HANDLE handle : contextHandles()) result.push_back(gdiEntry(handle)->context.get());
    return result;
}

// The states put aside in `saved` count too: restoring one would bring its handles back into use,
// so an object held only there must stay alive.
bool selectedSomewhere(HGDIOBJ object) {
    auto holds = [object](const DcAttributes& a) {
        return a.pen == object || a.brush == object || a.font == object || a.bitmap == object;
    };
    for (DeviceContext* dc : liveContexts()) {
        if (holds(dc->attributes)) return true;
        for (const DcAttributes& saved : dc->saved)
            if (holds(saved)) return true;
    }
    return false;
}

// Releases the doomed objects among the given attributes once the last context has let go of them.
// The caller must have replaced or dropped these attributes in the context beforehand, or
// selectedSomewhere still finds them and nothing is released.
void collectDoomed(const DcAttributes& released) {
    for (HGDIOBJ object : {released.pen, released.brush, released.font, released.bitmap}) {
        GdiEntry* entry = gdiEntry(object);
        if (entry && entry->doomed && !selectedSomewhere(object)) gdiRelease(object);
    }
}

// Index 15 gives handle 0x001F. An index outside the array, or one that makeStock leaves without
// an object, gives 0.
HGDIOBJ stockObject(int index) {
    makeStock();
    if (index < 0 || index >= stockCount || stockEntries[index].kind == GdiKind::Free) return 0;
    return static_cast<HGDIOBJ>(stockBase + index);
}

DeviceContext* contextOf(HDC hdc) {
    GdiEntry* entry = gdiEntryOf(hdc, GdiKind::Context);
    return entry ? entry->context.get() : nullptr;
}

HDC newContext(DcKind kind, DeviceContext** out) {
    ensureApplication();  // fonts and painters need one, also in programs that open no window
    GdiEntry* entry = nullptr;
    HDC hdc = gdiAllocate(GdiKind::Context, &entry);
    if (!hdc) return 0;
    entry->context = std::make_unique<DeviceContext>();
    DeviceContext& dc = *entry->context;
    dc.handle = hdc;
    dc.kind = kind;
    dc.attributes.pen = stockObject(BLACK_PEN);
    dc.attributes.brush = stockObject(WHITE_BRUSH);
    dc.attributes.font = stockObject(SYSTEM_FONT);
    // targetImage reads the bitmap handle for memory contexts alone, so the other kinds need none.
    // Until a program selects its own bitmap, drawing lands on this single pixel.
    if (kind == DcKind::Memory) dc.attributes.bitmap = stockObject(15);
    if (out) *out = &dc;
    return hdc;
}

// ---- mapping --------------------------------------------------------------------------------------

namespace {

// Logical units in an inch, such as 254 tenths of a millimetre. Zero stands for the modes without
// a fixed physical size, which the scale functions treat as one pixel per unit.
double unitsPerInch(int mode) {
    switch (mode) {
    case MM_LOMETRIC: return 254.0;
    case MM_HIMETRIC: return 2540.0;
    case MM_LOENGLISH: return 100.0;
    case MM_HIENGLISH: return 1000.0;
    case MM_TWIPS: return 1440.0;
    default: return 0.0;
    }
}

}  // namespace

double scaleX(const DeviceContext& dc) {
    double units = unitsPerInch(dc.attributes.mapMode);
    return units == 0.0 ? 1.0 : dc.dpiX / units;
}

// Negative in the physical modes, where y grows upwards while device rows grow downwards. At 96
// dpi in MM_LOENGLISH the factor is -0.96, so logical y -100 lies 96 pixels below the origin.
double scaleY(const DeviceContext& dc) {
    double units = unitsPerInch(dc.attributes.mapMode);
    return units == 0.0 ? 1.0 : -dc.dpiY / units;
}

// The distance from the window origin is rounded before the viewport origin is added, so moving
// the viewport shifts a drawing by whole pixels without changing its shape. At 300 dpi in
// MM_LOMETRIC, x 100 gives 118.11, so 118, and with a viewport origin of 10 the result is 128.
QPoint toDeviceScaled(const DeviceContext& dc, int x, int y) {
    const DcAttributes& a = dc.attributes;
    return {int(std::lround((x - a.windowOrg.x()) * scaleX(dc))) + a.viewportOrg.x(),
            int(std::lround((y - a.windowOrg.y()) * scaleY(dc))) + a.viewportOrg.y()};
}

// Undoes toDeviceScaled up to rounding: device 128 in that example gives 118 / 1.181 = 99.9, so
// 100 again. Where a unit is smaller than a pixel, neighbouring logical points share a pixel and
// cannot be told apart on the way back.
QPoint toLogical(const DeviceContext& dc, QPoint device) {
    const DcAttributes& a = dc.attributes;
    return {int(std::lround((device.x() - a.viewportOrg.x()) / scaleX(dc))) + a.windowOrg.x(),
            int(std::lround((device.y() - a.viewportOrg.y()) / scaleY(dc))) + a.windowOrg.y()};
}

QRect toDeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
    QPoint a = toDevice(dc, left, top);
    QPoint b = toDevice(dc, right, bottom);
    // The corners are sorted because the upward y axis, or a caller's swapped edges, can turn them
    // round. Right and bottom stay outside the rectangle, so equal edges give an empty one.
    int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    int t = std::min(a.y(), b.y()), btm = std::max(a.y(), b.y());
    return QRect(l, t, r - l, btm - t);
}

// Lengths ignore the origins and lose the sign of the y scale. Short ones can vanish: 10 units of
// MM_HIMETRIC at 96 dpi are 0.38 pixels and give 0.
int lengthToDevice(const DeviceContext& dc, int logical, bool vertical) {
    return int(std::lround(std::abs(logical * (vertical ? scaleY(dc) : scaleX(dc)))));
}

int lengthToLogical(const DeviceContext& dc, int device, bool vertical) {
    return int(std::lround(std::abs(device / (vertical ? scaleY(dc) : scaleX(dc)))));
}

// ---- targets -----------------------------------------------------------------------------------------

QImage* targetImage(DeviceContext& dc) {
    switch (dc.kind) {
    case DcKind::Display: return dc.surface && !dc.surface->isNull() ? dc.surface : nullptr;
    case DcKind::Memory: {
        GdiEntry* entry = gdiEntryOf(dc.attributes.bitmap, GdiKind::Bitmap);
        return entry ? &entry->bitmap->image : nullptr;
    }
    case DcKind::Printer: return dc.printer ? dc.printer->pageImage() : nullptr;
    case DcKind::Information: return nullptr;
    }
    return nullptr;
}

QRect deviceBounds(DeviceContext& dc) {
    // The printer is asked before targetImage because a page may have no image, only a painter;
    // its bounds are then still the printable size, counted from (0, 0).
    if (dc.kind == DcKind::Printer && dc.printer) return QRect(QPoint(0, 0), dc.printer->geometry().printable.size());
    if (QImage* image = targetImage(dc)) return image->rect();
    return QRect();
}

// The region that drawing may reach, in device pixels: the bounds, cut by the program's clip and
// by the printer's current band. insideClip makes the same tests for one point, so a new limit
// belongs in both.
QRegion effectiveClip(DeviceContext& dc) {
    QRegion region(deviceBounds(dc));
    if (dc.attributes.clip) region &= *dc.attributes.clip;
    if (dc.printer)
        if (auto band = dc.printer->bandClip()) region &= *band;
    return region;
}

void keepInsidePaintArea(DeviceContext& dc) {
    if (!dc.paintArea) return;
    std::optional<QRegion>& clip = dc.attributes.clip;
    // A missing clip means no limit, so it becomes the paint area itself; an existing one is cut
    // down to it. Without this, a program that drops or widens its clip while painting could draw
    // outside the area.
    clip = (clip ? *clip : QRegion(*dc.paintArea)) & QRegion(*dc.paintArea);
}

// Single pixels are set and read by the thousand (dotted grids), so the test avoids building
// and intersecting regions for each of them.
bool insideClip(DeviceContext& dc, QPoint device) {
    if (!deviceBounds(dc).contains(device)) return false;
    if (dc.attributes.clip && !dc.attributes.clip->contains(device)) return false;
    if (dc.printer)
        if (auto band = dc.printer->bandClip(); band && !band->contains(device)) return false;
    return true;
}

// Opens a painter on the context's image, or borrows the printer's page painter when there is no
// image. With neither, painter_ stays null and nothing is set up.
PaintScope::PaintScope(DeviceContext& dc) : dc_(dc) {
    if (QImage* image = targetImage(dc)) {
        own_ = std::make_unique<QPainter>(image);
        painter_ = own_.get();
    } else if (dc.printer) {
        painter_ = dc.printer->pagePainter();
        shared_ = painter_ != nullptr;
        // The page painter outlives this scope, so its state is saved here and restored in the
        // destructor; the clip set below would otherwise leak into later drawing.
        if (shared_) painter_->save();
    }
    if (!painter_) return;
    // A painter clips to its image by itself; a region is set only when there is more to it.
    if (!own_ || dc.attributes.clip || dc.printer) painter_->setClipRegion(effectiveClip(dc));
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

PaintScope::~PaintScope() {
    if (shared_) painter_->restore();
}

void touchDevice(DeviceContext& dc, const QRect& area) {
    if (dc.kind != DcKind::Display) return;
    QRect drawn = area & deviceBounds(dc);
    // During painting, pixels outside the paint area are not drawn, so they must not be reported
    // as changed either.
    if (dc.paintArea) drawn &= *dc.paintArea;
    dc.changed |= drawn;
}

void PaintScope::touched(const QRect& area) { touchDevice(dc_, area); }

QColor toQColor(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

COLORREF fromQColor(QColor colour) { return RGB(colour.red(), colour.green(), colour.blue()); }

// Falls back to the system font when the selected handle no longer names a font, so callers get a
// description in either case. The reference points into the entry and lasts only as long as that
// font.
const LOGFONT& selectedFontDescription(DeviceContext& dc) {
    GdiEntry* entry = gdiEntryOf(dc.attributes.font, GdiKind::Font);
    if (!entry) entry = gdiEntry(stockObject(SYSTEM_FONT));
    return entry->font;
}

}  // namespace platform::qt

namespace platform {
namespace {

struct Tracing {
    bool on = false;
    DrawingTrace trace;
};
Tracing& tracing() {
    static Tracing t;
    return t;
}

}  // namespace

// Starting again throws away what an unfinished trace had collected.
void startDrawingTrace() { tracing() = Tracing{true, {}}; }

DrawingTrace stopDrawingTrace() {
    // The records are moved out before the reset below clears them and switches tracing off.
    // Without a started trace the result is empty.
    DrawingTrace done = std::move(tracing().trace);
    tracing() = Tracing{};
    return done;
}

namespace qt {

int traceTarget(const DeviceContext& dc) { return dc.printer ? -1 : int(dc.hwnd); }

void traceText(const DeviceContext& dc, const std::string& text, const QRect& cell) {
    if (tracing().on)
        tracing().trace.texts.push_back(
            {traceTarget(dc), text, cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1});
}

void traceLine(const DeviceContext& dc, const QPoint& from, const QPoint& to) {
    if (tracing().on) tracing().trace.lines.push_back({traceTarget(dc), from.x(), from.y(), to.x(), to.y()});
}

}  // namespace qt
}  // namespace platform
