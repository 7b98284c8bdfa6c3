// The exchange pages: market codes and layouts, and locking a page in the page-number table.
#include <gtest/gtest.h>

#include <cstring>

#include "quotes/acquisition/exchange_pages.h"

namespace {

// Pages 432 to 442 are the known range, and the code's last digit tells the markets apart. Layouts
// do not follow page order: 441 uses markedLines again after the other formats.
TEST(ExchangePages, MarketCodeAndLayoutOfEachPage) {
    struct Case {
        int page;
        const char* code;
        PageLayout layout;
    } cases[] = {{432, "MNVI1", PageLayout::markedLines},   {435, "MNVA2", PageLayout::markedLines},
                 {436, "MNKM3", PageLayout::columnLines},   {439, "MNGM4", PageLayout::columnLines},
                 {440, "MNFA5", PageLayout::doubleColumns}, {441, "MNOA6", PageLayout::markedLines},
                 {442, "MNDA7", PageLayout::rowPairs}};
    for (const auto& c : cases) {
        const ExchangePage* page = findExchangePage(c.page);
        // Stops the test here, since the next checks dereference the pointer.
        ASSERT_NE(page, nullptr) << c.page;
        EXPECT_STREQ(page->marketCode, c.code);
        EXPECT_EQ(page->layout, c.layout);
    }
    // The direct neighbours on both sides of the range must give null.
    EXPECT_EQ(findExchangePage(431), nullptr);
    EXPECT_EQ(findExchangePage(443), nullptr);
}

class PageTable : public ::testing::Test {
protected:
    void SetUp() override {
        // Slots are unsorted, with one already empty at index 11 and three holding "***". Each
        // text fits the five bytes of a slot including its terminator.
        const char* start[15] = {"433", "436", "441", "432", "440", "442", "435", "437",
                                 "439", "438", "434", "",    "***", "***", "***"};
        for (int i = 0; i < 15; ++i) std::strcpy(table[i], start[i]);
    }
    char table[15][5];
};

TEST_F(PageTable, LockEmptiesTheSlotOfThePageOnly) {
    EXPECT_TRUE(lockExchangePage(table, 437));
    EXPECT_STREQ(table[7], "");
    EXPECT_STREQ(table[6], "435");
    EXPECT_STREQ(table[8], "439");
    // Locking it again, or a page that is not in the table, changes nothing.
    EXPECT_FALSE(lockExchangePage(table, 437));
    // Page 0 must match neither the empty slot nor "***", both of which atoi would read as 0.
    EXPECT_FALSE(lockExchangePage(table, 0));
    int empty = 0;
    for (const auto& slot : table) empty += slot[0] == '\0';
    // The slot empty from the start plus the one of page 437.
    EXPECT_EQ(empty, 2);
    EXPECT_STREQ(table[12], "***");
}

}  // namespace
