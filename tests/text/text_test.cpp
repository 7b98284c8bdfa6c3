// The text rules every library shares: name order, number reading, ASCII upper case.
#include <gtest/gtest.h>

#include <cstring>

#include "text/text.h"

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

TEST(TextRules, NameOrderFoldsOnlyAsciiLettersAndComparesUnsignedBytes) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"Siemens", "SIEMENS", 0},
        {"abc", "ABD", -1},
        {"AB", "ABC", -1},  // the end of the first text decides
        {"", "", 0},
        {"Z", "a", 1},        // a counts as A
        {"[", "a", 1},        // '[' lies behind 'Z' and so behind a folded 'a'
        {"\xE4", "\xC4", 1},  // ä and Ä are not folded
        {"\xC4", "Z", 1},     // bytes above 127 sort behind the letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sign(nameOrder(c.a, c.b)), c.order);
        EXPECT_EQ(sign(nameOrder(c.b, c.a)), -c.order);
    }
}

TEST(TextRules, NameOrderNComparesAtMostTheGivenLength) {
    EXPECT_EQ(nameOrderN("BASF      mn", "basf      MNx", 12), 0);
    EXPECT_LT(nameOrderN("BASF      mn", "basf      MNx", 13), 0);
    EXPECT_EQ(nameOrderN("ab", "AB", 10), 0);  // both end before the length
    EXPECT_EQ(nameOrderN("abc", "abd", 0), 0);
}

TEST(TextRules, ReadNumberTakesBlanksSignAndDigitsUpToTheFirstOtherCharacter) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"200", 200}, {"  99", 99}, {"-12", -12}, {"+7", 7},    {"12,50", 12},
        {"abc", 0},   {"", 0},      {"- 5", 0},   {"0042", 42}, {"99999999999", INT32_MAX},
        {"\t5", 0},  // only blanks are skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readNumber(c.text), c.value);
    }
}

TEST(TextRules, UpperAsciiLeavesEveryByteButTheSmallLetters) {
    EXPECT_EQ(upperAscii('a'), 'A');
    EXPECT_EQ(upperAscii('z'), 'Z');
    EXPECT_EQ(upperAscii('A'), 'A');
    EXPECT_EQ(upperAscii('{'), '{');
    EXPECT_EQ(upperAscii('`'), '`');
    EXPECT_EQ(upperAscii(std::string_view("mn_daten.qxs \xE4\xF6\xFC")), "MN_DATEN.QXS \xE4\xF6\xFC");
    EXPECT_EQ(upperAscii(std::string_view("")), "");
}

TEST(TextRules, CopyTextCutsToTheBufferEndsItAndSaysWhetherItWasCut) {
    struct Case {
        std::string_view text;
        const char* kept;
        bool whole;
    };
    const Case cases[] = {{"", "", true}, {"ABC", "ABC", true}, {"ABCD", "ABCD", true}, {"ABCDE", "ABCD", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        char buffer[6];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(copyText(buffer, 5, c.text), c.whole);
        EXPECT_STREQ(buffer, c.kept);
        EXPECT_EQ(buffer[5], 'x');  // nothing written past the size given
    }
    char field[4];
    EXPECT_FALSE(copyText(field, std::string_view("MN_DATEN", 8)));
    EXPECT_STREQ(field, "MN_");
}
