// The broadcast sources on any file, feeding the decoder chip: a T42 capture or a TTI page
// file (the first input byte chooses), and the chip driven through its registers by the
// remaining bytes' low bits between the packets.
//
// Properties: a source sends only packets whose address decodes; a source that opened sends
// packets without end; the chip's register pointer stays within its 16 registers; its status
// byte reads back what its memory holds.
#include <filesystem>
#include <fstream>

#include "cardemu/decoder_chip.h"
#include "cardemu/packet_source.h"
#include "fuzz_support.h"

namespace {

using namespace kqfuzz;
namespace fs = std::filesystem;

std::unique_ptr<cardemu::PacketSource> openSource(bool tti, std::string_view bytes) {
    fs::path folder = fs::path(scratchFolder()) / "quelle";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    fs::path file = folder / (tti ? "p100.tti" : "mitschnitt.t42");
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    auto localTime = [](uint64_t) {
        std::tm t{};
        t.tm_year = 96, t.tm_mon = 4, t.tm_mday = 15, t.tm_hour = 18;
        return t;
    };
    return tti ? cardemu::openTtiDirectory(folder.string(), nullptr, localTime) : cardemu::openT42File(file.string());
}

// Requests a page in chapter 0 and reads its status byte through the memory registers.
void request(cardemu::DecoderChip& chip, uint8_t page) {
    chip.beginWrite();
    for (uint8_t b : {uint8_t(2), uint8_t(0x00), uint8_t(0x01), uint8_t(page >> 4), uint8_t(page & 0x0F)})
        chip.writeByte(b);
    chip.endTransfer();
}

uint8_t readStatus(cardemu::DecoderChip& chip, int chapter) {
    chip.beginWrite();
    chip.writeByte(0);
    chip.writeByte(0);  // register 11 reads the memory, not the signal
    chip.endTransfer();
    chip.beginWrite();
    for (uint8_t b : {uint8_t(8), uint8_t(chapter), uint8_t(cardemu::DecoderChip::statusRow),
                      uint8_t(cardemu::DecoderChip::statusColumn)})
        chip.writeByte(b);
    chip.endTransfer();
    chip.beginWrite();
    chip.writeByte(11);
    chip.endTransfer();
    uint8_t value = chip.readByte();
    chip.endTransfer();
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    bool tti = data[0] & 1;
    std::string_view bytes = bytesOf(data + 1, size - 1);
    auto source = openSource(tti, bytes);
    if (!source) return 0;
    cardemu::DecoderChip chip;
    request(chip, data[0]);
    cardemu::Packet packet;
    for (int i = 0; i < 600; ++i) {
        KQ_FUZZ_CHECK(source->nextPacket(packet, uint64_t(i) * 1250));
        KQ_FUZZ_CHECK(cardemu::decodePacket(packet).valid);
        chip.receivePacket(packet);
        if (i % 50 == 0) {
            // The register bytes come from the input, so that every register sees odd values too.
            chip.beginWrite();
            for (size_t k = 0; k < 4 && i / 50 * 4 + k < bytes.size(); ++k)
                chip.writeByte(uint8_t(bytes[i / 50 * 4 + k]));
            chip.endTransfer();
            KQ_FUZZ_CHECK(chip.pointer() < 16);
        }
    }
    for (int chapter = 0; chapter < cardemu::DecoderChip::chapters; ++chapter)
        KQ_FUZZ_CHECK(readStatus(chip, chapter) ==
                      chip.memory(chapter, cardemu::DecoderChip::statusRow, cardemu::DecoderChip::statusColumn));
    return 0;
}
