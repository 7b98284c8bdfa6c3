// The emulated ISA teletext card. It sees nothing but byte reads of its four ports:
//   base + 0 releases the clock line, base + 1 pulls it low,
//   base + 2 releases the data line, base + 3 pulls it low;
// every read returns the data line in bit 0 (the others read 1). The data line is the
// wired AND of the master's and the chip's drivers. An I2C slave answers at 0x22/0x23 and
// hands the bytes to the decoder chip model, which is fed by a broadcast of T42 packets
// at a fixed rate on the platform clock. The packets due are worked off lazily whenever a
// bus transfer begins (a START condition), so a card nobody talks to costs nothing.
// The chip sees a video signal whenever the card has a source, and a text signal while the
// source has sent a packet within the last 200 ms of broadcast time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "decoder_chip.h"
#include "packet_source.h"

namespace cardemu {

// What the chip saw on the bus, for tests.
struct BusTransfer {
    uint64_t startMicros = 0;  // clock at the START condition
    uint8_t address = 0;
    bool addressAcknowledged = false;
    bool stopped = false;          // ended by a STOP condition
    std::vector<uint8_t> written;  // data bytes the chip received
    std::vector<uint8_t> read;     // bytes the chip sent
    std::vector<bool> masterAcks;  // per byte read: the master acknowledged it
    std::vector<uint8_t> bits;     // data line level at every rising clock edge
};

struct BusMonitor {
    bool enabled = false;
    std::vector<BusTransfer> transfers;
    void clear() { transfers.clear(); }
};

struct CardOptions {
    uint16_t base = 0x300;
    double fieldsPerSecond = 50;
    int linesPerField = 16;
};

class EmulatedCard {
public:
    using Clock = std::function<uint64_t()>;  // microseconds, monotonic

    EmulatedCard(std::unique_ptr<PacketSource> source, Clock clock, CardOptions options = {});

    uint8_t read(uint16_t port);

    DecoderChip& chip() { return decoder; }
    BusMonitor& monitor() { return busMonitor; }
    const CardOptions& options() const { return cardOptions; }
    bool dataLine() const { return masterSda && slaveSda; }
    bool clockLine() const { return scl; }
    // Works off the packets due at the clock's present time (done at every START).
    void catchUp();
    uint64_t packetsDelivered() const { return delivered; }
    // False for a card whose source could not be opened (or "none"): it never finds a page.
    bool hasSource() const { return source != nullptr; }
    // Fault for tests: when it returns true for a transfer (counted from 0 at every START)
    // the chip does not acknowledge that transfer's address.
    std::function<bool(uint64_t transfer)> refuseTransfer;
    uint64_t transfersStarted() const { return startCount; }
    // The broadcast time (clock microseconds) of the packet with which a chapter last found
    // the page it was asked for; 0 before the first find.
    uint64_t foundMicros(int chapter) const { return found[chapter & 7]; }
    // Microseconds of broadcast that one packet takes.
    double packetMicros() const { return 1e6 / (cardOptions.fieldsPerSecond * cardOptions.linesPerField); }

private:
    enum class State { idle, address, write, read, ignore };

    void setClock(bool high);
    void setMasterData(bool high);
    void start();
    void stop();
    void rise();
    void fall();
    void loadReadByte();
    void deliver(const Packet& packet, uint64_t at);
    BusTransfer* current() {
        return busMonitor.enabled && !busMonitor.transfers.empty() ? &busMonitor.transfers.back() : nullptr;
    }

    std::unique_ptr<PacketSource> source;
    Clock clock;
    CardOptions cardOptions;
    DecoderChip decoder;
    BusMonitor busMonitor;

    bool scl = true, masterSda = true, slaveSda = true;
    State state = State::idle;
    bool ackPhase = false;        // the slave drives the ninth clock
    bool masterAckPhase = false;  // the master drives the ninth clock of a read
    bool masterAcknowledged = false;
    int bitCount = 0;
    uint8_t shift = 0;
    uint8_t sending = 0;
    bool addressIsRead = false;

    int64_t startMicros = 0;  // clock time of packet 0 (moves when the clock is set back)
    uint64_t delivered = 0;
    uint64_t startCount = 0;
    int64_t lastPacketMicros = 0;  // broadcast time of the last packet the source sent
    bool textSignal = false;
    uint64_t found[DecoderChip::chapters] = {};
};

}  // namespace cardemu
