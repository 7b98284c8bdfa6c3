// A T42 capture: 42-byte packets back to back, as teletext capture tools write them.
#include <fstream>
#include <iterator>
#include <vector>

#include "packet_source.h"

namespace cardemu {

namespace {

class T42File : public PacketSource {
public:
    explicit T42File(std::vector<Packet> packets) : packets(std::move(packets)) {}
    bool nextPacket(Packet& packet, uint64_t) override
    {
        if (packets.empty()) return false;
        packet = packets[position];
        position = (position + 1) % packets.size();
        return true;
    }

private:
    std::vector<Packet> packets;
    size_t position = 0;
};

}  // namespace

std::unique_ptr<PacketSource> openT42File(const std::string& hostPath, std::string* error)
{
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + hostPath;
        return nullptr;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Packet> packets;
    for (size_t offset = 0; offset + 42 <= bytes.size(); offset += 42) {   // a cut-off last packet is dropped
        Packet p;
        for (size_t i = 0; i < 42; ++i) p[i] = uint8_t(bytes[offset + i]);
        if (decodePacket(p).valid) packets.push_back(p);                 // damaged packets are passed over
    }
    if (packets.empty()) {
        if (error) *error = hostPath + " holds no readable teletext packet";
        return nullptr;
    }
    return std::make_unique<T42File>(std::move(packets));
}

}  // namespace cardemu
