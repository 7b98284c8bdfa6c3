// A full repaint of each chart mode for ten years of daily prices (2,500 points) on a backing
// image the size of the chart control on a 1280 x 1024 screen, against drawing the same
// points as one bare polyline on the same image. The counter "ratio" is the repaint's time
// over the polyline's, measured in the same run.
#include <QGuiApplication>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "analysis/dialogs/chart_drawing.h"
#include "demo/price_model.h"
#include "print/fonts.h"
#include "win/windows.h"

namespace {

constexpr int width = 1280, height = 1024, points = 2500;

std::vector<SeriesPoint> tenYears() {
    const demo::PriceModel model{42, 31250, 1, true};
    std::vector<SeriesPoint> series;
    for (int year = 1987; series.size() < size_t(points); ++year)
        for (int month = 1; month <= 12 && series.size() < size_t(points); ++month)
            for (int day = 1; day <= 28 && series.size() < size_t(points); ++day) {
                const int32_t n = demo::dayNumber(year, month, day);
                if (n % 7 < 5)
                    series.push_back({int16_t(year), int16_t(month), int16_t(day), demo::modelPrice(model, n)});
            }
    return series;
}

void repaint(benchmark::State& state) {
    const int mode = int(state.range(0));
    const std::vector<SeriesPoint> series = tenYears();
    std::vector<POINT> line;
    for (size_t i = 0; i < series.size(); ++i)
        line.push_back({LONG(i * width / series.size()), LONG(height - series[i].price / 100)});
    HDC dc = CreateCompatibleDC(0);
    HBITMAP image = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previous = SelectObject(dc, image);
    using clock = std::chrono::steady_clock;
    clock::duration chartTime{}, polylineTime{};
    for (auto _ : state) {
        const auto start = clock::now();
        chart::draw(dc, {width, height}, mode, series, {200, 99});
        const auto middle = clock::now();
        Polyline(dc, line.data(), int(line.size()));
        polylineTime += clock::now() - middle;
        chartTime += middle - start;
    }
    state.counters["ratio"] = double(chartTime.count()) / double(polylineTime.count());
    SelectObject(dc, previous);
    DeleteObject(image);
    DeleteDC(dc);
}
BENCHMARK(repaint)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    createFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    deleteFonts();
    return 0;
}
