// Text output and measurement. A text cell is the font's ascent plus descent; alignment picks the
// reference point on that cell (left, right or centre; top, bottom or baseline) in device
// orientation, so TA_TOP means the top of the letters on the paper also in y-up mapping modes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include <QFontMetrics>

#include "ansi.h"
#include "font_mapper.h"
#include "gdi_state.h"
#include "print_driver.h"

using namespace platform::qt;

namespace platform::qt {

QFont realiseFont(DeviceContext& dc) {
    FontRequest request;
    request.pixelsPerUnit = std::abs(scaleY(dc));
    request.pixelsPerUnitX = std::abs(scaleX(dc));
    request.screen = dc.kind != DcKind::Printer;
    return mapFont(selectedFontDescription(dc), request);
}

}  // namespace platform::qt

namespace {

int16_t clamp16(long value) { return static_cast<int16_t>(std::clamp<long>(value, -32768, 32767)); }

}  // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || count < 0 || (!text && count > 0)) return FALSE;
    DcAttributes& a = dc->attributes;
    std::string_view bytes(text ? text : "", size_t(count));
    if (dc->printer) dc->printer->note("TextOut", {x, y, int(a.textAlign)}, std::string(bytes));
    bool updateCp = (a.textAlign & TA_UPDATECP) != 0;
    QPoint reference = updateCp ? toDevice(*dc, a.position.x(), a.position.y()) : toDevice(*dc, x, y);

    QFont font = realiseFont(*dc);
    QFontMetrics metrics(font);
    QString string = fromAnsi(bytes);
    int width = metrics.horizontalAdvance(string);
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

    PaintScope scope(*dc);
    if (!scope.ok()) return TRUE;  // nothing to draw on: measured only
    QPainter& painter = scope.painter();
    QRect cell(left, top, width, height);
    if (a.bkMode == OPAQUE) painter.fillRect(cell, toQColor(a.bkColour));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setPen(toQColor(a.textColour));
    painter.drawText(QPoint(left, top + ascent), string);
    scope.touched(cell.adjusted(-2, 0, 2, 0));
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || count < 0 || (!text && count > 0) || !size) return FALSE;
    QFontMetrics metrics(realiseFont(*dc));
    int width = metrics.horizontalAdvance(fromAnsi(std::string_view(text ? text : "", size_t(count))));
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
