// The transfer's save cut off by a crash at every step of the file layer, each in a child
// process that ends there as if killed; then the next day's transfer, after which nothing saved
// before is lost, and (from a fresh cut) the same save run once more as the user would after
// starting the program again.
//
// After the crash an independent reader finds the previous day or the new one whole: in the
// data file, or (while the data file is not whole) in its backup. After the second run the
// new day is saved whole and no earlier price is lost.

#include "acquisition_fixture.h"
#include "crash_points.h"
#include "quote_reader.h"
#include "quotes/database/data_file.h"
#include "quotes/database/last_day_file.h"

namespace {

constexpr PackedDate day1 = 19961220;
constexpr PackedDate day2 = 19961223;
// Every question answered Yes, every message with OK.
int answerYes(const platform::MessageBoxInfo& info) { return (info.flags & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; }

class SaveCrash : public AcquisitionTest {
protected:
    void SetUp() override {
        AcquisitionTest::SetUp();
        writeData({day1}, {{"ALPHA AG", "MNVI", 0, 12000, 9000, {10000}},
                           {"BETA BANK", "MNVA", 1, 5000, 4000, {4500}},
                           {"GAMMA", "MNKM", 2, 300, 300, {0}}});
        LastDayTable lastDay;
        lastDay.entries = {{0, 10000}, {1, 4500}, {2, 0}};
        ASSERT_TRUE(writeLastDayFile(lastDayPath, lastDay));
        previous = get(dataFile);
        fs::copy(root / "C", root / "vorher", fs::copy_options::recursive);
    }

    // The drive as it was before the first save.
    void restoreDrive() {
        fs::remove_all(root / "C");
        fs::copy(root / "vorher", root / "C", fs::copy_options::recursive);
    }

    // One save as the program at its start would do it: the last-day table read from its
    // file, every question answered Yes.
    static void startProgram() {
        readLastDayFile(lastDayPath, *lastDayTableFor("mn"));
        platform::setMessageBoxHook(answerYes);
    }
    static void save() {
        auto t = todaysTable();
        QuoteMerge(0).mergeQuotes(*t);
    }

    // The next ordinary transfer, of the day after.
    static void saveNextDay() {
        auto t = table(
            {entry("ALPHA AG", "MNVI1", "11500"), entry("BETA BANK", "MNVA2", "4700"), entry("GAMMA", "MNKM3", "320")},
            "19961224");
        QuoteMerge(0).mergeQuotes(*t);
    }

    // After the next transfer the tests' own reader finds every day before it with every price:
    // the first day, the cut-off day where it was saved, and the next day; the last-day file and
    // the protocol files whole.
    static bool nothingLost() {
        const kqtest::QuoteImage data = kqtest::readQuotesAt(dataPath);
        const std::vector<std::vector<int32_t>> days = {{10000, 4500, 0}, {11250, 4600, 310}, {11500, 4700, 320}};
        bool kept = data.whole && data.securities.size() == 3 && data.dates.size() >= 2 && data.dates.front() == day1 &&
                    data.dates.back() == 19961224 &&
                    (data.dates.size() == 2 || (data.dates.size() == 3 && data.dates[1] == day2));
        for (size_t k = 0; kept && k < data.dates.size(); ++k) {
            const std::vector<int32_t>& day = days[k == 0 ? 0 : k + 1 == data.dates.size() ? 2 : 1];
            for (int16_t n = 0; kept && n < 3; ++n) kept = data.securities.at(n).prices[k] == day[size_t(n)];
        }
        const kqtest::LastDayImage lastDay = kqtest::readLastDayAt(lastDayPath);
        kept = kept && lastDay.whole && lastDay.prices.size() == 3 && lastDay.prices.at(0) == 11500;
        kept = kept && kqtest::readNewNamesAt(newPath).whole && kqtest::readMissingAt(missPath).whole;
        EXPECT_TRUE(kept);
        return kept;
    }

    static std::unique_ptr<QuoteTable> todaysTable() {
        return table({entry("ALPHA AG", "MNVI1", "11250"), entry("BETA BANK", "MNVA2", "4600"),
                      entry("GAMMA", "MNKM3", "310"), entry("DELTA", "MNVA2", "777")});
    }

    // The state of the day's data as an independent reader finds it.
    enum class State { previous, saved, neither };
    State dataState(const std::string& newDay) {
        std::string data = get(dataFile);
        if (data == previous) return State::previous;
        if (data == newDay) return State::saved;
        // A data file cut off: its backup must hold the previous day whole.
        if (checkDataFile(dataPath) != ReadResult::ok && get(backupFile) == previous) return State::previous;
        return State::neither;
    }

    std::string previous;
};

TEST_F(SaveCrash, EveryStepCutOffLeavesADayWholeAndTheNextSaveSavesIt) {
    // An ordinary save gives the new day.
    startProgram();
    save();
    platform::setMessageBoxHook({});
    const std::string newDay = get(dataFile);
    ASSERT_NE(newDay, previous);

    int lastDayNotWhole = 0;
    const auto found = kqtest::cutOffAtEveryStep({
        "the transfer's save",
        [&] { restoreDrive(); },
        save,
        startProgram,
        [&]() -> std::string {
            // Whole under its name, or beside it where the crash came between the renames.
            if (!kqtest::readLastDayAt(lastDayPath).whole) ++lastDayNotWhole;
            const State state = dataState(newDay);
            return state == State::previous ? "previous day" : state == State::saved ? "new day" : "";
        },
        [&] {
            DataFile file;
            ASSERT_EQ(readDataFile(dataPath, file), ReadResult::ok);
            EXPECT_EQ(file.tables.dates.front(), day1);
            EXPECT_EQ(file.tables.dates.back(), day2);
            // Rows in number order: ALPHA, BETA, GAMMA (DELTA is only listed as new).
            ASSERT_EQ(file.rows.size(), 3u);
            EXPECT_EQ(file.rows[0].front(), 10000);
            EXPECT_EQ(file.rows[1].front(), 4500);
            EXPECT_EQ(file.rows[0].back(), 11250);
            EXPECT_EQ(file.rows[2].back(), 310);
            LastDayTable lastDay;
            EXPECT_EQ(readLastDayFile(lastDayPath, lastDay), ReadResult::ok);
        },
        saveNextDay,
        nothingLost,
    });
    EXPECT_GT(found.at("steps"), 10);
    EXPECT_EQ(found.count("neither"), 0u);
    EXPECT_EQ(lastDayNotWhole, 0);
    EXPECT_EQ(found.at(kqtest::lostAfterNextOperation), 0);
}

}  // namespace
