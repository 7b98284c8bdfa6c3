// Two receptions of the same pages merged character by character.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "quotes/acquisition/receptions.h"

namespace {

// The same stretch of text as received twice, and what the merge must make of it.
struct ReceptionCase {
    const char* first;
    const char* second;
    const char* merged;
};

// A blank never replaces a character. With 8 against 3 the second reception wins, giving 312,50;
// with 8 against a blank the 8 stays, whichever of the two has the gap.
TEST(MergeReceptions, SecondWinsWhereItHasADifferentCharacter) {
    for (ReceptionCase c : {ReceptionCase{"812,50", "312,50", "312,50"}, ReceptionCase{"812,50", " 12,50", "812,50"},
                            ReceptionCase{"812,50", "812,5 ", "812,50"}, ReceptionCase{"  2,50", "112,50", "112,50"}}) {
        // Records and text start as zeros, so each text ends after its few characters and the
        // result can be compared as a string.
        PageRecord a{}, b{}, out[pageRecordCapacity];
        std::snprintf(a.key, sizeof a.key, "4320001");
        std::snprintf(b.key, sizeof b.key, "4320001");
        std::snprintf(a.text, sizeof a.text, "%s", c.first);
        std::snprintf(b.text, sizeof b.text, "%s", c.second);
        ASSERT_EQ(mergeReceptions(&a, 1, &b, 1, out), 1);
        EXPECT_STREQ(out[0].text, c.merged) << c.first << " + " << c.second;
    }
}

// Paired by position, BBB would meet CCC. Paired by key, 4320002 is taken over alone and BBB meets
// BDB, where the second reception wins.
TEST(MergeReceptions, PairsByKeySoAnExtraSubpageShiftsNothing) {
    auto records = [](std::vector<std::pair<const char*, const char*>> list) {
        std::vector<PageRecord> r(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            std::snprintf(r[i].key, sizeof r[i].key, "%s", list[i].first);
            std::snprintf(r[i].text, sizeof r[i].text, "%s", list[i].second);
        }
        return r;
    };
    auto first = records({{"4320001", "AAA"}, {"4330000", "BBB"}});
    auto second = records({{"4320001", "AAA"}, {"4320002", "CCC"}, {"4330000", "BDB"}});
    PageRecord out[pageRecordCapacity];
    ASSERT_EQ(mergeReceptions(first.data(), 2, second.data(), 3, out), 3);
    EXPECT_STREQ(out[1].key, "4320002");
    EXPECT_STREQ(out[1].text, "CCC");
    EXPECT_STREQ(out[2].text, "BDB");

    // Never more than the tables hold.
    std::vector<PageRecord> many(pageRecordCapacity), others(pageRecordCapacity);
    // The two sets share no key, so together they hold twice the capacity. The result must stop at
    // the capacity, which is also the size of out.
    for (int i = 0; i < pageRecordCapacity; ++i) {
        std::snprintf(many[i].key, sizeof many[i].key, "432%04d", i);
        std::snprintf(others[i].key, sizeof others[i].key, "433%04d", i);
    }
    EXPECT_EQ(mergeReceptions(many.data(), pageRecordCapacity, others.data(), pageRecordCapacity, out),
              pageRecordCapacity);
}

}  // namespace
