#include <chrono>
#include <cstdlib>
#include <ctime>

#include "fixture.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace {

class Clock : public ScratchDrives {};

TEST_F(Clock, VirtualTicksAdvanceByStep) {
    platform::clock::useVirtual(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(GetTickCount(), 1001u);
    TIMERINFO info{sizeof(TIMERINFO), 0, 0};
    ASSERT_TRUE(TimerCount(&info));
    EXPECT_EQ(info.dwmsSinceStart, 1002u);
    // The reading of 1002 has already added the old step of 1, so the next gives 1003. From there
    // steps of 10 apply: 1013, then 1023, to which advance(2000) adds up to 3023.
    platform::clock::setStep(10);
    EXPECT_EQ(GetTickCount(), 1003u);
    EXPECT_EQ(GetTickCount(), 1013u);
    platform::clock::advance(2000);
    EXPECT_EQ(platform::clock::nowMicros(), 3023000u);  // reading the micros does not move time
    EXPECT_EQ(platform::clock::nowMicros(), 3023000u);
    EXPECT_EQ(GetTickCount(), 3023u);
    EXPECT_FALSE(TimerCount(nullptr));
}

TEST_F(Clock, InjectedTimerFaultsFailTimerCountUntilUsedUp) {
    platform::clock::useVirtual(1000);
    platform::faults::failNext(platform::faults::Operation::timerCount, "", 2);
    TIMERINFO info{sizeof(TIMERINFO), 7, 7};
    EXPECT_FALSE(TimerCount(&info));
    EXPECT_FALSE(TimerCount(&info));
    EXPECT_EQ(info.dwmsSinceStart, 7u);  // a failed reading leaves the block as it was
    EXPECT_EQ(GetTickCount(), 1000u);    // and does not move the clock on
    ASSERT_TRUE(TimerCount(&info));
    EXPECT_EQ(info.dwmsSinceStart, 1001u);
}

TEST_F(Clock, LocalDateRunsOnVirtualTime) {
    std::time_t now = dos::time(nullptr);
    std::tm* t = dos::localtime(&now);
    EXPECT_EQ(t->tm_year + 1900, 1996);
    EXPECT_EQ(t->tm_mon + 1, 5);
    EXPECT_EQ(t->tm_mday, 15);
    EXPECT_EQ(t->tm_hour, 18);

    std::tm set{};
    set.tm_year = 96;
    set.tm_mon = 11;
    set.tm_mday = 31;
    set.tm_hour = 23;
    set.tm_min = 59;
    set.tm_sec = 59;
    platform::clock::setLocalTime(set);
    // 23:59:59 plus 1.5 s is half a second into 1 January, so second, day and year roll over
    // together.
    platform::clock::advance(1500);
    std::time_t later;
    dos::time(&later);
    t = dos::localtime(&later);
    EXPECT_EQ(t->tm_year + 1900, 1997);
    EXPECT_EQ(t->tm_yday, 0);
    EXPECT_EQ(t->tm_sec, 0);
}

// The real clock: Sleep lasts at least its time on the tick count, TimerCount reads the same
// clock, and dos::time is the host's.
TEST_F(Clock, RealTicksFollowTheHostClock) {
    platform::clock::useReal();
    EXPECT_FALSE(platform::clock::isVirtual());
    const auto hostBefore = std::chrono::steady_clock::now();
    const DWORD before = GetTickCount();
    Sleep(30);
    const DWORD after = GetTickCount();
    const auto hostMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hostBefore).count();
    EXPECT_GE(after - before, 30u);
    EXPECT_LE(after - before, DWORD(hostMs) + 1);
    TIMERINFO info{sizeof(TIMERINFO), 0, 0};
    ASSERT_TRUE(TimerCount(&info));
    EXPECT_GE(info.dwmsSinceStart, after);
    EXPECT_LE(std::abs(dos::time(nullptr) - std::time(nullptr)), 2);
    platform::clock::useVirtual();
}

// A loop polling the real tick count rests about 200 us whenever the millisecond has not moved
// on: in 20 ms it reads the clock at most once per new millisecond and once per rest.
TEST_F(Clock, ARealPollingLoopLeavesTheProcessorFree) {
    platform::clock::useReal();
    const DWORD start = GetTickCount();
    int polls = 0;
    while (GetTickCount() - start < 20) ++polls;
    EXPECT_LE(polls, 20 * 5 + 20 + 3);
    platform::clock::useVirtual();
}

// During a long real Sleep the wait service runs in every period, and never more often.
int serviceRuns = 0;

TEST_F(Clock, TheWaitServiceRunsDuringALongSleep) {
    platform::clock::useReal();
    serviceRuns = 0;
    platform::clock::setWaitService([] { ++serviceRuns; });
    const auto start = std::chrono::steady_clock::now();
    Sleep(120);
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    platform::clock::setWaitService(nullptr);
    platform::clock::useVirtual();
    EXPECT_GE(serviceRuns, 1);
    EXPECT_LE(serviceRuns, elapsedMs / 45 + 1) << elapsedMs << " ms";
}

}  // namespace
