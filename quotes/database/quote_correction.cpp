#include "quote_correction.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "data_file.h"
#include "text/text.h"

SeriesExtremes seriesExtremes(const SeriesPoint* series, int count) {
    SeriesExtremes e;
    for (int i = 0; i < count; ++i) {
        const SeriesPoint& p = series[i];
        if (p.price <= 0) continue;
        const PackedDate date = packDate(p.year, p.month, p.day);
        // Two separate tests, since the first positive price is both highest and lowest: 500, 700,
        // 500 gives high 700 and low 500 on the third day.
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
    // 12550 split 1:3 gives 4183.
    const long long value = (long long)price * first / second;
    return Price(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

void splitPrices(SeriesPoint* series, int last, int first, int second) {
    for (int i = last; i >= 0; --i) series[i].price = splitPrice(series[i].price, first, second);
}

std::optional<Price> typedPrice(const char* text) {
    while (*text == ' ') ++text;
    if (*text == '-') return std::nullopt;
    if (*text == '+') ++text;
    // The digits are taken as they stand: whole DM, then at most two digits of pfennigs.
    long long hundredths = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        hundredths = hundredths * 10 + (*text - '0');
        if (hundredths > INT32_MAX) return std::nullopt;
    }
    hundredths *= 100;
    if (*text == '.') {
        ++text;
        for (long long unit = 10; unit >= 1 && *text >= '0' && *text <= '9'; unit /= 10, ++text)
            hundredths += unit * (*text - '0');
    }
    if (hundredths > INT32_MAX) return std::nullopt;
    return Price(hundredths);
}

namespace {

// True when the series fits the security's row (one price a date); without a readable data
// file the rewrite decides.
bool seriesFits(const char* dataPath, int16_t number, int count) {
    DataFileReader reader;
    if (reader.open(dataPath) != ReadResult::ok) return true;
    const bool fits = reader.tables().rowOf(number) >= 0 && count == reader.dateCount();
    reader.close();
    return fits;
}

}  // namespace

ReplaceResult saveSeries(const char* dataPath, const char* backupPath, const char* name, const char* marketCode,
                         int16_t number, const SeriesPoint* series, int count, const ReplaceHooks& hooks) {
    // A series that does not fit the row would write over another security's prices.
    if (!seriesFits(dataPath, number, count)) return ReplaceResult::failed;
    const SeriesExtremes e = seriesExtremes(series, count);
    int seriesRow = -1;
    DataFileChange change;
    change.tables = [&](DataTables& tables) {
        // Only the first match is updated; without one the prices are still written, as the row is
        // found by number.
        for (SecurityEntry& entry : tables.securities)
            if (nameOrder(entry.name, name) == 0 && nameOrder(entry.marketCode, marketCode) == 0) {
                entry.high = e.high;
                entry.highDate = e.highDate;
                entry.low = e.low;
                entry.lowDate = e.lowDate;
                break;
            }
        seriesRow = tables.rowOf(number);
    };
    change.row = [&](int row, std::vector<Price>& prices, RowOutput& out) {
        // Both bounds are needed: seriesFits lets an unreadable file pass without comparing the
        // count.
        if (row == seriesRow)
            for (size_t i = 0; i < prices.size() && i < size_t(count); ++i) prices[i] = series[i].price;
        return out.write(prices);
    };
    return replaceDataFile(dataPath, backupPath, change, hooks);
}
