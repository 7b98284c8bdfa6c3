// The transport stream demultiplexer and the DVB teletext source on any bytes, fed in pieces
// whose size the first input byte chooses, followed by three frames of a valid stream.
//
// Properties: the PES packets do not depend on how the stream is cut into pieces; each begins
// with 00 00 01 and is as long as its length field says; together they hold no more bytes than
// the stream; the source sends only whole packets that decode, no more than the stream's
// teletext data units (46 bytes each) could carry; after any bytes the demultiplexer finds the
// valid stream again: its last two PES packets come last and whole, and the source sends the
// lines of its second frame last (the third waits for a frame to follow, as on the air).
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "cardemu/packet_source.h"
#include "cardemu/teletext.h"
#include "cardemu/ts_demux.h"
#include "fuzz_support.h"
#include "ts_writer.h"

namespace {

using namespace kqfuzz;
using cardemu::Packet;
using cardemu::TsDemux;

constexpr int teletextPid = 0x1F5;
constexpr int linesPerFrame = 32;
constexpr size_t dataUnitSize = 46;

using PesList = std::vector<std::vector<uint8_t>>;

// Page 100 and its rows, each line told apart by its text.
std::vector<Packet> validLines() {
    std::vector<Packet> lines;
    for (int n = 0; n < 3 * linesPerFrame; ++n) {
        uint8_t text[40];
        std::memset(text, ' ', sizeof text);
        std::snprintf(reinterpret_cast<char*>(text), sizeof text, "Zeile %d", n);
        if (n % 24 == 0) lines.push_back(cardemu::makeHeaderPacket(1, 0x00, 0, {}, text));
        else lines.push_back(cardemu::makeRowPacket(1, n % 24, text));
    }
    return lines;
}

const tstest::Ts& validStream() {
    static const tstest::Ts ts = [] {
        tstest::TsOptions options;
        options.pid = teletextPid;
        options.linesPerFrame = linesPerFrame;
        return tstest::makeTs(validLines(), options);
    }();
    return ts;
}

std::string_view validBytes() { return validStream().bytes; }

PesList demultiplexed(int pid, std::string_view bytes, size_t piece, TsDemux* demux = nullptr) {
    TsDemux own(pid);
    TsDemux& d = demux ? *demux : own;
    PesList pes;
    d.onPes = [&](const uint8_t* p, size_t size) { pes.emplace_back(p, p + size); };
    const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t done = 0; done < bytes.size(); done += piece) d.feed(at + done, std::min(piece, bytes.size() - done));
    return pes;
}

void checkPesPackets(const PesList& pes, size_t streamSize) {
    size_t total = 0;
    for (const auto& p : pes) {
        KQ_FUZZ_CHECK(p.size() >= 6 && p[0] == 0 && p[1] == 0 && p[2] == 1);
        const size_t length = size_t(p[4] << 8 | p[5]);
        KQ_FUZZ_CHECK(length == 0 || p.size() == 6 + length);
        total += p.size();
    }
    KQ_FUZZ_CHECK(total <= streamSize);
}

void checkDemux(std::string_view bytes, size_t piece) {
    for (int pid : {teletextPid, TsDemux::anyPid}) {
        const PesList inPieces = demultiplexed(pid, bytes, piece);
        KQ_FUZZ_CHECK(inPieces == demultiplexed(pid, bytes, bytes.size() + 1));
        checkPesPackets(inPieces, bytes.size());
    }
    static const PesList valid = demultiplexed(teletextPid, validBytes(), validBytes().size());
    KQ_FUZZ_CHECK(valid.size() >= 3);
    TsDemux demux(teletextPid);
    PesList pes = demultiplexed(teletextPid, bytes, piece, &demux);
    const PesList after = demultiplexed(teletextPid, validBytes(), piece, &demux);
    KQ_FUZZ_CHECK(after.size() >= 2);
    KQ_FUZZ_CHECK(std::equal(after.end() - 2, after.end(), valid.end() - 2));
}

// Every line the source sends for the stream, read as a live stream from a file.
std::vector<Packet> sentLines(std::string_view bytes) {
    const std::string path = scratchFolder() + "/strom.ts";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    KQ_FUZZ_CHECK(fd >= 0);
    auto source = cardemu::openTsStream(fd, teletextPid, true);
    std::vector<Packet> lines;
    Packet packet;
    // A live stream gives nothing only when everything read has been sent.
    for (uint64_t now = 1'000'000; source->nextPacket(packet, now); now += 2'000) lines.push_back(packet);
    return lines;
}

void checkSource(std::string_view bytes) {
    std::vector<Packet> lines = sentLines(bytes);
    KQ_FUZZ_CHECK(lines.size() * dataUnitSize <= bytes.size());
    for (const Packet& p : lines) KQ_FUZZ_CHECK(cardemu::decodePacket(p).valid);

    const std::string followed = std::string(bytes) + std::string(validBytes());
    lines = sentLines(followed);
    static const std::vector<Packet> valid = validLines();
    KQ_FUZZ_CHECK(lines.size() >= size_t(linesPerFrame));
    // The last frame stays with libzvbi until a next one begins.
    KQ_FUZZ_CHECK(std::equal(lines.end() - linesPerFrame, lines.end(), valid.end() - 2 * linesPerFrame));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = 1 + size_t(data[0]) * 3;
    std::string_view bytes = bytesOf(data + 1, size - 1);
    checkDemux(bytes, piece);
    checkSource(bytes);
    return 0;
}
