// The lists of winners and losers from change records and a security table.
#include <gtest/gtest.h>

#include <cstring>

#include "analysis/winners_losers.h"

namespace {

using namespace analysis;

// Checks how change records become lists of winners and losers. movers looks up each record's
// number in the security table, takes the name from there and keeps the order of the records;
// sortMovers then reorders the list in place, and moverLine turns an entry into text. Names are
// padded with spaces to 20 characters, and the names helper cuts them at the first space, so test
// names must be single words.
SecurityEntry security(const char* name, int16_t number) {
    SecurityEntry s;
    std::snprintf(s.name, sizeof s.name, "%-20s", name);
    s.number = number;
    return s;
}

std::vector<std::string> names(const std::vector<Mover>& list) {
    std::vector<std::string> n;
    for (const Mover& m : list) n.push_back(std::string(m.name).substr(0, std::string(m.name).find(' ')));
    return n;
}

// The entries are given out of number order and pass through byNumber before movers uses them.
const std::vector<SecurityEntry> table =
    byNumber({security("CHIEMGAU", 7), security("ALPEN", 3), security("BERG", 5), security("DONAU", 1)});

TEST(Movers, NamedByNumberAndDeletedSecuritiesLeftOut) {
    ChangeFile changes;
    // Each record holds the change in hundredths of a percent, then the security number.
    changes.records = {{120, 5}, {40000, 4}, {-50, 1}, {15, 7}};  // number 4 was deleted since
    const std::vector<Mover> list = movers(table, changes);
    EXPECT_EQ(names(list), (std::vector<std::string>{"BERG", "DONAU", "CHIEMGAU"}));
    EXPECT_EQ(list[1].change, -50);
}

TEST(Movers, SortedByNameOrByTheWholeValue) {
    ChangeFile up, down;
    // 400.00 % has the low 16 bits of a loss: the whole value must decide.
    up.records = {{120, 5}, {40000, 3}, {15, 7}, {200, 1}};
    down.records = {{-120, 5}, {-40000, 3}, {-15, 7}};
    std::vector<Mover> winners = movers(table, up), losers = movers(table, down);
    sortMovers(winners, MoverOrder::value, true);
    // For values, false puts the smallest first, so the largest loss leads.
    sortMovers(losers, MoverOrder::value, false);
    EXPECT_EQ(names(winners), (std::vector<std::string>{"ALPEN", "DONAU", "BERG", "CHIEMGAU"}));
    EXPECT_EQ(names(losers), (std::vector<std::string>{"ALPEN", "BERG", "CHIEMGAU"}));
    sortMovers(winners, MoverOrder::name, true);
    EXPECT_EQ(names(winners), (std::vector<std::string>{"ALPEN", "BERG", "CHIEMGAU", "DONAU"}));
}

TEST(Movers, LinesShowThePercentWithTwoDecimals) {
    Mover m{};
    std::snprintf(m.name, sizeof m.name, "%-20s", "ALPEN");
    // -50 has a whole part of zero, yet its sign must show.
    const std::pair<int32_t, const char*> cases[] = {{1234, "12.34"}, {-50, "-0.50"}, {0, "0.00"}, {40000, "400.00"}};
    for (auto [change, text] : cases) {
        m.change = change;
        EXPECT_EQ(moverLine(m), std::string("ALPEN               \t") + text);
    }
}

}  // namespace
