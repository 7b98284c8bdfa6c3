// The card code on the real platform layer: inp() through the ports back-end that the
// emulator registers, the platform's virtual clock and its [card] settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "card/card_config.h"
#include "card/card_device.h"
#include "cardemu/card_backend.h"
#include "platform/clock.h"
#include "platform/ports.h"
#include "platform_card.h"
#include "win/user.h"

// This test runs without the window system; the card code only reports a dead timer.
HWND GetFocus() { return 0; }
int MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

namespace {

struct Case {
    const char* source;
    const char* base;
    uint16_t programBase;
    bool answers;
    const char* text;  // expected at row, column; nullptr when no page is expected
    int row, column;
};

class CardOnPlatform : public ::testing::TestWithParam<Case> {};

void PrintTo(const Case& c, std::ostream* out) { *out << c.source << " card at " << c.base; }

TEST_P(CardOnPlatform, PageArrivesThroughTheConfiguredCard) {
    const Case& c = GetParam();
    const std::string data = std::string(KQ_CARD_TEST_DATA) + "/card/tti";
    const std::string source = std::strcmp(c.source, "tti") == 0 ? "tti:" + data : c.source;
    cardtest::configureEmulatedCard(source, c.base, 5000);
    ASSERT_EQ(platform::ports::configure(), "emulated");

    portBase = c.programBase;
    waitCount = 0;
    CardDevice device;
    device.busStop();
    EXPECT_EQ(device.writeRegisters(0, {0x00}), c.answers ? 1 : 0);
    EXPECT_EQ(device.writeRegisters(1, {0x04}), c.answers ? 1 : 0);
    const WORD page = std::strcmp(c.source, "tti") == 0 ? 151 : 433;
    device.requestPage(1, page, 0);
    // Polled without any wait in between, as the acquisition polls: the port reads alone
    // carry the clock on.
    bool received = false;
    for (int poll = 0; poll < 50000 && !received; ++poll) received = device.isPageReceived(1);
    EXPECT_EQ(received, c.text != nullptr);
    if (!received) return;
    waitTicks(2000);
    ASSERT_EQ(device.readPageMemory(1, 0, 0, 960), 1);
    const std::string text(device.receiveBuffer, 960);
    EXPECT_EQ(text.substr(size_t(40 * c.row + c.column), std::strlen(c.text)), c.text);
    if (page == 433) {
        EXPECT_EQ(text.substr(40 * 4 + 27, 6), "07.12.");  // the platform's date reaches the pages
    }
    EXPECT_EQ(cardemu::currentCard()->options().base, std::strtoul(c.base, nullptr, 16));
}

INSTANTIATE_TEST_SUITE_P(Sources, CardOnPlatform,
                         ::testing::Values(Case{"demo", "300", 0x300, true, "B\\RSE M]NCHEN", 1, 1},
                                           Case{"tti", "220", 0x220, true, "\x01ROT", 2, 0},
                                           Case{"demo", "220", 0x300, false, nullptr, 0, 0},
                                           Case{"none", "300", 0x300, true, nullptr, 0, 0}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.source) + "_card" + info.param.base + "_program" +
                                    std::to_string(info.param.programBase);
                         });

}  // namespace
