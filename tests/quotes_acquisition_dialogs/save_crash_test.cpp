// The transfer's save cut off by a crash at every step of the file layer, each in a child
// process that ends there as if killed; then the same save run once more as the user would
// after starting the program again.
//
// After the crash an independent reader finds the previous day or the new one whole: in the
// data file, or (while the data file is not whole) in its backup. After the second run the
// new day is saved whole and no earlier price is lost.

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

    int lastDayCutShort = 0;
    const auto found = kqtest::cutOffAtEveryStep({
        "the transfer's save",
        [&] { restoreDrive(); },
        save,
        startProgram,
        [&]() -> std::string {
            LastDayTable lastDay;
            if (readLastDayFile(lastDayPath, lastDay) != ReadResult::ok) ++lastDayCutShort;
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
    });
    EXPECT_GT(found.at("steps"), 10);
    EXPECT_EQ(found.count("neither"), 0u);
    std::printf("save crash test: last-day file cut short %d times\n", lastDayCutShort);
}

}  // namespace
