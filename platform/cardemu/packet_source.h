// A broadcast: the endless stream of T42 packets that one teletext service sends.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "teletext.h"

namespace cardemu {

// The local calendar time at a moment of the platform clock (microseconds).
using LocalTime = std::function<std::tm(uint64_t microseconds)>;

class PacketSource {
public:
    virtual ~PacketSource() = default;
    // The packet for the broadcast slot at `microseconds` (the platform clock); false when the
    // source has nothing to send in that slot (a live stream between its packets, a
    // recording before its next presentation time, a source that has stopped).
    virtual bool nextPacket(Packet& packet, uint64_t microseconds) = 0;
};

// T42: 42-byte packets one after the other. A capture file is replayed in a loop (a
// truncated last packet is passed over); a named pipe, a device or "-" (standard input) is a
// live stream, read at the writer's pace without ever waiting for it. Packets with
// undecodable addresses or parity errors are passed over.
std::unique_ptr<PacketSource> openT42File(const std::string& hostPath, std::string* error = nullptr);
// A live T42 stream on an open descriptor (made non-blocking; closed with the source when
// owned). At most a few fields are read ahead of the card.
std::unique_ptr<PacketSource> openT42Stream(int fd, bool owned);
// A live T42 stream from a TCP server, "host:port" ("[v6 address]:port"). When the server
// closes the connection a new one is tried once a second.
std::unique_ptr<PacketSource> openT42Tcp(const std::string& hostAndPort, std::string* error = nullptr);

// Teletext of a DVB transport stream (EN 300 472), "path" or "path#pid": without a PID the
// first stream that a programme map marks with the teletext descriptor. A recording (a
// regular file) is sent at its presentation times and starts over at its end; a named pipe
// or "-" (standard input) is a live stream. A recording without teletext is refused with the
// reason.
std::unique_ptr<PacketSource> openTsSource(const std::string& pathAndPid, std::string* error = nullptr);
// A live transport stream on an open descriptor (made non-blocking; closed when owned).
std::unique_ptr<PacketSource> openTsStream(int fd, int pid, bool owned);
// A DVB demux device, "device#pid": the stream's transport packets read from the device.
std::unique_ptr<PacketSource> openDvbDemux(const std::string& deviceAndPid, std::string* error = nullptr);

// A directory of TTI page files; see tti_source.cpp. The headers show the time of
// localTime (the host's local time when none is given).
std::unique_ptr<PacketSource> openTtiDirectory(const std::string& hostPath, std::string* error = nullptr,
                                               LocalTime localTime = nullptr);

}  // namespace cardemu
