/*
 * Runs the card test dialog against an emulated card behind the platform's ports and checks the
 * message boxes and what reached the card. The fixture makes a new card for each test; the ports
 * are installed, with or without it, just before the dialog opens. Signals, recording and refused
 * transfers are set on the card directly.
 */
#include <memory>

#include "card/card_config.h"
#include "card/dialogs/card_test_dialog.h"
#include "cardemu/card_ports.h"
#include "cardemu/emulated_card.h"
#include "dialog_fixture.h"
#include "platform/ports.h"

namespace {

using cardemu::CardPorts;

class CardTestTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        registerCardTestTemplate(programInstance);
        portBase = 0x300;
        waitCount = 1;
        // The card has no packet source, since the tests set the chip's signals themselves.
        card = std::make_shared<cardemu::EmulatedCard>(nullptr, [] { return platform::clock::nowMicros(); });
    }
    void TearDown() override {
        // The ports are global to the process, so they are taken out before a later test could
        // meet this card.
        platform::ports::install(nullptr);
        DialogTest::TearDown();
    }
    // Presses the buttons in turn, acknowledging one message box for each, then OK.
    int press(std::vector<int> buttons, bool withCard) {
        // Without a card the ports are installed all the same, holding a null card.
        platform::ports::install(std::make_shared<CardPorts>(withCard ? card : nullptr));
        // The id is captured by value because the steps run after this loop has ended. Each click
        // gets exactly one answer, so a button that brings up two boxes needs its own script.
        for (int id : buttons) user.then([this, id] { user.click(id); }).answer(IDOK);
        user.then([this] { user.click(IDOK); });
        CardTestDialog dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }

    // Shared with the installed ports, so that tests can read registers and transfers after the
    // dialog has closed.
    std::shared_ptr<cardemu::EmulatedCard> card;
    ScriptedUser user;
};

struct SignalCase {
    bool video, text;
    bool withCard;
    int button;
    const char* message;
};

class CardSignalTest : public CardTestTest, public ::testing::WithParamInterface<SignalCase> {};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << "button " << c.button << (c.withCard ? "" : " without card") << " video " << c.video << " text " << c.text;
}

TEST_P(CardSignalTest, TellsWhatTheChipSees) {
    const SignalCase& c = GetParam();
    card->chip().setSignal(c.video, c.text);
    EXPECT_EQ(press({c.button}, c.withCard), 1);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, c.message);
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung");
    EXPECT_EQ(user.messageBoxes()[0].flags, 0u);
    // The status read leaves the chip's mode register at rest again.
    if (c.withCard) {
        EXPECT_EQ(card->chip().reg(0), 0x00);
    }
}

// Button 600 tells of the video signal, 602 of the text signal. With only one signal good at a
// time, mixing the two up would fail. The texts for a missing card differ: only the one for 600
// ends in an exclamation mark.
INSTANTIATE_TEST_SUITE_P(Tests, CardSignalTest,
                         ::testing::Values(SignalCase{true, false, true, 600, "Videosignal ist gut."},  // status 0x01
                                           SignalCase{true, false, true, 602, "Textsignal ist schlecht."},
                                           SignalCase{false, true, true, 600,
                                                      "Videosignal ist schlecht."},  // status 0x02
                                           SignalCase{false, true, true, 602, "Textsignal ist gut."},
                                           SignalCase{true, true, false, 600, "KQ-Karte meldet sich nicht!"},
                                           SignalCase{true, true, false, 602, "KQ-Karte meldet sich nicht"}));

TEST_F(CardTestTest, ARegisterWriteRefusedAfterAGoodStatusReadIsToldToo) {
    card->chip().setSignal(true, false);
    platform::ports::install(std::make_shared<CardPorts>(card));
    // The status read takes four transfers; the fifth puts register 0 back to rest.
    user.then([this] {
            // Counted at the click, so transfers made while the dialog opened do not matter.
            // Numbers start at the count so far: with first at 7, transfers 7 to 10 pass and 11 is
            // refused.
            const uint64_t first = card->transfersStarted();
            card->refuseTransfer = [first](uint64_t n) { return n == first + 4; };
            user.click(CardTestDialog::videoTestButton);
        })
        .answer(IDOK)
        .answer(IDOK)
        .then([this] { user.click(IDOK); });
    CardTestDialog dialog;
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    EXPECT_EQ(boxTexts(user),
              (std::vector<std::string>{"Videosignal ist gut. | Meldung", "KQ-Karte meldet sich nicht! | Meldung"}));
}

TEST_F(CardTestTest, ClearingThePageMemoryGoesThroughAllEightChapters) {
    // Must be on before the dialog runs, for the transfers to be there to read afterwards.
    card->monitor().enabled = true;
    EXPECT_EQ(press({604}, true), 1);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "RAM auf der KQ-Karte\nwurde gelöscht.");
    std::vector<int> cleared;
    for (const auto& transfer : card->monitor().transfers)
        if (transfer.written.size() == 2 && transfer.written[0] == 8) cleared.push_back(transfer.written[1]);
    // Each value is 0x08 plus the chapter, so chapter 5 gives 0x0D. All eight must come once and
    // in rising order.
    EXPECT_EQ(cleared, (std::vector<int>{0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
}

// The text is the same when no card is there, so only the transfers read in the test above show
// that clearing reached a card.
TEST_F(CardTestTest, ClearingWithoutACardSaysTheSame) {
    EXPECT_EQ(press({604}, false), 1);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "RAM auf der KQ-Karte\nwurde gelöscht.");
}

}  // namespace
