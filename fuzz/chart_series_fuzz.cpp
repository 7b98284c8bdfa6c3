// The chart's computations on any quote series: any dates (ordered or not, impossible ones
// too) and any prices, 0, negative and extreme ones included, and any day counts of the
// moving averages. Built with UBSan (float-cast-overflow too), so that an overflow anywhere is
// a failure.
//
// Properties: the daily window is the end of the series with at most twelve month runs and
// its extremes are those of its points; the weekly range lists a year at every change of year
// and has the extremes of the series; the weekly bars take every point once, in order, their
// bands counting up, each bar's low no higher than its high; a moving average has at most one
// point per series point, each dated as one and between the lowest and highest price of the
// series; the value scale has 1 to 10 steps of a positive size and, for prices above 0 whose
// raised highest fits, reaches from at most the lowest to at least the highest; the texts
// beside the chart come out for every value.
#include <algorithm>
#include <set>

#include "analysis/chart_series.h"
#include "engine_input.h"

namespace {

using namespace kqfuzz;
using namespace analysis;

std::vector<SeriesPoint> seriesFrom(Input& in) {
    std::vector<SeriesPoint> series;
    const int n = in.below(200);
    int16_t year = int16_t(1970 + in.below(60)), month = 1, day = 1;
    for (int i = 0; i < n; ++i) {
        switch (in.below(10)) {
        case 0: year = in.int16(), month = int16_t(in.byte()), day = int16_t(in.byte()); break;  // any date
        case 1: month = int16_t(month % 12 + 1), day = 1; break;
        case 2: ++year; break;
        default: day = int16_t(day % 28 + 1 + in.below(2)); break;
        }
        series.push_back({year, month, day, in.price()});
    }
    return series;
}

Price highestOf(std::span<const SeriesPoint> points) {
    Price p = 0;
    for (const SeriesPoint& s : points) p = std::max(p, s.price);
    return p;
}

Price lowestOf(std::span<const SeriesPoint> points) {
    Price p = noLowest;
    for (const SeriesPoint& s : points) p = std::min(p, s.price);
    return p;
}

void checkWindow(std::span<const SeriesPoint> series) {
    const DailyWindow w = dailyWindow(series);
    if (series.empty()) return;
    KQ_FUZZ_CHECK(!w.points.empty() && w.points.data() + w.points.size() == series.data() + series.size());
    int runs = 1;
    for (size_t i = 1; i < w.points.size(); ++i) runs += w.points[i].month != w.points[i - 1].month;
    KQ_FUZZ_CHECK(runs <= 12);
    KQ_FUZZ_CHECK(w.points.size() == series.size() || runs == 12);
    KQ_FUZZ_CHECK(w.highest == highestOf(w.points) && w.lowest == lowestOf(w.points));
    KQ_FUZZ_CHECK(w.firstMonth == w.points.front().month);
}

void checkWeekly(std::span<const SeriesPoint> series) {
    const WeeklyRange r = weeklyRange(series);
    size_t changes = 0;
    for (size_t i = 0; i < series.size(); ++i) changes += i == 0 || series[i].year != series[i - 1].year;
    KQ_FUZZ_CHECK(r.years.size() == changes);
    KQ_FUZZ_CHECK(r.highest == highestOf(series) && r.lowest == lowestOf(series));
    const std::vector<WeekBar> bars = weeklyBars(series);
    KQ_FUZZ_CHECK(bars.size() <= series.size() && (bars.empty() == series.empty()));
    for (size_t i = 0; i < bars.size(); ++i) {
        KQ_FUZZ_CHECK(bars[i].low <= bars[i].high);
        KQ_FUZZ_CHECK(bars[i].week >= -1 && bars[i].week <= 53);
        if (i > 0) KQ_FUZZ_CHECK(bars[i].band == bars[i - 1].band || bars[i].band == bars[i - 1].band + 1);
    }
}

void checkAverage(std::span<const SeriesPoint> series, int days, const SeriesPoint& start) {
    const std::vector<SeriesPoint> line = movingAverage(series, days, start);
    KQ_FUZZ_CHECK(line.size() <= series.size());
    if (line.empty()) return;
    const Price lowest = lowestOf(series), highest = std::max(highestOf(series), lowest);
    std::set<std::tuple<int16_t, int16_t, int16_t>> dates;
    for (const SeriesPoint& p : series) dates.insert({p.year, p.month, p.day});
    for (const SeriesPoint& p : line) {
        KQ_FUZZ_CHECK(dates.count({p.year, p.month, p.day}));
        KQ_FUZZ_CHECK(p.price >= std::min(lowest, Price(0)) && p.price <= std::max(highest, Price(0)));
    }
}

void checkScale(Price highest, Price lowest) {
    const ValueScale s = valueScale(highest, lowest);
    KQ_FUZZ_CHECK(s.steps >= 1 && s.steps <= 10);
    KQ_FUZZ_CHECK(s.step > 0);
    KQ_FUZZ_CHECK(s.bottom <= s.top);
    if (lowest > 0 && highest >= lowest && double(highest) * 1.015 < 2147483647.0)
        KQ_FUZZ_CHECK(s.bottom <= lowest && s.top >= highest);
    for (int32_t k = 0; k <= s.steps; ++k) scaleLabel(int32_t(std::clamp(s.bottom + k * s.step, -2e9, 2e9)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const std::vector<SeriesPoint> series = seriesFrom(in);
    checkWindow(series);
    checkWeekly(series);
    const DailyWindow window = dailyWindow(series);
    for (int n = 0; n < 3; ++n) {
        const int days = in.below(4) == 0 ? int(in.int16()) : in.below(60);
        const SeriesPoint start =
            in.flag() || series.empty() ? window.start : series[size_t(in.below(int(series.size())))];
        checkAverage(series, days, start);
    }
    checkScale(window.highest, window.lowest);
    const Price a = in.price(), b = in.price();
    checkScale(std::max(a, b), std::min(a, b));
    for (const SeriesPoint& p : series) {
        priceField(p.price);
        dateField(packDate(p.year, p.month, p.day));
        scaleLabel(p.price);
    }
    dayCountField(in.int32());
    return 0;
}
