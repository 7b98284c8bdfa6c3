/*
 * Turns a string of hexadecimal digits into a picture, one character a pixel and row by row,
 * looking each colour up in the caller's palette.
 */
#include "palette_image.h"

namespace platform::qt {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

QImage decodePaletteImage(int width, int height, const std::vector<COLORREF>& palette, const char* pixels,
                          QColor background, QImage::Format format) {
    QImage image(std::max(0, width), std::max(0, height), format);
    image.fill(background);
    const char* p = pixels ? pixels : "";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++p) {
            if (!*p) return image;
            int index = hexDigit(*p);
            // A character that fails here still uses up its pixel, so the rest of the row stays in
            // place.
            if (index >= 0 && size_t(index) < palette.size()) {
                COLORREF c = palette[size_t(index)];
                // COLORREF keeps red in the lowest byte: 0x0000FF gives qRgb(255, 0, 0).
                image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            }
        }
    return image;
}

}  // namespace platform::qt
