// The quote page parser on hand-made page texts: one table of pages per layout behaviour,
// the transfer date, sorting and a full table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "quotes/acquisition/quote_parser.h"

namespace {

// One piece of page text and the place where it starts. Rows and columns count from 0, so {7, 9,
// ...} starts in the eighth row at the tenth character.
struct Put {
    int row, column;
    std::string text;
};

// A page record in short form. The key is the page number followed by the subpage: "4320001" is
// page 432, subpage 0001. Everything that no Put covers stays blank.
struct RecordLayout {
    const char* key;
    std::vector<Put> puts;
};

// Builds the record the parser reads: a key ending in zero and a text of 24 rows of 40 characters.
// The puts are copied in list order, so a later one overwrites an earlier one at the same place. A
// text longer than the rest of its row runs on into the next row, and nothing here checks the end
// of the page.
PageRecord makeRecord(const RecordLayout& layout) {
    PageRecord record;
    // The zeros also end the key, because strncpy below copies at most one character less than the
    // field holds.
    std::memset(&record, 0, sizeof record);
    std::strncpy(record.key, layout.key, sizeof record.key - 1);
    // 960 is 24 rows of 40 characters, so 23 is the last row a Put may name. Blanks matter here,
    // since the parser takes a blank row or column as a sign of its own.
    std::memset(record.text, ' ', 960);
    for (const Put& put : layout.puts)
        std::memcpy(record.text + 40 * put.row + put.column, put.text.data(), put.text.size());
    return record;
}

// The text expected in the table: name filled up or cut to 20, market code, then the price set
// right in 7 places. entry("DELTA", "MNVI1", "450") ends in four blanks and 450, 32 characters in
// all. A price longer than 7 is kept whole. Blanks given in front of a price count towards the 7,
// so " 31250" gets one more.
std::string entry(std::string name, const char* code, const std::string& price) {
    name.resize(20, ' ');
    return name + code + std::string(price.size() < 7 ? 7 - price.size() : 0, ' ') + price;
}

// Rows first..last carry `text` at `column`: lines that hold neither a name nor a price.
std::vector<Put> rules(int first, int last, int column = 9, const std::string& text = "--------") {
    std::vector<Put> puts;
    // Both ends are included: rules(7, 22) fills sixteen rows and leaves row 23 free for a name.
    for (int row = first; row <= last; ++row) puts.push_back({row, column, text});
    return puts;
}

// The left list is taken by value, so a shared list such as musterwerk is not changed by adding to
// it. The right list comes last and therefore wins where both write to the same place.
std::vector<Put> operator+(std::vector<Put> a, const std::vector<Put>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ParserTest : public ::testing::Test {
protected:
    // Sets the clock to 8 December 1996, 18:00, and starts with an empty table. tm_year counts
    // from 1900 and tm_mon from 0, hence 96 and 11. The date tests rely on this year and day.
    void SetUp() override {
        platform::clock::useVirtual();
        std::tm day{};
        day.tm_year = 96;
        day.tm_mon = 11;
        day.tm_mday = 8;
        day.tm_hour = 18;
        platform::clock::setLocalTime(day);
        table = std::make_unique<QuoteTable>();
    }
    // Parses the layouts as one reception, in the order given, and returns the parser's own
    // result. The records are made anew on each call, but the table is not: a test that needs the
    // counts to start from zero must make a new table first.
    bool parse(const std::vector<RecordLayout>& layouts) {
        records.clear();
        for (const auto& layout : layouts) records.push_back(makeRecord(layout));
        return parseQuotePages(records.data(), static_cast<int>(records.size()), *table);
    }
    // The stored texts in table order, so that one comparison checks content, number and sorting
    // together.
    std::vector<std::string> entries() const {
        std::vector<std::string> all;
        for (int i = 0; i < table->count; ++i) all.emplace_back(table->entries[i].text);
        return all;
    }
    std::vector<PageRecord> records;
    std::unique_ptr<QuoteTable> table;
};

// One reception and the entries it must yield. Several records in a case are parsed together,
// because a price may run on from one record into the next.
struct PageCase {
    const char* what;
    std::vector<RecordLayout> records;
    std::vector<std::string> expected;  // in the sorted order of the table
};

// Found by the test library through the argument's type. A failing case is then shown with its
// description instead of the bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.what; }

class PageLayouts : public ParserTest, public ::testing::WithParamInterface<PageCase> {};

// The result of parse is not checked here, since some cases rightly yield nothing. A dropped count
// of 0 shows that no entry was lost for lack of room.
TEST_P(PageLayouts, YieldTheirEntries) {
    parse(GetParam().records);
    EXPECT_EQ(entries(), GetParam().expected);
    EXPECT_EQ(table->dropped, 0);
}

// The rules in rows 7 and 8 keep the first data row from being blank, which would end the page
// before the name in row 9. The price text is what follows the > with the comma taken out: ">
// 312,50<" gives " 31250", its leading blank included.
const std::vector<Put> musterwerk = rules(7, 8) + std::vector<Put>{{9, 9, "MUSTERWERK"}, {9, 24, "> 312,50<"}};

// Worked prices. Columns: "  123" at 20 with "94" at 25 gives "  12340", as column 25 is passed
// over, the 4 at 26 taken and a zero added. Row pairs: 1.4567 and 1.4601 have the mean 1.4584,
// stored as 145 and not rounded up to 146. In the column layout the blank row 9 ends the page, so
// NACH LUECKE is not read, while the double columns go on past such rows. The string "\xDC" "BER
// AG" is split because B and E are hex digits and would otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageLayouts,
    ::testing::Values(
        PageCase{"marked line on page 432", {{"4320000", musterwerk}}, {entry("MUSTERWERK", "MNVI1", " 31250")}},
        PageCase{"page outside the exchange pages", {{"4310000", musterwerk}, {"4430000", musterwerk}}, {}},
        PageCase{"marked lines each with its market code",
                 {{"4350000", musterwerk}, {"4410000", musterwerk}},
                 {entry("MUSTERWERK", "MNOA6", " 31250"), entry("MUSTERWERK", "MNVA2", " 31250")}},
        PageCase{"price on the following line with a blank at column 9",
                 {{"4330000", {{7, 9, "BETA AG"}, {8, 20, "> 98,00 <"}, {9, 9, "GAMMA          >5<"}}}},
                 {entry("BETA AG", "MNVI1", "9800"), entry("GAMMA", "MNVI1", "500")}},
        PageCase{"a blank following line without a price ends the page",
                 {{"4330000", {{7, 9, "BETA AG"}, {8, 20, "98,00"}, {9, 9, "GAMMA          >5<"}}}},
                 {}},
        PageCase{"two name lines in a row: the second one counts",
                 {{"4320000", {{7, 9, "ERSTE AG"}, {8, 9, "ZWEITE AG      >10<"}}}},
                 {entry("ZWEITE AG", "MNVI1", "1000")}},
        PageCase{
            "a price line searched over a rule",
            {{"4320000", {{7, 9, "DELTA"}, {8, 9, "-----"}, {9, 9, "----  > 4,5"}, {10, 9, "ZETA           >8<"}}}},
            {entry("DELTA", "MNVI1", "450"), entry("ZETA", "MNVI1", "800")}},
        PageCase{
            "a name line ends the search and is passed over",
            {{"4320000", {{7, 9, "DELTA"}, {8, 9, "-----"}, {9, 9, "EPSILON >7<"}, {10, 9, "ZETA           >8<"}}}},
            {entry("ZETA", "MNVI1", "800")}},
        PageCase{"a price line runs on into the next record at (7, 16), which is read on after it",
                 {{"4320001", rules(7, 22) + std::vector<Put>{{23, 9, "OMEGA"}}},
                  {"4320002",
                   {{7, 20, "> 55,5 <"},
                    {8, 9, "PSI            >1<"},
                    {9, 9, "RHO            >2<"},
                    {10, 9, "SIGMA          >3<"}}}},
                 {entry("OMEGA", "MNVI1", " 5550"), entry("PSI", "MNVI1", "100"), entry("RHO", "MNVI1", "200"),
                  entry("SIGMA", "MNVI1", "300")}},
        PageCase{"the run-on search stops at a capital at (7, 9) of the next record",
                 {{"4320001", rules(7, 22) + std::vector<Put>{{23, 9, "OMEGA AG"}}},
                  {"4320002", {{7, 9, "PSI AG          > 12,00<"}}}},
                 {entry("PSI AG", "MNVI1", " 1200")}},
        PageCase{"the run-on search never goes into another page",
                 {{"4350001", rules(7, 22) + std::vector<Put>{{23, 9, "OMEGA"}}},
                  {"4360001", {{7, 1, "KOLUMNE"}, {7, 20, "  123"}, {7, 26, "4"}, {7, 30, "> 9,99<"}}}},
                 {entry("KOLUMNE", "MNKM3", "  12340")}},
        PageCase{"a name beginning with an umlaut is a name line",
                 {{"4320000",
                   {{7, 9, "ALPHA AG"},
                    {8, 9, "\xD6LWERKE AG   > 12,50<"},
                    {9, 9,
                     "\xDC"
                     "BER AG        >1<"},
                    {10, 9, "\xC4RA AG         >2<"}}}},
                 {entry("\xC4RA AG", "MNVI1", "200"), entry("\xD6LWERKE AG", "MNVI1", " 1250"),
                  entry("\xDC"
                        "BER AG",
                        "MNVI1", "100")}},
        PageCase{"column layout",
                 {{"4360000",
                   {{7, 1, "KOLUMNE AG"},
                    {7, 20, "  123"},
                    {7, 25, "94"},
                    {8, 1, "ZWEI"},
                    {8, 20, "12345"},
                    {8, 26, "0"},
                    {10, 1, "NACH LUECKE"},
                    {10, 20, "    1"}}}},
                 {entry("KOLUMNE AG", "MNKM3", "  12340"), entry("ZWEI", "MNKM3", "1234500")}},
        PageCase{"double columns read both halves and go past blank rows",
                 {{"4400000",
                   {{5, 1, "LINKS"},
                    {5, 11, "   12"},
                    {5, 16, ",34"},
                    {5, 21, "RECHTS"},
                    {5, 31, "    7"},
                    {5, 36, ",50"},
                    {9, 21, "SPAETER"},
                    {9, 31, "  100"},
                    {9, 37, "00"}}}},
                 {entry("LINKS", "MNFA5", "   1234"), entry("RECHTS", "MNFA5", "    750"),
                  entry("SPAETER", "MNFA5", "  10000")}},
        PageCase{"row pairs: the mean of two values in hundredths",
                 {{"4420000",
                   {{7, 1, "PAAR AG"},
                    {7, 22, "   1.4567"},
                    {8, 22, "   1.4601"},
                    {9, 1, "ZWEITES PAAR"},
                    {9, 22, "   2.0001"},
                    {10, 22, "   1.9999"},
                    {11, 1, " "},
                    {13, 1, "NICHT MEHR"}}}},
                 {entry("PAAR AG", "MNDA7", "145"), entry("ZWEITES PAAR", "MNDA7", "200")}},
        PageCase{"a blank first data row gives no entry (marked lines)", {{"4320000", {{8, 9, "ALPHA >1<"}}}}, {}},
        PageCase{"a blank first data row gives no entry (column lines)",
                 {{"4370000", {{8, 1, "ALPHA"}, {8, 20, "  123"}}}},
                 {}},
        PageCase{"a blank first data row gives no entry (row pairs)",
                 {{"4420000", {{9, 1, "ALPHA"}, {9, 22, "   1.0000"}}}},
                 {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A single marked line and the price it must give. The page holds nothing else, so the line is
// judged on its own.
struct PriceCase {
    const char* line;       // from column 9
    const char* priceText;  // nullptr: nothing stored
};

void PrintTo(const PriceCase& c, std::ostream* out) { *out << c.line; }

class PriceFields : public ParserTest, public ::testing::WithParamInterface<PriceCase> {};

// Puts the line into the first data row of page 434. Without a usable price the whole line is left
// out, so the table stays empty rather than holding a name without a price.
TEST_P(PriceFields, GiveThePriceInHundredths) {
    parse({{"4340000", {{7, 9, GetParam().line}}}});
    if (!GetParam().priceText) {
        EXPECT_EQ(table->count, 0);
        return;
    }
    ASSERT_EQ(table->count, 1);
    // The first 25 characters are name and market code, so the rest is the price. entry with an
    // empty name and code gives 20 blanks and then the price filled to 7, which makes both sides
    // comparable without naming the security.
    EXPECT_EQ(std::string(table->entries[0].text).substr(25), entry("", "", GetParam().priceText).substr(20));
}

// A whole number gets two zeros and one decimal gets one: 123 gives 12300, and 12,5 gives 1250.
// Decimals after the second are cut, so 12,345 gives 1234. The price need not be closed by a <,
// and a < before the > does not count, as "<9  > 44" shows. Letters or nothing between the marks
// give no entry.
INSTANTIATE_TEST_SUITE_P(
    Fields, PriceFields,
    ::testing::Values(PriceCase{"ALPHA      >123<", "12300"}, PriceCase{"ALPHA      >12,5<", "1250"},
                      PriceCase{"ALPHA      >7,05 X", "705"}, PriceCase{"ALPHA      >12,345<", "1234"},
                      PriceCase{"ALPHA  <9  > 44", " 4400"}, PriceCase{"ALPHA      >ohne<", nullptr},
                      PriceCase{"ALPHA      ><", nullptr}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The day stands at row 4, column 27 and the month at column 30. A blank in front of a digit
// becomes 0, so " 7" and "12" give 19961207. Characters that are no number give 00 and do not make
// the parse fail.
TEST_F(ParserTest, TransferDateTakesTheYearFromTheClockAndDayAndMonthFromTheFirstRecord) {
    struct Case {
        const char* day;
        const char* month;
        const char* date;
    } cases[] = {{" 7", "12", "19961207"}, {"31", " 1", "19960131"}, {"  ", "xx", "19960000"}};
    for (const auto& c : cases) {
        // The first record is page 100, which yields no quotes but still supplies the date. The 99
        // in the second record must not replace it.
        ASSERT_TRUE(parse({{"1000000", {{4, 27, c.day}, {4, 30, c.month}}}, {"4320000", {{4, 27, "99"}}}}));
        EXPECT_STREQ(table->transferDateText, c.date) << c.day << c.month;
    }
}

// With no record there is no page to take a day from, so the whole date comes from the virtual
// clock. The false result tells the caller that there is nothing to go on with.
TEST_F(ParserTest, WithoutAnyRecordTheDayIsTodayAndThereIsNothingToMerge) {
    EXPECT_FALSE(parse({}));
    EXPECT_EQ(table->count, 0);
    EXPECT_STREQ(table->transferDateText, "19961208");
}

// In plain byte order BETA and Zeta would come before alpha. With letters folded, ALPHA and alpha
// are equal names in the same market, so the price text decides and 100 comes before 200. The
// stored texts keep their small letters.
TEST_F(ParserTest, EntriesAreSortedAsWholeTextsWithSmallLettersAsCapitals) {
    parse({{"4360000",
            {{7, 1, "Zeta"},
             {7, 20, "    1 0"},
             {8, 1, "alpha"},
             {8, 20, "    2 0"},
             {9, 1, "BETA"},
             {9, 20, "    3 0"},
             {10, 1, "ALPHA"},
             {10, 20, "    1 0"}}}});
    EXPECT_EQ(entries(), (std::vector<std::string>{entry("ALPHA", "MNKM3", "100"), entry("alpha", "MNKM3", "200"),
                                                   entry("BETA", "MNKM3", "300"), entry("Zeta", "MNKM3", "100")}));
}

TEST_F(ParserTest, AFullTableDropsFurtherEntriesAndCountsThem) {
    // Page 440 carries 38 securities per record: 19 records offer 722.
    std::vector<Put> full;
    // Rows 5 to 23 are 19 rows with two securities each, which makes the 38 of a record.
    for (int row = 5; row <= 23; ++row) {
        const std::string n = std::to_string(row);
        full.push_back({row, 1, "L" + n});
        full.push_back({row, 11, "    1"});
        full.push_back({row, 21, "R" + n});
        full.push_back({row, 31, "    2"});
    }
    // The same record 19 times over: equal entries are not joined, each takes a place of its own.
    std::vector<RecordLayout> layouts(19, RecordLayout{"4400000", full});
    parse(layouts);
    EXPECT_EQ(table->count, quoteTableCapacity);
    // 722 offered less the 700 that fit. The surplus is counted, so that the merge can tell the
    // user about it.
    EXPECT_EQ(table->dropped, 22);
}

// Checks the limit from both sides: one below, exactly full, and one above.
TEST_F(ParserTest, SevenHundredEntriesFitAndTheOnePastIsCounted) {
    // Page 440, two securities a row from row 5: as many records as the entries need.
    auto offering = [](int entries) {
        std::vector<RecordLayout> layouts;
        for (int n = 0; n < entries; ++n) {
            // Starts another record after each 38 securities, so the numbers 0, 38 and 76 each
            // begin a new one.
            if (n % 38 == 0) layouts.push_back({"4400000", {}});
            // Even numbers go left and odd ones right. Number 37 lands in row 5 + 18 = 23, column
            // 21, the last place of a record; number 38 is back in row 5, column 1.
            const int row = 5 + n % 38 / 2, column = n % 2 ? 21 : 1;
            layouts.back().puts.push_back({row, column, "W" + std::to_string(n)});
            // In both halves the price starts ten columns to the right of the name.
            layouts.back().puts.push_back({row, column + 10, "    1"});
        }
        return layouts;
    };
    struct Case {
        int offered, count, dropped;
    } cases[] = {{699, 699, 0}, {700, 700, 0}, {701, 700, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offered) + " offered");
        // A new table for each case, so that count and dropped begin at zero and the cases do not
        // add up.
        table = std::make_unique<QuoteTable>();
        parse(offering(c.offered));
        EXPECT_EQ(table->count, c.count);
        EXPECT_EQ(table->dropped, c.dropped);
    }
}

// Nineteen digits are more than a slot can take. The text must be cut so that its closing zero
// still lies inside the slot.
TEST_F(ParserTest, AnOverlongPriceStaysWithinItsSlot) {
    parse({{"4320000", {{7, 9, "LANG           >1234567890123456789<"}}}});
    ASSERT_EQ(table->count, 1);
    // strnlen stops at the end of the slot even if the closing zero is absent. A length of size
    // less one means that the slot is full and its last byte is the zero.
    EXPECT_EQ(strnlen(table->entries[0].text, quoteEntrySize), static_cast<size_t>(quoteEntrySize - 1));
    // 32 characters are name, market code and the first seven digits, so the cut falls at the end
    // of the price and leaves what comes before it unharmed.
    EXPECT_EQ(std::string(table->entries[0].text).substr(0, 32), entry("LANG", "MNVI1", "1234567"));
}

}  // namespace
