// The soak: 1,000 consecutive acquisitions of the demo broadcast, one a day, into one quote
// database on the virtual clock. After each, an independent reader checks every invariant of
// the files: sizes against their headers, the security table in name order, the numbers
// against the row table and the free-number counter, one more date each day in ascending
// order, and the last-day file against the last column.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demo_acquisition.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "quotes/database/change_file.h"
#include "quotes/database/data_file.h"
#include "quotes/database/last_day_file.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"
#include "text/text.h"

namespace {

constexpr int transfers = 1000;
constexpr const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
constexpr const char* lastDayPath = "\\kq_daten\\muenchen\\mn_lday.qld";

// A file whose size cannot be read gives -1, which matches no real length, so the comparisons
// report it as broken.
long long hostSize(const char* dosPath) {
    std::error_code ec;
    auto n = std::filesystem::file_size(platform::drives::hostPath(dosPath), ec);
    return ec ? -1 : (long long)n;
}

// Every broken invariant, as a line of text; none when the database is sound.
std::vector<std::string> checkDatabase(size_t expectedDates) {
    std::vector<std::string> broken;
    // Notes a failure and carries on, so one pass can list several broken rules of the same
    // database.
    auto expect = [&](bool holds, const std::string& what) {
        if (!holds) broken.push_back(what);
    };
    DataFile file;
    expect(readDataFile(dataPath, file) == ReadResult::ok, "data file not whole");
    const DataTables& t = file.tables;
    expect(hostSize(dataPath) == t.fileLength(), "data file size differs from its header");
    expect(t.consistent(), "tables disagree");
    expect(t.dates.size() == expectedDates, "not one more date per transfer");
    // is_sorted alone would accept equal neighbours; together with adjacent_find it demands
    // strictly ascending dates, so a day stored twice is reported.
    expect(std::is_sorted(t.dates.begin(), t.dates.end()) &&
               std::adjacent_find(t.dates.begin(), t.dates.end()) == t.dates.end(),
           "dates not ascending");
    // Starting at 1 leaves nothing to compare in a table of no or one entry. Equal names pass.
    for (size_t i = 1; i < t.securities.size(); ++i)
        expect(nameOrder(t.securities[i - 1].name, t.securities[i].name) <= 0, "security table not in name order");
    expect(std::is_sorted(t.rowNumbers.begin(), t.rowNumbers.end()) &&
               std::adjacent_find(t.rowNumbers.begin(), t.rowNumbers.end()) == t.rowNumbers.end(),
           "row numbers not ascending");
    // The securities stand in name order and the row table in number order, so both are turned
    // into sets before they are compared.
    std::set<int16_t> numbers;
    for (const SecurityEntry& s : t.securities) numbers.insert(s.number);
    expect(numbers == std::set<int16_t>(t.rowNumbers.begin(), t.rowNumbers.end()),
           "security numbers differ from the row table");
    // The last element of the set is the highest number in use: if that is 41, the counter must be
    // at least 42. The empty tests come first because neither element exists in an empty
    // container.
    expect(!t.freeNumbers.empty() && (numbers.empty() || t.freeNumbers[0] > *numbers.rbegin()),
           "free-number counter not past every number");
    LastDayTable lastDay;
    expect(readLastDayFile(lastDayPath, lastDay) == ReadResult::ok, "last-day file not whole");
    expect(hostSize(lastDayPath) == lastDayFileLength((long long)lastDay.entries.size()),
           "last-day size differs from its header");
    // Row r belongs to the security numbered rowNumbers[r], not to the r-th entry of the
    // name-ordered table. Its last price is the one of the newest date.
    for (size_t r = 0; r < file.rows.size(); ++r)
        expect(lastDay.priceOf(t.rowNumbers[r]) == file.rows[r].back(), "last-day price differs from the last column");
    // The four protocol files are only read for wholeness; their contents are not compared with
    // the data file.
    ChangeFile winners, losers;
    MissingFile missing;
    NewNamesFile newNames;
    expect(readChangeFile("\\kq_daten\\muenchen\\protokol\\mn_gew.qxs", winners) == ReadResult::ok,
           "winners not whole");
    expect(readChangeFile("\\kq_daten\\muenchen\\protokol\\mn_verl.qxs", losers) == ReadResult::ok, "losers not whole");
    expect(readMissingFile("\\kq_daten\\muenchen\\protokol\\mn_miss.qxs", missing) == ReadResult::ok,
           "missing not whole");
    expect(readNewNamesFile("\\kq_daten\\muenchen\\protokol\\mn_new.qxs", newNames) == ReadResult::ok,
           "new names not whole");
    return broken;
}

// Each iteration starts on a fresh drive and runs all transfers on it, so the database grows from
// one transfer to the next. Violations and failed runs are added up and reported at the end rather
// than stopping the soak.
void soak(benchmark::State& state) {
    int violations = 0, failedRuns = 0;
    long long finalSize = 0;
    size_t securities = 0;
    for (auto _ : state) {
        const std::string drive = demoacquisition::prepareDrive();
        std::tm day{};
        // tm_year counts from 1900 and tm_mon from 0, so month 4 is May. The -1 leaves it to the
        // library to work out whether summer time applies.
        day.tm_year = 96, day.tm_mon = 4, day.tm_mday = 15, day.tm_hour = 18, day.tm_isdst = -1;
        for (int i = 0; i < transfers; ++i) {
            platform::clock::setLocalTime(day);
            demoacquisition::installDemoCard();
            if (demoacquisition::runAcquisition() != 1) ++failedRuns;
            demoacquisition::removeCard();
            // The checks read the whole database, which grows with every transfer, so they are
            // kept out of the measured time.
            state.PauseTiming();
            // The first transfer (i = 0) must leave two dates, the last (i = 999) 1001.
            for (const std::string& line : checkDatabase(size_t(i) + 2)) {
                // Every broken rule is counted, but only the first 20 are printed.
                if (violations++ < 20) std::fprintf(stderr, "transfer %d: %s\n", i + 1, line.c_str());
            }
            state.ResumeTiming();
            // The day may run past the end of the month: May 32 is turned into June 1 by mktime,
            // which also carries over into the next year.
            ++day.tm_mday;
            std::mktime(&day);  // on to the next calendar day
        }
        // The final figures must be taken before removeDrive, while the files still exist.
        finalSize = hostSize(dataPath);
        DataFile file;
        readDataFile(dataPath, file);
        securities = file.tables.securities.size();
        demoacquisition::removeDrive(drive);
    }
    if (violations || failedRuns) state.SkipWithError("the soak broke an invariant of the database");
    state.counters["transfers"] = transfers;
    // The inverted rate gives seconds per transfer instead of transfers per second: 1000 transfers
    // in 500 s are reported as 0.5.
    state.counters["s_per_transfer"] =
        benchmark::Counter(transfers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["violations"] = violations;
    state.counters["failed_runs"] = failedRuns;
    state.counters["data_file_kb"] = double(finalSize) / 1024;
    state.counters["securities"] = double(securities);
}
// One iteration is already the full run of 1000 transfers, so the count is fixed instead of
// letting the library choose it.
BENCHMARK(soak)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
