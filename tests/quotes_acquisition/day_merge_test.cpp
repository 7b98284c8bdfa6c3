// The merge of a day without windows: matching, missing securities, winners and losers, on
// tables built in memory; the save through the backup is tested with the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quotes/acquisition/day_merge.h"
#include "text/text.h"

namespace {

// changeOf gives hundredths of a percent of the last price: 11250 from 10000 is 1250 * 10000 /
// 10000 = 1250, that is +12.5 %. A last price of 0 yields 0 instead of a division by zero, and a
// result too large for 32 bits stays at INT32_MAX.
TEST(MergeChange, TruncatesTowardZeroAndHoldsAt32Bits) {
    struct Case {
        Price today, last;
        int32_t change;
    };
    for (Case c : {Case{11250, 10000, 1250}, Case{0, 4500, -10000}, Case{300, 0, 0}, Case{9999, 10000, -1},
                   Case{10001, 10000, 1}, Case{2000000000, 1, INT32_MAX}})
        EXPECT_EQ(changeOf(c.today, c.last), c.change) << c.today << " from " << c.last;
}

// The name is padded with blanks to 20 characters, the same width entry() uses, so both sides
// carry the name in the same form.
SecurityEntry security(const char* name, const char* code, int16_t number, Price high, Price low) {
    SecurityEntry e;
    std::string padded = name;
    padded.resize(20, ' ');
    kq::bytes::setText(e.name, padded.c_str());
    kq::bytes::setText(e.marketCode, code);
    e.number = number;
    e.high = high;
    e.low = low;
    return e;
}

// The returned table is one static object, so a second call overwrites what an earlier reference
// shows. The entries are sorted by nameOrder first, so callers may list them in any order.
QuoteTable& table(std::vector<std::string> entries) {
    static QuoteTable t;
    t = QuoteTable{};
    std::sort(entries.begin(), entries.end(),
              [](const std::string& a, const std::string& b) { return nameOrder(a.c_str(), b.c_str()) < 0; });
    for (const std::string& e : entries) std::snprintf(t.entries[t.count++].text, quoteEntrySize, "%s", e.c_str());
    return t;
}

// Builds the fixed columns of a quote: 20 for the name, then the code, then the price
// right-aligned in 7. "600" gets four blanks in front; a longer price is not cut.
std::string entry(std::string name, const char* code, std::string price) {
    name.resize(20, ' ');
    if (price.size() < 7) price.insert(0, 7 - price.size(), ' ');
    return name + code + price;
}

TEST(DayMerge, MatchesFindsMissingAndListsChangesWithoutAnyWindow) {
    DayMerge merge;
    merge.transferDate = 19961223;
    // In name order, as the data file keeps them.
    merge.tables.securities = {security("ALPHA AG", "MNVI", 0, 12000, 9000), security("FOO", "MNKM", 2, 500, 400),
                               security("FOO", "MNVI", 1, 700, 0)};
    const QuoteTable& t = table({entry("ALPHA AG", "MNVI1", "11250"), entry("FOO", "MNKM3", "0"),
                                 entry("FOO", "MNVI1", "600"), entry("NEU AG", "MNVA2", "100")});
    matchQuotes(t, merge);
    ASSERT_EQ(merge.newNames.records.size(), 1u);
    EXPECT_EQ(merge.newNames.records[0].price, 100);
    EXPECT_EQ(merge.tables.securities[2].low, 600);  // a lowest price of 0 is none yet
    EXPECT_EQ(merge.tables.securities[2].lowDate, 19961223);

    findMissing(t, merge);
    ASSERT_EQ(merge.missing.records.size(), 1u);  // FOO MNKM, quoted 0
    EXPECT_EQ(merge.missing.records[0].number, 2);

    LastDayTable lastDay;
    lastDay.entries = {{0, 10000}, {1, 150}, {2, 450}};
    computeChanges(&lastDay, merge);
    ASSERT_EQ(merge.perSecurity.size(), 3u);
    EXPECT_EQ(merge.perSecurity[1].price, 600);
    // +300 % before +12.5 %: sorted on the whole change.
    ASSERT_EQ(merge.winners.records.size(), 2u);
    EXPECT_EQ(merge.winners.records[0].number, 1);
    EXPECT_EQ(merge.winners.records[0].change, 30000);
    EXPECT_EQ(merge.winners.records[1].change, 1250);
    // FOO MNKM had no price today: not a loss of 100 %, no change at all.
    EXPECT_TRUE(merge.losers.records.empty());
}

// The winners and losers hold only securities with a price on both days: one without a price
// today (not -100 %) or on the last day (not 0 %) is neither.
TEST(DayMerge, ChangesNeedAPriceOnBothDays) {
    DayMerge merge;
    merge.perSecurity = {{1, 0}, {2, 500}, {3, 450}, {4, 0}};
    LastDayTable lastDay;
    lastDay.entries = {{1, 4500}, {2, 0}, {3, 500}, {4, 0}};
    computeChanges(&lastDay, merge);
    EXPECT_TRUE(merge.winners.records.empty());
    ASSERT_EQ(merge.losers.records.size(), 1u);
    EXPECT_EQ(merge.losers.records[0].number, 3);
    EXPECT_EQ(merge.losers.records[0].change, -1000);
}

// A name listed in two markets, with its entries in either order among themselves (the
// order "neu" once gave them: after the equal names): both are found, neither is new, neither
// is missing, and both rows get the day's price.
TEST(DayMerge, OneNameInTwoMarketsIsFoundInEitherOrder) {
    const std::vector<SecurityEntry> byKey = {security("ALPHA AG", "MNVI", 5, 100, 100),
                                              security("BETA AG", "MNAM", 2, 500, 400),
                                              security("BETA AG", "MNVI", 1, 700, 600)};
    std::vector<SecurityEntry> addedLater = byKey;
    std::swap(addedLater[1], addedLater[2]);
    for (const auto& securities : {byKey, addedLater}) {
        SCOPED_TRACE(securities[1].marketCode);
        DayMerge merge;
        merge.transferDate = 19961223;
        merge.tables.securities = securities;
        const QuoteTable& t = table(
            {entry("ALPHA AG", "MNVI1", "100"), entry("BETA AG", "MNAM1", "450"), entry("BETA AG", "MNVI1", "650")});
        matchQuotes(t, merge);
        EXPECT_TRUE(merge.newNames.records.empty());
        findMissing(t, merge);
        EXPECT_TRUE(merge.missing.records.empty());
        computeChanges(nullptr, merge);
        std::vector<std::pair<int, Price>> prices;
        for (const LastDayEntry& e : merge.perSecurity) prices.push_back({e.number, e.price});
        EXPECT_EQ(prices, (std::vector<std::pair<int, Price>>{{1, 650}, {2, 450}, {5, 100}}));
    }
}

}  // namespace
