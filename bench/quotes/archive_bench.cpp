// The yearly archives: exporting years of a data file and joining the archives again, each
// against a plain copy of the same bytes in the same run, and the heap each holds at its peak
// against the tables and two price rows. Over the starter history of the Munich exchange, and
// over an exchange of 5,000 securities with ten years of 250 trading days.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "heap_count.h"
#include "large_data_file.h"
#include "platform/drives.h"
#include "quotes/database/archive_files.h"
#include "tools/starter/starter_set.h"
#include "win/dos.h"

namespace {

const std::string munich = "\\kq_daten\\muenchen\\";
const std::string archiveDir = munich + "archiv\\";
const std::string dataPath = munich + "mn_daten.qxs";

constexpr int largeSecurities = 5000;
constexpr int largeYears = 10;
constexpr int daysAYear = 250;

void writeLargeExchange() {
    std::vector<PackedDate> dates;
    for (int y = 0; y < largeYears; ++y)
        for (int k = 0; k < daysAYear; ++k) dates.push_back(packDate(1987 + y, 1 + k / 21, 1 + k % 21));
    writeLargeDataFile(dataPath.c_str(), largeSecurities, dates);
}

// Drive C in a scratch folder with the starter set, or with the large exchange in its place.
struct Drive {
    std::filesystem::path root;
    explicit Drive(bool large) {
        char templ[] = "/tmp/kq-bench-archives-XXXXXX";
        root = ::mkdtemp(templ);
        platform::drives::setMap({{'C', root.string()}});
        if (!starter::writeStarterSet('C')) std::abort();
        if (large) writeLargeExchange();
    }
    ~Drive() { std::filesystem::remove_all(root); }
};

// A copy of the file `from` as the new file `to`, committed to the disk as every file the
// program writes is.
bool plainCopy(const std::string& from, const std::string& to) {
    dos::FILE* in = dos::fopen(from.c_str(), "rb");
    dos::FILE* out = dos::fopen(to.c_str(), "wb");
    std::vector<char> buffer(1 << 16);
    size_t n;
    bool ok = in && out;
    while (ok && (n = dos::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        ok = dos::fwrite(buffer.data(), 1, n, out) == n;
    if (in) dos::fclose(in);
    if (out) ok = dos::commit(out) == 0 && dos::fclose(out) == 0 && ok;
    return ok;
}

// Each of the files `written` copied beside itself.
bool plainCopies(const std::vector<std::string>& written) {
    bool ok = true;
    for (size_t i = 0; i < written.size(); ++i)
        ok = plainCopy(written[i], munich + "copy" + std::to_string(i) + ".arh") && ok;
    return ok;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string archivePath(const YearRange& year) { return archiveDir + "mn_" + year.text() + ".arh"; }

// Exports the years `which` picks of the data file; the archive paths written.
std::vector<std::string> exportYears(const std::function<bool(size_t index, size_t count)>& which) {
    DataFileReader data;
    if (data.open(dataPath.c_str()) != ReadResult::ok) std::abort();
    std::vector<std::string> written;
    const std::vector<YearRange> years = yearRanges(data.tables().dates);
    for (size_t i = 0; i < years.size(); ++i) {
        if (!which(i, years.size())) continue;
        written.push_back(archivePath(years[i]));
        if (exportArchiveYear(data, years[i], written.back().c_str()) != ArchiveExportResult::ok) std::abort();
    }
    return written;
}

// What an operation is meant to hold: the tables of the data file once and two of its rows.
long long tablesAndTwoRows() {
    DataFileReader r;
    r.open(dataPath.c_str());
    const DataTables& t = r.tables();
    return (long long)(t.markets.size() * sizeof(MarketEntry) + t.securities.size() * sizeof(SecurityEntry) +
                       (t.rowNumbers.size() + t.freeNumbers.size()) * 2 + t.dates.size() * 4) +
           2 * 4LL * r.dateCount();
}

// Times `operation` against copying the files it writes (`written` after a first run) one by
// one, and records its heap peak.
void versusCopy(benchmark::State& state, const std::function<std::vector<std::string>()>& operation) {
    std::vector<std::string> written = operation();
    double copyTime = 0, operationTime = 0;
    long long heapAbove = 0, bytes = 0;
    for (const std::string& f : written) bytes += std::filesystem::file_size(platform::drives::hostPath(f));
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!plainCopies(written)) state.SkipWithError("copy failed");
        auto t1 = std::chrono::steady_clock::now();
        long long base = heapcount::live();
        heapcount::resetPeak();
        operation();
        auto t2 = std::chrono::steady_clock::now();
        heapAbove = std::max(heapAbove, heapcount::peak() - base);
        copyTime += seconds(t1 - t0);
        operationTime += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    state.counters["copy_s"] = copyTime / state.iterations();
    state.counters["run_s"] = operationTime / state.iterations();
    state.counters["run_per_copy"] = operationTime / copyTime;  // target <= 1.5
    state.counters["written_MB"] = double(bytes) / 1e6;
    state.counters["heap_peak_kB"] = double(heapAbove) / 1e3;
    state.counters["tables_plus_2rows_kB"] = double(tablesAndTwoRows()) / 1e3;
}

std::vector<std::string> joinAll() {
    const std::vector<std::string> names = archiveNames(archiveDir, "mn");
    if (joinArchives(archiveDir, "mn", names).kind != ArchiveJoinResult::ok) std::abort();
    return {archiveDir + "mn_daten.qxs"};
}

void BM_ExportStarterHistory(benchmark::State& state) {
    Drive drive(false);
    versusCopy(state, [] { return exportYears([](size_t, size_t) { return true; }); });
}

void BM_JoinStarterHistory(benchmark::State& state) {
    Drive drive(false);
    exportYears([](size_t, size_t) { return true; });
    versusCopy(state, joinAll);
}

void BM_ExportOneYearOf5000Securities(benchmark::State& state) {
    Drive drive(true);
    versusCopy(state, [] { return exportYears([](size_t i, size_t count) { return i + 1 == count; }); });
}

void BM_JoinTenYearsOf5000Securities(benchmark::State& state) {
    Drive drive(true);
    exportYears([](size_t, size_t) { return true; });
    versusCopy(state, joinAll);
}

BENCHMARK(BM_ExportStarterHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JoinStarterHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportOneYearOf5000Securities)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JoinTenYearsOf5000Securities)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
