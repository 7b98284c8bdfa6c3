/*
 * Turns series points into lines of date and price and writes them in turn until one write comes
 * up short.
 */
#include "ascii_export.h"

#include <cstdio>

#include "win/dos.h"

std::string asciiExportLine(const SeriesPoint& point) {
    char price[32];
    std::snprintf(price, sizeof price, "%5.2f", point.price / 100.0);
    std::string text = price;
    // Two decimals put the separator third from the end: 12345 gives "123.45", then "123,45".
    text[text.size() - 3] = ',';
    char date[16];
    std::snprintf(date, sizeof date, "%02d%02d%04d ", point.day, point.month, point.year);
    return date + text;
}

AsciiExportResult writeSeriesAscii(const char* path, const SeriesPoint* points, int count) {
    dos::FILE* file = dos::fopen(path, "w");
    if (!file) return AsciiExportResult::notOpened;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        const std::string line = asciiExportLine(points[i]) + "\n";
        ok = dos::fwrite(line.data(), 1, line.size(), file) == line.size();
    }
    // A failed close counts as notWritten, even when each write succeeded.
    if (dos::fclose(file) != 0) ok = false;
    return ok ? AsciiExportResult::ok : AsciiExportResult::notWritten;
}
