// The emulated card against an independent teletext receiver: libzvbi decodes the same
// packets the chip model takes, and the pages must read the same.
#include <gtest/gtest.h>
#include <libzvbi.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "card/card_config.h"
#include "card/card_device.h"
#include "card_test_platform.h"
#include "cardemu/emulated_card.h"
#include "demo/demo_service.h"
#include "emulator_fixture.h"

using namespace cardemu;
using namespace demo;
using cardtest::decemberSeventh1996;
using cardtest::EmulatorTest;

namespace {

// Hands every packet of a source to libzvbi as well, one video frame (two fields of
// teletext lines) per decode call, as a capture driver delivers them.
class ZvbiTee : public PacketSource {
public:
    explicit ZvbiTee(std::unique_ptr<PacketSource> inner) : inner(std::move(inner)), vbi(vbi_decoder_new()) {
        // libzvbi keeps pages in its cache only while someone listens for them.
        vbi_event_handler_register(
            vbi, VBI_EVENT_TTX_PAGE, [](vbi_event*, void*) {}, nullptr);
    }
    ~ZvbiTee() override { vbi_decoder_delete(vbi); }
    bool nextPacket(Packet& packet, uint64_t micros) override {
        if (!inner->nextPacket(packet, micros)) return false;
        const uint64_t packetFrame = micros / 40'000;
        if (packetFrame != frame || lines == 32) flush();
        frame = packetFrame;
        sliced[lines] = vbi_sliced{};
        sliced[lines].id = VBI_SLICED_TELETEXT_B;
        sliced[lines].line = lines < 16 ? 7 + lines : 320 + lines - 16;
        std::memcpy(sliced[lines].data, packet.data(), 42);
        ++lines;
        return true;
    }
    void flush() {
        if (lines) vbi_decode(vbi, sliced, lines, double(frame) * 0.04);
        lines = 0;
    }
    std::unique_ptr<PacketSource> inner;
    vbi_decoder* vbi;
    vbi_sliced sliced[32];
    int lines = 0;
    uint64_t frame = 0;
};

// The German national option as a receiver shows it.
char32_t germanG0(uint8_t code) {
    static const std::map<uint8_t, char32_t> national = {
        {0x23, U'#'}, {0x24, U'$'}, {0x40, U'§'}, {0x5B, U'Ä'}, {0x5C, U'Ö'}, {0x5D, U'Ü'}, {0x5E, U'^'},
        {0x5F, U'_'}, {0x60, U'°'}, {0x7B, U'ä'}, {0x7C, U'ö'}, {0x7D, U'ü'}, {0x7E, U'ß'}};
    code &= 0x7F;
    if (code < 0x20) return U' ';
    const auto it = national.find(code);
    return it != national.end() ? it->second : char32_t(code);
}

TEST_F(EmulatorTest, DemoPagesReadAsLibzvbiDecodesThem) {
    auto tee = std::make_unique<ZvbiTee>(std::make_unique<DemoService>(decemberSeventh1996));
    ZvbiTee* zvbi = tee.get();
    useSource(std::move(tee));
    struct Case {
        int page, subpage;
    } cases[] = {{100, 0}, {110, 2}, {160, 0}, {432, 1}, {432, 3}, {436, 0}, {440, 0}, {441, 0}, {442, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page * 100 + c.subpage);
        ASSERT_EQ(device.requestPage(1, WORD(c.page), WORD(c.subpage)), 1);
        ASSERT_TRUE(waitForPage(1, 30));
        waitTicks(2000);
        const std::string chip = readPage(1);

        zvbi->flush();
        vbi_page page;
        ASSERT_TRUE(vbi_fetch_vt_page(zvbi->vbi, &page, vbi_dec2bcd(c.page),
                                      c.subpage ? vbi_dec2bcd(c.subpage) : VBI_ANY_SUBNO, VBI_WST_LEVEL_1, 25, FALSE));
        int differences = 0, letters = 0;
        for (int row = 0; row < 24; ++row) {
            for (int column = row == 0 ? 8 : 0; column < (row == 0 ? 32 : 40); ++column) {
                const char32_t expected = page.text[row * page.columns + column].unicode;
                const char32_t got = germanG0(uint8_t(chip[size_t(row) * 40 + column]));
                if (expected != got) ++differences;
                if (got != U' ') ++letters;
            }
        }
        vbi_unref_page(&page);
        EXPECT_EQ(differences, 0);
        EXPECT_GT(letters, 100);
    }
}

}  // namespace
