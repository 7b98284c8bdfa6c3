// Transport streams for the DVB teletext tests and benchmarks, made from T42 packets:
// libzvbi's TS multiplexer makes the teletext PES packets, this writer adds a programme
// association table and a programme map before every 25th frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cardemu/packet_source.h"

struct _vbi_dvb_mux;

namespace tstest {

struct TsOptions {
    int pid = 0x1F5;                 // the teletext stream
    bool teletextDescriptor = true;  // the programme map marks the stream as teletext
    int linesPerFrame = 32;          // 16 in each field
    int64_t firstPts = 900'000;      // 10 s on the 90 kHz clock
};

struct Ts {
    std::string bytes;
    std::vector<size_t> frameOffsets;  // where each frame's first teletext packet begins
};

// Writes a stream frame by frame (40 ms apart) into `out`, which the caller may empty at any
// time.
class TsWriter {
public:
    explicit TsWriter(std::string& out, const TsOptions& options = {});
    ~TsWriter();
    TsWriter(const TsWriter&) = delete;
    TsWriter& operator=(const TsWriter&) = delete;
    // One frame of at most linesPerFrame packets, half of them in each field; returns where
    // in `out` its teletext begins.
    size_t frame(const cardemu::Packet* packets, size_t count);

private:
    std::string& out;
    TsOptions options;
    _vbi_dvb_mux* mux;
    int patCounter = 0, pmtCounter = 0;
    int64_t frames = 0;
};

// Frames of linesPerFrame packets; a packet left over fills a last frame.
Ts makeTs(const std::vector<cardemu::Packet>& packets, const TsOptions& options = {});

// The packets a source sends in `seconds` of broadcast at `perSecond` packets a second.
std::vector<cardemu::Packet> packetsOf(cardemu::PacketSource& source, double seconds, double perSecond = 800);

// Writes bytes to a file in the scratch space of the test or benchmark.
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace tstest
