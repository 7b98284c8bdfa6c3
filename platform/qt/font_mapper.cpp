#include "font_mapper.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>

namespace platform::qt {

namespace {

QString lowerFace(const LOGFONT& description) {
    // A name that fills the whole array has no terminating zero, so the length is bounded by the
    // array.
    size_t length = 0;
    while (length < sizeof description.lfFaceName && description.lfFaceName[length]) ++length;
    return QString::fromLatin1(description.lfFaceName, int(length)).trimmed().toLower();
}

// Cell height (ascent + descent) and average width per pixel of em size, measured once per family.
struct Proportions {
    double cell;
    double average;
};

// Both ratios are taken at one large size, where rounding matters little: an ascent of 180 and a
// descent of 50 at 200 pixels give a cell of 1.15.
Proportions proportionsOf(const QFont& base) {
    static std::map<std::tuple<QString, int, bool>, Proportions> known;
    auto key = std::make_tuple(base.families().join(u','), base.weight(), base.italic());
    auto found = known.find(key);
    if (found != known.end()) return found->second;
    QFont probe = base;
    probe.setPixelSize(200);
    probe.setStretch(100);
    QFontMetricsF metrics(probe);
    Proportions result{(metrics.ascent() + metrics.descent()) / 200.0, metrics.averageCharWidth() / 200.0};
    // Fonts that report nothing usable get plausible ratios, because both values are later used as
    // divisors.
    if (result.cell <= 0) result.cell = 1.15;
    if (result.average <= 0) result.average = 0.55;
    known.emplace(key, result);
    return result;
}

// The pixel size whose cell (ascent + descent in whole pixels) comes nearest to the one asked for,
// the smaller on a tie, and at least `floor` high; remembered per font and cell.
int pixelSizeForCell(const QFont& base, int cell, int floor, const Proportions& shape) {
    static std::map<std::tuple<QString, int, bool, int, int>, int> known;
    cell = std::max(cell, 1);
    // Hinting and floor share one number, which stays unambiguous while floor is below 1000. Both
    // belong in the key because each can change the result.
    auto key = std::make_tuple(base.families().join(u','), base.weight(), base.italic(),
                               int(base.hintingPreference()) * 1000 + floor, cell);
    auto found = known.find(key);
    if (found != known.end()) return found->second;
    // Measures in whole pixels, which can differ from the ratio in shape; that is why the estimate
    // below needs correcting.
    auto cellAt = [&](int pixels) {
        QFont probe = base;
        probe.setPixelSize(pixels);
        QFontMetrics metrics(probe);
        return metrics.ascent() + metrics.descent();
    };
    // The ratio gives only a starting point. For cell 16 and ratio 1.15 it is 14; if 14 measures
    // 17 and 13 measures 15, the search steps down to 13 and stays there, as both miss by 1. A
    // floor of 16 would then raise it to 14 again.
    int pixels = std::max(1, int(std::lround(cell / shape.cell)));
    while (pixels > 1 && cellAt(pixels) > cell) --pixels;
    while (cellAt(pixels + 1) <= cell) ++pixels;
    // pixels is the largest size not above the cell; the next one may still be nearer.
    if (cellAt(pixels) < cell && cellAt(pixels + 1) - cell < cell - cellAt(pixels)) ++pixels;
    while (cellAt(pixels) < floor) ++pixels;
    known.emplace(key, pixels);
    return pixels;
}

}  // namespace

QStringList familiesOf(FontClass kind) {
    switch (kind) {
    case FontClass::Mono: return {u"Liberation Mono"_qs, u"DejaVu Sans Mono"_qs};
    case FontClass::Serif: return {u"Liberation Serif"_qs, u"DejaVu Serif"_qs};
    case FontClass::NarrowSans:
        return {u"Liberation Sans Narrow"_qs, u"DejaVu Sans Condensed"_qs, u"Liberation Sans"_qs};
    case FontClass::Sans: break;
    }
    return {u"Liberation Sans"_qs, u"DejaVu Sans"_qs};
}

FontClass fontClassOfFace(const char* face) {
    LOGFONT description{};
    for (size_t i = 0; face && face[i] && i + 1 < sizeof description.lfFaceName; ++i)
        description.lfFaceName[i] = face[i];
    // The dialog units were measured in the sans face; a template's layout keeps it.
    const FontClass kind = fontClassOf(description);
    return kind == FontClass::NarrowSans ? FontClass::Sans : kind;
}

FontClass fontClassOf(const LOGFONT& description) {
    static const std::map<QString, FontClass> faces = {
        {u"helv"_qs, FontClass::NarrowSans},
        {u"ms sans serif"_qs, FontClass::NarrowSans},
        {u"arial"_qs, FontClass::Sans},
        {u"helvetica"_qs, FontClass::Sans},
        {u"system"_qs, FontClass::Sans},
        {u"small fonts"_qs, FontClass::Sans},
        {u"liberation sans"_qs, FontClass::Sans},
        {u"dejavu sans"_qs, FontClass::Sans},
        {u"courier"_qs, FontClass::Mono},
        {u"courier new"_qs, FontClass::Mono},
        {u"terminal"_qs, FontClass::Mono},
        {u"fixedsys"_qs, FontClass::Mono},
        {u"lineprinter"_qs, FontClass::Mono},
        {u"liberation mono"_qs, FontClass::Mono},
        {u"dejavu sans mono"_qs, FontClass::Mono},
        {u"tms rmn"_qs, FontClass::Serif},
        {u"times new roman"_qs, FontClass::Serif},
        {u"times"_qs, FontClass::Serif},
        {u"ms serif"_qs, FontClass::Serif},
        {u"roman"_qs, FontClass::Serif},
        {u"liberation serif"_qs, FontClass::Serif},
    };
    auto found = faces.find(lowerFace(description));
    if (found != faces.end()) return found->second;
    // An unknown face: the pitch decides first, then the family.
    if ((description.lfPitchAndFamily & 3) == FIXED_PITCH) return FontClass::Mono;
    switch (description.lfPitchAndFamily & 0xF0) {
    case FF_MODERN: return FontClass::Mono;
    case FF_ROMAN: return FontClass::Serif;
    default: return FontClass::Sans;
    }
}

QFont mapFont(const LOGFONT& description, const FontRequest& request) {
    FontClass kind = fontClassOf(description);
    QFont font;
    font.setFamilies(familiesOf(kind));
    font.setStyleHint(kind == FontClass::Mono    ? QFont::TypeWriter
                      : kind == FontClass::Serif ? QFont::Serif
                                                 : QFont::SansSerif);
    int weight = description.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(description.lfWeight, 100, 900);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(description.lfItalic != 0);
    font.setUnderline(description.lfUnderline != 0);
    font.setStrikeOut(description.lfStrikeOut != 0);
    font.setKerning(false);
    // Screens get whole-pixel advances as the old hinted fonts had (n cells of a fixed font are n
    // times one cell); printers get the exact outline widths.
    font.setHintingPreference(request.screen ? QFont::PreferFullHinting : QFont::PreferNoHinting);

    Proportions shape = proportionsOf(font);
    int pixels;
    if (description.lfHeight < 0 &&
        !(request.screen && -description.lfHeight * request.pixelsPerUnit * shape.cell < minimumScreenCell)) {
        pixels = int(std::lround(-description.lfHeight * request.pixelsPerUnit));  // character height asked for
    } else {
        double cell = description.lfHeight > 0   ? description.lfHeight * request.pixelsPerUnit
                      : description.lfHeight < 0 ? -description.lfHeight * request.pixelsPerUnit * shape.cell
                                                 : (request.screen ? 16.0 : 12.0 / 72.0 * 300.0);
        pixels = pixelSizeForCell(font, int(std::lround(cell)), request.screen ? minimumScreenCell : 1, shape);
    }
    font.setPixelSize(std::max(1, pixels));

    if (description.lfWidth > 0) {
        // A printer's fixed font comes out a little narrower than the width asked: the tables on
        // paper were laid out for the old printers' fonts, and at the full width their heads
        // and numbers reach the lines of their cells.
        const bool narrowerOnPaper = !request.screen && kind == FontClass::Mono;
        double wanted = description.lfWidth * request.pixelsPerUnitX * (narrowerOnPaper ? 0.95 : 1.0);
        double natural = shape.average * pixels;
        int stretch = int(std::lround(100.0 * wanted / natural));
        font.setStretch(std::clamp(stretch, 1, 4000));
    }
    return font;
}

}  // namespace platform::qt
