// The font mapper: a logical font description (LOGFONT) becomes an installed scalable font at
// the size a device asks for. Faces of the old system's raster fonts map to metric look-alikes:
// the sans faces ("Helv", "MS Sans Serif", "Arial", "System") to Liberation Sans, the fixed
// faces ("Courier", "Terminal", "Fixedsys") to Liberation Mono, the serif faces ("Tms Rmn",
// "Times New Roman") to Liberation Serif, with DejaVu as the fallback of each.
// Internal to platform/qt.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "win/gdi.h"

namespace platform::qt {

// NarrowSans: the old system's sans raster faces ("Helv", "MS Sans Serif"), narrower than the
// scalable Arial at the same height, as a condensed sans.
enum class FontClass { Sans, NarrowSans, Mono, Serif };

FontClass fontClassOf(const LOGFONT& description);
FontClass fontClassOfFace(const char* face);  // a face name alone, as dialog templates give it (never narrow)
QStringList familiesOf(FontClass kind);       // the installed faces of a class, the first preferred

struct FontRequest {
    double pixelsPerUnit = 1.0;   // device pixels per logical unit (vertical)
    double pixelsPerUnitX = 1.0;  // the same horizontally
    bool screen = true;           // screens get at least minimumScreenCell pixels of cell height
};

// The smallest cell height on a screen: the old sans raster font had nothing smaller.
constexpr int minimumScreenCell = 13;

QFont mapFont(const LOGFONT& description, const FontRequest& request);

}  // namespace platform::qt
