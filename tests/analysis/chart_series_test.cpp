// The chart computations on small series one can reason about.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "analysis/chart_series.h"

namespace {

using namespace analysis;

// Checks the chart computations on series small enough to work out by hand: the value axis, moving
// averages, the daily window, week numbers, weekly bars and ranges, and the texts beside a chart.
// The helpers build the input from packed dates (yyyymmdd) and from integer prices in hundredths,
// so 12345 is shown as 123.45. The daily window and the moving average belong together: the
// window's start point is handed to movingAverage along with the whole series, because the average
// also needs the points before the window. The tests share no state.
SeriesPoint point(PackedDate date, Price price) {
    return {int16_t(dateYear(date)), int16_t(dateMonth(date)), int16_t(dateDay(date)), price};
}

// One point on the 15th of each month from (year, month) on, priced 100, 200, ...
std::vector<SeriesPoint> monthly(int year, int month, int count) {
    std::vector<SeriesPoint> s;
    for (int i = 0; i < count; ++i) {
        s.push_back(point(packDate(year, month, 15), Price(100 * (i + 1))));
        // The month is raised after its point is stored, so a start of (1995, 11) gives November,
        // December, then January 1996.
        if (++month > 12) month = 1, ++year;
    }
    return s;
}

TEST(ValueScale, TheWorkedExamplesAndAWideGap) {
    struct Case {
        Price high, low;
        ValueScale expected;
    };
    // The expected values are the bottom, a rounded upper value, the step and the number of steps.
    // Bottom plus all steps need not meet the upper value: 100 + 9 * 200 is 1900 against 2000, and
    // 500 + 8 * 1600 is 13300 against 13000.
    const Case cases[] = {
        {12345, 10020, {10000, 13000, 1000.0, 3}},
        {5100, 2000, {2000, 6000, 1000.0, 4}},
        {1900, 100, {100, 2000, 200.0, 9}},
        {1234, 876, {800, 1300, 100.0, 5}},
        // Two digits between the highest and the lowest: the axis reaches above the highest.
        {12345, 500, {500, 13000, 1600.0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        EXPECT_EQ(valueScale(c.high, c.low), c.expected);
    }
}

TEST(ValueScale, AlwaysCoversTheHighestPriceInAtMostTenSteps) {
    // The last three beyond 20.7 million DM, where the raised highest no longer fits 32 bits.
    const std::pair<Price, Price> cases[] = {{100000, 50},
                                             {99999, 5},
                                             {136500, 1570},
                                             {5, 5},
                                             {42, 41},
                                             {999999, 100000},
                                             {2100000000, 5},
                                             {2100000000, 1900000000},
                                             {INT32_MAX, INT32_MAX}};
    for (auto [high, low] : cases) {
        const ValueScale s = valueScale(high, low);
        SCOPED_TRACE(testing::Message() << high << " " << low);
        EXPECT_LE(s.bottom, low);
        EXPECT_GE(s.bottom + s.steps * s.step, high);
        EXPECT_GE(s.steps, 1);
        EXPECT_LE(s.steps, 10);
    }
}

// Prices of a damaged file, negative and at the 32-bit limits: averages within the prices,
// and no overflow on the way (the sanitizer build finds one).
TEST(MovingAverage, PricesAtTheLimitsAndNegativeOnesAverageWithoutOverflow) {
    const std::vector<SeriesPoint> s = {point(19960101, -INT32_MAX), point(19960102, INT32_MAX),
                                        point(19960103, INT32_MAX), point(19960104, INT32_MIN),
                                        point(19960105, INT32_MAX)};
    const std::vector<SeriesPoint> line = movingAverage(s, 2, s[2]);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0].price, INT32_MAX);  // the sum steps from 0 past INT32_MAX
    EXPECT_EQ(line[1].price, 0);          // -1 / 2, truncated
    EXPECT_EQ(line[2].price, 0);
}

TEST(MovingAverage, RunningSumFromTheWindowStart) {
    const std::vector<SeriesPoint> s = {point(19960101, 100), point(19960102, 200), point(19960103, 300),
                                        point(19960104, 400)};
    // An average over n days needs n points before the start, although the start's own price
    // already counts in the first value: (200 + 300) / 2 = 250, then (300 + 400) / 2 = 350.
    const std::vector<SeriesPoint> line = movingAverage(s, 2, s[2]);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].price, 250);
    EXPECT_EQ(line[0].day, 3);
    EXPECT_EQ(line[1].price, 350);
    EXPECT_EQ(movingAverage(s, 3, s[2]).size(), 0u);  // only two points before the window
    EXPECT_EQ(movingAverage(s, 0, s[2]).size(), 0u);
    EXPECT_EQ(movingAverage(s, 5, s[2]).size(), 0u);
    // Three points lie before s[3], just enough for three days.
    EXPECT_EQ(movingAverage(s, 3, s[3]).front().price, 300);  // (200 + 300 + 400) / 3
    EXPECT_EQ(movingAverage({}, 2, s[0]).size(), 0u);
}

TEST(DailyWindow, TheLastTwelveMonthRuns) {
    // Fourteen months from November 1995: the window starts with January 1996.
    const std::vector<SeriesPoint> s = monthly(1995, 11, 14);
    const DailyWindow w = dailyWindow(s);
    ASSERT_EQ(w.points.size(), 12u);
    EXPECT_EQ(w.firstMonth, 1);
    EXPECT_EQ(w.start.year, 1996);
    // The points of 100 and 200 fall before the window, so the extremes are those of the third to
    // the fourteenth point.
    EXPECT_EQ(w.highest, 1400);
    EXPECT_EQ(w.lowest, 300);
    // Two of the 12 months before lie before it: a 2-day average starts there, a 3-day none.
    EXPECT_EQ(movingAverage(s, 2, w.start).size(), 12u);
    EXPECT_EQ(movingAverage(s, 3, w.start).size(), 0u);
}

TEST(DailyWindow, FewerThanThirteenRunsGiveTheWholeSeriesAndNoAverage) {
    std::vector<SeriesPoint> s = monthly(1996, 5, 7);
    // Position 3 is right behind 15 July, which keeps the dates ascending: eight points in seven
    // month runs.
    s.insert(s.begin() + 3, point(19960720, 700));  // a second point in the July run
    const DailyWindow w = dailyWindow(s);
    EXPECT_EQ(w.points.size(), s.size());
    EXPECT_EQ(w.firstMonth, 5);
    EXPECT_EQ(w.highest, 700);  // two points of 700: the value of the earlier one
    // The window begins with the very first point, so not even a one-day average finds a point
    // before it.
    EXPECT_EQ(movingAverage(s, 1, w.start).size(), 0u);
}

TEST(DailyWindow, AMonthComingBackAfterAGapIsANewRun) {
    // January, February, then January again a year later with nothing between: three runs.
    const std::vector<SeriesPoint> s = {point(19960110, 1), point(19960210, 2), point(19970110, 3)};
    EXPECT_EQ(dailyWindow(s).points.size(), 3u);
    EXPECT_EQ(dailyWindow({}).points.size(), 0u);
}

TEST(WeekNumber, MondayWeeksAsTheCalendarFunctionsGiveThem) {
    for (int year : {1970, 1996, 1999, 2000, 2004, 2026}) {
        for (int yday = 0; yday < 366; ++yday) {
            std::tm t{};
            t.tm_year = year - 1900;
            // The month stays January and the day runs past 31; mktime turns day 32 into 1
            // February and fills in the weekday that %W needs.
            t.tm_mday = 1 + yday;
            // Noon, with daylight saving left for mktime to decide, keeps a clock change from
            // moving the date.
            t.tm_hour = 12;
            t.tm_sec = 1;
            t.tm_isdst = -1;
            std::mktime(&t);
            // In a year of 365 days the last round lands on 1 January of the next year.
            if (t.tm_year != year - 1900) break;
            char text[4];
            std::strftime(text, sizeof text, "%W", &t);
            ASSERT_EQ(weekNumber(year, t.tm_mon + 1, t.tm_mday), std::atoi(text))
                << year << "-" << t.tm_mon + 1 << "-" << t.tm_mday;
        }
    }
    // 1 January 1996 was a Monday and opened week 1; 364 days later is 52 weeks on, hence 53. Days
    // before a year's first Monday are in week 0.
    EXPECT_EQ(weekNumber(1996, 12, 30), 53);  // Monday 30 December 1996
    EXPECT_EQ(weekNumber(1997, 1, 1), 0);
    EXPECT_EQ(weekNumber(1996, 13, 1), weekNumber(1997, 1, 1));  // normalised as mktime does
}

TEST(WeeklyBars, DecemberAndJanuaryAreTwoWeeksInTwoYearBands) {
    // 30 December and 2 January lie in the same Monday week, but the change of year splits it into
    // two bars.
    const std::vector<SeriesPoint> s = {point(19961230, 500), point(19961231, 700), point(19970102, 600),
                                        point(19970103, 400), point(19970106, 650), point(19970107, 650)};
    const std::vector<WeekBar> bars = weeklyBars(s);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].week, 53);
    EXPECT_EQ(bars[0].band, 0);
    EXPECT_EQ(bars[0].high, 700);
    EXPECT_EQ(bars[0].low, 500);
    EXPECT_EQ(bars[1].week, 0);
    EXPECT_EQ(bars[1].band, 1);
    EXPECT_EQ(bars[1].high, 600);
    EXPECT_EQ(bars[1].low, 400);
    EXPECT_EQ(bars[2].week, 1);
    EXPECT_EQ(bars[2].high, bars[2].low);  // a week of equal prices: a bar of no height
}

TEST(WeeklyRange, YearsInOrderOfAppearanceAndTheExtremes) {
    const std::vector<SeriesPoint> s = {point(19951229, 300), point(19960102, 100), point(19961230, 900),
                                        point(19970102, 100)};
    const WeeklyRange r = weeklyRange(s);
    // 1996 occurs twice in the series and is listed once.
    EXPECT_EQ(r.years, (std::vector<std::string>{"1995", "1996", "1997"}));
    EXPECT_EQ(r.highest, 900);
    EXPECT_EQ(r.lowest, 100);
    // Without points the lowest price keeps its start value noLowest.
    EXPECT_EQ(weeklyRange({}).lowest, noLowest);
}

TEST(ChartTexts, PricesDatesLabelsAndDayCounts) {
    EXPECT_EQ(priceField(5), "____0.05");
    EXPECT_EQ(priceField(50), "____0.50");
    EXPECT_EQ(priceField(12345), "__123.45");
    EXPECT_EQ(priceField(0), "____0.00");
    // Underscores pad to eight characters; a longer price is not cut.
    EXPECT_EQ(priceField(1234567890), "12345678.90");
    EXPECT_EQ(scaleLabel(1300), "13");
    // The decimals appear only when the value is not a whole number.
    EXPECT_EQ(scaleLabel(1250), "12.50");
    EXPECT_EQ(scaleLabel(0), "0");
    EXPECT_EQ(dateField(19960315), "15.03.1996");
    EXPECT_EQ(dayCountField(200), "200");
    EXPECT_EQ(dayCountField(99), "_99");
    EXPECT_EQ(dayCountField(0), "__0");
}

}  // namespace
