// A card device driving the test's emulated card through the platform's ports, on the virtual
// clock, for the tests that read the emulated broadcast page by page.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "card/card_config.h"
#include "card/card_device.h"
#include "card_test_platform.h"
#include "cardemu/emulated_card.h"
#include "platform/clock.h"

namespace cardtest {

// A fixed broadcast date whose clock runs with the virtual time, so pages carry the
// same date on every run.
inline std::tm decemberSeventh1996(uint64_t micros) {
    std::tm t{};
    t.tm_year = 96;
    t.tm_mon = 11;
    t.tm_mday = 7;
    const uint64_t seconds = micros / 1'000'000;
    t.tm_hour = int(10 + seconds / 3600 % 10);
    t.tm_min = int(seconds / 60 % 60);
    t.tm_sec = int(seconds % 60);
    return t;
}

class EmulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        portBase = 0x300;
        waitCount = 0;
        platform::clock::useVirtual(1000);
    }
    void TearDown() override { installCard(nullptr); }

    void useSource(std::unique_ptr<cardemu::PacketSource> source) {
        card = std::make_unique<cardemu::EmulatedCard>(std::move(source), platform::clock::nowMicros);
        installCard(card.get());
        ASSERT_EQ(device.writeRegisters(0, {0x00}), 1);
        ASSERT_EQ(device.writeRegisters(1, {0x04}), 1);
    }
    bool waitForPage(int chapter, double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.02) {
            if (device.isPageReceived(WORD(chapter))) return true;
            platform::clock::advanceMicros(20'000);
        }
        return false;
    }
    std::string readPage(int chapter) {
        std::memset(device.receiveBuffer, 0, sizeof device.receiveBuffer);
        EXPECT_EQ(device.readPageMemory(WORD(chapter), 0, 0, 960), 1);
        return std::string(device.receiveBuffer, 960);
    }
    std::string rowOf(const std::string& page, int row) { return page.substr(size_t(row) * 40, 40); }

    std::unique_ptr<cardemu::EmulatedCard> card;
    CardDevice device;
};

}  // namespace cardtest
