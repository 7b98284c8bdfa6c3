// The platform's own emulated card, chosen through its [card] settings, on the virtual clock
// on the evening of 7 December 1996, for the tests that read it as the program does.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "demo/demo_card.h"
#include "platform/clock.h"

namespace cardtest {

inline void configureEmulatedCard(const std::string& source, const char* base, uint64_t clockStartMs) {
    setenv("KQ_CARD_PORT", "emulated", 1);
    setenv("KQ_CARD_SOURCE", source.c_str(), 1);
    setenv("KQ_CARD_BASE", base, 1);
    platform::clock::useVirtual(clockStartMs);
    std::tm day{};
    day.tm_year = 96;
    day.tm_mon = 11;
    day.tm_mday = 7;
    day.tm_hour = 18;
    platform::clock::setLocalTime(day);
    demo::registerDemoCard();
}

}  // namespace cardtest
