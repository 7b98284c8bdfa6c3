// The chart window on a small series one can reason about: fourteen months with points on the
// 1st, 8th, 15th and 22nd, priced 1000 in the two months before the window, 1900 in the window
// and 1650 in its last month.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/chart_series.h"
#include "analysis/dialogs/chart_drawing.h"
#include "analysis/dialogs/chart_window.h"
#include "app/state/config.h"
#include "app/state/handover.h"
#include "dialog_fixture.h"
#include "paint_count.h"
#include "platform/clock.h"
#include "print/fonts.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "user_control.h"

namespace {

using platform::testing::ScriptedUser;

constexpr COLORREF cyan = RGB(0, 255, 255), blue = RGB(0, 0, 255), black = RGB(0, 0, 0);

std::vector<SeriesPoint> fourteenMonths() {
    std::vector<SeriesPoint> s;
    int year = 1995, month = 11;
    for (int m = 0; m < 14; ++m) {
        const Price price = m < 2 ? 1000 : m == 13 ? 1650 : 1900;
        for (int day : {1, 8, 15, 22}) s.push_back({int16_t(year), int16_t(month), int16_t(day), price});
        if (++month > 12) month = 1, ++year;
    }
    return s;
}

// The geometry the chart window draws with, from the control's size and the font.
struct Geometry {
    int width, height, cy, left, plotTop, plotRight, base;
};

class ChartWindowTest : public DialogFolderTest {
protected:
    ChartWindowTest() : DialogFolderTest("kq-chart", "C") {}
    void SetUp() override {
        DialogFolderTest::SetUp();
        createFonts();
        registerChartWindowTemplate(programInstance);
        series = fourteenMonths();
        currentSecurity = CurrentSecurity{};
        std::snprintf(currentSecurity.name, sizeof currentSecurity.name, "%-20s", "ISARWERKE");
        currentSecurity.series = series.data();
        currentSecurity.seriesCount = int16_t(series.size());
        currentSecurity.highestPrice = 12345;
        currentSecurity.highestDate = 19960315;
        currentSecurity.lowestPrice = 5;
        currentSecurity.lowestDate = 19951101;
        currentSecurity.lastPrice = 1650;
        currentSecurity.lastDate = 19961222;
        averageDaysX = 2;
        averageDaysY = 0;
    }
    void TearDown() override {
        currentSecurity = CurrentSecurity{};
        DialogFolderTest::TearDown();
        deleteFonts();
    }
    Geometry geometry(ScriptedUser& user, int plotTop = 5, int bottom = 0) {
        RECT r;
        GetClientRect(user.item(ChartWindow::chartControl), &r);
        HDC dc = GetDC(user.item(ChartWindow::chartControl));
        HGDIOBJ old = SelectObject(dc, smallScreenFont);
        SIZE x;
        GetTextExtentPoint(dc, "X", 1, &x);
        SelectObject(dc, old);
        ReleaseDC(user.item(ChartWindow::chartControl), dc);
        const int clientBottom = bottom ? bottom : r.bottom;
        return {r.right, r.bottom, x.cy, 5 * x.cx, plotTop, r.right - 5, clientBottom - int(x.cy * 1.5)};
    }
    // Runs the window in `mode`; `look` reads it in the first step, then Cancel.
    void show(int16_t mode, const std::function<void(ScriptedUser&)>& look) {
        chartMode = mode;
        ScriptedUser user;
        user.then([&] { look(user); }).then([&] { user.click(IDCANCEL); });
        ChartWindow window;
        EXPECT_EQ(user.run([&] { return runModal(0, &window); }), 2);
    }
    std::vector<SeriesPoint> series;
};

TEST_F(ChartWindowTest, ShowsThePricesDatesAndDayCountsBesideTheChart) {
    show(0, [](ScriptedUser& user) {
        EXPECT_EQ(user.caption(), "ISARWERKE           ");
        EXPECT_EQ(user.lines(ChartWindow::highestField), (std::vector<std::string>{"__123.45"}));
        EXPECT_EQ(user.lines(ChartWindow::lowestField), (std::vector<std::string>{"____0.05"}));
        EXPECT_EQ(user.lines(ChartWindow::lastField), (std::vector<std::string>{"___16.50"}));
        EXPECT_EQ(user.lines(ChartWindow::highestDateField), (std::vector<std::string>{"15.03.1996"}));
        EXPECT_EQ(user.lines(ChartWindow::lowestDateField), (std::vector<std::string>{"01.11.1995"}));
        EXPECT_EQ(user.lines(ChartWindow::lastDateField), (std::vector<std::string>{"22.12.1996"}));
        EXPECT_EQ(user.lines(ChartWindow::firstDaysField), (std::vector<std::string>{"__2"}));
        EXPECT_EQ(user.lines(ChartWindow::secondDaysField), (std::vector<std::string>{"__0"}));
        EXPECT_EQ(user.accessibleName(ChartWindow::highestField), "Max.Kurs");
        EXPECT_EQ(user.accessibleName(ChartWindow::secondDaysField), "Tage");
    });
}

TEST_F(ChartWindowTest, DailyChartPlotGridAndPriceLineStandWhereTheMappingPutsThem) {
    averageDaysX = 0;  // no average over the price line
    show(0, [&](ScriptedUser& user) {
        const Geometry g = geometry(user);
        // The window's scale: 1600 to 2000 in 4 steps of 100.
        const int u = (g.base - g.plotTop) / 4;
        const int month = (g.width - g.left) / 12;
        // Inside the plot, away from grid and lines: cyan.
        EXPECT_EQ(user.pixel(600, g.left + month / 2 + 1, g.base - u / 2 - 1), cyan);
        // The lowest grid line: every third pixel blue from the left margin.
        const int gridY = g.base - u;
        EXPECT_EQ(user.pixel(600, g.left + 30, gridY), blue);
        EXPECT_EQ(user.pixel(600, g.left + 31, gridY), cyan);
        EXPECT_EQ(user.pixel(600, g.left + 32, gridY), cyan);
        // The price line at 1900 in the second window month, between its 8th and 15th.
        const double c = (g.width - g.left) / 12.0;
        const int x = int(int(g.left + c) + 11 * c / 35.0);
        EXPECT_EQ(user.pixel(600, x, g.base - 3 * u), black);
        EXPECT_EQ(user.pixel(600, x, g.base - 3 * u + 2), cyan);
        // December at 1650: halfway between the bottom and the lowest grid line.
        const int xDecember = int(int(g.left + 11 * c) + 11 * c / 35.0);
        EXPECT_EQ(user.pixel(600, xDecember, g.base - int(50.0 * u / 100)), black);
        // Left of the plot, only labels: no cyan.
        EXPECT_NE(user.pixel(600, g.left - 2, g.base - u / 2), cyan);
    });
}

TEST_F(ChartWindowTest, TheFirstAverageIsMagentaAndTheSecondRed) {
    averageDaysY = 8;  // exactly the eight points before the window
    show(0, [&](ScriptedUser& user) {
        const QImage picture = user.picture(600);
        int magentaPixels = 0, redPixels = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                magentaPixels += (picture.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
                redPixels += (picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
            }
        EXPECT_GT(magentaPixels, 20);
        EXPECT_GT(redPixels, 20);
    });
}

TEST_F(ChartWindowTest, AWeekOfEqualPricesIsABarOfOnePixel) {
    show(1, [&](ScriptedUser& user) {
        const Geometry g = geometry(user);
        const int u = (g.base - g.plotTop) / 10;  // 1000 to 2000 in 10 steps
        const int yearWidth = (g.width - g.left) / 2;
        // Every week of December 1996 has one price; the one before the last stands clear of the frame.
        const int x = int(g.left + yearWidth + analysis::weekNumber(1996, 12, 15) * (yearWidth / 52.0));
        const int y = g.base - int(650.0 * u / 100);
        EXPECT_EQ(user.pixel(600, x, y), black);
        EXPECT_EQ(user.pixel(600, x, y - 1), cyan);
        EXPECT_EQ(user.pixel(600, x, y + 1), cyan);
    });
}

std::string goldenPath(const char* mode) { return std::string(KQ_ANALYSIS_GOLDEN_DIR) + "/chart_" + mode + ".png"; }

// The plots hold no text, so they must match the golden image exactly; outside them only the
// labels are, whose rendering may differ with the fonts of the machine.
int differencesInPlots(const QImage& picture, const QImage& golden, const std::vector<QRect>& plots) {
    if (picture.size() != golden.size()) return -1;
    int differences = 0;
    for (const QRect& plot : plots)
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                differences += (picture.pixel(x, y) & 0xFFFFFF) != (golden.pixel(x, y) & 0xFFFFFF);
    return differences;
}

TEST_F(ChartWindowTest, RightButtonTurnsWeeklyIntoCombinedIntoDailyIntoWeekly) {
    chartMode = 1;
    std::vector<std::pair<int, QImage>> seen;
    std::vector<std::vector<QRect>> plots;
    std::vector<std::string> described;  // what assistive technology hears the chart shows
    ScriptedUser user;
    auto record = [&] {
        const Geometry g = geometry(user);
        const Geometry upper = geometry(user, 5, g.height / 2);
        const QRect lower(g.left + 1, chartMode == 2 ? g.height / 2 + 6 : 6, g.plotRight - g.left - 2, 0);
        QRect whole(g.left + 1, lower.top(), g.plotRight - g.left - 2, g.base - lower.top() - 1);
        plots.push_back(chartMode == 2 ? std::vector<QRect>{whole, QRect(g.left + 1, 6, whole.width(), upper.base - 7)}
                                       : std::vector<QRect>{whole});
        seen.push_back({chartMode, user.picture(600)});
        described.push_back(user.accessibleDescription(600));
        EXPECT_EQ(user.accessibleName(600), "Chart");  // what the drawing is; its description what it shows
    };
    user.then(record);
    for (int i = 0; i < 3; ++i) user.then([&] { user.rightClick({2, 2}); }).then(record);
    user.then([&] { user.click(IDOK); });
    ChartWindow window;
    EXPECT_EQ(user.run([&] { return runModal(0, &window); }), 1);
    ASSERT_EQ(seen.size(), 4u);
    const std::vector<int> modes = {seen[0].first, seen[1].first, seen[2].first, seen[3].first};
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(described, (std::vector<std::string>{"ISARWERKE: Wochenkurse", "ISARWERKE: Kombigrafik",
                                                   "ISARWERKE: Tageskurse", "ISARWERKE: Wochenkurse"}));
    EXPECT_EQ(seen[3].second, seen[0].second);  // the same weekly chart again
    const char* names[] = {"daily", "weekly", "combined"};
    for (size_t i = 0; i < 3; ++i) {
        const int mode = seen[i].first;
        SCOPED_TRACE(names[mode]);
        if (std::getenv("KQ_WRITE_GOLDEN")) seen[i].second.save(QString::fromStdString(goldenPath(names[mode])));
        const QImage golden(QString::fromStdString(goldenPath(names[mode])));
        ASSERT_FALSE(golden.isNull());
        EXPECT_EQ(differencesInPlots(seen[i].second.convertToFormat(QImage::Format_RGB32),
                                     golden.convertToFormat(QImage::Format_RGB32), plots[i]),
                  0);
    }
}

// The right button draws the chart anew and nothing else: the chart control is the one widget
// painted again, once, where its picture changed; the prices, buttons and the dialog stay as
// they were.
TEST_F(ChartWindowTest, RightButtonPaintsTheChartAloneAndOnce) {
    chartMode = 0;
    platform::testing::PaintCount paints;
    ScriptedUser user;
    for (int i = 0; i < 3; ++i)
        user.then([&] {
                paints.clear();
                user.rightClick({2, 2});
            })
            .then([&] {
                const QWidget* chart = platform::widgetOf(user.item(ChartWindow::chartControl));
                EXPECT_EQ(paints.painted(), std::vector<const QWidget*>{chart})
                    << ::testing::PrintToString(paints.names());
                EXPECT_EQ(paints.events(chart), 1);
                // What the new mode changed: the plot and the labels beside it, not the margins.
                const QRect area = paints.area(chart).boundingRect();
                EXPECT_TRUE(chart->rect().contains(area));
                EXPECT_GT(area.width(), chart->width() * 9 / 10);
            });
    user.then([&] { user.click(IDCANCEL); });
    ChartWindow window;
    EXPECT_EQ(user.run([&] { return runModal(0, &window); }), 2);
}

// The context-menu key and Shift+F10 do what the right button does, wherever the focus is in
// the window; F10 alone does nothing here.
TEST_F(ChartWindowTest, TheContextMenuKeyAndShiftF10SwitchTheModeAsTheRightButtonDoes) {
    struct Keystroke {
        const char* name;
        int key;
        bool shift;
        std::vector<int> modes;
    };
    const Keystroke cases[] = {{"context-menu key", VK_APPS, false, {2, 0, 1}},
                               {"Shift+F10", VK_F10, true, {2, 0, 1}},
                               {"F10", VK_F10, false, {1, 1, 1}}};
    for (const Keystroke& c : cases) {
        SCOPED_TRACE(c.name);
        chartMode = 1;
        std::vector<int> modes;
        std::vector<std::string> described;
        ScriptedUser user;
        for (int i = 0; i < 3; ++i)
            user.then([&] { user.key(c.key, c.shift); }).then([&] {
                modes.push_back(chartMode);
                described.push_back(user.accessibleDescription(600));
            });
        user.then([&] { user.tab(); }).then([&] { user.key(c.key, c.shift); }).then([&] { user.click(IDOK); });
        ChartWindow window;
        EXPECT_EQ(user.run([&] { return runModal(0, &window); }), 1);
        EXPECT_EQ(modes, c.modes);
        if (c.shift || c.key == VK_APPS) {
            EXPECT_EQ(described, (std::vector<std::string>{"ISARWERKE: Kombigrafik", "ISARWERKE: Tageskurse",
                                                           "ISARWERKE: Wochenkurse"}));
            EXPECT_EQ(chartMode, 2);  // once more from the next control
        }
    }
}

TEST_F(ChartWindowTest, HelpOpensTheTopicOfTheMode) {
    for (int16_t mode : {0, 1, 2}) show(mode, [](ScriptedUser& user) { user.click(IDHELP); });
    const auto& calls = platform::recordedWinHelpCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].data, 264u);
    EXPECT_EQ(calls[1].data, 265u);
    EXPECT_EQ(calls[2].data, 272u);
}

TEST_F(ChartWindowTest, AHistoryOfLessThanAYearShowsNoAverage) {
    series.erase(series.begin(), series.begin() + 8);  // the twelve window months alone
    currentSecurity.seriesCount = int16_t(series.size());
    currentSecurity.series = series.data();
    show(0, [&](ScriptedUser& user) {
        const QImage picture = user.picture(600);
        int averagePixels = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) averagePixels += (picture.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
        EXPECT_EQ(averagePixels, 0);
    });
}

}  // namespace

namespace {

// A memory bitmap to draw on, read back pixel by pixel.
struct Canvas {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap;
    HGDIOBJ previous;
    Canvas(int width, int height)
        : bitmap(CreateCompatibleBitmap(dc, width, height)), previous(SelectObject(dc, bitmap)) {
        PatBlt(dc, 0, 0, width, height, WHITENESS);
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

TEST(ChartLine, MoreThanAPointBufferIsOneUnbrokenLine) {
    Canvas canvas(2600, 4);
    std::vector<POINT> points;
    for (int x = 0; x < 2500; ++x) points.push_back({x, 1});
    chart::polyline(canvas.dc, points);
    for (int x = 0; x < 2499; ++x) ASSERT_EQ(GetPixel(canvas.dc, x, 1), RGB(0, 0, 0)) << x;
    EXPECT_EQ(GetPixel(canvas.dc, 2500, 1), RGB(255, 255, 255));
}

// At, below and one past the point buffer and twice its size: the pieces meet, nothing is lost.
TEST(ChartLine, LinesAroundThePointBufferSizeStayWhole) {
    for (int n : {chart::pointBufferSize - 1, chart::pointBufferSize, chart::pointBufferSize + 1,
                  2 * chart::pointBufferSize - 1, 2 * chart::pointBufferSize, 2 * chart::pointBufferSize + 1}) {
        SCOPED_TRACE(n);
        Canvas canvas(n + 10, 4);
        std::vector<POINT> points;
        for (int x = 0; x < n; ++x) points.push_back({x, 1});
        chart::polyline(canvas.dc, points);
        int drawn = 0;
        for (int x = 0; x < n - 1; ++x) drawn += GetPixel(canvas.dc, x, 1) == RGB(0, 0, 0);
        EXPECT_EQ(drawn, n - 1);
        EXPECT_EQ(GetPixel(canvas.dc, n, 1), RGB(255, 255, 255));
    }
}

TEST(ChartLine, ASecurityWithoutAnyPriceDrawsAnEmptyPlotInEveryMode) {
    createFonts();
    for (int mode : {0, 1, 2}) {
        Canvas canvas(640, 300);
        chart::draw(canvas.dc, {640, 300}, mode, {}, {200, 99});
        EXPECT_EQ(GetPixel(canvas.dc, 320, 220), RGB(0, 255, 255)) << mode;
    }
    deleteFonts();
}

// The year list's old room of 50 and one past it: every year gets its band and its label.
TEST(ChartLine, FiftyAndFiftyOneYearsShareTheWidth) {
    createFonts();
    for (int years : {50, 51}) {
        SCOPED_TRACE(years);
        std::vector<SeriesPoint> series;
        for (int year = 1930; year < 1930 + years; ++year)
            for (int month : {3, 9}) series.push_back({int16_t(year), int16_t(month), 10, Price(1000 + year)});
        const auto range = analysis::weeklyRange(series);
        ASSERT_EQ(range.years.size(), size_t(years));
        EXPECT_EQ(range.years.back(), std::to_string(1929 + years));
        Canvas canvas(1240, 400);
        chart::draw(canvas.dc, {1240, 400}, chart::weekly, series, {200, 99});
        int black = 0;
        for (int y = 6; y < 360; ++y)
            for (int x = 1200; x < 1230; ++x) black += GetPixel(canvas.dc, x, y) == RGB(0, 0, 0);
        EXPECT_GT(black, 0);  // the last year's bars in the last band, inside the plot
    }
    deleteFonts();
}

TEST(ChartLine, SixtyYearsOfHistoryGetSixtyYearBands) {
    createFonts();
    std::vector<SeriesPoint> series;
    for (int year = 1930; year < 1990; ++year)
        for (int month : {3, 9}) series.push_back({int16_t(year), int16_t(month), 10, Price(1000 + year)});
    EXPECT_EQ(analysis::weeklyRange(series).years.size(), 60u);
    Canvas canvas(1240, 400);
    chart::draw(canvas.dc, {1240, 400}, chart::weekly, series, {200, 99});
    // The last years' bars stand in the last bands, inside the plot (away from its outline and
    // the labels below it).
    int black = 0;
    for (int y = 6; y < 360; ++y)
        for (int x = 1180; x < 1230; ++x) black += GetPixel(canvas.dc, x, y) == RGB(0, 0, 0);
    EXPECT_GT(black, 0);
    deleteFonts();
}

}  // namespace
