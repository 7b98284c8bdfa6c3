// The yearly archives: exporting years of a data file and joining the archives again, each
// against copying the bytes it writes with the same safety in the same run (each file written
// beside its name, committed, renamed in, the folder committed once), what it reads for what
// it writes, its commits, and the heap it holds at its peak against the tables and two price
// rows. Over the starter history of the Munich exchange, and over an exchange of 5,000
// securities with ten years of 250 trading days.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_files.h"
#include "heap_count.h"
#include "io_count.h"
#include "platform/drives.h"
#include "quotes/database/archive_files.h"
#include "tools/starter/starter_set.h"
#include "win/dos.h"

namespace {

const std::string munich = "\\kq_daten\\muenchen\\";
const std::string archiveDir = munich + "archiv\\";
const std::string copyDir = munich + "kopie\\";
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

// Drive C in a scratch folder with the starter set, or with the large exchange in its place,
// and a folder of its own for the copies.
struct Drive {
    std::filesystem::path root;
    explicit Drive(bool large) {
        char templ[] = "/tmp/kq-bench-archives-XXXXXX";
        root = ::mkdtemp(templ);
        platform::drives::setMap({{'C', root.string()}});
        if (!starter::writeStarterSet('C') || dos::mkdir(copyDir.substr(0, copyDir.size() - 1).c_str()) != 0)
            std::abort();
        if (large) writeLargeExchange();
    }
    ~Drive() { std::filesystem::remove_all(root); }
};

std::string archivePath(const YearRange& year) { return archiveDir + "mn_" + year.text() + ".arh"; }

// Exports the years `which` picks of the data file in one run; the archive paths written.
std::vector<std::string> exportYears(const std::function<bool(size_t index, size_t count)>& which) {
    DataFileReader data;
    if (data.open(dataPath.c_str()) != ReadResult::ok) std::abort();
    std::vector<ArchiveYear> run;
    const std::vector<YearRange> years = yearRanges(data.tables().dates);
    for (size_t i = 0; i < years.size(); ++i)
        if (which(i, years.size())) run.push_back({years[i], archivePath(years[i])});
    if (exportArchiveYears(data, run) != ArchiveExportResult::ok) std::abort();
    std::vector<std::string> written;
    for (const ArchiveYear& year : run) written.push_back(year.path);
    return written;
}

// The files `written` copied into the copy folder as the export writes its archives: each
// beside its name, committed and renamed in, the folder committed once at the end.
bool copiesBeside(const std::vector<std::string>& written) {
    bool ok = true;
    for (size_t i = 0; i < written.size(); ++i)
        ok = copyBeside(written[i].c_str(), (copyDir + "kopie" + std::to_string(i) + ".arh").c_str()) && ok;
    return dos::commitdir((copyDir + "kopie0.arh").c_str()) == 0 && ok;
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

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Totals {
    double seconds = 0;
    iocount::Io io;
    void add(double s, const iocount::Io& i) {
        seconds += s;
        io.read += i.read;
        io.written += i.written;
        io.syncs += i.syncs;
    }
};

template <class Work>
void measure(Totals& totals, Work work) {
    const iocount::Io before = iocount::now();
    auto t0 = std::chrono::steady_clock::now();
    work();
    totals.add(seconds(std::chrono::steady_clock::now() - t0), iocount::since(before));
}

// Times `operation` (named `name` in the counters) against copying the files it writes
// (`written` after a first run) with the same safety, the two taking turns at going first so
// that neither always finds the other's pages in the cache; records what each read, wrote and
// committed, and the operation's heap peak.
void versusCopy(benchmark::State& state, const char* name, const std::function<std::vector<std::string>()>& operation) {
    const std::vector<std::string> written = operation();
    Totals run, copy;
    long long heapAbove = 0;
    auto timedRun = [&] {
        long long base = heapcount::live();
        heapcount::resetPeak();
        measure(run, operation);
        heapAbove = std::max(heapAbove, heapcount::peak() - base);
    };
    auto timedCopy = [&] {
        measure(copy, [&] {
            if (!copiesBeside(written)) state.SkipWithError("copy failed");
        });
    };
    long long i = 0;
    for (auto _ : state) {
        const double before = run.seconds;
        if (i++ % 2 == 0) {
            timedCopy();
            timedRun();
        } else {
            timedRun();
            timedCopy();
        }
        state.SetIterationTime(run.seconds - before);
    }
    const double n = double(state.iterations());
    const std::string op = name;
    state.counters[op + "_ms"] = 1e3 * run.seconds / n;
    state.counters["copy_ms"] = 1e3 * copy.seconds / n;
    state.counters[op + "_per_copy"] = run.seconds / copy.seconds;  // goal <= 1.3
    state.counters["read_MB"] = double(run.io.read) / n / 1e6;
    state.counters["written_MB"] = double(run.io.written) / n / 1e6;
    state.counters["read_per_written"] = double(run.io.read) / double(run.io.written);  // goal <= 1.1
    state.counters[op + "_syncs"] = double(run.io.syncs) / n;
    state.counters["copy_syncs"] = double(copy.io.syncs) / n;
    state.counters["heap_peak_kB"] = double(heapAbove) / 1e3;
    state.counters["tables_plus_2rows_kB"] = double(tablesAndTwoRows()) / 1e3;
}

std::vector<std::string> joinAll() {
    const std::vector<std::string> names = archiveNames(archiveDir, "mn");
    if (joinArchives(archiveDir, "mn", names).kind != ArchiveJoinResult::ok) std::abort();
    return {archiveDir + "mn_daten.qxs"};
}

bool everyYear(size_t, size_t) { return true; }
bool lastYear(size_t i, size_t count) { return i + 1 == count; }

void BM_ExportStarterHistory(benchmark::State& state) {
    Drive drive(false);
    versusCopy(state, "export", [] { return exportYears(everyYear); });
}

void BM_JoinStarterHistory(benchmark::State& state) {
    Drive drive(false);
    exportYears(everyYear);
    versusCopy(state, "join", joinAll);
}

void BM_ExportOneYearOf5000Securities(benchmark::State& state) {
    Drive drive(true);
    versusCopy(state, "export", [] { return exportYears(lastYear); });
}

void BM_JoinTenYearsOf5000Securities(benchmark::State& state) {
    Drive drive(true);
    exportYears(everyYear);
    versusCopy(state, "join", joinAll);
}

BENCHMARK(BM_ExportStarterHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_JoinStarterHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ExportOneYearOf5000Securities)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_JoinTenYearsOf5000Securities)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
