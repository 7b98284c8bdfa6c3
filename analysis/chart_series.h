// What the chart window computes before it draws, from the quote series of the chosen
// security (oldest point first, only days with a price): the daily window of the last twelve
// month runs, the weekly range of the whole history with its year list, the weekly high-low
// bars, the moving averages and the value scale of the price axis. Plain functions of their
// input, without windows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "quotes/database/quote_types.h"

namespace analysis {

// The starting value of every search for a lowest price.
constexpr Price noLowest = 999999999;

// The last twelve month runs of a series (a run: neighbouring points of one month number; a
// calendar month without a price does not count).
struct DailyWindow {
    std::span<const SeriesPoint> points;   // the last points of the series
    int firstMonth = 1;                    // month of the first window point, 1 to 12
    SeriesPoint start{};                   // the first window point (its date is the window start)
    Price highest = 0, lowest = noLowest;  // the earliest of equal extremes
};
DailyWindow dailyWindow(std::span<const SeriesPoint> series);

// The whole series with the years it touches, in order of appearance.
struct WeeklyRange {
    std::span<const SeriesPoint> points;
    std::vector<std::string> years;  // decimal texts; a year that comes back is listed again
    Price highest = 0, lowest = noLowest;
};
WeeklyRange weeklyRange(std::span<const SeriesPoint> series);

// The week of the year with Monday as its first day (0 for the days before the first Monday,
// up to 53), of the local calendar time at 12:00:01 of the day; -1 when the date cannot be
// converted.
int weekNumber(int year, int month, int day);

// One bar of the weekly chart: consecutive points of one week number (the year is not
// compared), with its highest and lowest price. `band` counts the year changes before the
// week: it grows by one when a week starts on a point of another year than the point before.
struct WeekBar {
    int week = 0;
    int band = 0;
    Price high = 0, low = 0;
};
std::vector<WeekBar> weeklyBars(std::span<const SeriesPoint> points);

// The moving average of `days` points, from the point dated `windowStart` to the last point:
// one point per series point, with that point's date and the truncated mean of the `days`
// prices up to it. Empty when `days` is 0 or more than the series holds, and when fewer than
// `days` points lie before the window start.
std::vector<SeriesPoint> movingAverage(std::span<const SeriesPoint> series, int days, const SeriesPoint& windowStart);

// The price axis: `steps` grid steps of `step` hundredths from `bottom` (at most 10 steps).
// Bottom and top in 64 bits: the top of the largest prices lies beyond 32.
struct ValueScale {
    int64_t bottom = 0, top = 0;
    double step = 1.0;
    int32_t steps = 1;
    friend bool operator==(const ValueScale&, const ValueScale&) = default;
};
ValueScale valueScale(Price highest, Price lowest);

// A value label of the price axis: 1300 gives "13", 1250 gives "12.50".
std::string scaleLabel(int64_t hundredths);

// A price beside the chart: "123.45" padded on the left with "_" to 8 characters; a value of
// one or two digits reads "0.05", "0.50".
std::string priceField(Price price);

// A date beside the chart: 19960315 gives "15.03.1996".
std::string dateField(PackedDate date);

// A day count beside the chart, padded on the left with "_" to 3 characters.
std::string dayCountField(int days);

}  // namespace analysis
