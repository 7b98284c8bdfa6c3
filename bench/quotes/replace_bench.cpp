// Saving a large data file through the replace sequence with one new date column, against a
// copy of the same file with the same commits in the same run (the old copy removed, the new
// one written, committed with its folder), the two taking turns at going first. The save must
// stay within 1.1 times the copy, read no more than it writes and hold no more than the tables
// and two rows in memory, however large the matrix.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench_files.h"
#include "heap_count.h"
#include "io_count.h"
#include "platform/drives.h"
#include "quotes/database/data_file.h"
#include "quotes/database/data_file_replace.h"

namespace {

constexpr int securities = 5000;
constexpr int dates = 2500;
const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const char* backupPath = "\\kq_daten\\muenchen\\mn_daten.baq";
const char* copyPath = "\\kq_daten\\muenchen\\mn_copy.qxs";

struct Drive {
    std::filesystem::path root;
    Drive() {
        char templ[] = "/tmp/kq-bench-quotes-XXXXXX";
        root = ::mkdtemp(templ);
        std::filesystem::create_directories(root / "kq_daten" / "muenchen");
        platform::drives::setMap({{'C', root.string()}});
        std::vector<PackedDate> days;
        for (int k = 0; k < dates; ++k) days.push_back(19900101 + k);
        writeLargeDataFile(dataPath, securities, days);
    }
    ~Drive() { std::filesystem::remove_all(root); }
};

Drive& drive() {
    static Drive d;
    return d;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

ReplaceResult saveOneColumn() {
    DataFileChange change;
    change.tables = [](DataTables& t) { t.dates.push_back(t.dates.back() + 1); };
    change.row = [](int, std::vector<Price>& prices, RowOutput& out) {
        prices.push_back(prices.back());
        return out.write(prices);
    };
    return replaceDataFile(dataPath, backupPath, change);
}

void BM_SaveVersusCopy(benchmark::State& state) {
    drive();
    double copyTime = 0, saveTime = 0;
    iocount::Io saveIo, copyIo;
    long long heapAbove = 0;
    auto save = [&] {
        long long base = heapcount::live();
        heapcount::resetPeak();
        const iocount::Io before = iocount::now();
        auto t0 = std::chrono::steady_clock::now();
        if (saveOneColumn() != ReplaceResult::ok) state.SkipWithError("save failed");
        saveTime += seconds(std::chrono::steady_clock::now() - t0);
        const iocount::Io io = iocount::since(before);
        saveIo = {saveIo.read + io.read, saveIo.written + io.written, saveIo.syncs + io.syncs};
        heapAbove = std::max(heapAbove, heapcount::peak() - base);
    };
    auto copy = [&] {
        const iocount::Io before = iocount::now();
        auto t0 = std::chrono::steady_clock::now();
        if (!committedCopy(dataPath, copyPath)) state.SkipWithError("copy failed");
        copyTime += seconds(std::chrono::steady_clock::now() - t0);
        copyIo.syncs += iocount::since(before).syncs;
    };
    long long i = 0;
    for (auto _ : state) {
        const double before = saveTime;
        if (i++ % 2 == 0) {
            copy();
            save();
        } else {
            save();
            copy();
        }
        state.SetIterationTime(saveTime - before);
    }
    DataFileReader r;
    r.open(dataPath);
    const DataTables& t = r.tables();
    long long tables =
        (long long)(t.markets.size() * sizeof(MarketEntry) + t.securities.size() * sizeof(SecurityEntry) +
                    (t.rowNumbers.size() + t.freeNumbers.size()) * 2 + t.dates.size() * 4);
    long long row = 4LL * r.dateCount();
    const double n = double(state.iterations());
    state.counters["copy_ms"] = 1e3 * copyTime / n;
    state.counters["save_ms"] = 1e3 * saveTime / n;
    state.counters["save_per_copy"] = saveTime / copyTime;  // goal <= 1.1
    state.counters["file_MB"] = double(r.tables().fileLength()) / 1e6;
    state.counters["read_per_written"] = double(saveIo.read) / double(saveIo.written);
    state.counters["save_syncs"] = double(saveIo.syncs) / n;
    state.counters["copy_syncs"] = double(copyIo.syncs) / n;
    state.counters["heap_peak_kB"] = double(heapAbove) / 1e3;
    // What the save is meant to hold: the tables once and two rows (plus two 64 KB blocks of
    // file buffering).
    state.counters["tables_plus_2rows_kB"] = double(tables + 2 * row) / 1e3;
}

BENCHMARK(BM_SaveVersusCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
