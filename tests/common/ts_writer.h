// Transport streams for the DVB teletext tests and benchmarks, made from T42 packets:
// libzvbi's TS multiplexer makes the teletext PES packets, this writer adds a programme
// association table and a programme map before every 25th frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cardemu/packet_source.h"

namespace tstest {

struct TsOptions {
    int pid = 0x1F5;                  // the teletext stream
    bool teletextDescriptor = true;   // the programme map marks the stream as teletext
    int linesPerFrame = 32;           // 16 in each field
    int64_t firstPts = 900'000;       // 10 s on the 90 kHz clock
};

struct Ts {
    std::string bytes;
    std::vector<size_t> frameOffsets;   // where each frame's first teletext packet begins
};

// Frames of linesPerFrame packets, 40 ms apart; a packet left over fills a last frame.
Ts makeTs(const std::vector<cardemu::Packet>& packets, const TsOptions& options = {});

// The packets a source sends in `seconds` of broadcast at `perSecond` packets a second.
std::vector<cardemu::Packet> packetsOf(cardemu::PacketSource& source, double seconds, double perSecond = 800);

// Writes bytes to a file in the scratch space of the test or benchmark.
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace tstest
