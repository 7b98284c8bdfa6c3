// Correcting the stored prices of one security: the extremes of its series, a split of the
// prices up to a day, and writing the series and its extremes back into the data file.
#pragma once

#include <optional>

#include "data_file_replace.h"
#include "quote_types.h"

// Highest and lowest positive price of a series with their dates; on equal prices the later
// day wins. Without a positive price: highest 0 on date 0, lowest 999,999,999 on date 0.
struct SeriesExtremes {
    Price high = 0, low = noLowYet;
    PackedDate highDate = 0, lowDate = 0;
    static constexpr Price noLowYet = 999999999;
};
SeriesExtremes seriesExtremes(const SeriesPoint* series, int count);

// A split first:second applied to the points 0..last: price x first / second, truncated.
// The product is taken in 64 bits and the result held within 32 bits, so a large price cannot
// overflow into a wrong one.
void splitPrices(SeriesPoint* series, int last, int first, int second);

// The price of `price` after a split first:second, as splitPrices computes it.
Price splitPrice(Price price, int first, int second);

// The price a typed text means: a decimal number in DM, cut (never rounded) to whole
// hundredths, exactly as typed ("125.5" is 12550, "1.15" is 115, "0.999" is 99); a text without
// digits is 0. None for a negative price or one beyond the largest price (21474836.47 DM).
std::optional<Price> typedPrice(const char* text);

// Writes, through the backup as every rewrite of a data file, the series over the security's
// row (the row of its number) and its extremes into its entry of the security table (found by
// name and market code). A series that does not fit the row (one price a date) is refused as
// failed, with nothing touched.
ReplaceResult saveSeries(const char* dataPath, const char* backupPath, const char* name, const char* marketCode,
                         int16_t number, const SeriesPoint* series, int count, const ReplaceHooks& hooks = {});
