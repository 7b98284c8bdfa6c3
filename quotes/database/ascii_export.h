// The ASCII export of a security's quote series: one line per point, written in text mode so
// each ends with CR LF:
//   DDMMYYYY <price>
// the day and month with two digits, the year with four, a blank, then the price in DM as
// "%5.2f" with a comma for the point ("01031996  1,50", "15031996 312,50").
#pragma once

#include <string>

#include "quote_types.h"

// The line of one point, without its line end.
std::string asciiExportLine(const SeriesPoint& point);

enum class AsciiExportResult {
    ok,
    notOpened,   // nothing was written
    notWritten,  // the file could not be written whole
};

// Writes the series into `path` (an existing file is replaced).
AsciiExportResult writeSeriesAscii(const char* path, const SeriesPoint* points, int count);
