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
    // The next packet of the stream; false when the source has nothing to send at all.
    // microseconds: the broadcast time of this packet on the platform clock.
    virtual bool nextPacket(Packet& packet, uint64_t microseconds) = 0;
};

// A T42 capture file (42-byte packets one after the other), replayed in a loop. A truncated
// last packet and packets with undecodable addresses or parity errors are passed over.
std::unique_ptr<PacketSource> openT42File(const std::string& hostPath, std::string* error = nullptr);

// A directory of TTI page files; see tti_source.cpp. The headers show the time of
// localTime (the host's local time when none is given).
std::unique_ptr<PacketSource> openTtiDirectory(const std::string& hostPath, std::string* error = nullptr,
                                               LocalTime localTime = nullptr);

}  // namespace cardemu
