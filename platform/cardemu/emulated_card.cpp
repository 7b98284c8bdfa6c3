/*
 * Turns single port reads into line changes on a two-wire bus and plays the slave's side bit by
 * bit. Clock edges go to rise(), which samples the line, and fall(), which moves the state on and
 * changes the slave's driver; a data edge while the clock is high becomes start() or stop().
 * start() runs catchUp() first, so the decoder has taken the packets due before the address is
 * clocked in.
 */
#include "emulated_card.h"

#include <algorithm>
#include <cmath>

namespace cardemu {

namespace {
// After a long pause (the program did not talk to the card for a while) only the latest
// seconds of broadcast are worked off; a receiver would have missed the rest just as well.
constexpr double maxBacklogSeconds = 4.0;
// Broadcast time without a packet after which the chip no longer sees a text signal.
constexpr int64_t textSignalTimeoutMicros = 200'000;
}  // namespace

EmulatedCard::EmulatedCard(std::unique_ptr<PacketSource> packetSource, Clock clockSource, CardOptions options)
    : source(std::move(packetSource)), clock(std::move(clockSource)), cardOptions(options) {
    // Both values divide in packetTime, so zero or a negative number falls back to the defaults.
    if (cardOptions.fieldsPerSecond <= 0) cardOptions.fieldsPerSecond = 50;
    if (cardOptions.linesPerField <= 0) cardOptions.linesPerField = 16;
    startMicros = clock ? int64_t(clock()) : 0;
    lastPacketMicros = startMicros;
    textSignal = source != nullptr;
    decoder.setSignal(source != nullptr, textSignal);
}

uint8_t EmulatedCard::read(uint16_t port) {
    // The subtraction wraps at 16 bits: with base 0x300, port 0x2FF gives 0xFFFF and ends in the
    // default case.
    const uint16_t offset = uint16_t(port - cardOptions.base);
    switch (offset) {
    case 0: setClock(true); break;
    case 1: setClock(false); break;
    case 2: setMasterData(true); break;
    case 3: setMasterData(false); break;
    default: return 0xFF;
    }
    // Sampled after the line has moved, so the read that pulls the clock low already returns what
    // fall() put on the data line.
    return uint8_t(0xFE | (masterSda && slaveSda ? 1 : 0));
}

void EmulatedCard::catchUp() {
    if (!source || !clock) return;
    const int64_t now = int64_t(clock());
    const double rate = cardOptions.fieldsPerSecond * cardOptions.linesPerField;  // packets per second
    const double packetTime = 1e6 / rate;
    const int64_t sentUntil = startMicros + int64_t(double(delivered) * packetTime);
    // One packet time and 1 µs of slack keep rounding from passing for a clock set back.
    if (now < sentUntil - int64_t(packetTime) - 1) {
        // The clock was set back (a test starts its virtual clock anew): the broadcast goes
        // on from here instead of standing still until the clock is back where it was.
        startMicros = now - int64_t(double(delivered) * packetTime);
        // The old value would lie in the future and hold the text signal on until the clock had
        // passed it.
        lastPacketMicros = now;
        return;
    }
    if (now <= startMicros) return;
    // At 50 fields of 16 lines a packet takes 1250 µs, so 10,000 µs after the start 8 are due,
    // slots 0 to 7.
    const uint64_t due = uint64_t(double(now - startMicros) / packetTime);
    const uint64_t maxBacklog = uint64_t(rate * maxBacklogSeconds);
    if (due > delivered + maxBacklog) delivered = due - maxBacklog;
    Packet packet;
    while (delivered < due) {
        // startMicros turns negative when the clock is set back near zero; unclamped, the cast to
        // unsigned would give a huge time.
        const int64_t at = std::max<int64_t>(startMicros + int64_t(double(delivered) * packetTime), 0);
        if (source->nextPacket(packet, uint64_t(at))) {
            deliver(packet, uint64_t(at));
            lastPacketMicros = at;
        }
        // Counts slots, empty ones included; otherwise a silent source would keep the loop from
        // ending.
        ++delivered;
    }
    // A source that has sent nothing for a while has lost its text signal; the picture is
    // still there. Only a change is passed on, so that a test may set the chip's signal.
    const bool text = now - lastPacketMicros <= textSignalTimeoutMicros;
    if (text != textSignal) {
        textSignal = text;
        decoder.setSignal(true, text);
    }
}

void EmulatedCard::deliver(const Packet& packet, uint64_t at) {
    bool searching[DecoderChip::chapters];
    for (int c = 0; c < DecoderChip::chapters; ++c) searching[c] = decoder.searching(c);
    decoder.receivePacket(packet);
    // A chapter that stopped searching during this packet found its page in it, so it gets the
    // slot's time, not the later time of the catch-up.
    for (int c = 0; c < DecoderChip::chapters; ++c)
        if (searching[c] && !decoder.searching(c)) found[c] = at;
}

void EmulatedCard::setMasterData(bool high) {
    // Compares the wired line, not the master's driver: while the slave holds it low, the master's
    // changes make no START or STOP.
    const bool before = masterSda && slaveSda;
    masterSda = high;
    const bool after = masterSda && slaveSda;
    if (scl && before != after) {
        if (!after) start();
        else stop();
    }
}

void EmulatedCard::setClock(bool high) {
    if (high == scl) return;
    scl = high;
    if (high) rise();
    else fall();
}

void EmulatedCard::start() {
    if (state != State::idle) decoder.endTransfer();  // a repeated START
    catchUp();
    ++startCount;
    state = State::address;
    ackPhase = masterAckPhase = false;
    // The clock is still high here; its next fall finds no bits counted and does nothing.
    bitCount = 0;
    shift = 0;
    slaveSda = true;
    if (busMonitor.enabled) {
        busMonitor.transfers.emplace_back();
        busMonitor.transfers.back().startMicros = clock ? clock() : 0;
    }
}

void EmulatedCard::stop() {
    if (state != State::idle) decoder.endTransfer();
    // The clock rise before a STOP may have been counted as a data bit; going idle discards it,
    // since start() clears the count.
    state = State::idle;
    slaveSda = true;
    ackPhase = masterAckPhase = false;
    if (BusTransfer* t = current()) t->stopped = true;
}

void EmulatedCard::loadReadByte() {
    sending = decoder.readByte();
    bitCount = 0;
    // Runs on a falling edge, so bit 7 is on the line before the master's next rise.
    slaveSda = sending & 0x80;
    if (BusTransfer* t = current()) t->read.push_back(sending);
}

void EmulatedCard::rise() {
    const bool level = masterSda && slaveSda;
    if (state != State::idle)
        if (BusTransfer* t = current()) t->bits.push_back(level);
    switch (state) {
    case State::address:
    case State::write:
        if (!ackPhase) {
            // The first bit ends up in bit 7 after eight rises.
            shift = uint8_t(shift << 1 | (level ? 1 : 0));
            ++bitCount;
        }
        break;
    case State::read:
        if (masterAckPhase) {
            masterAcknowledged = !level;
            if (BusTransfer* t = current()) t->masterAcks.push_back(masterAcknowledged);
        } else {
            ++bitCount;
        }
        break;
    default: break;
    }
}

void EmulatedCard::fall() {
    switch (state) {
    case State::address:
        if (ackPhase) {
            ackPhase = false;
            slaveSda = true;
            if (addressIsRead) {
                state = State::read;
                loadReadByte();
            } else {
                state = State::write;
                bitCount = 0;
                shift = 0;
            }
        } else if (bitCount == 8) {
            // The mask drops the direction bit, so 0x22 and 0x23 both match. startCount already
            // includes this transfer, hence the minus one.
            const bool ours = (shift & 0xFE) == 0x22 && !(refuseTransfer && refuseTransfer(startCount - 1));
            if (BusTransfer* t = current()) {
                t->address = shift;
                t->addressAcknowledged = ours;
            }
            if (ours) {
                addressIsRead = shift & 1;
                if (!addressIsRead) decoder.beginWrite();
                ackPhase = true;
                slaveSda = false;
            } else {
                // The data line stays released, which the master reads as no acknowledge, and
                // nothing more happens until the next START or STOP.
                state = State::ignore;
            }
        }
        break;
    case State::write:
        if (ackPhase) {
            ackPhase = false;
            slaveSda = true;
            bitCount = 0;
            shift = 0;
        } else if (bitCount == 8) {
            decoder.writeByte(shift);
            if (BusTransfer* t = current()) t->written.push_back(shift);
            ackPhase = true;
            slaveSda = false;
        }
        break;
    case State::read:
        if (masterAckPhase) {
            masterAckPhase = false;
            // Without an acknowledge no further byte is taken from the decoder.
            if (masterAcknowledged) loadReadByte();
            else state = State::ignore;
        } else if (bitCount == 8) {
            // Must be released, or the slave's last data bit could mask the master's acknowledge.
            slaveSda = true;
            masterAckPhase = true;
        } else {
            // After the first rise bitCount is 1 and bit 6 follows; 0xA5 goes out as 1, 0, 1, 0,
            // 0, 1, 0, 1.
            slaveSda = sending >> (7 - bitCount) & 1;
        }
        break;
    default: break;
    }
}

}  // namespace cardemu
