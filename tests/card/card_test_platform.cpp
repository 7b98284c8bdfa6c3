/*
 * Puts a test's emulated card behind the platform's port reads and stands in for two window system
 * calls. Recorded ports and message texts collect in globals that the tests read, and nothing here
 * empties them between tests.
 */
#include "card_test_platform.h"

#include <memory>

#include "cardemu/emulated_card.h"
#include "platform/ports.h"
#include "win/user.h"

namespace cardtest {

std::vector<uint16_t> portsRead;
bool recordPorts = false;
std::vector<std::string> messages;

namespace {

// The card belongs to the test; the back-end only passes the reads on.
class TestCardPorts : public platform::ports::Backend {
public:
    explicit TestCardPorts(cardemu::EmulatedCard* card) : card(card) {}
    BYTE read(WORD port) override {
        // Recorded before the card is asked, so reads that nothing answers are listed too.
        if (recordPorts) portsRead.push_back(port);
        return card ? card->read(port) : 0xFF;
    }

private:
    cardemu::EmulatedCard* card;
};

}  // namespace

void installCard(cardemu::EmulatedCard* card) { platform::ports::install(std::make_shared<TestCardPorts>(card)); }

}  // namespace cardtest

HWND GetFocus() { return 0; }

int MessageBox(HWND, LPCSTR text, LPCSTR, UINT) {
    cardtest::messages.push_back(text);
    return IDOK;
}
