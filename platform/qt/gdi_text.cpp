// Text output and measurement. A text cell is the font's ascent plus descent; alignment picks the
// reference point on that cell (left, right or centre; top, bottom or baseline) in device
// orientation, so TA_TOP means the top of the letters on the paper also in y-up mapping modes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextLayout>
#include <unordered_map>

#include "ansi.h"
#include "font_mapper.h"
#include "gdi_state.h"
#include "print_driver.h"

using namespace platform::qt;

namespace platform::qt {

namespace {

// A font as realised for a context, with a number that names it in the text cache.
struct RealisedFont {
    QFont font;
    unsigned serial = 0;
};

RealisedFont realised(DeviceContext& dc) {
    FontRequest request;
    request.pixelsPerUnit = std::abs(scaleY(dc));
    request.pixelsPerUnitX = std::abs(scaleX(dc));
    request.screen = dc.kind != DcKind::Printer;
    const LOGFONT& description = selectedFontDescription(dc);
    // Drawings ask for the same few fonts again and again; a kept QFont also keeps the font
    // engine Qt looked up for it.
    struct Known {
        LOGFONT description;
        FontRequest request;
        RealisedFont font;
    };
    static std::vector<Known> known;
    static unsigned serials = 0;
    for (const Known& k : known)
        if (std::memcmp(&k.description, &description, sizeof description) == 0 &&
            k.request.pixelsPerUnit == request.pixelsPerUnit && k.request.pixelsPerUnitX == request.pixelsPerUnitX &&
            k.request.screen == request.screen)
            return k.font;
    if (known.size() >= 64) known.erase(known.begin());
    known.push_back({description, request, {mapFont(description, request), ++serials}});
    return known.back().font;
}

}  // namespace

QFont realiseFont(DeviceContext& dc) { return realised(dc).font; }

}  // namespace platform::qt

namespace {

int16_t clamp16(long value) { return static_cast<int16_t>(std::clamp<long>(value, -32768, 32767)); }

// A text shaped once in a font: its advance and, for drawing on images, its laid-out line.
// Labels and cells are drawn with the same few strings over and over, and shaping them is the
// larger part of drawing them.
struct ShapedText {
    int width = 0;
    std::unique_ptr<QTextLayout> layout;  // laid out for the image's resolution; none when only measured
    qreal ascent = 0;                     // of the line: the layout draws from the line's top
};

struct ShapedKey {
    unsigned font;
    int dpiX, dpiY;  // 0 when only measured
    QString text;
    bool operator==(const ShapedKey&) const = default;
};

struct ShapedKeyHash {
    size_t operator()(const ShapedKey& k) const noexcept { return qHashMulti(0, k.font, k.dpiX, k.dpiY, k.text); }
};

ShapedText& shaped(const RealisedFont& font, const QString& text, const QPaintDevice* device) {
    static std::unordered_map<ShapedKey, ShapedText, ShapedKeyHash> known;
    ShapedKey key{font.serial, device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0, text};
    auto found = known.find(key);
    if (found != known.end()) return found->second;
    if (known.size() >= 2048) known.clear();
    ShapedText& entry = known[key];
    entry.width = QFontMetrics(font.font).horizontalAdvance(text);
    if (device) {
        // The painter's font for this device, laid out as one line from the left, as drawText does.
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setAlignment(Qt::AlignLeft);
        option.setTextDirection(QGuiApplication::layoutDirection());
        entry.layout = std::make_unique<QTextLayout>(text, font.font, device);
        entry.layout->setTextOption(option);
        entry.layout->setCacheEnabled(true);
        entry.layout->beginLayout();
        QTextLine line = entry.layout->createLine();
        if (line.isValid()) line.setLineWidth(1e6);
        entry.layout->endLayout();
        entry.ascent = line.isValid() ? line.ascent() : 0;
    }
    return entry;
}

}  // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || count < 0 || (!text && count > 0)) return FALSE;
    DcAttributes& a = dc->attributes;
    std::string_view bytes(text ? text : "", size_t(count));
    if (dc->printer) dc->printer->note("TextOut", {x, y, int(a.textAlign)}, std::string(bytes));
    bool updateCp = (a.textAlign & TA_UPDATECP) != 0;
    QPoint reference = updateCp ? toDevice(*dc, a.position.x(), a.position.y()) : toDevice(*dc, x, y);

    const RealisedFont font = realised(*dc);
    QFontMetrics metrics(font.font);
    QImage* image = targetImage(*dc);
    const ShapedText& shape = shaped(font, fromAnsi(bytes), image);
    int width = shape.width;
    int ascent = metrics.ascent(), height = metrics.ascent() + metrics.descent();

    int left = reference.x();
    switch (a.textAlign & TA_CENTER) {
    case TA_CENTER: left -= width / 2; break;
    case TA_RIGHT: left -= width; break;
    default: break;
    }
    int top = reference.y();
    switch (a.textAlign & TA_BASELINE) {
    case TA_BASELINE: top -= ascent; break;
    case TA_BOTTOM: top -= height; break;
    default: break;
    }
    if (updateCp) {
        int next = (a.textAlign & TA_CENTER) == TA_RIGHT  ? left
                   : (a.textAlign & TA_CENTER) == TA_LEFT ? left + width
                                                          : reference.x();
        QPoint logical = toLogical(*dc, {next, reference.y()});
        a.position.setX(logical.x());
    }

    QRect cell(left, top, width, height);
    traceText(*dc, std::string(bytes), cell);
    PaintScope scope(*dc);
    if (!scope.ok()) return TRUE;  // nothing to draw on: measured only
    QPainter& painter = scope.painter();
    if (a.bkMode == OPAQUE) painter.fillRect(cell, toQColor(a.bkColour));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font.font);
    painter.setPen(toQColor(a.textColour));
    // The shaped line puts its baseline where drawText would, on the same whole pixel.
    if (shape.layout) shape.layout->draw(&painter, QPointF(left, top + ascent - shape.ascent));
    else painter.drawText(QPoint(left, top + ascent), fromAnsi(bytes));
    scope.touched(cell.adjusted(-2, 0, 2, 0));
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || count < 0 || (!text && count > 0) || !size) return FALSE;
    const RealisedFont font = realised(*dc);
    QFontMetrics metrics(font.font);
    int width = shaped(font, fromAnsi(std::string_view(text ? text : "", size_t(count))), nullptr).width;
    int height = metrics.ascent() + metrics.descent();
    size->cx = lengthToLogical(*dc, width, false);
    size->cy = lengthToLogical(*dc, height, true);
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    SIZE size{};
    if (!GetTextExtentPoint(hdc, text, count, &size)) return 0;
    return DWORD(MAKELONG(WORD(clamp16(size.cx)), WORD(clamp16(size.cy))));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !tm) return FALSE;
    const LOGFONT& description = selectedFontDescription(*dc);
    QFont font = realiseFont(*dc);
    QFontMetrics metrics(font);
    auto v = [&](int device) { return clamp16(lengthToLogical(*dc, device, true)); };
    auto h = [&](int device) { return clamp16(lengthToLogical(*dc, device, false)); };
    std::memset(tm, 0, sizeof *tm);
    int cell = metrics.ascent() + metrics.descent();
    tm->tmHeight = v(cell);
    tm->tmAscent = v(metrics.ascent());
    tm->tmDescent = v(metrics.descent());
    tm->tmInternalLeading = v(std::max(0, cell - font.pixelSize()));
    tm->tmExternalLeading = v(std::max(0, metrics.leading()));
    tm->tmAveCharWidth = h(metrics.averageCharWidth());
    tm->tmMaxCharWidth = h(metrics.maxWidth());
    tm->tmWeight = static_cast<int16_t>(description.lfWeight <= 0 ? int(FW_NORMAL) : int(description.lfWeight));
    tm->tmItalic = description.lfItalic ? 1 : 0;
    tm->tmUnderlined = description.lfUnderline ? 1 : 0;
    tm->tmStruckOut = description.lfStrikeOut ? 1 : 0;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x80;
    tm->tmBreakChar = 0x20;
    bool fixed = fontClassOf(description) == FontClass::Mono;
    // Windows sets the low bit for a variable pitch font.
    tm->tmPitchAndFamily = static_cast<BYTE>((description.lfPitchAndFamily & 0xF0) | (fixed ? 0 : 1));
    tm->tmCharSet = description.lfCharSet;
    tm->tmDigitizedAspectX = static_cast<int16_t>(dc->dpiX);
    tm->tmDigitizedAspectY = static_cast<int16_t>(dc->dpiY);
    return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || size <= 0 || !face) return 0;
    const LOGFONT& description = selectedFontDescription(*dc);
    size_t length = strnlen(description.lfFaceName, LF_FACESIZE);
    size_t n = std::min(length, size_t(size - 1));
    std::memcpy(face, description.lfFaceName, n);
    face[n] = 0;
    return int(n);
}
