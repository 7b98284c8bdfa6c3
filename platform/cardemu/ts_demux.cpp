#include "ts_demux.h"

#include <algorithm>

namespace cardemu {

namespace {

constexpr uint8_t syncByte = 0x47;
constexpr int patPid = 0;

int pidOf(const uint8_t* p) { return (p[1] & 0x1F) << 8 | p[2]; }
// Counts the bytes after the first three, so callers add 3 for the whole section and must have
// three bytes at hand.
size_t sectionLength(const uint8_t* s) { return size_t((s[1] & 0x0F) << 8 | s[2]); }

}  // namespace

uint32_t mpegCrc32(const uint8_t* bytes, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint32_t(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000 ? crc << 1 ^ 0x04C11DB7 : crc << 1;
    }
    return crc;
}

TsDemux::TsDemux(int pid) : chosenPid(pid) {}

// The counts and mapPids stay as well as the chosen stream, so sawSync and its like still answer
// for the time before. A PES in progress is dropped, not delivered.
void TsDemux::restart() {
    carry.clear();
    syncLost = false;
    pes.clear();
    pesGood = false;
    lastCounter = -1;
    sections.clear();
}

void TsDemux::feed(const uint8_t* bytes, size_t size) {
    carry.insert(carry.end(), bytes, bytes + size);
    size_t at = 0;
    for (;;) {
        if (!syncLost) {
            // In step, one sync byte at the expected place is enough; the stricter test for two
            // applies only after a loss.
            if (carry.size() - at < packetSize) break;
            if (carry[at] == syncByte) {
                packet(carry.data() + at);
                at += packetSize;
                continue;
            }
            syncLost = true;
            ++at;
        }
        // Lost sync: the next sync byte that another one follows a packet later. The search
        // waits for that byte, so that where the stream is cut into pieces changes nothing.
        while (at + packetSize < carry.size() && !(carry[at] == syncByte && carry[at + packetSize] == syncByte)) ++at;
        // The byte a packet later has not arrived. syncLost stays set, so the next feed resumes
        // the search from here with at most 188 bytes carried over.
        if (at + packetSize >= carry.size()) break;
        syncLost = false;
    }
    carry.erase(carry.begin(), carry.begin() + long(at));
}

void TsDemux::packet(const uint8_t* p) {
    ++packets;
    const int pid = pidOf(p);
    const bool transportError = p[1] & 0x80;
    const bool unitStart = p[1] & 0x40;
    const int control = p[3] >> 4 & 3;
    const int counter = p[3] & 0x0F;
    size_t offset = 4;
    if (control & 2) offset += 1 + size_t(p[4]);
    if (offset > packetSize) return;  // an adaptation field longer than the packet
    // An adaptation field up to the packet's end leaves no payload, whatever the control says.
    const bool hasPayload = (control & 1) && offset < packetSize;

    if (pid == chosenPid) {
        ++pidPackets;
        if (transportError) {
            pesGood = false;
            return;
        }
        if (!hasPayload) return;
        if (lastCounter >= 0 && counter == lastCounter) return;  // a packet sent twice
        if (lastCounter >= 0 && counter != ((lastCounter + 1) & 0x0F)) {
            ++lostPackets;
            pesGood = false;
            pes.clear();
        }
        lastCounter = counter;
        pesPayload(p + offset, packetSize - offset, unitStart);
        return;
    }
    if (transportError || !hasPayload) return;
    if (pid == patPid || (chosenPid == anyPid && mapPids.count(pid)))
        tablePayload(pid, p + offset, packetSize - offset, unitStart);
}

void TsDemux::tablePayload(int pid, const uint8_t* payload, size_t size, bool unitStart) {
    std::vector<uint8_t>& s = sections[pid];
    if (unitStart) {
        const size_t pointer = payload[0];
        if (1 + pointer > size) return;
        // The end of the previous section comes before the pointer's target.
        s.insert(s.end(), payload + 1, payload + 1 + pointer);
        // The old section may end in the bytes before the pointer's target. If it is still
        // incomplete, the assign below discards it.
        if (s.size() >= 3 && s.size() >= 3 + sectionLength(s.data()))
            section(pid, s.data(), 3 + sectionLength(s.data()));
        s.assign(payload + 1 + pointer, payload + size);
    } else {
        // Without a section start there is no way to tell where in a section these bytes belong.
        if (s.empty()) return;
        s.insert(s.end(), payload, payload + size);
    }
    // Complete sections, one after the other; stuffing (0xFF) ends the packet's sections.
    while (s.size() >= 3 && s[0] != 0xFF && s.size() >= 3 + sectionLength(s.data())) {
        const size_t length = 3 + sectionLength(s.data());
        section(pid, s.data(), length);
        s.erase(s.begin(), s.begin() + long(length));
    }
    if (!s.empty() && s[0] == 0xFF) s.clear();
}

void TsDemux::section(int pid, const uint8_t* s, size_t size) {
    if (size < 12 || mpegCrc32(s, size) != 0) return;  // damaged, or too short for a table
    const size_t end = size - 4;                       // the CRC
    if (pid == patPid && s[0] == 0x00) {
        for (size_t at = 8; at + 4 <= end; at += 4) {
            const int programme = s[at] << 8 | s[at + 1];
            // An entry 00 01 E1 00 is programme 1 with its map on PID 0x100; the mask removes
            // three reserved bits.
            if (programme != 0) mapPids[(s[at + 2] & 0x1F) << 8 | s[at + 3]] = true;  // 0 names the network table
        }
        return;
    }
    // Once a stream is chosen, later maps are ignored, so the first match wins.
    if (s[0] != 0x02 || chosenPid != anyPid) return;
    ++mapsSeen;
    size_t at = 12 + size_t((s[10] & 0x0F) << 8 | s[11]);
    while (at + 5 <= end) {
        const int streamPid = (s[at + 1] & 0x1F) << 8 | s[at + 2];
        const size_t infoLength = size_t((s[at + 3] & 0x0F) << 8 | s[at + 4]);
        // Capped at the CRC, so an overlong info length cannot lead the descriptor loop past the
        // section.
        const size_t infoEnd = std::min(end, at + 5 + infoLength);
        for (size_t d = at + 5; d + 2 <= infoEnd; d += 2 + size_t(s[d + 1])) {
            if (s[d] == teletextDescriptor) {
                chosenPid = streamPid;
                // The new stream's counter may begin anywhere; -1 accepts its first packet without
                // a gap.
                lastCounter = -1;
                return;
            }
        }
        at = infoEnd;
    }
}

void TsDemux::pesPayload(const uint8_t* payload, size_t size, bool unitStart) {
    if (unitStart) {
        // A PES of length 0 has no end of its own and is delivered only here, when the next one
        // starts.
        flushPes();
        pes.assign(payload, payload + size);
        pesGood = true;
    } else {
        if (!pesGood) return;
        pes.insert(pes.end(), payload, payload + size);
    }
    // A PES with a length is complete as soon as all its bytes are there.
    if (pes.size() >= 6) {
        // The length leaves out the first six bytes: 178 means 184 in total, one full payload.
        // Anything beyond is trimmed.
        const size_t length = size_t(pes[4] << 8 | pes[5]);
        if (length != 0 && pes.size() >= 6 + length) {
            pes.resize(6 + length);
            flushPes();
        }
    }
}

void TsDemux::flushPes() {
    bool complete = pesGood && pes.size() >= 6 && pes[0] == 0 && pes[1] == 0 && pes[2] == 1;
    const size_t length = complete ? size_t(pes[4] << 8 | pes[5]) : 0;
    if (length != 0 && pes.size() < 6 + length) complete = false;  // cut short
    if (complete && onPes) onPes(pes.data(), pes.size());
    // Cleared after the callback, so the pointer given to onPes holds only during that call.
    pes.clear();
    pesGood = false;
}

}  // namespace cardemu
