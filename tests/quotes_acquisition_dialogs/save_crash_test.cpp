// The transfer's save cut off by a crash at every step of the file layer, each in a child
// process that ends there as if killed; then the same save run once more as the user would
// after starting the program again.
//
// After the crash an independent reader finds the previous day or the new one whole: in the
// data file, or (while the data file is not whole) in its backup. After the second run the
// new day is saved whole and no earlier price is lost.
#include <map>

#include "acquisition_fixture.h"
#include "crash_points.h"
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
    // The same in a child process, cut off at `crashStep` (none with -1).
    static int saveInChild(int crashStep) { return kqtest::runInChild(crashStep, save, startProgram); }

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
    // An ordinary save gives the new day and the number of steps it takes.
    startProgram();
    const int steps = kqtest::stepsOf(save);
    platform::setMessageBoxHook({});
    const std::string newDay = get(dataFile);
    ASSERT_GT(steps, 10);
    ASSERT_NE(newDay, previous);

    std::map<State, int> afterCrash;
    int lastDayCutShort = 0;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE("crash at step " + std::to_string(step) + " of " + std::to_string(steps));
        restoreDrive();
        ASSERT_EQ(saveInChild(step), platform::faults::crashStatus);
        State state = dataState(newDay);
        ++afterCrash[state];
        EXPECT_NE(state, State::neither);
        LastDayTable lastDay;
        if (readLastDayFile(lastDayPath, lastDay) != ReadResult::ok) ++lastDayCutShort;

        ASSERT_EQ(saveInChild(-1), 0);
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
        EXPECT_EQ(readLastDayFile(lastDayPath, lastDay), ReadResult::ok);
    }
    std::printf(
        "save crash test: %d steps; after the crash the previous day %d times, the new day %d times, "
        "neither %d times; last-day file cut short %d times\n",
        steps, afterCrash[State::previous], afterCrash[State::saved], afterCrash[State::neither], lastDayCutShort);
}

}  // namespace
