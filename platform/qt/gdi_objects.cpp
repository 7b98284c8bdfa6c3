// Drawing objects: stock objects, pens, brushes, fonts, bitmaps and regions, their selection
// into contexts and their deletion.
#include <cstring>

#include "gdi_state.h"
#include "palette_image.h"
#include "platform/faults.h"
#include "print_driver.h"
#include "win/resources.h"

using namespace platform::qt;

// An armed stockObject fault is used up here and makes the call return 0 before the handle table
// is consulted.
HGDIOBJ GetStockObject(int object) {
    if (platform::faults::takeNext(platform::faults::Operation::stockObject)) return 0;
    return stockObject(object);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    // An unknown style falls back to a solid pen instead of failing the call.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
    GdiEntry* entry = nullptr;
    HPEN pen = gdiAllocate(GdiKind::Pen, &entry);
    // A negative width becomes 0, which draws one device pixel. The mask keeps the low 24 bits of
    // the colour, so 0x02FF0000 is stored as 0xFF0000.
    if (pen) entry->pen = {style, width < 0 ? 0 : width, colour & 0xFFFFFFu};
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    GdiEntry* entry = nullptr;
    HBRUSH brush = gdiAllocate(GdiKind::Brush, &entry);
    if (brush) entry->brush = {false, colour & 0xFFFFFFu};
    return brush;
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return 0;
    GdiEntry* entry = nullptr;
    HFONT handle = gdiAllocate(GdiKind::Font, &entry);
    if (handle) {
        entry->font = *font;
        // The caller's face name may fill the whole array; the forced terminator keeps later
        // string reads inside it.
        entry->font.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    return handle;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 LPCSTR faceName) {
    // Zeroing matters for the name: strncpy below writes at most LF_FACESIZE - 1 characters, so
    // the last byte stays 0, and a null faceName leaves an empty name.
    LOGFONT font{};
    font.lfHeight = static_cast<int16_t>(height);
    font.lfWidth = static_cast<int16_t>(width);
    font.lfEscapement = static_cast<int16_t>(escapement);
    font.lfOrientation = static_cast<int16_t>(orientation);
    font.lfWeight = static_cast<int16_t>(weight);
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = charSet;
    font.lfOutPrecision = outPrecision;
    font.lfClipPrecision = clipPrecision;
    font.lfQuality = quality;
    font.lfPitchAndFamily = pitchAndFamily;
    if (faceName) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

// The context is only checked for being live; the bitmap is 32-bit whatever its kind. Each side
// must lie in 1 to 16384, otherwise the result is 0 and no handle is taken.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (!contextOf(hdc) || width <= 0 || height <= 0 || width > 16384 || height > 16384) return 0;
    GdiEntry* entry = nullptr;
    HBITMAP bitmap = gdiAllocate(GdiKind::Bitmap, &entry);
    if (!bitmap) return 0;
    entry->bitmap = std::make_unique<BitmapObject>();
    entry->bitmap->image = QImage(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before anyone can draw from it.
    entry->bitmap->image.fill(Qt::black);
    return bitmap;
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    const BitmapResource* resource = FindBitmap(instance, name);
    if (!resource || resource->width <= 0 || resource->height <= 0) return 0;
    GdiEntry* entry = nullptr;
    HBITMAP bitmap = gdiAllocate(GdiKind::Bitmap, &entry);
    if (!bitmap) return 0;
    entry->bitmap = std::make_unique<BitmapObject>();
    entry->bitmap->image = decodePaletteImage(resource->width, resource->height, resource->palette, resource->pixels,
                                              Qt::black, QImage::Format_RGB32);
    // Only the depth that GetObject reports; the pixels themselves are held as RGB32.
    entry->bitmap->bitsPixel = 4;
    return bitmap;
}

// The corners may come in any order: (10, 20, 4, 8) gives a rectangle at (4, 8), 6 wide and 12
// high. Equal edges give an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    GdiEntry* entry = nullptr;
    HRGN region = gdiAllocate(GdiKind::Region, &entry);
    if (region)
        entry->region.rect = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                                   QSize(std::abs(right - left), std::abs(bottom - top)));
    return region;
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = contextOf(hdc);
    GdiEntry* entry = gdiEntry(object);
    // A doomed object can't be selected again, even into the context that still holds it.
    if (!dc || !entry || entry->doomed) return 0;
    DcAttributes& a = dc->attributes;
    // Keeps the handles held before the switch, because collectDoomed needs them once the
    // attributes name the new object.
    DcAttributes before = a;
    HGDIOBJ previous = 0;
    switch (entry->kind) {
    case GdiKind::Pen:
        previous = a.pen;
        a.pen = object;
        break;
    case GdiKind::Brush:
        previous = a.brush;
        a.brush = object;
        break;
    case GdiKind::Font:
        previous = a.font;
        a.font = object;
        break;
    case GdiKind::Bitmap: {
        // Only memory contexts hold bitmaps, and a bitmap sits in one context at a time.
        if (dc->kind != DcKind::Memory) return 0;
        BitmapObject& bitmap = *entry->bitmap;
        // Selecting again into the same context is allowed, and a context that no longer exists
        // doesn't block the bitmap. Stock bitmaps aren't tracked, so several contexts can share
        // one.
        if (!entry->stock && bitmap.selectedInto && bitmap.selectedInto != hdc && contextOf(bitmap.selectedInto))
            return 0;
        previous = a.bitmap;
        // The old bitmap is released before the new one is marked. When both are the same bitmap,
        // the reverse order would leave it marked as free while still selected.
        if (GdiEntry* old = gdiEntryOf(previous, GdiKind::Bitmap); old && !old->stock) old->bitmap->selectedInto = 0;
        if (!entry->stock) bitmap.selectedInto = hdc;
        a.bitmap = object;
        // The clip is in device units of the previous bitmap, so it doesn't carry over to the new
        // surface.
        a.clip.reset();
        break;
    }
    // Regions return the result of SelectClipRgn, not a previous handle, and bypass the printer
    // note and the collection below.
    case GdiKind::Region: return static_cast<HGDIOBJ>(SelectClipRgn(hdc, object));
    default: return 0;
    }
    if (dc->printer) dc->printer->note("SelectObject", {int(entry->kind)});
    // Runs after the attributes have changed; before that, this context would still count as a
    // holder of the old object.
    collectDoomed(before);
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiEntry* entry = gdiEntry(object);
    if (!entry || entry->kind == GdiKind::Context || entry->doomed) return FALSE;
    if (entry->stock) return TRUE;  // stock objects cannot be deleted; Windows ignores the request
    // An object still selected somewhere stays usable there and goes when the last context lets
    // go of it, so deleting before releasing the context neither breaks the drawing nor leaks.
    if (entry->kind != GdiKind::Region && selectedSomewhere(object)) {
        // The handle stays valid for drawing, but a second DeleteObject on it returns FALSE.
        entry->doomed = true;
        return TRUE;
    }
    gdiRelease(object);
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
    GdiEntry* entry = gdiEntry(object);
    if (!entry || size <= 0 || !buffer) return 0;
    // Copies at most the caller's size and returns the bytes written, so a short buffer gets a
    // truncated structure.
    auto copy = [&](const void* source, int bytes) {
        int n = std::min(size, bytes);
        std::memcpy(buffer, source, size_t(n));
        return n;
    };
    switch (entry->kind) {
    case GdiKind::Pen: {
        LOGPEN pen{UINT(entry->pen.style), {entry->pen.width, 0}, entry->pen.colour};
        return copy(&pen, sizeof pen);
    }
    case GdiKind::Brush: {
        LOGBRUSH brush{entry->brush.hollow ? UINT(BS_NULL) : UINT(BS_SOLID), entry->brush.colour, 0};
        return copy(&brush, sizeof brush);
    }
    case GdiKind::Font: return copy(&entry->font, sizeof entry->font);
    case GdiKind::Bitmap: {
        const QImage& image = entry->bitmap->image;
        BITMAP bitmap{};
        bitmap.bmWidth = static_cast<int16_t>(image.width());
        bitmap.bmHeight = static_cast<int16_t>(image.height());
        bitmap.bmPlanes = 1;
        bitmap.bmBitsPixel = static_cast<BYTE>(entry->bitmap->bitsPixel);
        // Rows are rounded up to whole 16-bit words: 10 pixels at 4 bits are 40 bits, hence 3
        // words or 6 bytes.
        bitmap.bmWidthBytes = static_cast<int16_t>(((image.width() * entry->bitmap->bitsPixel + 15) / 16) * 2);
        return copy(&bitmap, sizeof bitmap);
    }
    default: return 0;
    }
}
