// Saving a large data file through the replace sequence with one new date column, against a
// plain copy of the same file in the same run. The save must stay within about twice the copy
// and hold no more than the tables and two rows in memory, however large the matrix.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "heap_count.h"
#include "large_data_file.h"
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

bool plainCopy(const char* from, const char* to) {
    dos::FILE* in = dos::fopen(from, "rb");
    dos::FILE* out = dos::fopen(to, "wb");
    std::vector<char> buffer(1 << 16);
    size_t n;
    bool ok = in && out;
    while (ok && (n = dos::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        ok = dos::fwrite(buffer.data(), 1, n, out) == n;
    if (in) dos::fclose(in);
    if (out) ok = dos::fclose(out) == 0 && ok;
    return ok;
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
    long long heapAbove = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!plainCopy(dataPath, copyPath)) state.SkipWithError("copy failed");
        auto t1 = std::chrono::steady_clock::now();
        long long base = heapcount::live();
        heapcount::resetPeak();
        if (saveOneColumn() != ReplaceResult::ok) state.SkipWithError("save failed");
        auto t2 = std::chrono::steady_clock::now();
        heapAbove = std::max(heapAbove, heapcount::peak() - base);
        copyTime += seconds(t1 - t0);
        saveTime += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    DataFileReader r;
    r.open(dataPath);
    const DataTables& t = r.tables();
    long long tables =
        (long long)(t.markets.size() * sizeof(MarketEntry) + t.securities.size() * sizeof(SecurityEntry) +
                    (t.rowNumbers.size() + t.freeNumbers.size()) * 2 + t.dates.size() * 4);
    long long row = 4LL * r.dateCount();
    state.counters["copy_s"] = copyTime / state.iterations();
    state.counters["save_s"] = saveTime / state.iterations();
    state.counters["save_per_copy"] = saveTime / copyTime;  // target <= 2
    state.counters["file_MB"] = double(r.tables().fileLength()) / 1e6;
    state.counters["heap_peak_kB"] = double(heapAbove) / 1e3;
    // What the save is meant to hold: the tables once and two rows (plus two 64 KB blocks of
    // file buffering).
    state.counters["tables_plus_2rows_kB"] = double(tables + 2 * row) / 1e3;
}

BENCHMARK(BM_SaveVersusCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
