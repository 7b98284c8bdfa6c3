// The platform services the card code needs, as a small test double: port input goes to
// the card the test installs, the clock is virtual (every GetTickCount or TimerCount read
// moves it on by one millisecond, Sleep by its length), and message boxes are recorded instead of shown.
// Programs that use it link nothing of the platform core's clock or ports, which define the
// same functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cardemu {
class EmulatedCard;
}

namespace cardtest {

void installCard(cardemu::EmulatedCard* card);  // nullptr: nothing answers, reads float high
uint64_t nowMicros();                           // read without moving the clock on
void advanceMicros(uint64_t micros);
void setMicros(uint64_t micros);  // sets the virtual clock, also backwards
void setTimerFails(bool fails);
void setRealClock(bool real);  // benchmarks: the monotonic clock

extern std::vector<uint16_t> portsRead;  // every port inp() was given
extern bool recordPorts;
extern std::vector<std::string> messages;  // text of every message box shown

}  // namespace cardtest
