// The emulated card fed arbitrary sequences of port reads: each input byte reads one of the
// four ports (low two bits) and, with its top bit, lets some broadcast time pass first.
//
// Properties: a read answers the data line in bit 0 and 1 in every other bit, and the line is
// the wired AND of both drivers; only the chip's own address is acknowledged; the chip's
// register pointer stays within its 16 registers.
#include "cardemu/emulated_card.h"
#include "fuzz_support.h"

namespace {

// Page 100 and two rows, over and over.
class SmallBroadcast : public cardemu::PacketSource {
public:
    bool nextPacket(cardemu::Packet& packet, uint64_t) override {
        uint8_t text[40];
        for (int i = 0; i < 40; ++i) text[i] = uint8_t('A' + (i + n) % 26);
        if (n % 3 == 0) packet = cardemu::makeHeaderPacket(1, 0x00, 0, cardemu::HeaderControl{}, text);
        else packet = cardemu::makeRowPacket(1, n % 3, text);
        ++n;
        return true;
    }

private:
    int n = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t now = 0;
    cardemu::EmulatedCard card(std::make_unique<SmallBroadcast>(), [&] { return now; });
    card.monitor().enabled = true;
    const uint16_t base = card.options().base;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] & 0x80) now += uint64_t(data[i] & 0x7C) * 50;
        uint8_t value = card.read(uint16_t(base + (data[i] & 3)));
        KQ_FUZZ_CHECK((value | 1) == 0xFF);
        KQ_FUZZ_CHECK((value & 1) == (card.dataLine() ? 1 : 0));
        KQ_FUZZ_CHECK(card.chip().pointer() < 16);
        if (card.monitor().transfers.size() > 64) card.monitor().clear();
    }
    for (const cardemu::BusTransfer& t : card.monitor().transfers)
        if (t.addressAcknowledged) KQ_FUZZ_CHECK((t.address & 0xFE) == 0x22);
    KQ_FUZZ_CHECK(card.read(uint16_t(base + 4)) == 0xFF);
    return 0;
}
