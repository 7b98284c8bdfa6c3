// The page dialog on the emulated card as the page dialog tests and the screenshot program
// drive it.
#pragma once

#include <cstdint>

#include "cardemu/emulated_card.h"
#include "pages/dialogs/page_dialog.h"
#include "platform/ports.h"

// The dialog as the user meets it, counting how deep its command handler runs: while a
// fetch or a print is under way the handler is entered and the queue drained inside it.
class ObservedPageDialog : public PageDialog {
public:
    int16_t Command(WORD id, LPARAM lParam) override {
        ++depth;
        int16_t result = PageDialog::Command(id, lParam);
        --depth;
        return result;
    }
    int depth = 0;
};

// Broadcasts the card's packets to inp().
class CardPorts : public platform::ports::Backend {
public:
    explicit CardPorts(cardemu::EmulatedCard& card) : card(card) {}
    BYTE read(WORD port) override { return card.read(port); }
    cardemu::EmulatedCard& card;
};
