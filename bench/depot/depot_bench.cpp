// Opening and drawing a depot window of 99 positions, and printing its statement to PDF,
// each against the same drawing from positions already in memory in the same run: the file
// read and the valuation must stay within half the drawing (open_and_draw_per_draw and
// open_and_print_per_print between 1 and 1.5, since the whole contains the part).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/state/handover.h"
#include "app/state/last_day.h"
#include "depot/dialogs/depot_statement.h"
#include "depot/dialogs/depot_window.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/printers.h"
#include "print/fonts.h"
#include "print/printer_device.h"

namespace {

constexpr int positions = 99;
const char* depotPath = "C:\\KQ_DATEN\\DEPOT\\BENCH.QXD";
const CostSettings costs{1.0, 50.25, 0.06, 5.0, 10.0};

// Scratch surroundings for the benchmarks: a mapped drive C with one depot file, a printer entry,
// price tables, fonts and the printer device. The steps build on each other, as the depot path
// resolves only once the drive is mapped. The destructor takes down the device and fonts, then
// deletes the folder.
struct Drive {
    std::filesystem::path root;
    Drive() {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char templ[] = "/tmp/kq-bench-depot-XXXXXX";
        root = ::mkdtemp(templ);
        std::filesystem::create_directories(root / "C" / "kq_daten" / "depot");
        std::filesystem::create_directories(root / "config" / "kurslupe");
        std::filesystem::create_directories(root / "druck");
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        // Comes after the environment variable is set and the folders exist, since a stream
        // creates no directories. The temporary stream closes at the end of the statement, so the
        // settings are on disk before the printer device is made.
        std::ofstream(platform::winIniPath(), std::ios::binary)
            << "[windows]\r\ndevice=PDF-Drucker,PDF,PDF:" << (root / "druck").string() << "\r\n";
        platform::drives::setMap({{'C', (root / "C").string()}});
        std::vector<DepotPosition> list;
        for (int i = 0; i < positions; ++i) {
            DepotPosition p;
            std::snprintf(p.name, sizeof p.name, "WERTPAPIER %03d", i);
            // Each third position, 33 of the 99, is coded FMVI and the other 66 MNVI, matching the
            // two price tables filled below.
            std::strcpy(p.marketCode, i % 3 ? "MNVI" : "FMVI");
            // Numbers run from 0 to 98 * 7 = 686, all within the 2000 entries of the price tables.
            p.securityNumber = int16_t(i * 7);
            p.quantity = 10 + i;
            p.purchasePrice = 50 + i;
            p.purchaseCosts = costs;
            // Price times quantity plus one percent: the first position gives 50 * 10 * 1.01 =
            // 505.
            p.purchaseSum = (50 + i) * (10 + i) * 1.01;
            std::strcpy(p.purchaseDate, "04.03.1996");
            list.push_back(p);
        }
        // Without the depot file the timings would mean nothing, so a failed write ends the run.
        if (!rewriteDepot(depotPath, {}, costs, list)) std::abort();
        for (int i = 0; i < 2000; ++i) lastDayTables[0].entries.push_back({int16_t(i), Price(4000 + i)});
        // Indices 0 and 2 are "mn" and "fm" in lastDayPrefixes. Both get the same prices, so
        // security 686 is worth 4686 under either code.
        lastDayTables[2].entries = lastDayTables[0].entries;
        std::strcpy(currentDepotPath, depotPath);
        createFonts();
        printerDevice = new PrinterDevice();
    }
    ~Drive() {
        delete printerDevice;
        printerDevice = nullptr;
        deleteFonts();
        std::filesystem::remove_all(root);
    }
};

// Built on the first call and shared by both benchmarks, then torn down at program exit.
Drive& drive() {
    static Drive d;
    return d;
}

// What the window holds after opening: the positions read from the file and valued.
void openDepot(DepotWindow& window) {
    CostSettings fileCosts;
    loadDepot(depotPath, window.header, fileCosts, window.positions);
    window.valuation = valueDepot(window.positions, fileCosts, lastDayPrices());
    window.visibleRows = 15;
}

// Calls the window's owner-draw handler directly with a hand-filled item. The table and the totals
// box share the struct, and only the control id and the rectangle change between them.
void drawTable(DepotWindow& window, HDC dc) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = DepotWindow::positionTable;
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = dc;
    item.rcItem = {0, 0, 724, 346};
    window.DrawItem(&item);
    item.CtlID = DepotWindow::totalsBox;
    item.rcItem = {0, 0, 175, 61};
    window.DrawItem(&item);
}

void printStatement(DepotWindow& window) {
    // Cleared before each print, because the window loaded once is printed again in every
    // iteration.
    window.printAbort = 0;
    DepotStatement statement(window);
    statement.banding = 1;
    if (!printerDevice->print(&statement)) std::abort();
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <class Work>
double timed(Work work) {
    auto t0 = std::chrono::steady_clock::now();
    work();
    return seconds(std::chrono::steady_clock::now() - t0);
}

// Times `whole` (open and then `part`) against `part` alone on the loaded depot, the two
// taking turns at going first, after one untimed run of each: whichever runs first in an
// iteration finds the caches as the other left them, so neither is always first.
void versusPart(benchmark::State& state, const char* partName, const std::function<void(DepotWindow&)>& part) {
    DepotWindow loaded;
    openDepot(loaded);
    auto whole = [&] {
        DepotWindow window;
        openDepot(window);
        part(window);
    };
    part(loaded);
    whole();
    double full = 0, alone = 0;
    long long i = 0;
    for (auto _ : state) {
        if (i++ % 2 == 0) {
            alone += timed([&] { part(loaded); });
            full += timed(whole);
        } else {
            full += timed(whole);
            alone += timed([&] { part(loaded); });
        }
    }
    const std::string name = partName;
    state.counters[name + "_ms"] = alone / state.iterations() * 1e3;
    state.counters["open_and_" + name + "_ms"] = full / state.iterations() * 1e3;
    state.counters["open_and_" + name + "_per_" + name] = full / alone;  // goal: 1 to 1.5
}

void BM_OpenAndDrawVersusDrawing(benchmark::State& state) {
    drive();
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 724, 346);
    HGDIOBJ old = SelectObject(dc, bitmap);
    versusPart(state, "draw", [&](DepotWindow& window) { drawTable(window, dc); });
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(BM_OpenAndDrawVersusDrawing)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_OpenAndPrintVersusPrinting(benchmark::State& state) {
    drive();
    versusPart(state, "print", printStatement);
}
BENCHMARK(BM_OpenAndPrintVersusPrinting)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
