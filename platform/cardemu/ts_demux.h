// The MPEG-2 transport stream as far as DVB teletext needs it: our own packet filter and PES
// reassembly for one elementary stream, found through the programme tables when not given.
//
// Transport packet (188 bytes):
//   0      sync byte 0x47
//   1-2    transport error (bit 15), payload unit start (bit 14), priority, PID (13 bits)
//   3      scrambling (bits 7-6), adaptation field control (bits 5-4: 1 payload, 2 adaptation
//          field, 3 both), continuity counter (bits 3-0, counts packets with payload per PID)
//   4-     adaptation field (its length byte first), then the payload
// A payload that starts a PES packet or a table section has the payload unit start bit; a
// section payload begins with a pointer byte (bytes to skip to the section).
// Sections (PID 0: programme association, table 0x00; its programme map PIDs: table 0x02):
//   0 table id, 1-2 section length (12 bits, counts from byte 3 to the CRC's end), 3-7
//   header, programme association: 4-byte entries (programme number, PID) from byte 8;
//   programme map: 8-9 PCR PID, 10-11 programme info length (12 bits) and its descriptors,
//   then per stream: type, PID (13 bits), info length (12 bits), descriptors; a teletext
//   stream carries the descriptor with tag 0x56. The last 4 bytes are the MPEG-2 CRC-32.
// PES packet: 00 00 01, stream id, packet length (16 bits, 0 = unbounded), header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace cardemu {

class TsDemux {
public:
    static constexpr size_t packetSize = 188;
    static constexpr int anyPid = -1;
    static constexpr uint8_t teletextDescriptor = 0x56;

    // pid: the stream to take, or anyPid for the first teletext stream of a programme map.
    explicit TsDemux(int pid = anyPid);

    // Takes the next bytes of the stream, in pieces of any size: the packets do not depend on
    // where it is cut. Bytes before the first sync byte, and between packets when the sync is
    // lost, are passed over.
    void feed(const uint8_t* bytes, size_t size);
    // Forgets everything between packets (a partial packet, PES or section, the continuity
    // counters), keeping the stream chosen: for a stream that starts again from its beginning.
    void restart();

    // Each complete PES packet of the chosen stream, from its 00 00 01 on. A PES in which a
    // packet was lost (continuity error, transport error) is dropped.
    std::function<void(const uint8_t* pes, size_t size)> onPes;

    int pid() const { return chosenPid; }  // anyPid while no programme map has named one
    bool sawSync() const { return packets > 0; }
    bool sawPid() const { return pidPackets > 0; }  // packets of the chosen stream
    bool sawProgrammeMap() const { return mapsSeen > 0; }
    uint64_t continuityErrors() const { return lostPackets; }

private:
    void packet(const uint8_t* p);
    void tablePayload(int pid, const uint8_t* payload, size_t size, bool unitStart);
    void section(int pid, const uint8_t* s, size_t size);
    void pesPayload(const uint8_t* payload, size_t size, bool unitStart);
    void flushPes();

    int chosenPid;
    std::vector<uint8_t> carry;  // bytes of a packet not yet complete
    bool syncLost = false;       // searching for a sync byte that another follows a packet later
    std::vector<uint8_t> pes;
    bool pesGood = false;                          // collecting a PES that has lost nothing so far
    int lastCounter = -1;                          // continuity counter of the chosen stream
    std::map<int, std::vector<uint8_t>> sections;  // PID -> section being assembled
    std::map<int, bool> mapPids;                   // programme map PIDs from the association table
    uint64_t packets = 0, pidPackets = 0, mapsSeen = 0, lostPackets = 0;
};

// The MPEG-2 CRC-32 (polynomial 0x04C11DB7, initial 0xFFFFFFFF, no reflection); a section
// with its CRC gives 0.
uint32_t mpegCrc32(const uint8_t* bytes, size_t size);

}  // namespace cardemu
