// The one clock of the platform: tick count, TOOLHELP's TimerCount and the local time.
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

#include "platform/faults.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace platform::clock {

namespace {

// 15 May 1996, 18:00 in the host's time zone; tm_mon counts from 0, and -1 lets mktime work out
// daylight saving time.
std::time_t defaultVirtualStart() {
    std::tm t{};
    t.tm_year = 1996 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 15;
    t.tm_hour = 18;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

struct State {
    bool virtualMode = false;
    uint64_t virtualUs = 0;
    uint32_t stepMs = 1;
    std::time_t virtualBase = 0;  // local time at virtual 0
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    uint64_t lastRealMs = std::numeric_limits<uint64_t>::max();
    void (*waitService)() = nullptr;
    uint64_t lastServiceUs = 0;
};

// Built on the first call, which also fixes the point from which real time is counted.
State& state() {
    static State s;
    return s;
}

uint64_t realMicros() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - state().start)
            .count());
}

// Runs the wait service when a period has passed since it last ran.
void serveIfDue() {
    State& s = state();
    if (!s.waitService) return;
    const uint64_t now = realMicros();
    if (now - s.lastServiceUs + 5000 < uint64_t(servicePeriodMs) * 1000) return;  // 5 ms early is on time
    s.lastServiceUs = now;
    s.waitService();
}

}  // namespace

void setWaitService(void (*service)()) { state().waitService = service; }

void useVirtual(uint64_t startMs) {
    State& s = state();
    s.virtualMode = true;
    s.virtualUs = startMs * 1000;
    s.stepMs = 1;
    // Shifted back by the start value so that localNow begins at the default date whatever startMs
    // is: with 5000 the base lies 5 seconds earlier and the clock adds them again.
    s.virtualBase = defaultVirtualStart() - std::time_t(startMs / 1000);
}

void useReal() { state().virtualMode = false; }

bool isVirtual() { return state().virtualMode; }

void setStep(uint32_t ms) { state().stepMs = ms; }

void advance(uint64_t ms) { advanceMicros(ms * 1000); }

void advanceMicros(uint64_t us) {
    // Without effect in real mode, where time cannot be pushed.
    if (state().virtualMode) state().virtualUs += us;
}

void setLocalTime(const std::tm& local) {
    State& s = state();
    std::tm copy = local;
    copy.tm_isdst = -1;
    // The virtual time already elapsed is taken off because localNow adds it again. In real mode
    // localNow does not use this base.
    s.virtualBase = std::mktime(&copy) - std::time_t(s.virtualUs / 1000000);
}

uint64_t nowMicros() {
    State& s = state();
    return s.virtualMode ? s.virtualUs : realMicros();
}

uint32_t tickCount() {
    State& s = state();
    if (s.virtualMode) {
        uint64_t ms = s.virtualUs / 1000;
        s.virtualUs += uint64_t(s.stepMs) * 1000;
        return uint32_t(ms);
    }
    uint64_t ms = realMicros() / 1000;
    if (ms == s.lastRealMs) {
        // Polled again within the millisecond: a waiting loop, so give the processor a rest.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        serveIfDue();
        ms = realMicros() / 1000;
    }
    s.lastRealMs = ms;
    return uint32_t(ms);
}

void sleep(uint32_t ms) {
    State& s = state();
    if (s.virtualMode) {
        s.virtualUs += uint64_t(ms) * 1000;
        return;
    }
    if (!s.waitService) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // In steps of the service period, so that a long sleep leaves nobody waiting for it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(servicePeriodMs)));
        serveIfDue();
    }
}

std::time_t localNow() {
    State& s = state();
    if (s.virtualMode) return s.virtualBase + std::time_t(s.virtualUs / 1000000);
    return std::time(nullptr);
}

}  // namespace platform::clock

DWORD GetTickCount() { return platform::clock::tickCount(); }

void Sleep(DWORD milliseconds) { platform::clock::sleep(milliseconds); }

BOOL TimerCount(TIMERINFO* info) {
    // Tested before the tick is read, so a failing call does not step the virtual clock.
    if (!info || platform::faults::takeNext(platform::faults::Operation::timerCount)) return FALSE;
    DWORD ms = platform::clock::tickCount();
    info->dwmsSinceStart = ms;
    info->dwmsThisVM = ms;
    return TRUE;
}

namespace dos {

std::time_t time(std::time_t* out) {
    std::time_t now = platform::clock::localNow();
    if (out) *out = now;
    return now;
}

std::tm* localtime(const std::time_t* when) {
    // One shared result: the next call overwrites what an earlier pointer refers to.
    static std::tm result;
    if (!when) return nullptr;
    return localtime_r(when, &result);
}

void exit(int status) {
    std::fprintf(stderr, "Programmende %d\n", status);
    std::fflush(nullptr);
    std::exit(status);
}

}  // namespace dos
