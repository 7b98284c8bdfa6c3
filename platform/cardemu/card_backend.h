// The emulated card as the platform's "emulated" ports back-end: every inp() of the
// program goes to a card built from the platform settings, running on the platform clock.
//
// Settings, section [card] of the platform settings (drives.ini, or KQ_CARD_<KEY>):
//   port               which back-end answers inp(): emulated | isa | none     (emulated)
//   source             demo | tti:<host directory> | t42:<file, pipe or -> | tcp:<host>:<port>
//                      | ts:<file, pipe or ->[#pid] | dvb:<demux device>#pid | none   (demo)
//   base               the emulated card's port base in hex                   (300)
//   fields_per_second  broadcast fields per second                           (50)
//   lines_per_field    teletext lines per field                              (16)
//   subpage_cycles     demo service: cycles before a page shows its next subpage (3)
// A source that cannot be opened leaves the card without broadcast (one message on stderr):
// it answers on the bus, reports no video and no text signal, and never finds a page. An open
// source that has sent nothing for 200 ms of broadcast leaves the video but not the text signal.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "emulated_card.h"
#include "packet_source.h"

namespace cardemu {

struct CardSettings {
    std::string source = "demo";
    uint16_t base = 0x300;
    double fieldsPerSecond = 50;
    int linesPerField = 16;
    int subpageCycles = 3;
};

CardSettings cardSettingsFromConfig();

// The broadcast behind the source "demo": the program's own content, which the program hands
// to the platform at start (without it the source "demo" opens no broadcast).
using DemoSourceFactory =
    std::function<std::unique_ptr<PacketSource>(LocalTime localTime, double packetsPerSecond, int subpageCycles)>;
void setDemoSource(DemoSourceFactory factory);

// "demo", "tti:<dir>", "t42:<file>" or "none"; nullptr (with the reason) otherwise.
std::unique_ptr<PacketSource> openSource(const std::string& sourceText, LocalTime localTime, double packetsPerSecond,
                                         int subpageCycles, std::string* error);

// A card from the settings on the platform clock.
std::shared_ptr<EmulatedCard> makeCardFromConfig();

// Makes the card the platform's "emulated" ports back-end. The program calls this once at
// start, before the first inp().
void registerPortBackend();

// The card behind the back-end installed last (nullptr before the first inp()).
std::shared_ptr<EmulatedCard> currentCard();

}  // namespace cardemu
