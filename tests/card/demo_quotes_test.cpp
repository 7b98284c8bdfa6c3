// The demo broadcast read as the program reads it: every exchange page and subpage over the
// emulated card, converted and handed to the quote page parser, gives every quoted demo
// security with the day's price.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "card/card_config.h"
#include "card/card_device.h"
#include "cardemu/card_backend.h"
#include "demo/demo_securities.h"
#include "pages/convert.h"
#include "platform/clock.h"
#include "platform/ports.h"
#include "platform_card.h"
#include "quotes/acquisition/quote_parser.h"

namespace {

std::string receive(CardDevice& device, WORD page, WORD subpage) {
    EXPECT_EQ(device.requestPage(1, page, subpage), 1);
    // Gives up after 3000 polls, 20 ticks apart; `polls` then stands at 3000 and the check below
    // reports the page.
    int polls = 0;
    while (!device.isPageReceived(1) && ++polls < 3000) waitTicks(20);
    EXPECT_LT(polls, 3000) << page << "/" << subpage;
    // The page counts as received before all its rows need be there, so they get time to follow.
    waitTicks(2000);
    EXPECT_EQ(device.readPageMemory(1, 0, 0, 960), 1);
    PageCell cells[pageCellCount];
    convertPage(reinterpret_cast<const uint8_t*>(device.receiveBuffer), cells);
    std::string text(960, ' ');
    for (int i = 0; i < pageCellCount; ++i) text[size_t(i)] = char(cells[i].character);
    return text;
}

TEST(DemoQuotes, EveryQuotedSecurityReachesTheQuoteTable) {
    cardtest::configureEmulatedCard("demo", "300", 1000);
    platform::ports::install(nullptr);
    ASSERT_EQ(platform::ports::configure(), "emulated");
    portBase = 0x300;
    waitCount = 0;

    CardDevice device;
    device.busStop();
    ASSERT_EQ(device.writeRegisters(0, {0x00}), 1);
    ASSERT_EQ(device.writeRegisters(1, {0x04}), 1);

    std::vector<PageRecord> records;
    auto add = [&](int page, int subpage, const std::string& text) {
        PageRecord record{};
        // Three digits of page and four of subpage: page 432, subpage 2 becomes "4320002".
        std::snprintf(record.key, sizeof record.key, "%03d%04d", page, subpage);
        std::memcpy(record.text, text.data(), 960);
        records.push_back(record);
    };
    for (int page = 432; page <= 442; ++page) {
        // Subpage 0 takes any subpage, which is enough to read the counter; with a counter
        // present, this copy is dropped and each subpage is fetched by number.
        const std::string first = receive(device, WORD(page), 0);
        // The counter where the acquisition looks for it: 15 characters at (1, 29) and (4, 29).
        const std::string counter = first.substr(40 + 29, 15) + first.substr(160 + 29, 15);
        const size_t slash = counter.find('/');
        if (slash == std::string::npos) {
            add(page, 0, first);
            continue;
        }
        // The number behind the slash is the count of subpages: " 2/3 " gives 3.
        const int total = std::atoi(counter.substr(slash + 1, 2).c_str());
        ASSERT_GE(total, 2);
        for (int sub = 1; sub <= total; ++sub) add(page, sub, receive(device, WORD(page), WORD(sub)));
    }

    QuoteTable table;
    ASSERT_TRUE(parseQuotePages(records.data(), int(records.size()), table));
    EXPECT_STREQ(table.transferDateText, "19961207");
    std::map<std::string, std::string> parsed;  // name + market code -> price text
    for (int i = 0; i < table.count; ++i) {
        // The first 25 characters are the name padded to 20 and the market code; the rest is the
        // price text.
        const std::string entry(table.entries[i].text);
        parsed[entry.substr(0, 25)] = entry.substr(25);
    }
    int quoted = 0;
    for (const demo::DemoSecurity& s : demo::demoSecurities()) {
        if (!s.inBroadcast) continue;
        ++quoted;
        char key[32], price[16];
        std::snprintf(key, sizeof key, "%-20s%s", s.name, s.marketCode);
        // Prices are compared as text, right-aligned in seven places without a comma: 12345
        // becomes "  12345".
        std::snprintf(price, sizeof price, "%7d", demo::demoPrice(s, 1996, 12, 7));
        ASSERT_TRUE(parsed.count(key)) << key;
        EXPECT_EQ(parsed[key], price) << key;
    }
    // The loop above finds lost securities; equal counts also rule out additional entries, such as
    // headings taken for quotes or a security entered twice.
    EXPECT_EQ(table.count, quoted);
}

}  // namespace
