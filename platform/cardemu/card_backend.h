// The process's emulated card, built from the platform settings on first use, and the port
// read that the platform's "emulated" ports backend hands every inp() to.
//
// Settings, section [card] of the platform settings (drives.ini, or KQ_CARD_<KEY>):
//   source             demo | tti:<host directory> | t42:<host file> | none   (demo)
//   base               the card's port base in hex                            (300)
//   fields_per_second  broadcast fields per second                           (50)
//   lines_per_field    teletext lines per field                              (16)
//   subpage_cycles     demo service: cycles before a page shows its next subpage (3)
// A source that cannot be opened leaves the card without broadcast: it answers on the bus,
// reports no video and no text signal, and never finds a page.
#pragma once

#include <memory>
#include <string>

#include "demo_service.h"
#include "emulated_card.h"

namespace cardemu {

struct CardSettings {
    std::string source = "demo";
    uint16_t base = 0x300;
    double fieldsPerSecond = 50;
    int linesPerField = 16;
    int subpageCycles = 3;
};

CardSettings cardSettingsFromConfig();

// "demo", "tti:<dir>", "t42:<file>" or "none"; nullptr (with the reason) when it fails.
std::unique_ptr<PacketSource> openSource(const std::string& spec, DemoService::LocalTime localTime,
                                         double packetsPerSecond, int subpageCycles, std::string* error);

// The clock the process card runs on (default: the monotonic clock and the host's local
// time). Set before the first port read.
void setProcessCardClock(EmulatedCard::Clock clock, DemoService::LocalTime localTime);
EmulatedCard& processCard();
// Forgets the process card, so that the next port read builds it again from the settings.
void resetProcessCard();

uint8_t emulatedPortRead(uint16_t port);

}  // namespace cardemu
