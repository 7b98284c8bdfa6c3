/*
 * Turns teletext packets into a transport stream held in a string. Frames pass through libzvbi's
 * multiplexer, whose callback appends the finished transport packets to the caller's string, while
 * the two tables are built by hand and appended directly. Both paths write to the same string, so
 * the order of the calls is the order in the stream. The frame counter sets the time stamps and
 * decides when the tables recur.
 */
#include "ts_writer.h"

#include <libzvbi.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "cardemu/ts_demux.h"

namespace tstest {

namespace {

constexpr int mapPid = 0x100;
constexpr int videoPid = 0x101;

// One section in one transport packet: pointer byte 0, the section, stuffing.
void putSection(std::string& out, int pid, std::vector<uint8_t> section, int& counter) {
    // The 12-byte association table gives 12 + 4 - 3 = 13. The length must be in place before the
    // checksum is taken, as the checksum covers it.
    const size_t length = section.size() + 4 - 3;  // from byte 3 on, with the CRC
    section[1] = uint8_t(0xB0 | length >> 8);
    section[2] = uint8_t(length);
    const uint32_t crc = cardemu::mpegCrc32(section.data(), section.size());
    for (int shift = 24; shift >= 0; shift -= 8) section.push_back(uint8_t(crc >> shift));
    std::string packet(cardemu::TsDemux::packetSize, char(0xFF));
    packet[0] = 0x47;
    packet[1] = char(0x40 | pid >> 8);
    packet[2] = char(pid);
    // The low four bits count the packets of one PID and wrap from 15 to 0, which is why the two
    // tables keep separate counters.
    packet[3] = char(0x10 | (counter++ & 0x0F));
    packet[4] = 0;
    std::memcpy(packet.data() + 5, section.data(), section.size());
    out += packet;
}

void putTables(std::string& out, const TsOptions& options, int& patCounter, int& pmtCounter) {
    putSection(out, 0, {0x00, 0, 0, 0x00, 0x01, 0xC1, 0, 0, 0x00, 0x01, uint8_t(0xE0 | mapPid >> 8), uint8_t(mapPid)},
               patCounter);
    std::vector<uint8_t> map = {0x02, 0, 0, 0x00, 0x01, 0xC1, 0, 0, uint8_t(0xE0 | videoPid >> 8), uint8_t(videoPid),
                                0xF0, 0};
    // A video stream first, as in every broadcast, then the teletext stream (stream type 6,
    // private PES data).
    for (uint8_t b : {uint8_t(0x02), uint8_t(0xE0 | videoPid >> 8), uint8_t(videoPid), uint8_t(0xF0), uint8_t(0)})
        map.push_back(b);
    const std::vector<uint8_t> descriptor = {cardemu::TsDemux::teletextDescriptor, 5, 'd', 'e', 'u', 0x09, 0x00};
    const size_t infoLength = options.teletextDescriptor ? descriptor.size() : 0;
    for (uint8_t b :
         {uint8_t(0x06), uint8_t(0xE0 | options.pid >> 8), uint8_t(options.pid), uint8_t(0xF0), uint8_t(infoLength)})
        map.push_back(b);
    if (options.teletextDescriptor) map.insert(map.end(), descriptor.begin(), descriptor.end());
    putSection(out, mapPid, map, pmtCounter);
}

}  // namespace

// The multiplexer keeps this as the callback's argument, so the writer must stay at one address; a
// copy would share the multiplexer and delete it twice.
TsWriter::TsWriter(std::string& out, const TsOptions& options) : out(out), options(options) {
    mux = vbi_dvb_ts_mux_new(
        unsigned(options.pid),
        [](vbi_dvb_mux*, void* writer, const uint8_t* packet, unsigned int size) {
            static_cast<TsWriter*>(writer)->out.append(reinterpret_cast<const char*>(packet), size);
            return vbi_bool(TRUE);
        },
        this);
}

TsWriter::~TsWriter() { vbi_dvb_mux_delete(mux); }

size_t TsWriter::frame(const cardemu::Packet* packets, size_t count) {
    if (frames % 25 == 0) putTables(out, options, patCounter, pmtCounter);
    // Taken after the tables, so the offset skips them and points at the teletext.
    const size_t begin = out.size();
    const int perField = options.linesPerFrame / 2;
    std::vector<vbi_sliced> lines;
    for (size_t n = 0; n < count && n < size_t(options.linesPerFrame); ++n) {
        vbi_sliced line{};
        line.id = VBI_SLICED_TELETEXT_B;
        line.line = unsigned(int(n) < perField ? 7 + int(n) : 320 + int(n) - perField);
        std::memcpy(line.data, packets[n].data(), 42);
        lines.push_back(line);
    }
    // 3600 ticks of the 90 kHz clock are 40 ms, so frame 25 is stamped 90000 ticks after the
    // first.
    vbi_dvb_mux_feed(mux, lines.data(), unsigned(lines.size()), VBI_SLICED_TELETEXT_B, nullptr, nullptr,
                     options.firstPts + frames * 3600);
    ++frames;
    return begin;
}

Ts makeTs(const std::vector<cardemu::Packet>& packets, const TsOptions& options) {
    Ts ts;
    TsWriter writer(ts.bytes, options);
    for (size_t first = 0; first < packets.size(); first += size_t(options.linesPerFrame)) {
        ts.frameOffsets.push_back(
            writer.frame(packets.data() + first, std::min(packets.size() - first, size_t(options.linesPerFrame))));
    }
    return ts;
}

std::vector<cardemu::Packet> packetsOf(cardemu::PacketSource& source, double seconds, double perSecond) {
    std::vector<cardemu::Packet> packets;
    // Half a second at 800 gives 400 time slots, 1250 microseconds apart; a slot for which the
    // source has no packet is skipped, so the result can be shorter.
    const uint64_t count = uint64_t(seconds * perSecond);
    cardemu::Packet packet;
    for (uint64_t i = 0; i < count; ++i)
        if (source.nextPacket(packet, uint64_t(double(i) * 1e6 / perSecond))) packets.push_back(packet);
    return packets;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace tstest
