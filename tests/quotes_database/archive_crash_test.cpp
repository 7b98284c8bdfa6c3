// The export of a yearly archive and the join of an exchange's archives cut off by a crash at
// every step of the file layer (crash_points.h), each in a child process that ends there as if
// killed; then the next ordinary operation (another year's export), after which every file held
// before is whole, and (from the same cut) the same operation once more as the user would after
// starting again.
//
// After the crash an independent reader finds the previous or the new file whole: under its
// name, or (between removing the previous file and renaming the new one) the new one beside
// it, in the export's side file or the join's work file. The archives a join reads and the
// exchange's own data file never change. The second run leaves the new file under its name.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>

#include "crash_points.h"
#include "quote_drive.h"
#include "quote_reader.h"
#include "quotes/database/archive_files.h"

namespace {

const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const std::string archiveDir = "\\kq_daten\\muenchen\\archiv\\";
const std::string archiveHost = "kq_daten/muenchen/archiv/";

// `count` securities over `dates`, each price telling security, date and `seed` apart.
DataFile sample(int count, const std::vector<PackedDate>& dates, int seed) {
    DataFile f;
    f.tables.markets.resize(1);
    for (int n = 0; n < count; ++n) {
        SecurityEntry e;
        std::snprintf(e.name, sizeof e.name, "WERT %02d             ", n);
        std::strcpy(e.marketCode, "MNVI");
        e.number = int16_t(n);
        f.tables.securities.push_back(e);
        f.tables.rowNumbers.push_back(int16_t(n));
        std::vector<Price> row;
        for (PackedDate d : dates) row.push_back(seed * 1000000 + n * 10000 + d % 10000);
        f.rows.push_back(row);
    }
    f.tables.freeNumbers = {int16_t(count)};
    f.tables.dates = dates;
    return f;
}

const std::vector<PackedDate> dates1995 = {19951227, 19951228, 19951229};
const std::vector<PackedDate> dates1996 = {19960102, 19960103, 19960104, 19960105};

std::vector<PackedDate> bothYears() {
    std::vector<PackedDate> all = dates1995;
    all.insert(all.end(), dates1996.begin(), dates1996.end());
    return all;
}

class ArchiveCrash : public kqtest::ScratchDrive {
protected:
    ArchiveCrash() : ScratchDrive("kq-archive-crash", {"kq_daten/muenchen/archiv"}) {}

    // Where the previous or the new file is found whole after a crash.
    enum class Found { previous, fresh, besideIt, neither };

    // What the reader finds where there is no file (an empty file is not that).
    static inline const std::string missing = "(no file)";

    // A file (below the archive directory) that an operation replaces, whose new content may
    // wait whole in `beside` first; `previous` is its content before (or `missing`).
    struct Replaced {
        std::string file, beside, previous;
    };

    // Whether the archive `name` holds year `index` of the data file whole: its dates, and every
    // security with its number, name and prices of those dates, as the tests' own reader finds
    // them; the data file itself as it was written.
    bool yearExported(size_t index, const std::string& name) {
        const kqtest::QuoteImage data = kqtest::readQuotesAt(dataPath);
        const kqtest::QuoteImage year = kqtest::readQuotesAt(archiveDir + name);
        const std::vector<PackedDate>& dates = index == 0 ? dates1995 : dates1996;
        const size_t first = index == 0 ? 0 : dates1995.size();
        bool kept = data.whole && year.whole && year.dates == std::vector<int32_t>(dates.begin(), dates.end()) &&
                    year.securities.size() == data.securities.size();
        for (const auto& [number, security] : data.securities) {
            auto it = year.securities.find(number);
            kept =
                kept && it != year.securities.end() && it->second.name == security.name &&
                std::equal(it->second.prices.begin(), it->second.prices.end(), security.prices.begin() + long(first));
        }
        EXPECT_TRUE(kept) << name;
        return kept;
    }

    // `operation` replaces each of `replaced`; `untouched` are files no run may change. With
    // `next`, each cut is first followed by the next ordinary operation, after which every
    // replaced file must still be found whole in its previous or its new form and `kept` looks
    // at the rest with the tests' own reader; the second run then starts from the same cut.
    void runEveryCrashPoint(const char* label, const std::vector<Replaced>& replaced,
                            const std::vector<std::string>& untouched, const std::function<void()>& operation,
                            const std::function<void()>& next = {}, const std::function<bool()>& kept = {}) {
        std::vector<std::string> before;
        for (const std::string& f : untouched) before.push_back(bytes(f));
        auto restore = [&] {
            for (const Replaced& r : replaced) {
                std::filesystem::remove(driveC() / archiveHost / r.beside);
                if (r.previous == missing) std::filesystem::remove(driveC() / archiveHost / r.file);
                else put(archiveHost + r.file, r.previous);
            }
        };
        restore();
        const int steps = kqtest::stepsOf(operation);
        std::vector<std::string> fresh;
        for (const Replaced& r : replaced) {
            fresh.push_back(bytes(archiveHost + r.file));
            ASSERT_NE(fresh.back(), r.previous) << r.file;
        }
        ASSERT_GT(steps, 5);
        std::vector<std::array<int, 4>> found(replaced.size());
        auto whereIs = [&](size_t i) {
            const Replaced& r = replaced[i];
            const std::string now = exists(archiveHost + r.file) ? bytes(archiveHost + r.file) : missing;
            const bool besideIt =
                now == missing && exists(archiveHost + r.beside) && bytes(archiveHost + r.beside) == fresh[i];
            return now == r.previous ? Found::previous
                   : now == fresh[i] ? Found::fresh
                   : besideIt        ? Found::besideIt
                                     : Found::neither;
        };
        int lost = 0;
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE(std::string(label) + ": crash at step " + std::to_string(step) + " of " +
                         std::to_string(steps));
            restore();
            ASSERT_EQ(kqtest::runInChild(step, operation), platform::faults::crashStatus);
            for (size_t i = 0; i < replaced.size(); ++i) {
                const Found where = whereIs(i);
                ++found[i][size_t(where)];
                EXPECT_NE(where, Found::neither) << replaced[i].file;
            }
            for (size_t i = 0; i < untouched.size(); ++i) EXPECT_EQ(bytes(untouched[i]), before[i]) << untouched[i];
            if (next) {
                SCOPED_TRACE("after the next operation");
                ASSERT_EQ(kqtest::runInChild(-1, next), 0);
                bool whole = kept();
                for (size_t i = 0; i < replaced.size(); ++i) whole = whole && whereIs(i) != Found::neither;
                EXPECT_TRUE(whole);
                if (!whole) ++lost;
                restore();
                ASSERT_EQ(kqtest::runInChild(step, operation), platform::faults::crashStatus);
            }

            ASSERT_EQ(kqtest::runInChild(-1, operation), 0);
            for (size_t i = 0; i < replaced.size(); ++i) {
                EXPECT_EQ(bytes(archiveHost + replaced[i].file), fresh[i]) << replaced[i].file;
                EXPECT_FALSE(exists(archiveHost + replaced[i].beside)) << replaced[i].beside;
            }
        }
        EXPECT_EQ(lost, 0);
        for (size_t i = 0; i < replaced.size(); ++i)
            std::printf(
                "%s%s%s: %d steps; after the crash the previous file %d times, the new one %d times, "
                "the new one only beside its name %d times, neither %d times%s\n",
                label, replaced.size() > 1 ? ", " : "", replaced.size() > 1 ? replaced[i].file.c_str() : "", steps,
                found[i][0], found[i][1], found[i][2], found[i][3],
                next ? ("; lost after the next operation " + std::to_string(lost)).c_str() : "");
    }
};

// The next ordinary operation: the export of year `index` of the data file (the archives
// listed first, as the program does).
void exportYear(size_t index, const std::string& name) {
    archiveNames(archiveDir, "mn");
    DataFileReader data;
    if (data.open(dataPath) != ReadResult::ok) return;
    exportArchiveYear(data, yearRanges(data.tables().dates).at(index), (archiveDir + name).c_str());
}

TEST_F(ArchiveCrash, AnExportCutOffAnywhereKeepsTheYearsArchiveWhole) {
    ASSERT_TRUE(writeDataFile(dataPath, sample(6, bothYears(), 2)));
    auto exportLatestYear = [] {
        // The next run starts as the program does: the archives are listed first.
        archiveNames(archiveDir, "mn");
        DataFileReader data;
        if (data.open(dataPath) != ReadResult::ok) return;
        exportArchiveYear(data, yearRanges(data.tables().dates).back(), (archiveDir + "mn_1996.arh").c_str());
    };
    // A year archived before from an older data file, and a year archived for the first time.
    ASSERT_TRUE(writeDataFile((archiveDir + "mn_1996.arh").c_str(), sample(4, dates1996, 1)));
    const std::string older = bytes(archiveHost + "mn_1996.arh");
    for (const std::string& previous : {older, missing})
        runEveryCrashPoint(
            previous == missing ? "first export of a year" : "export over the year's archive",
            {{"mn_1996.arh", "mn_1996.$rh", previous}}, {"kq_daten/muenchen/mn_daten.qxs"}, exportLatestYear,
            [] { exportYear(0, "mn_1995.arh"); }, [this] { return yearExported(0, "mn_1995.arh"); });
}

// A run of both years commits the folder once, at its end: a year renamed in before that is
// whole under its name all the same, as a killed process leaves it.
TEST_F(ArchiveCrash, ARunOfYearsCutOffAnywhereKeepsEachYearsArchiveWhole) {
    ASSERT_TRUE(writeDataFile(dataPath, sample(6, bothYears(), 2)));
    auto exportBothYears = [] {
        archiveNames(archiveDir, "mn");
        DataFileReader data;
        if (data.open(dataPath) != ReadResult::ok) return;
        std::vector<ArchiveYear> run;
        for (const YearRange& year : yearRanges(data.tables().dates))
            run.push_back({year, archiveDir + "mn_" + year.text() + ".arh"});
        exportArchiveYears(data, run);
    };
    ASSERT_TRUE(writeDataFile((archiveDir + "mn_1995.arh").c_str(), sample(4, dates1995, 1)));
    ASSERT_TRUE(writeDataFile((archiveDir + "mn_1996.arh").c_str(), sample(4, dates1996, 1)));
    // The next ordinary operation: the join of the archives, which must find each year whole.
    runEveryCrashPoint(
        "export of both years",
        {{"mn_1995.arh", "mn_1995.$rh", bytes(archiveHost + "mn_1995.arh")},
         {"mn_1996.arh", "mn_1996.$rh", bytes(archiveHost + "mn_1996.arh")}},
        {"kq_daten/muenchen/mn_daten.qxs"}, exportBothYears,
        [] { joinArchives(archiveDir, "mn", archiveNames(archiveDir, "mn")); },
        [this] {
            const kqtest::QuoteImage joined = kqtest::readQuotesAt(archiveDir + "mn_daten.qxs");
            const std::vector<PackedDate> dates = bothYears();
            const bool kept = joined.whole && joined.dates == std::vector<int32_t>(dates.begin(), dates.end());
            std::filesystem::remove(driveC() / (archiveHost + "mn_daten.qxs"));
            EXPECT_TRUE(kept);
            return kept;
        });
}

TEST_F(ArchiveCrash, AJoinCutOffAnywhereKeepsTheJoinedFileWhole) {
    ASSERT_TRUE(writeDataFile(dataPath, sample(6, bothYears(), 2)));
    ASSERT_TRUE(writeDataFile((archiveDir + "mn_1995.arh").c_str(), sample(5, dates1995, 1)));
    ASSERT_TRUE(writeDataFile((archiveDir + "mn_1996.arh").c_str(), sample(6, dates1996, 2)));
    // The file an earlier join of 1995 alone left.
    ASSERT_TRUE(writeDataFile((archiveDir + "mn_daten.qxs").c_str(), sample(5, dates1995, 1)));
    const std::string previous = bytes(archiveHost + "mn_daten.qxs");
    const std::string year1995 = bytes(archiveHost + "mn_1995.arh"), year1996 = bytes(archiveHost + "mn_1996.arh");
    runEveryCrashPoint(
        "join", {{"mn_daten.qxs", "mn_temp.arh", previous}},
        {"kq_daten/muenchen/mn_daten.qxs", archiveHost + "mn_1995.arh", archiveHost + "mn_1996.arh"},
        [] { joinArchives(archiveDir, "mn", archiveNames(archiveDir, "mn")); }, [] { exportYear(1, "mn_1996.arh"); },
        [&] {
            const bool kept = yearExported(1, "mn_1996.arh") && bytes(archiveHost + "mn_1995.arh") == year1995;
            put(archiveHost + "mn_1996.arh", year1996);  // the archive the join reads, for the second run
            return kept;
        });
}

}  // namespace
