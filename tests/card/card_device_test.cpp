// The card's bus and chip operations, seen from the emulated card's bus monitor.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "card/card_config.h"
#include "card/card_device.h"
#include "card_test_platform.h"
#include "cardemu/emulated_card.h"
#include "platform/clock.h"
#include "platform/faults.h"

using cardemu::BusTransfer;
using cardemu::EmulatedCard;
using Bytes = std::vector<uint8_t>;

namespace {

// Runs a CardDevice against an emulated card and judges it by the transfers the card's monitor
// recorded. The record grows until it is cleared, so tests clear it before the operation they want
// to look at. portBase and waitCount are globals the device works with, hence set anew for each
// test.
class CardDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        portBase = 0x300;
        waitCount = 0;
        // The virtual clock must run before the card is built, since the card takes its time from
        // it.
        platform::clock::useVirtual(1000);
        card = std::make_unique<EmulatedCard>(nullptr, platform::clock::nowMicros);
        card->monitor().enabled = true;
        cardtest::installCard(card.get());
        cardtest::messages.clear();
        // readTransfer treats the buffer as text and looks at its present length, so it has to
        // start as an empty string.
        std::memset(device.receiveBuffer, 0, sizeof device.receiveBuffer);
    }
    void TearDown() override {
        // The platform holds only a plain pointer; it is taken back before the fixture's members,
        // and with them the card, are destroyed.
        cardtest::installCard(nullptr);
        platform::faults::reset();
    }

    // A reference to the live record: its contents change with the next transfer or clear, while
    // writes() returns a copy.
    const std::vector<BusTransfer>& transfers() { return card->monitor().transfers; }
    // Every transfer as [address, written bytes...]
    std::vector<Bytes> writes() {
        std::vector<Bytes> out;
        for (const BusTransfer& t : transfers()) {
            Bytes b{t.address};
            b.insert(b.end(), t.written.begin(), t.written.end());
            out.push_back(b);
        }
        return out;
    }
    // Puts bytes into chip memory through the bus.
    void plant(int chapter, int row, int column, Bytes data) {
        // Register 8 comes first, then chapter, row and column; the data bytes after them land in
        // chip memory from that position on.
        Bytes regs{8, uint8_t(chapter), uint8_t(row), uint8_t(column)};
        regs.insert(regs.end(), data.begin(), data.end());
        ASSERT_EQ(device.writeTransfer(chipWriteAddress, WORD(regs.size()), regs.data()), 1);
        // Drops the preparing transfer, so that a test's own transfers start at index 0.
        card->monitor().clear();
    }

    std::unique_ptr<EmulatedCard> card;
    CardDevice device;
};

TEST_F(CardDeviceTest, ByteA5ClocksItsBitsMostSignificantFirst) {
    device.busStart();
    EXPECT_EQ(device.writeBusByte(0xA5), 0);  // no chip at 0xA5
    ASSERT_EQ(transfers().size(), 1u);
    // Nine clocks: 0xA5 is 10100101, and the ninth bit is the answer, 1 because nobody pulled the
    // line low. The chip's write address 0x22 is 00100010 and ends in 0, an acknowledge.
    EXPECT_EQ(transfers()[0].bits, (std::vector<uint8_t>{1, 0, 1, 0, 0, 1, 0, 1, 1}));
    device.busStop();

    device.busStart();
    EXPECT_EQ(device.writeBusByte(chipWriteAddress), 1);
    EXPECT_EQ(transfers()[1].bits, (std::vector<uint8_t>{0, 0, 1, 0, 0, 0, 1, 0, 0}));
    device.busStop();
    EXPECT_TRUE(transfers()[1].stopped);
}

TEST_F(CardDeviceTest, TransferToAnAddressNobodyAnswersClocksOneByteThenStops) {
    const BYTE data[] = {1, 2, 3};
    struct Case {
        bool read;
        BYTE address;
    } cases[] = {{false, 0x40}, {false, 0x24}, {true, 0x51}};
    for (const Case& c : cases) {
        card->monitor().clear();
        std::strcpy(device.receiveBuffer, "");
        const WORD result = c.read
                                ? device.readTransfer(c.address, 2, device.receiveBuffer, sizeof device.receiveBuffer)
                                : device.writeTransfer(c.address, 3, data);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(transfers().size(), 1u);
        EXPECT_EQ(transfers()[0].address, c.address);
        EXPECT_FALSE(transfers()[0].addressAcknowledged);
        // eight address bits, the acknowledge clock, and the clock that carries the stop
        EXPECT_EQ(transfers()[0].bits.size(), 10u);
        EXPECT_TRUE(transfers()[0].written.empty());
        EXPECT_TRUE(transfers()[0].stopped);
        // Both lines released to high is the idle state of the bus; a line held low would block
        // the next start.
        EXPECT_FALSE(card->dataLine() == false);  // the bus is idle again
        EXPECT_TRUE(card->clockLine());
    }
}

TEST_F(CardDeviceTest, ReadTransferPadsTheTextAndLeavesTheLastByteUnacknowledged) {
    // The fifth byte lies behind the longest read of four, so reading one too many would show up
    // in the text.
    plant(3, 4, 0, {'Q', 'R', 'S', 'T', 0x7E});
    struct Case {
        const char* before;
        WORD count;
        const char* after;
        size_t end;
    } cases[] = {
        {"", 1, "Q", 1},  // one byte into the empty text: the byte and the text end
        {"", 4, "QRST", 4},
        {"ab", 3, "QRS", 3},             // shorter text: blanks in front, then overwritten
        {"abcdefgh", 2, "QRcdefgh", 8},  // longer text: only the first bytes change
    };
    for (const Case& c : cases) {
        // Sets the position back to the start of the planted text, because each byte read moves
        // the chip's column on.
        ASSERT_EQ(device.writeRegisters(8, {3, 4, 0}), 1);
        card->monitor().clear();
        std::strcpy(device.receiveBuffer, c.before);
        EXPECT_EQ(device.readTransfer(chipReadAddress, c.count, device.receiveBuffer, sizeof device.receiveBuffer), 1);
        // With "ab" and three bytes, the text is first padded to three characters and then becomes
        // "QRS". With "abcdefgh" and two bytes, the closing zero stays at position 8 and the tail
        // survives.
        EXPECT_STREQ(device.receiveBuffer, c.after);
        EXPECT_EQ(std::strlen(device.receiveBuffer), c.end);
        ASSERT_EQ(transfers().size(), 1u);
        // The reader acknowledges each byte it wants followed by another; leaving out the last
        // acknowledge tells the chip to stop sending. For a count of 1 the only entry is false.
        std::vector<bool> acks(c.count, true);
        acks.back() = false;
        EXPECT_EQ(transfers()[0].masterAcks, acks) << c.before;
    }
}

TEST_F(CardDeviceTest, ReadTransferThatDoesNotFitTheDestinationFailsWithoutTouchingTheBus) {
    // Four bytes need five places with the closing zero, so a buffer of four is one too small.
    char small[4] = "";
    EXPECT_EQ(device.readTransfer(chipReadAddress, 4, small, sizeof small), 0);
    EXPECT_TRUE(transfers().empty());
}

// Page 432 is sent digit by digit: 0x18 + 4 = 0x1C, 0x10 + 3 = 0x13, 0x10 + 2 = 0x12. A hundreds
// digit of 8 counts as 0, so 850 starts with 0x18. Subpage 12 gives 0x10, 0x10, 0x11, 0x12, while
// subpage 0 sends four zero bytes. The chapter stands in the upper half of the byte before the
// digits. The marker then writes 'M' and the chapter's digit to row 0, columns 1 and 2.
TEST_F(CardDeviceTest, RequestPageSendsRequestDataAndChapterMarker) {
    struct Case {
        WORD chapter, page, subpage;
        Bytes request;
        Bytes marker;
    } cases[] = {
        {1,
         432,
         0,
         {0x22, 0x02, 0x10, 0x1C, 0x13, 0x12, 0x00, 0x00, 0x00, 0x00},
         {0x22, 0x08, 0x01, 0x00, 0x01, 0x4D, 0x31}},
        {2,
         850,
         3,
         {0x22, 0x02, 0x20, 0x18, 0x15, 0x10, 0x10, 0x10, 0x10, 0x13},
         {0x22, 0x08, 0x02, 0x00, 0x01, 0x4D, 0x32}},
        {0,
         100,
         12,
         {0x22, 0x02, 0x00, 0x19, 0x10, 0x10, 0x10, 0x10, 0x11, 0x12},
         {0x22, 0x08, 0x00, 0x00, 0x01, 0x4D, 0x30}},
    };
    for (const Case& c : cases) {
        card->monitor().clear();
        EXPECT_EQ(device.requestPage(c.chapter, c.page, c.subpage), 1);
        EXPECT_EQ(writes(), (std::vector<Bytes>{c.request, c.marker}));
        // Index 3 skips the bus address, the register number and the chapter byte; the seven bytes
        // left are the request itself.
        EXPECT_EQ(std::memcmp(device.pageRequestData, &c.request[3], 7), 0);
        EXPECT_EQ(std::memcmp(card->chip().request(c.chapter), &c.request[3], 7), 0);
        EXPECT_TRUE(card->chip().searching(c.chapter));
        EXPECT_EQ(card->chip().memory(c.chapter, 0, 1), 'M');
        EXPECT_EQ(card->chip().memory(c.chapter, 0, 2), '0' + c.chapter);
    }
}

TEST_F(CardDeviceTest, PageIsReceivedWhenTheSearchBitIsClear) {
    struct Case {
        uint8_t status;
        WORD received;
    } cases[] = {{0x00, 1}, {0xDF, 1}, {0x20, 0}, {0xFF, 0}};
    for (const Case& c : cases) {
        plant(5, 25, 9, {c.status});
        EXPECT_EQ(device.isPageReceived(5), c.received) << int(c.status);
        EXPECT_EQ(BYTE(device.receiveBuffer[0]), c.status);
        EXPECT_EQ(writes()[0], (Bytes{0x22, 0x08, 0x05, 25, 9}));
    }
    cardtest::installCard(nullptr);
    // Without a card the read fails, and the answer has to be "not received" rather than a guess
    // from old buffer contents.
    EXPECT_EQ(device.isPageReceived(5), 0);
}

TEST_F(CardDeviceTest, ReadPageMemoryLeavesRegister1At04) {
    std::vector<uint8_t> page(960);
    // The pattern repeats after 90 bytes and a row has 40, so neighbouring rows differ and a
    // shifted or swapped row would be noticed.
    for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t(0x20 + i % 90);
    for (int row = 0; row < 24; ++row) plant(2, row, 0, Bytes(page.begin() + row * 40, page.begin() + row * 40 + 40));
    // transfers of one readPageMemory: 0 register 1, 1 address, 2 the read, 3 register 1
    struct Case {
        int refused;
        WORD result;
    } cases[] = {{-1, 1}, {1, 0}, {2, 0}};
    for (const Case& c : cases) {
        card->monitor().clear();
        const uint64_t first = card->transfersStarted();
        // Transfers are numbered from the card's count at this moment, so refused = 1 hits the
        // address and 2 the read; -1 refuses nothing.
        card->refuseTransfer = [&](uint64_t n) { return c.refused >= 0 && n == first + uint64_t(c.refused); };
        std::memset(device.receiveBuffer, 0, sizeof device.receiveBuffer);
        EXPECT_EQ(device.readPageMemory(2, 0, 0, 960), c.result);
        // The hook refers to first and c, which end with this pass of the loop, so it must not
        // stay installed.
        card->refuseTransfer = nullptr;
        // Register 1 has to return to 0x04 after a failure as well, hence the check outside the
        // branch on the result.
        EXPECT_EQ(card->chip().reg(1), 0x04);
        const auto w = writes();
        EXPECT_EQ(w.front(), (Bytes{0x22, 0x01, 0x24}));
        EXPECT_EQ(w.back(), (Bytes{0x22, 0x01, 0x04}));
        if (c.result) {
            ASSERT_EQ(w.size(), 4u);
            EXPECT_EQ(w[1], (Bytes{0x22, 0x08, 0x02, 0x00, 0x00}));
            EXPECT_EQ(std::memcmp(device.receiveBuffer, page.data(), 960), 0);
            EXPECT_EQ(device.receiveBuffer[960], 0);
        } else {
            // The refused transfer is recorded too: refused = 1 leaves register 1, the address and
            // the final register 1, three in all; refused = 2 leaves four.
            EXPECT_EQ(w.size(), size_t(c.refused) + 2);
        }
    }
}

TEST_F(CardDeviceTest, ClearPageMemoryClearsEachChapterAndPauses) {
    // An 'X' in each chapter makes sure that the blank found afterwards comes from the clearing.
    for (int chapter = 0; chapter < 8; ++chapter) plant(chapter, 3, 7, {'X'});
    EXPECT_EQ(device.clearPageMemory(), 1);
    const auto w = writes();
    ASSERT_EQ(w.size(), 8u);
    for (int chapter = 0; chapter < 8; ++chapter) {
        // Bit 0x08 in the chapter byte asks for clearing and the lower three bits name the
        // chapter, so the bytes run from 0x08 to 0x0F.
        EXPECT_EQ(w[chapter], (Bytes{0x22, 0x08, uint8_t(0x08 + chapter)}));
        EXPECT_EQ(card->chip().memory(chapter, 3, 7), ' ');
        if (chapter > 0) {
            // Starts lie at least 100 ms apart on the virtual clock; the first chapter has no
            // predecessor to compare with.
            EXPECT_GE(transfers()[chapter].startMicros - transfers()[chapter - 1].startMicros, 100'000u);
        }
    }
    cardtest::installCard(nullptr);
    EXPECT_EQ(device.clearPageMemory(), 0);
}

TEST_F(CardDeviceTest, SignalStatusCarriesVideoAndTextBits) {
    // Bit 0 stands for video and bit 1 for text, so both together give 3 and video alone gives 1.
    struct Case {
        bool video, text;
        uint8_t status;
    } cases[] = {{true, true, 3}, {true, false, 1}, {false, false, 0}};
    for (const Case& c : cases) {
        card->chip().setSignal(c.video, c.text);
        card->monitor().clear();
        EXPECT_EQ(device.readSignalStatus(), 1);
        EXPECT_EQ(BYTE(device.receiveBuffer[0]), c.status);
        // The last entry, 0x23, is the read itself: it holds only an address because nothing is
        // written in it.
        EXPECT_EQ(writes(), (std::vector<Bytes>{{0x22, 0x00, 0x01}, {0x22, 0x01, 0x04}, {0x22, 0x0B}, {0x23}}));
        // Reading the status leaves register 0 at 1; it is set back so that the next case starts
        // from the same state.
        EXPECT_EQ(device.writeRegisters(0, {0x00}), 1);
    }
}

TEST_F(CardDeviceTest, PortBaseZeroReachesNoPortAndEveryTransferFails) {
    portBase = 0;
    cardtest::portsRead.clear();
    cardtest::recordPorts = true;
    EXPECT_EQ(device.writeRegisters(0, {0x00}), 0);
    EXPECT_EQ(device.requestPage(0, 100, 0), 0);
    EXPECT_EQ(device.readSignalStatus(), 0);
    cardtest::recordPorts = false;
    // Recording ports as well as transfers proves that no port was read at all, not merely that
    // the card stayed silent.
    EXPECT_TRUE(cardtest::portsRead.empty());
    EXPECT_TRUE(transfers().empty());
}

TEST_F(CardDeviceTest, ProgramOnAnotherBaseTalksToNothing) {
    // The emulated card answers at 0x300, so on this base no acknowledge arrives and the write
    // fails without the card seeing a transfer.
    portBase = 0x220;
    EXPECT_EQ(device.writeRegisters(0, {0x00}), 0);
    EXPECT_TRUE(transfers().empty());
}

// The second start lies 50 ms before the 32-bit millisecond count wraps, so waits of 100 ticks and
// 140 ms both run across it. A tick counts as about one millisecond, and up to 3 ms of overshoot
// is allowed.
TEST_F(CardDeviceTest, WaitsEndOnTheClockAlsoAcrossItsWrap) {
    // Milliseconds since start: an ordinary moment and one just before the 32-bit wrap.
    for (uint64_t startMs : {uint64_t(1000), uint64_t(0xFFFFFFFF) - 50}) {
        platform::clock::useVirtual(startMs);
        const uint64_t before = platform::clock::nowMicros();
        waitTicks(100);
        const uint64_t ticksWaited = platform::clock::nowMicros() - before;
        EXPECT_GE(ticksWaited, 100'000u) << startMs;
        EXPECT_LE(ticksWaited, 103'000u) << startMs;
        // Set again because the first wait has already moved the clock past the wrap.
        platform::clock::useVirtual(startMs);
        waitMilliseconds(140);
        const uint64_t msWaited = platform::clock::nowMicros() - startMs * 1000;
        EXPECT_GE(msWaited, 140'000u) << startMs;
        EXPECT_LE(msWaited, 143'000u) << startMs;
    }
    EXPECT_TRUE(cardtest::messages.empty());
}

TEST_F(CardDeviceTest, FailingTimerEndsTheWaitWithItsMessage) {
    // A dead timer: far more failed readings than the two calls can use up.
    platform::faults::failNext(platform::faults::Operation::timerCount, "", 1000);
    // A failed reading gives 0, so a wait that only compared times would never see its end; it has
    // to stop on the failure itself.
    EXPECT_EQ(elapsedMilliseconds(), 0u);
    waitMilliseconds(5000);  // must come back
    // Ends the planned failures before the checks, so that none of them is left for later
    // readings.
    platform::faults::reset();
    ASSERT_EQ(cardtest::messages.size(), 2u);
    EXPECT_EQ(cardtest::messages[0], "Timer erfolglos!");
}

}  // namespace
