#include "chart_series.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "records/calendar.h"

namespace analysis {

namespace {

PackedDate dateOf(const SeriesPoint& p) { return packDate(p.year, p.month, p.day); }

// Result must come with highest and lowest already set, 0 and noLowest for both callers. An empty
// span leaves them so, and valueScale then takes its branch for a highest price of 0.
template <class Result>
void findExtremes(std::span<const SeriesPoint> points, Result& r) {
    for (const SeriesPoint& p : points) {
        if (p.price > r.highest) r.highest = p.price;
        if (p.price < r.lowest) r.lowest = p.price;
    }
}

// "%W" of a normalised calendar time: weeks that begin on Monday, the days before the year's
// first Monday in week 0.
int mondayWeek(int dayOfYear, int weekday) { return (dayOfYear + 7 - (weekday + 6) % 7) / 7; }

int64_t leadingNumber(const std::string& digits, size_t count) { return std::atoll(digits.substr(0, count).c_str()); }

int64_t powerOfTen(size_t exponent) {
    int64_t value = 1;
    while (exponent-- > 0) value *= 10;
    return value;
}

}  // namespace

DailyWindow dailyWindow(std::span<const SeriesPoint> series) {
    DailyWindow w;
    if (series.empty()) return w;
    size_t first = 0;
    int month = series.back().month, runs = 1;
    // Walks back from the newest point, because the window is anchored there. The first point met
    // of a thirteenth run ends the search, and the window begins just after it; with twelve runs
    // or fewer, first stays 0 and the window is the whole series.
    for (size_t i = series.size(); i-- > 0;) {
        if (series[i].month == month) continue;
        if (runs + 1 == 13) {
            first = i + 1;
            break;
        }
        ++runs;
        month = series[i].month;
    }
    w.points = series.subspan(first);
    w.start = w.points.front();
    w.firstMonth = w.start.month;
    findExtremes(w.points, w);
    return w;
}

WeeklyRange weeklyRange(std::span<const SeriesPoint> series) {
    WeeklyRange r;
    r.points = series;
    for (size_t i = 0; i < series.size(); ++i)
        if (i == 0 || series[i].year != series[i - 1].year) r.years.push_back(std::to_string(series[i].year));
    findExtremes(series, r);
    return r;
}

int weekNumber(int year, int month, int day) {
    // The calendar gives what mktime and strftime give for a valid date, at a fraction of their
    // cost (a weekly chart asks for every point of the history); mktime normalises the others.
    if (calendar::isValidDate(year, month, day)) return calendar::mondayWeekNumber(year, month, day);
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_min = 0;
    t.tm_sec = 1;
    t.tm_isdst = -1;
    if (std::mktime(&t) == std::time_t(-1)) return -1;
    return mondayWeek(t.tm_yday, t.tm_wday);
}

std::vector<WeekBar> weeklyBars(std::span<const SeriesPoint> points) {
    std::vector<WeekBar> bars;
    int band = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const SeriesPoint& p = points[i];
        const int week = weekNumber(p.year, p.month, p.day);
        // The test for the first point must come first: bars is still empty then, and back() needs
        // an element.
        if (i == 0 || week != bars.back().week) {
            if (i > 0 && p.year != points[i - 1].year) ++band;
            bars.push_back({week, band, p.price, p.price});
            continue;
        }
        WeekBar& bar = bars.back();
        if (p.price > bar.high) bar.high = p.price;
        if (p.price < bar.low) bar.low = p.price;
    }
    return bars;
}

std::vector<SeriesPoint> movingAverage(std::span<const SeriesPoint> series, int days, const SeriesPoint& windowStart) {
    std::vector<SeriesPoint> line;
    if (days <= 0 || series.size() < size_t(days)) return line;
    const size_t n = size_t(days);
    int64_t sum = 0;
    for (size_t j = 0; j < n; ++j) sum += series[j].price;
    const PackedDate start = dateOf(windowStart);
    bool started = false;
    for (size_t j = n; j < series.size(); ++j) {
        sum += int64_t(series[j].price) - series[j - n].price;  // now points j-n+1 to j
        started = started || dateOf(series[j]) == start;
        if (started) line.push_back({series[j].year, series[j].month, series[j].day, Price(sum / days)});
    }
    return line;
}

ValueScale valueScale(Price highest, Price lowest) {
    // In 64 bits: the raised highest of a price above 21 million DM no longer fits 32.
    const int64_t raised = int64_t(double(highest) * 1.015);
    const std::string p = std::to_string(raised), q = std::to_string(lowest);
    ValueScale s;
    if (lowest <= 0 || raised <= 0 || p.size() < q.size()) {
        // No prices (an empty series): one step over the first DM.
        s.top = 100;
        s.step = 100;
        return s;
    }
    size_t factors = 0;
    if (p.size() == q.size()) {
        const bool close = p[0] - q[0] <= 1;
        s.top = leadingNumber(p, close ? 2 : 1) + 1;
        s.bottom = leadingNumber(q, close ? 2 : 1);
        const size_t k = close ? p.size() - 1 : p.size();
        factors = k > 0 ? k - 1 : 0;
    } else if (p.size() == q.size() + 1) {
        s.top = leadingNumber(p, 2) + 1;
        s.bottom = leadingNumber(q, 1);
        factors = q.size() - 1;
    } else {
        // Two or more digits between highest and lowest: the top on the scale of the highest
        // price and the step on that of the lowest, so that the axis covers both; the steps
        // round up, and the doubling below keeps them at most 10.
        s.top = (leadingNumber(p, 2) + 1) * powerOfTen(p.size() - 2);
        s.bottom = leadingNumber(q, 1) * powerOfTen(q.size() - 1);
        s.step = double(powerOfTen(q.size() - 1));
        auto stepsUp = [&] { return (s.top - s.bottom + int64_t(s.step) - 1) / int64_t(s.step); };
        int64_t steps = stepsUp();
        while (steps > 10) {
            s.step *= 2;
            steps = stepsUp();
        }
        s.steps = int32_t(steps);
        return s;
    }
    for (size_t i = 0; i < factors; ++i) {
        s.top *= 10;
        s.bottom *= 10;
        s.step *= 10.0;
    }
    s.steps = int32_t((s.top - s.bottom) / s.step);
    while (s.steps > 10) {
        s.step *= 2;
        s.steps = int32_t((s.top - s.bottom) / s.step);
    }
    if (s.steps < 1) s.steps = 1;
    return s;
}

std::string scaleLabel(int64_t hundredths) {
    char text[32];
    const long long whole = hundredths / 100, cents = std::llabs(hundredths % 100);
    if (cents == 0) std::snprintf(text, sizeof text, "%lld", whole);
    else std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 && whole == 0 ? "-" : "", whole, cents);
    return text;
}

std::string priceField(Price price) {
    // Widened before the negation, so that the magnitude of the lowest 32-bit value still fits.
    std::string digits = std::to_string(price < 0 ? -int64_t(price) : int64_t(price));
    if (digits.size() <= 2) digits = "0." + std::string(2 - digits.size(), '0') + digits;
    else digits.insert(digits.size() - 2, ".");
    if (price < 0) digits.insert(0, "-");
    return digits.size() < 8 ? std::string(8 - digits.size(), '_') + digits : digits;
}

std::string dateField(PackedDate date) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", dateDay(date), dateMonth(date), dateYear(date));
    return text;
}

std::string dayCountField(int days) {
    std::string text = std::to_string(days);
    return text.size() < 3 ? std::string(3 - text.size(), '_') + text : text;
}

}  // namespace analysis
