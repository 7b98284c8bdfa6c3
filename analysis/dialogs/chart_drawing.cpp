/*
 * Turns a security's price series into the daily, weekly or combined chart with GDI calls. draw
 * measures the font, sets up a Geometry and fills the plot, then hands over to dailyChart or
 * weeklyChart. These get their window or range from chart_series, build a Mapping from its
 * extremes, draw the axes, clip to the plot and only then draw the prices. The device context
 * carries font, text alignment and clipping from step to step, so their order matters.
 */
#include "chart_drawing.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "analysis/chart_series.h"
#include "app/framework/dialog_idioms.h"
#include "print/fonts.h"

namespace chart {

namespace {

constexpr const char* monthNames[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

// The drawing geometry of one chart in the control's client coordinates.
struct Geometry {
    int clientBottom, labelMargin, plotTop, clientRight, leftMargin, rightMargin;

    int plotBase() const { return clientBottom - labelMargin; }
    int plotRight() const { return clientRight - rightMargin; }
    int labelY() const { return clientBottom - int(labelMargin / 1.2); }
};

// The price-to-pixel mapping of a value scale on a plot.
struct Mapping {
    analysis::ValueScale scale;
    int base, unit;  // plot base and the pixel height of one step

    // Whole pixels per step: a plot 250 high with 8 steps gets unit 31, so the top grid line lies
    // 248 above the base. The division relies on valueScale giving at least one step.
    Mapping(const analysis::ValueScale& s, const Geometry& g)
        : scale(s), base(g.plotBase()), unit((g.plotBase() - g.plotTop) / s.steps) {}
    // A price far off the scale (a damaged file) is drawn at the edge of what a pixel can be.
    int y(Price p) const {
        // On a scale from 10000 in steps of 1000 with unit 80, the price 11500 lies 1500 * 80 /
        // 1000 = 120 pixels above the base. The clamp comes before the conversion because a double
        // beyond the range of int has no defined result there.
        const double offset = double(p - scale.bottom) * double(unit) / scale.step;
        return base - int(std::clamp(offset, -1e6, 1e6));
    }
};

void dottedHorizontal(HDC hdc, int y, int left, int right) {
    for (int x = left; x < right; x += 3) SetPixel(hdc, x, y, gridColour);
}

void dottedVertical(HDC hdc, int x, int top, int bottom) {
    for (int y = top; y < bottom; y += 3) SetPixel(hdc, x, y, gridColour);
}

void text(HDC hdc, int x, int y, const std::string& s) { TextOut(hdc, x, y, s.c_str(), int(s.size())); }

// The plot rectangle, cyan, outlined with the current pen.
void fillPlot(HDC hdc, const Geometry& g) {
    HBRUSH cyan = CreateSolidBrush(plotColour);
    HGDIOBJ previous = SelectObject(hdc, cyan);
    Rectangle(hdc, g.leftMargin, g.plotTop, g.plotRight(), g.plotBase());
    SelectObject(hdc, previous);
    DeleteObject(cyan);
}

void clipToPlot(HDC hdc, const Geometry& g) {
    HRGN plot = CreateRectRgn(g.leftMargin, g.plotTop, g.plotRight(), g.plotBase());
    SelectClipRgn(hdc, plot);
    DeleteObject(plot);
}

void priceAxis(HDC hdc, const Geometry& g, const Mapping& m) {
    SetTextAlign(hdc, TA_RIGHT | TA_BOTTOM);
    for (int i = 0; i < m.scale.steps; ++i) {
        // Line i + 1 but label i: the base is labelled without a dotted line, and the topmost line
        // has no label.
        dottedHorizontal(hdc, m.base - (i + 1) * m.unit, g.leftMargin, g.plotRight());
        text(hdc, g.leftMargin - 4, m.base - i * m.unit,
             analysis::scaleLabel(int64_t(double(m.scale.bottom) + i * m.scale.step)));
    }
}

void monthAxis(HDC hdc, const Geometry& g, int firstMonth) {
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    const int d = (g.clientRight - g.leftMargin) / 12;
    for (int i = 0; i < 12; ++i) {
        const int x = g.leftMargin + i * d;
        dottedVertical(hdc, x, g.plotTop, g.plotBase());
        // Wraps at the year's end: firstMonth 11 gives Nov, Dez, then (10 + 2) % 12 = 0, Jan.
        text(hdc, x, g.labelY(), monthNames[(firstMonth - 1 + i) % 12]);
    }
}

void yearAxis(HDC hdc, const Geometry& g, const std::vector<std::string>& years) {
    if (years.empty()) return;
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    const int d = (g.clientRight - g.leftMargin) / int(years.size());
    for (size_t i = 0; i < years.size(); ++i) {
        const int x = g.leftMargin + int(i) * d;
        dottedVertical(hdc, x, g.plotTop, g.plotBase());
        text(hdc, x, g.labelY(), years[i]);
    }
}

// The points of a daily chart: a twelfth of the width per month run, a 35th of that per day.
std::vector<POINT> dailyLine(std::span<const SeriesPoint> points, const Geometry& g, const Mapping& m) {
    std::vector<POINT> line;
    line.reserve(points.size());
    const double monthWidth = (g.clientRight - g.leftMargin) / 12.0, dayWidth = monthWidth / 35.0;
    double monthStart = g.leftMargin;
    for (size_t k = 0; k < points.size(); ++k) {
        // The first point's month starts at the left margin. An average line fits over the prices
        // because movingAverage begins at the same window start. In a month 35 pixels wide, day 31
        // lies 31 pixels in, short of the next month.
        if (k > 0 && points[k].month != points[k - 1].month) monthStart += monthWidth;
        line.push_back({int(int(monthStart) + points[k].day * dayWidth), m.y(points[k].price)});
    }
    return line;
}

std::vector<SeriesPoint> averageOrAsk(std::span<const SeriesPoint> series, int days, const SeriesPoint& start) {
    for (;;) {
        try {
            return analysis::movingAverage(series, days, start);
        } catch (const std::bad_alloc&) {
            retryAllocationOrEnd();
        }
    }
}

void averageLine(HDC hdc, std::span<const SeriesPoint> series, int days, const analysis::DailyWindow& w,
                 const Geometry& g, const Mapping& m, COLORREF colour) {
    // Takes the whole series, since the first mean needs prices from before the window: for 38
    // days at least 38 points must precede the window start, otherwise the line is empty and left
    // out.
    const std::vector<SeriesPoint> average = averageOrAsk(series, days, w.start);
    if (average.empty()) return;
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ previous = SelectObject(hdc, pen);
    polyline(hdc, dailyLine(average, g, m));
    SelectObject(hdc, previous);
    DeleteObject(pen);
}

// Steps 2 to 7 of a daily chart into a filled plot.
void dailyChart(HDC hdc, const Geometry& g, std::span<const SeriesPoint> series, Averages averages) {
    // An empty series still gets its axes: valueScale answers the starting extremes with one step
    // from 0 to 100.
    const analysis::DailyWindow w = analysis::dailyWindow(series);
    const Mapping m(analysis::valueScale(w.highest, w.lowest), g);
    priceAxis(hdc, g, m);
    monthAxis(hdc, g, w.firstMonth);
    // Clipping follows the axes, whose labels lie outside the plot and would be cut off.
    clipToPlot(hdc, g);
    polyline(hdc, dailyLine(w.points, g, m));
    if (!w.points.empty()) {
        averageLine(hdc, series, averages.firstDays, w, g, m, firstAverageColour);
        averageLine(hdc, series, averages.secondDays, w, g, m, secondAverageColour);
    }
}

// Steps 2 to 4 of a weekly chart into a filled plot: one bar per week, a band of the width per
// year; a bar reaches from its week's high to its low, both ends drawn.
void weeklyChart(HDC hdc, const Geometry& g, std::span<const SeriesPoint> series) {
    const analysis::WeeklyRange r = analysis::weeklyRange(series);
    const Mapping m(analysis::valueScale(r.highest, r.lowest), g);
    priceAxis(hdc, g, m);
    yearAxis(hdc, g, r.years);
    clipToPlot(hdc, g);
    if (r.years.empty()) return;
    // The same whole-pixel width as in yearAxis, so the bands start on its dotted lines.
    const int yearWidth = (g.clientRight - g.leftMargin) / int(r.years.size());
    const double weekWidth = yearWidth / 52.0;
    for (const analysis::WeekBar& bar : analysis::weeklyBars(r.points)) {
        const int x = int(g.leftMargin + bar.band * yearWidth + bar.week * weekWidth);
        MoveTo(hdc, x, m.y(bar.high));
        // LineTo leaves out its end pixel; one more draws the low, and a week with a single price
        // still shows as a dot.
        LineTo(hdc, x, m.y(bar.low) + 1);
    }
}

}  // namespace

void polyline(HDC hdc, std::span<const POINT> points) {
    // 1500 points go out as 0 to 999 and 999 to 1499. A single point draws nothing, and exactly
    // 1000 points make one piece, since a second would hold only its starting point.
    for (size_t first = 0; first + 1 < points.size(); first += pointBufferSize - 1) {
        const size_t count = std::min<size_t>(pointBufferSize, points.size() - first);
        Polyline(hdc, points.data() + first, int(count));
    }
}

void draw(HDC hdc, SIZE size, int mode, std::span<const SeriesPoint> series, Averages averages) {
    const int saved = SaveDC(hdc);
    SelectObject(hdc, smallScreenFont);
    SetBkMode(hdc, TRANSPARENT);
    SIZE x{};
    GetTextExtentPoint(hdc, "X", 1, &x);
    Geometry g{int(size.cy), int(x.cy * 1.5), 5, int(size.cx), 5 * int(x.cx), 5};
    if (mode == combined) g.plotTop = size.cy / 2 + 5;
    fillPlot(hdc, g);
    if (mode == weekly) {
        weeklyChart(hdc, g, series);
    } else {
        dailyChart(hdc, g, series, averages);
        if (mode == combined) {
            g.clientBottom = size.cy / 2;
            g.plotTop = 5;
            // The daily chart left the clipping on the lower half; the weekly chart above would
            // stay invisible under it.
            SelectClipRgn(hdc, 0);
            fillPlot(hdc, g);
            weeklyChart(hdc, g, series);
        }
    }
    RestoreDC(hdc, saved);
}

}  // namespace chart
