#include "quote_correction.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "data_file.h"
#include "text/text.h"

SeriesExtremes seriesExtremes(const SeriesPoint* series, int count) {
    SeriesExtremes e;
    for (int i = 0; i < count; ++i) {
        const SeriesPoint& p = series[i];
        if (p.price <= 0) continue;
        const PackedDate date = packDate(p.year, p.month, p.day);
        if (p.price >= e.high) {
            e.high = p.price;
            e.highDate = date;
        }
        if (p.price <= e.low) {
            e.low = p.price;
            e.lowDate = date;
        }
    }
    return e;
}

Price splitPrice(Price price, int first, int second) {
    if (second == 0) return price;
    const long long value = (long long)price * first / second;
    return Price(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

void splitPrices(SeriesPoint* series, int last, int first, int second) {
    for (int i = last; i >= 0; --i) series[i].price = splitPrice(series[i].price, first, second);
}

Price typedPrice(const char* text) {
    const double value = readDecimal(text) * 100.0;
    return Price(std::clamp<double>(std::llround(value), 0, INT32_MAX));
}

CorrectionResult saveSeries(const char* dataPath, const char* name, const char* marketCode, int16_t number,
                            const SeriesPoint* series, int count) {
    DataFileReader reader;
    if (reader.open(dataPath, true) != ReadResult::ok) return CorrectionResult::notOpened;
    std::vector<SecurityEntry> securities = reader.tables().securities;
    const SeriesExtremes e = seriesExtremes(series, count);
    for (SecurityEntry& entry : securities)
        if (nameOrder(entry.name, name) == 0 && nameOrder(entry.marketCode, marketCode) == 0) {
            entry.high = e.high;
            entry.highDate = e.highDate;
            entry.low = e.low;
            entry.lowDate = e.lowDate;
            break;
        }
    bool ok = reader.writeSecurities(securities);
    const int row = reader.tables().rowOf(number);
    if (ok && row >= 0 && count == reader.dateCount()) {
        std::vector<Price> prices(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) prices[size_t(i)] = series[i].price;
        ok = reader.writeRow(row, prices);
    } else if (ok) {
        ok = false;  // a series that does not fit the row would write over another security's prices
    }
    if (!reader.close()) ok = false;
    return ok ? CorrectionResult::ok : CorrectionResult::failed;
}
