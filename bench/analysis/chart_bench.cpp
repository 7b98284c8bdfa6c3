// The chart window where the user feels it: the whole program on the starter set, the daily
// chart opened through "Analyse > Tageskurse", the chart control at its size on the screen
// (643 x 289 pixels inside its frame) over ten years of daily prices.
//
// - RightClickOnTheChart/mode: the right button on the chart control until the new mode's
//   pixels are on the control's picture and its widget has painted them (the program's queue,
//   the drawing, the widget's paint and the hand-over to the window system). click_cpu_ms is
//   the processor time of one switch (goal <= 1 ms, <= 1.5 ms with accessibility on), beside
//   (a) writing the control's bytes once, the physical floor (floor_ms, click_per_floor), and
//   (b) the chart drawing alone on an image of the control's size (drawing_ms,
//   click_per_drawing); paints_per_click counts the widgets' paint events (goal 1).
// - OkInTheBoxToTheChartShown: OK in the selection box until the chart window is shown with
//   its chart drawn (open_ms), and what the heap and the resident memory keep per chart shown
//   and closed.
// - EveryDialogOpenedAndClosed: every dialog template of the program and both kinds of message
//   box opened and closed; what the heap keeps per dialog cycle (goal 0 kB).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <vector>

#include "analysis/dialogs/chart_drawing.h"
#include "analysis/dialogs/chart_window.h"
#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "app/state/config.h"
#include "app/state/handover.h"
#include "paint_count.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/printers.h"
#include "surface.h"
#include "tools/starter/starter_set.h"
#include "user_control.h"
#include "win/resources.h"

namespace fs = std::filesystem;

namespace {

constexpr WORD dailyChartCommand = 400;
constexpr int securityList = 104;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Resident memory of the process, as the system counts it.
long long residentBytes() {
    long long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

long long heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return (long long)(info.uordblks + info.hblkhd);
}

// The program started on a scratch drive C holding the starter set, as a fresh installation.
void startProgram() {
    static bool started = false;
    if (started) return;
    started = true;
    char pattern[] = "/tmp/kq-bench-chart-XXXXXX";
    static const fs::path root = ::mkdtemp(pattern);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    });
    for (const char* folder : {"C/kq_syst", "config", "data"}) fs::create_directories(root / folder);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    fs::create_directories(fs::path(platform::winIniPath()).parent_path());
    std::ofstream(platform::winIniPath(), std::ios::binary) << platform::defaultWinIniText;
    platform::drives::setMap({{'C', (root / "C").string()}});
    platform::registerPrinterDrivers();
    if (!starter::writeStarterSet('C')) std::abort();
    programInstance = 1;
    startUp(programInstance, 0, SW_SHOWNORMAL);
    if (!IsWindow(mainWindow)) std::abort();
}

HWND openDialog() { return currentDialog ? currentDialog->hwnd : 0; }
bool isChart(HWND dialog) { return GetDlgItem(dialog, ChartWindow::chartControl) != 0; }

void click(HWND dialog, int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(platform::widgetOf(GetDlgItem(dialog, id)))) button->click();
}

// A security of the starter set chosen in the box, as a click on its line notifies.
void choose(HWND box, int line) {
    HWND list = GetDlgItem(box, securityList);
    SendMessage(list, LB_SETCURSEL, WPARAM(line), 0);
    SendMessage(box, WM_COMMAND, securityList, MAKELPARAM(list, LBN_SELCHANGE));
}

// Runs "Analyse > Tageskurse": `atBox` is called whenever the selection box waits for the
// user, `atChart` whenever the chart window does; each answers by acting on the dialog.
void runDailyCharts(const std::function<void(HWND)>& atBox, const std::function<void(HWND)>& atChart) {
    startProgram();
    bool acting = false;
    platform::setIdleHook([&](bool blocking) {
        HWND dialog = openDialog();
        if (!blocking || acting || !IsWindow(dialog)) return;
        acting = true;
        isChart(dialog) ? atChart(dialog) : atBox(dialog);
        acting = false;
    });
    SendMessage(mainWindow, WM_COMMAND, dailyChartCommand, 0);
    platform::setIdleHook({});
}

// Whatever the program has to do until it waits again.
void drain() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void rightClick(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// The chart drawn alone, as its control's DrawItem does, on an image of the control's size.
struct AloneOnAnImage {
    explicit AloneOnAnImage(SIZE size) : size(size) {
        dc = CreateCompatibleDC(0);
        bitmap = CreateCompatibleBitmap(dc, size.cx, size.cy);
        previous = SelectObject(dc, bitmap);
    }
    ~AloneOnAnImage() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void draw(int mode) const {
        const std::span<const SeriesPoint> series(currentSecurity.series, size_t(currentSecurity.seriesCount));
        chart::draw(dc, size, mode, series, {averageDaysX, averageDaysY});
    }
    SIZE size;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

template <class Work>
double cpuOf(Work work) {
    const double start = cpuSeconds();
    work();
    return cpuSeconds() - start;
}

void RightClickOnTheChart(benchmark::State& state) {
    const int mode = int(state.range(0));
    double clicks = 0, drawing = 0, floor = 0;
    int paints = 0;
    bool measured = false;
    runDailyCharts(
        [](HWND box) {
            choose(box, 0);
            click(box, IDOK);
        },
        [&](HWND chart) {
            if (measured) return click(chart, IDCANCEL);
            measured = true;
            HWND item = GetDlgItem(chart, ChartWindow::chartControl);
            QWidget* widget = platform::widgetOf(item);
            QImage* picture = platform::qt::surfaceOf(item);
            AloneOnAnImage alone({picture->width(), picture->height()});
            QImage bytes(picture->size(), QImage::Format_RGB32);
            platform::testing::PaintCount counted;
            for (auto _ : state) {
                // Round the modes to the one before the measured switch.
                while ((chartMode + 1) % 3 != mode) {
                    rightClick(widget);
                    drain();
                }
                counted.clear();
                const double wall = wallSeconds();
                clicks += cpuOf([&] {
                    rightClick(widget);
                    drain();
                });
                state.SetIterationTime(wallSeconds() - wall);
                paints += counted.total();
                drawing += cpuOf([&] { alone.draw(mode); });
                floor += cpuOf([&] { bytes.fill(0xFF00FFFF); });
                benchmark::DoNotOptimize(bytes.constBits());
            }
            click(chart, IDCANCEL);
        });
    const double n = double(state.iterations());
    state.counters["click_cpu_ms"] = 1e3 * clicks / n;  // goal <= 1 (<= 1.5 with accessibility on)
    state.counters["drawing_ms"] = 1e3 * drawing / n;
    state.counters["floor_ms"] = 1e3 * floor / n;
    state.counters["click_per_drawing"] = clicks / drawing;
    state.counters["click_per_floor"] = clicks / floor;
    state.counters["paints_per_click"] = paints / n;  // goal 1: the chart control alone
    state.counters["accessibility_on"] = QAccessible::isActive() ? 1 : 0;
}
BENCHMARK(RightClickOnTheChart)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("mode")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void OkInTheBoxToTheChartShown(benchmark::State& state) {
    int chosen = 0, charts = 0;
    double opened = 0, openedCpu = 0, cpuStart = 0, wallStart = 0;
    long long heapFirst = 0, heapLast = 0, residentFirst = 0, residentLast = 0;
    runDailyCharts(
        [&](HWND box) {
            if (!state.KeepRunning()) {
                click(box, IDCANCEL);
                return;
            }
            choose(box, chosen++ % 7);
            // The same moment of every round: the box open again, the security chosen.
            (charts == 3 ? heapFirst : heapLast) = heapInUse();
            (charts == 3 ? residentFirst : residentLast) = residentBytes();
            wallStart = wallSeconds();
            cpuStart = cpuSeconds();
            click(box, IDOK);
        },
        [&](HWND chart) {
            const double wall = wallSeconds() - wallStart;
            openedCpu += cpuSeconds() - cpuStart;
            opened += wall;
            state.SetIterationTime(wall);
            ++charts;
            click(chart, IDOK);
        });
    state.counters["open_ms"] = 1e3 * opened / charts;
    state.counters["open_cpu_ms"] = 1e3 * openedCpu / charts;
    state.counters["heap_per_chart_kB"] = charts > 5 ? double(heapLast - heapFirst) / 1e3 / (charts - 4) : 0;
    state.counters["resident_per_chart_kB"] =
        charts > 5 ? double(residentLast - residentFirst) / 1e3 / (charts - 4) : 0;
}
BENCHMARK(OkInTheBoxToTheChartShown)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BOOL templateOnly(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void EveryDialogOpenedAndClosed(benchmark::State& state) {
    startProgram();
    std::vector<WORD> templates;
    for (int id = 1; id <= 0xFFFF; ++id)
        if (FindDialogTemplate(programInstance, MAKEINTRESOURCE(id))) templates.push_back(WORD(id));
    platform::setIdleHook([](bool blocking) {
        if (blocking) EndDialog(GetActiveWindow(), IDCANCEL);
    });
    auto round = [&] {
        for (WORD id : templates)
            DialogBoxParam(programInstance, MAKEINTRESOURCE(id), mainWindow, FARPROC(&templateOnly), 0);
        MessageBox(mainWindow, "Kurse\nSpeichern ?", "Meldung", MB_OK);
        BWCCMessageBox(mainWindow, "Kurse\nSpeichern ?", "Meldung", MB_OK);
    };
    for (int warm = 0; warm < 3; ++warm) round();
    const long long before = heapInUse();
    for (auto _ : state) round();
    const long long grown = heapInUse() - before;
    platform::setIdleHook({});
    const double cycles = double(state.iterations()) * double(templates.size() + 2);
    state.counters["dialogs"] = double(templates.size() + 2);
    state.counters["heap_per_dialog_cycle_kB"] = double(grown) / 1e3 / cycles;  // goal 0
}
BENCHMARK(EveryDialogOpenedAndClosed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
