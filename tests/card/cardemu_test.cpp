// The emulated card and its broadcast sources, read through the card's own operations.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "card/card_config.h"
#include "card/card_device.h"
#include "card_test_platform.h"
#include "cardemu/emulated_card.h"
#include "demo/demo_securities.h"
#include "demo/demo_service.h"
#include "emulator_fixture.h"
#include "platform/clock.h"
#include "temp_folder.h"

using namespace cardemu;
using namespace demo;
using cardtest::decemberSeventh1996;
using cardtest::EmulatorTest;

namespace {

// Three requests go to the same chapter one after the other, so each find must belong to the
// newest request. Pages with several subpages show a counter in row 1, such as " 2/3 " for 432
// subpage 2; page 433, asked for with subpage 0, has five blanks there.
TEST_F(EmulatorTest, ExchangePageCarriesCounterDateAndUmlauts) {
    useSource(std::make_unique<DemoService>(decemberSeventh1996));
    struct Case {
        int page, subpage;
        const char* counter;
    } cases[] = {{432, 2, " 2/3 "}, {442, 1, " 1/2 "}, {433, 0, "     "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const uint64_t requested = platform::clock::nowMicros();
        ASSERT_EQ(device.requestPage(2, WORD(c.page), WORD(c.subpage)), 1);
        ASSERT_TRUE(waitForPage(2, 30));
        // The find is dated by its packet (due at most one packet before the request was
        // written), within the last step of the wait.
        EXPECT_GT(card->foundMicros(2) + uint64_t(card->packetMicros()), requested);
        EXPECT_GT(card->foundMicros(2) + 20'000 + uint64_t(card->packetMicros()), platform::clock::nowMicros());
        // The find is dated by a single packet, but the rows come in packets of their own, so the
        // broadcast has to run on before the memory is read.
        waitTicks(2000);
        const std::string page = readPage(2);
        EXPECT_EQ(rowOf(page, 0).substr(8, 3), std::to_string(c.page));
        EXPECT_EQ(rowOf(page, 1).substr(35, 5), c.counter);
        EXPECT_EQ(rowOf(page, 1).substr(1, 13), "B\\RSE M]NCHEN");  // Ö and Ü of the German option
        EXPECT_EQ(rowOf(page, 4).substr(27, 6), "07.12.");
        EXPECT_EQ(rowOf(page, 0).substr(1, 2), "M2");  // the chapter marker stays
    }
}

// Page 499 is never found, so chapter 0 goes on searching. Meanwhile columns 8 to 10 of its row 0
// show the numbers of the pages passing by. Sixty looks 37 ms apart cover about 2.2 s of
// broadcast.
TEST_F(EmulatorTest, SearchingChapterShowsTheRollingHeader) {
    useSource(std::make_unique<DemoService>(decemberSeventh1996));
    ASSERT_EQ(device.requestPage(0, 499, 0), 1);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(device.isPageReceived(0), 0);
        // Overwrites the digits of the previous look, so a read that delivered nothing could not
        // pass for a fresh page number.
        std::strcpy(device.receiveBuffer, "***");
        ASSERT_EQ(device.readPageMemory(0, 0, 8, 3), 1);
        seen.insert(std::string(device.receiveBuffer, 3));
        platform::clock::advanceMicros(37'000);
    }
    EXPECT_GE(seen.size(), 5u);
    EXPECT_TRUE(seen.count("432") || seen.count("433") || seen.count("440"));
    EXPECT_FALSE(seen.count("499"));
}

// Subpage 0 asks for the page in any subpage, so chapter 3 is overwritten by each one in turn.
// Chapter 4 then asks for one subpage alone, and chapter 5 checks the stored character codes.
TEST_F(EmulatorTest, TtiPageWithTwoSubpagesArrivesAsBothInTurn) {
    const std::string data = std::getenv("KQ_TEST_DATA") ? std::getenv("KQ_TEST_DATA") : KQ_CARD_TEST_DATA;
    std::string error;
    auto source = openTtiDirectory(data + "/card/tti", &error);
    ASSERT_TRUE(source) << error;
    useSource(std::move(source));

    ASSERT_EQ(device.requestPage(3, 150, 0), 1);
    ASSERT_TRUE(waitForPage(3, 5));
    std::vector<std::string> order;
    for (int i = 0; i < 40 && order.size() < 3; ++i) {
        // Column 0 holds a colour code, so the title starts at column 1. Seventeen characters fit
        // the longer title; the shorter one is compared with its trailing blank.
        const std::string title = rowOf(readPage(3), 1).substr(1, 17);
        // Only a change of title is noted, so looks that fall within the same subpage add nothing.
        // Three entries mean first, other, first again.
        if (order.empty() || order.back() != title) order.push_back(title);
        platform::clock::advanceMicros(10'000);
    }
    ASSERT_EQ(order.size(), 3u);
    EXPECT_NE(order[0], order[1]);
    EXPECT_EQ(order[0], order[2]);
    // Which subpage comes first depends on where in the cycle the request falls, so the titles are
    // compared as a set.
    EXPECT_TRUE(std::set<std::string>(order.begin(), order.end()) ==
                (std::set<std::string>{"ERSTE UNTERSEITE ", "ZWEITE UNTERSEITE"}));

    ASSERT_EQ(device.requestPage(4, 150, 2), 1);
    ASSERT_TRUE(waitForPage(4, 5));
    const std::string second = readPage(4);
    EXPECT_EQ(rowOf(second, 1)[0], 0x03);  // ESC C: yellow
    EXPECT_EQ(rowOf(second, 4).substr(0, 19), "Text der Seite zwei");
    EXPECT_EQ(rowOf(second, 3), std::string(40, ' '));  // row 3 belongs to the first subpage only

    ASSERT_EQ(device.requestPage(5, 151, 0), 1);
    ASSERT_TRUE(waitForPage(5, 5));
    const std::string codes = readPage(5);
    // The memory holds raw teletext codes: each colour code takes up a column of its own, here 1 +
    // 3 + 1 + 4 + 1 + 7 = 17 in all.
    EXPECT_EQ(rowOf(codes, 2).substr(0, 17), std::string("\x01ROT\x03GELB M{NCHEN"));
    EXPECT_EQ(rowOf(codes, 23).substr(0, 9), "Fu~zeile ");
}

// Builds a small capture by hand: a header for page 123, three rows, then damaged and cut-off
// packets. A damaged packet must cost its own row only, and the rows around it must stay in place.
TEST_F(EmulatorTest, T42CapturePassesOverDamagedPackets) {
    std::string rows[4];
    for (int r = 1; r <= 3; ++r) rows[r] = teletextRow("Zeile " + std::to_string(r));
    const std::string header = teletextRow("123  TEST                      ");
    std::vector<Packet> packets;
    HeaderControl control;
    // Magazine 1 with the page digits 0x23 makes page 123; the digits are hexadecimal nibbles, not
    // a binary number.
    packets.push_back(makeHeaderPacket(1, 0x23, 0, control, reinterpret_cast<const uint8_t*>(header.data())));
    for (int r = 1; r <= 3; ++r)
        packets.push_back(makeRowPacket(1, r, reinterpret_cast<const uint8_t*>(rows[r].data())));
    // packets[0] is the header, so index 2 is row 2. The first two bytes are the address, which
    // puts byte 10 in the text. One flipped bit breaks the odd parity, and the whole row is
    // expected to stay blank.
    packets[2][10] ^= 0x01;  // row 2: parity error
    Packet badAddress = makeRowPacket(1, 5, reinterpret_cast<const uint8_t*>(rows[1].data()));
    // The Hamming code of the address corrects one wrong bit but only detects two, so the packet
    // has to be dropped, not stored under a guessed row.
    badAddress[1] ^= 0x03;  // two bit errors in the row address
    packets.push_back(badAddress);
    // Page digits FF mark a time-filling header: it ends page 123 without beginning another page
    // that could be shown.
    packets.push_back(makeHeaderPacket(1, 0xFF, 0x3F7F, control, reinterpret_cast<const uint8_t*>(header.data())));

    const kqtest::TempFolder folder("kq-card");
    const auto path = folder.path() / "kq_card_test.t42";
    {
        std::ofstream out(path, std::ios::binary);
        for (const Packet& p : packets) out.write(reinterpret_cast<const char*>(p.data()), 42);
        out.write(reinterpret_cast<const char*>(packets[1].data()), 20);  // cut-off last packet
    }
    std::string error;
    auto source = openT42File(path.string(), &error);
    ASSERT_TRUE(source) << error;
    useSource(std::move(source));
    ASSERT_EQ(device.requestPage(0, 123, 0), 1);
    ASSERT_TRUE(waitForPage(0, 2));
    platform::clock::advanceMicros(100'000);
    const std::string page = readPage(0);
    EXPECT_EQ(rowOf(page, 1).substr(0, 7), "Zeile 1");
    EXPECT_EQ(rowOf(page, 2), std::string(40, ' '));
    EXPECT_EQ(rowOf(page, 3).substr(0, 7), "Zeile 3");
    EXPECT_EQ(rowOf(page, 5), std::string(40, ' '));

    EXPECT_FALSE(openT42File("/nonexistent/kq.t42", &error));
}

// The clock stands at 50 s + 20 s = 70 s and is then set to 1 s. Chapter 0 began its search before
// the jump and chapter 1 after it; both must still find their pages, so packets may not wait for
// the old time to come round again.
TEST_F(EmulatorTest, BroadcastGoesOnWhenTheClockIsSetBack) {
    platform::clock::useVirtual(50'000);
    useSource(std::make_unique<DemoService>(decemberSeventh1996));
    platform::clock::advanceMicros(20'000'000);
    ASSERT_EQ(device.requestPage(0, 100, 0), 1);
    platform::clock::useVirtual(1000);  // more than a minute back
    ASSERT_EQ(device.requestPage(1, 160, 0), 1);
    EXPECT_TRUE(waitForPage(1, 2));
    EXPECT_TRUE(waitForPage(0, 2));
}

// The card itself still answers, so every register operation returns 1; only the two low signal
// bits stay clear and the search finds nothing.
TEST_F(EmulatorTest, CardWithoutBroadcastNeverFindsAPage) {
    useSource(nullptr);
    ASSERT_EQ(device.readSignalStatus(), 1);
    EXPECT_EQ(BYTE(device.receiveBuffer[0]) & 3, 0);
    ASSERT_EQ(device.writeRegisters(0, {0x00}), 1);
    ASSERT_EQ(device.requestPage(0, 100, 0), 1);
    EXPECT_FALSE(waitForPage(0, 3));
}

// ---- the demo securities and the page layouts the quote parser reads -------------------

TEST(DemoSecurities, TableFitsThePagesAndGivesNewAndMissingNames) {
    int newNames = 0, missing = 0;
    std::set<std::string> names;
    for (const DemoSecurity& s : demoSecurities()) {
        SCOPED_TRACE(s.name);
        // A longer name would run into the columns behind it on its page.
        EXPECT_LE(int(std::strlen(s.name)), demoNameWidth(s.page));
        EXPECT_TRUE(s.name[0] >= 'A' && s.name[0] <= 'Z');
        EXPECT_STREQ(s.marketCode, demoMarketCode(s.page));
        EXPECT_TRUE(names.insert(s.name).second);
        // The two flags give three kinds of security: in both places, only in the broadcast (a new
        // name) or only in the starter data (a missing one). One in neither could never turn up.
        EXPECT_TRUE(s.inStarterData || s.inBroadcast);
        newNames += !s.inStarterData;
        missing += !s.inBroadcast;
        EXPECT_EQ(std::strpbrk(s.name, "<>/,@[\\]{|}~"), nullptr);
    }
    EXPECT_GE(names.size(), 110u);
    EXPECT_GE(newNames, 3);
    EXPECT_GE(missing, 3);
}

// Walks each security through every day and measures the price against the day before. The limit
// depends on the kind of day: split, crash or ordinary.
TEST(DemoSecurities, DayPriceIsDeterministicWithSmallDailyMovesBesideTheCrashAndTheSplits) {
    // Twenty years day by day: a few percent a day, except the crash's falling days and a
    // split, which halves the price.
    const int32_t first = dayNumber(1986, 1, 1), last = dayNumber(2006, 1, 1);
    int crashDays = 0, splits = 0;
    for (const DemoSecurity& s : demoSecurities()) {
        SCOPED_TRACE(s.name);
        const PriceModel model = demoPriceModel(s);
        const int32_t step = demoPriceStep(s.page);
        int32_t previous = modelPrice(model, first);
        for (int32_t day = first + 1; day < last; ++day) {
            const int32_t price = modelPrice(model, day);
            ASSERT_EQ(price % step, 0);
            ASSERT_GE(price, step);
            ASSERT_LT(price, s.basePrice * 3) << day;
            ASSERT_GT(price, s.basePrice / 5) << day;
            // Four percent, but at least two price steps, since rounding to steps weighs more on
            // low prices: with a step of 10, a price of 10000 may move by 400, while one of 300
            // may move by 20 instead of 12.
            const int32_t move = std::abs(price - previous), allowed = std::max<int32_t>(previous * 4 / 100, 2 * step);
            // Splits are tested first, because a halved price would break either of the other
            // limits, even on a crash day. The ratio may lie between 0.46 and 0.54.
            if (isSplitDay(model, day)) {
                EXPECT_NEAR(double(price) / previous, 0.5, 0.04) << day;
                ++splits;
            } else if (isCrashDay(day)) {
                EXPECT_LE(move, previous * 9 / 100 + 2 * step) << day;
                // Counts only the days that really fell, so the final check proves that the crash
                // shows in the prices.
                crashDays += price < previous;
            } else {
                ASSERT_LE(move, allowed) << day;
            }
            // Carried on after a split too, so the next day is measured against the halved price.
            previous = price;
        }
        EXPECT_EQ(demoPrice(s, 1996, 12, 7), modelPrice(model, dayNumber(1996, 12, 7)));
    }
    EXPECT_GT(crashDays, 0);
    EXPECT_GT(splits, 0);
    // Day 0 is 1 January 1900. From 28 February to 1 March it is one day in 1997 but two in the
    // leap year 1996.
    EXPECT_EQ(dayNumber(1900, 1, 1), 0);
    EXPECT_EQ(dayNumber(1996, 12, 7) - dayNumber(1996, 12, 6), 1);
    EXPECT_EQ(dayNumber(1997, 3, 1) - dayNumber(1997, 2, 28), 1);
    EXPECT_EQ(dayNumber(1996, 3, 1) - dayNumber(1996, 2, 28), 2);
}

TEST(DemoSecurities, HolidaysAreTheFixedOnesAndTheEasterDays) {
    struct Case {
        int y, m, d;
        bool holiday;
    };
    // Easter Sunday fell on 7 April 1996 and 31 March 2024 and falls on 5 April 2026, so Good
    // Friday lies two days before and Easter Monday one day after. 24 and 31 December count as
    // holidays as well.
    const Case cases[] = {{1996, 1, 1, true},  {1996, 4, 5, true},   {1996, 4, 8, true},    {1996, 4, 9, false},
                          {1996, 5, 1, true},  {1996, 12, 24, true}, {1996, 12, 27, false}, {1996, 12, 31, true},
                          {2024, 3, 29, true}, {2024, 4, 1, true},   {2024, 3, 28, false},  {2026, 4, 3, true}};
    for (const Case& c : cases) EXPECT_EQ(isHoliday(c.y, c.m, c.d), c.holiday) << c.y << "-" << c.m << "-" << c.d;
}

// Looks for each security by name in all rows of all subpages of its page, at the columns its
// layout gives, and compares the price printed beside it.
TEST(DemoService, EverySecurityStandsWhereItsPageLayoutIsRead) {
    const auto pages = DemoService::buildPages(1996, 12, 7);
    std::map<int, const DemoPage*> byNumber;
    // The map points into `pages`, which therefore has to stay alive and unchanged while it is
    // used.
    for (const DemoPage& p : pages) byNumber[p.number] = &p;
    auto text = [](const std::string& row, int column, int n) {
        std::string out = row.substr(size_t(column), size_t(n));
        return out;
    };
    for (const DemoSecurity& s : demoSecurities()) {
        SCOPED_TRACE(s.name);
        const DemoPage* page = byNumber.at(s.page);
        std::string name;
        // The cast keeps characters above 0x7F, such as umlauts, from arriving as negative
        // numbers.
        for (const char* c = s.name; *c; ++c) name += char(toTeletextGerman((unsigned char)*c));
        const int32_t price = demoPrice(s, 1996, 12, 7);
        int found = 0;
        for (const auto& rows : page->subpages) {
            for (int r = 1; r <= 23; ++r) {
                const std::string& row = rows[size_t(r - 1)];
                // Row r is stored at index r - 1, so index r is the row below; row 23 has none and
                // gets blanks.
                const std::string next = r < 23 ? rows[size_t(r)] : std::string(40, ' ');
                char expected[32];
                if (s.page == 440) {
                    for (int column : {1, 21}) {
                        // Only as many characters as the name has are compared, so a name that
                        // begins another one on the same page would be found twice and fail the
                        // count.
                        if (text(row, column, int(name.size())) != name) continue;
                        // Two securities share a row, each with its price 10 columns after its
                        // name: 12345 is printed as "  123,45", eight characters.
                        std::snprintf(expected, sizeof expected, "%5d,%02d", price / 100, price % 100);
                        EXPECT_EQ(text(row, column + 10, 8), expected);
                        ++found;
                    }
                } else if (s.page == 442) {
                    if (r % 2 == 0 || text(row, 1, int(name.size())) != name) continue;
                    // An entry takes two rows, the name on the odd one. Joining the digits on both
                    // sides of the separator at column 26 gives ten-thousandths: "   1" and "5000"
                    // make 15000. With 15200 in the second row the mean is 15100, and divided by
                    // 100 that is a price of 151.
                    const long first = std::atol((text(row, 22, 4) + text(row, 27, 4)).c_str());
                    const long second = std::atol((text(next, 22, 4) + text(next, 27, 4)).c_str());
                    EXPECT_EQ((first + second) / 2 / 100, price);
                    ++found;
                } else if (s.page >= 436 && s.page <= 439) {
                    if (text(row, 1, int(name.size())) != name || r < 7) continue;
                    // These pages print one decimal, so the last digit is cut off: 12345 becomes "
                    // 123,4".
                    std::snprintf(expected, sizeof expected, "%5d,%d", price / 100, price % 100 / 10);
                    EXPECT_EQ(text(row, 20, 7), expected);
                    ++found;
                } else {
                    if (text(row, 9, int(name.size())) != name || r < 7) continue;
                    std::snprintf(expected, sizeof expected, ">%5d,%02d<", price / 100, price % 100);
                    EXPECT_EQ(text(row, 24, 10), expected);
                    ++found;
                }
            }
        }
        // The count runs over all subpages, so a security repeated on a second one fails, as does
        // a missing one that still appears.
        EXPECT_EQ(found, s.inBroadcast ? 1 : 0);
    }
}

}  // namespace
