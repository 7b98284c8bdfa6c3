// A card of one's own behind inp(), for the programs that build their card themselves (tests,
// benchmarks, screenshots): every port read goes to that card; without one the bus is empty.
#pragma once

#include <memory>

#include "emulated_card.h"
#include "platform/ports.h"

namespace cardemu {

class CardPorts : public platform::ports::Backend {
public:
    explicit CardPorts(std::shared_ptr<EmulatedCard> card) : card(std::move(card)) {}
    BYTE read(WORD port) override { return card ? card->read(port) : 0xFF; }

private:
    std::shared_ptr<EmulatedCard> card;
};

}  // namespace cardemu
