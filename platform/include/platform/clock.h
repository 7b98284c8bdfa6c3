// The one clock behind GetTickCount, TimerCount and dos::time/localtime.
//
// Real mode (the default): milliseconds on the monotonic clock since the program started, and
// the host's local time. Reading the tick count twice within one millisecond sleeps ~200 us
// first, so a loop that polls it waits without keeping a processor core busy; a wait that
// knows its end sleeps (Sleep) and costs nothing at all. A wait service set by the window layer
// runs within both every 50 ms.
//
// Virtual mode (tests): time starts at a given millisecond; every read of GetTickCount or
// TimerCount moves it on by `step` ms (so polling loops progress); advance() moves it on
// explicitly. The local date and time start at 1996-05-15 18:00:00 unless set, and run on with
// the virtual milliseconds.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform::clock {

void useVirtual(uint64_t startMs = 0);
void useReal();
bool isVirtual();

void setStep(uint32_t ms);  // virtual mode: advance per tick read (default 1)
void advance(uint64_t ms);  // virtual mode: move time on
void advanceMicros(uint64_t us);
void setLocalTime(const std::tm& local);  // virtual mode: local date and time now

// Microseconds since start without moving virtual time on (for the platform's own models).
uint64_t nowMicros();

// Milliseconds since start as the program sees them (moves virtual time on by one step).
uint32_t tickCount();

// Sleep: the real clock sleeps, the virtual clock moves on by `ms`.
void sleep(uint32_t ms);

// Work that must not wait for a long real wait of the program: while the program sleeps or
// polls the clock, `service` runs every servicePeriodMs (the window layer answers assistive
// technology there). nullptr removes it.
constexpr uint32_t servicePeriodMs = 50;
void setWaitService(void (*service)());

// Local time now, as seconds of the host's calendar.
std::time_t localNow();

}  // namespace platform::clock
