// Palette pictures of the resource tables (bitmaps and icons): `pixels` holds rows of
// hexadecimal indices into at most 16 colours, top row first. Internal to platform/qt.
#pragma once

#include <QColor>
#include <QImage>
#include <vector>

#include "win/types.h"

namespace platform::qt {

// The picture width × height; a pixel whose character is no index of the palette, and every
// pixel after the end of a short table, keeps `background`.
QImage decodePaletteImage(int width, int height, const std::vector<COLORREF>& palette, const char* pixels,
                          QColor background, QImage::Format format = QImage::Format_ARGB32);

}  // namespace platform::qt
