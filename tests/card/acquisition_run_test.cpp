// The acquisition run without a window, on the emulated card's demo broadcast: every unlocked
// exchange page with all its subpages is received, in the order the run shows its steps; a
// locked page is left out; a cancel during a wait ends the run with nothing kept.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "card/card_config.h"
#include "cardemu/card_backend.h"
#include "pages/page_buffers.h"
#include "platform/clock.h"
#include "platform/ports.h"
#include "platform_card.h"
#include "quotes/acquisition/acquisition_run.h"

namespace {

// Records what the run shows and cancels after `waitsAllowed` polls (-1: never).
class RecordingHost : public RunHost {
public:
    void showStep(RunList list, const char* text) override {
        if (*text) steps.push_back(std::to_string(int(list)) + ":" + text);
    }
    void tellChipFailure(const char* text, const char*) override { failures.push_back(text); }
    bool keepWaiting() override { return waitsAllowed < 0 || waits++ < waitsAllowed; }
    void allocationFailed() override { FAIL() << "no memory"; }

    std::vector<std::string> steps, failures;
    int waitsAllowed = -1, waits = 0;
};

class RunOnTheDemo : public ::testing::Test {
protected:
    void SetUp() override {
        cardtest::configureEmulatedCard("demo", "300", 1000);
        platform::ports::install(nullptr);
        ASSERT_EQ(platform::ports::configure(), "emulated");
        portBase = 0x300;
        waitCount = 0;
        ASSERT_TRUE(allocatePageBuffers());
    }
    void TearDown() override { freePageBuffers(); }

    char pages[15][5] = {"433", "436", "441", "432", "440", "442", "435", "437",
                         "439", "438", "434", "",    "***", "***", "***"};
    CardDevice card;
    RecordingHost host;
};

std::set<std::string> pagesOf(const AcquisitionRun& run) {
    std::set<std::string> received;
    for (int i = 0; i < run.count(); ++i) received.insert(std::string(run.records()[i].key).substr(0, 3));
    return received;
}

TEST_F(RunOnTheDemo, EveryUnlockedPageIsReceivedWithItsSubpages) {
    AcquisitionRun run(card, host);
    ASSERT_TRUE(run.receive(pages, false));
    EXPECT_EQ(pagesOf(run),
              (std::set<std::string>{"432", "433", "434", "435", "436", "437", "438", "439", "440", "441", "442"}));
    for (int i = 1; i < run.count(); ++i)
        EXPECT_LT(std::string(run.records()[i - 1].key), std::string(run.records()[i].key)) << "sorted by key";
    EXPECT_EQ(run.droppedRecords, 0);
    EXPECT_EQ(host.failures, std::vector<std::string>{});
    // The first steps: the reception's label, then the first three pages requested in
    // chapters 1 to 3 and awaited in turn.
    ASSERT_GE(host.steps.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(host.steps.begin(), host.steps.begin() + 7),
              (std::vector<std::string>{"5:1", "0:f14330000", "1:f24360000", "2:f34410000", "3:a1", "3:a2", "3:a3"}));
}

TEST_F(RunOnTheDemo, ALockedPageIsLeftOutAndTwoReceptionsGiveOneRecordEach) {
    pages[1][0] = '\0';  // 436 locked
    AcquisitionRun run(card, host);
    ASSERT_TRUE(run.receive(pages, true));
    const std::set<std::string> received = pagesOf(run);
    EXPECT_FALSE(received.count("436"));
    EXPECT_EQ(received.size(), 10u);
    std::set<std::string> keys;
    for (int i = 0; i < run.count(); ++i) EXPECT_TRUE(keys.insert(run.records()[i].key).second) << "one record a key";
    EXPECT_EQ(std::count(host.steps.begin(), host.steps.end(), "5:2"), 1) << "the second reception";
}

TEST_F(RunOnTheDemo, ACancelDuringAWaitEndsTheRunWithNothingKept) {
    host.waitsAllowed = 3;
    AcquisitionRun run(card, host);
    EXPECT_FALSE(run.receive(pages, false));
    EXPECT_EQ(run.count(), 0);
    EXPECT_EQ(run.records(), nullptr);
}

}  // namespace
