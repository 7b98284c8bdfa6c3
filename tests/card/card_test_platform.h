// The card tests on the platform core: the test's own emulated card installed as the ports
// back-end behind inp(), with every port read recorded on demand, and message boxes recorded
// instead of shown (these programs link no window system). The clock is the core's virtual
// clock (platform/clock.h); a failing timer is the core's fault `timerCount`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cardemu {
class EmulatedCard;
}

namespace cardtest {

// Installs a ports back-end that hands every read to `card`; nullptr: nothing answers, reads float high.
void installCard(cardemu::EmulatedCard* card);

extern std::vector<uint16_t> portsRead;  // every port inp() was given
extern bool recordPorts;
extern std::vector<std::string> messages;  // text of every message box shown

}  // namespace cardtest
