// Conversion of raw rows: colours, the codes acting on their own cell and from the next cell
// on, mosaic blanking, hold mosaics and the national characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/convert.h"

namespace {

struct RowCase {
    const char* what;
    std::vector<uint8_t> row;  // the start of row 0; the rest is spaces
    std::string characters;    // expected characters of those cells
    std::string foregrounds;   // expected colour digits
    std::string backgrounds;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.what; }

class ConvertRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(ConvertRow, CellsHaveTheirCharacterAndColours) {
    const RowCase& c = GetParam();
    std::vector<uint8_t> raw(pageCellCount, ' ');
    std::copy(c.row.begin(), c.row.end(), raw.begin());
    std::vector<PageCell> cells(pageCellCount);
    convertPage(raw.data(), cells.data());
    for (size_t i = 0; i < c.characters.size(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        EXPECT_EQ(cells[i].character, static_cast<uint8_t>(c.characters[i]));
        EXPECT_EQ(cells[i].foreground, c.foregrounds[i] - '0');
        EXPECT_EQ(cells[i].background, c.backgrounds[i] - '0');
    }
}

// String literals are Windows-1252 bytes, so "Äß" is C4 DF here.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConvertRow,
    ::testing::Values(
        RowCase{"spaces", {' ', ' '}, "  ", "77", "00"},
        RowCase{"alpha red from the next cell", {0x01, 'A', 'B', 'C'}, " ABC", "7111", "0000"},
        RowCase{"new background on its own cell", {0x01, 0x1D, 'X'}, "  X", "711", "011"},
        RowCase{"black background on its own cell", {0x02, 0x1D, 'X', 0x1C, 'Y'}, "  X Y", "72222", "02200"},
        RowCase{"mosaic blanks graphics, keeps capitals", {0x11, 'a', 'A', 0x7F, '_'}, "  A _", "71111", "00000"},
        RowCase{"alpha colour ends mosaic mode", {0x12, 'a', 0x03, 'a'}, "   a", "7223", "0000"},
        RowCase{"hold mosaics shows a held blank", {0x11, 'A', 0x1E, 0x1F, 'b'}, " A   ", "71111", "00000"},
        RowCase{"national characters",
                {0x5B, 0x5C, 0x5D, 0x7B, 0x7C, 0x7D, 0x7E, 0x40, 0x60, 0x7F},
                "ÄÖÜäöüß +?",
                "7777777777",
                "0000000000"},
        RowCase{"top bit cleared", {0xC0, 0xC1, 0x81, 'x', 0x9D, 'y'}, " A x y", "777111", "000011"},
        RowCase{"other control codes show as spaces", {0x08, 0x0D, 0x18, 0x1B, 'k'}, "    k", "77777", "00000"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ConvertPage, EveryRowStartsWhiteOnBlackInAlphaMode) {
    std::vector<uint8_t> raw(pageCellCount, ' ');
    raw[0] = 0x11;           // row 0: mosaic red ...
    raw[1] = 0x1D;           // ... on red
    raw[pageColumns] = 'a';  // row 1 begins with a small letter
    std::vector<PageCell> cells(pageCellCount);
    convertPage(raw.data(), cells.data());
    EXPECT_EQ(cells[pageColumns - 1].background, 1);
    const PageCell& first = cells[pageColumns];
    EXPECT_EQ(first.character, 'a');
    EXPECT_EQ(first.foreground, 7);
    EXPECT_EQ(first.background, 0);
}

TEST(PageTables, ColoursAndCharacterTable) {
    EXPECT_EQ(pageColours[0], RGB(0, 0, 0));
    EXPECT_EQ(pageColours[3], RGB(255, 255, 0));
    EXPECT_EQ(pageColours[5], RGB(255, 0, 255));
    EXPECT_EQ(pageColours[7], RGB(255, 255, 255));
    int changed = 0;
    for (int code = 0x20; code < 0x80; ++code) changed += pageCharTable[code] != code;
    EXPECT_EQ(changed, 10);
}

}  // namespace
