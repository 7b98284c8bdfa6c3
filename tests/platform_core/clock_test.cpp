/*
 * Checks the virtual clock behind GetTickCount, TimerCount and the dos time calls, and that the
 * clock can be switched to real time. The readings share one clock: a tick reading gives the
 * current value and then adds the step. The expected numbers therefore depend on how many readings
 * came before, and a call added in between shifts the later ones.
 */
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

TEST_F(Clock, PollingLoopEnds) {
    // A wait of the kind the card code does: poll until 2000 ms have passed.
    DWORD start = GetTickCount();
    int polls = 0;
    while (GetTickCount() - start < 2000) ++polls;
    // The first comparison sees a difference of 1, the 2000th sees 2000 and ends the loop, so 1999
    // rounds count.
    EXPECT_EQ(polls, 1999);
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

TEST_F(Clock, RealModeIsMonotonic) {
    platform::clock::useReal();
    EXPECT_FALSE(platform::clock::isVirtual());
    DWORD a = GetTickCount();
    DWORD b = GetTickCount();
    EXPECT_LE(a, b);
    std::time_t host = std::time(nullptr);
    EXPECT_LE(std::abs(dos::time(nullptr) - host), 2);
    platform::clock::useVirtual();
}

}  // namespace
