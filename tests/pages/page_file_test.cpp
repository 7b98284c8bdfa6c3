// Page files and page texts: names, sizes, bytes, and reading short or missing files.
#include <gtest/gtest.h>

#include <vector>

#include "pages/page_file.h"
#include "scratch_drive.h"

namespace {

// A page whose every cell differs: characters run through the alphabet, colours through 0-7.
std::vector<PageCell> samplePage() {
    // Characters repeat after 26 cells, backgrounds after 8 and foregrounds after 64, so
    // neighbouring cells differ in both background and character and a shift by one cell shows at
    // once.
    std::vector<PageCell> cells(pageCellCount);
    for (int i = 0; i < pageCellCount; ++i)
        cells[i] = PageCell{static_cast<int16_t>(i % 8), static_cast<int16_t>((i / 8) % 8),
                            static_cast<uint8_t>('A' + i % 26)};
    // Cell 41 is row 1, column 1, at 40 columns a row. A byte above 0x7F shows whether the
    // character goes out and comes back as an unsigned byte.
    cells[41].character = 0xC4;  // Ä in row 1
    return cells;
}

// A name is the page number followed by the subpage padded with zeros to four digits: 432 and 2
// give "432" + "0002", while 1234 fills all four places.
TEST(PageName, PageAndSubpageDigits) {
    struct Case {
        int page, subpage;
        const char* name;
    } cases[] = {{100, 0, "1000000"}, {101, 0, "1010000"}, {432, 2, "4320002"}, {999, 1234, "9991234"}};
    for (const auto& c : cases) EXPECT_EQ(pageName(c.page, c.subpage), c.name);
    EXPECT_EQ(pageFilePath("4320002"), "\\kq_daten\\kq_seite\\4320002.pag");
    EXPECT_EQ(pageTextPath("4320002"), "\\kq_daten\\kq_text\\4320002.txt");
}

// Drive C with the page folders.
class PageFiles : public kqtest::ScratchDrive {
protected:
    // Only these two folders are asked for. FailuresAreReported needs that, since its write into
    // "fehlt" must find no such folder.
    PageFiles() : ScratchDrive("kq-pages", {"kq_daten/kq_seite", "kq_daten/kq_text"}) {}
};

// Cell 0 gets colours whose two bytes differ, because 0x0102 has to appear as 02 01. The small
// colours of the sample page would show less of the byte order and of which colour comes first.
TEST_F(PageFiles, PageFileHoldsHeaderAndCellsLittleEndian) {
    auto cells = samplePage();
    cells[0] = PageCell{0x0102, 0x0304, 'Z'};
    ASSERT_TRUE(writePageFile("\\kq_daten\\kq_seite\\4320002.pag", PageFileHeader{432, 2, 0, 0}, cells.data()));
    const std::string bytes = ScratchDrive::bytes("kq_daten/kq_seite/4320002.pag");
    // 8 header bytes and 960 cells of 5 bytes each: two for the background, two for the foreground
    // and one for the character.
    ASSERT_EQ(bytes.size(), 4808u);
    // 432 is 0x01B0, hence B0 01. The explicit length is needed because the literal holds zero
    // bytes, at which the string would otherwise end.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xB0\x01\x02\x00\x00\x00\x00\x00", 8));
    EXPECT_EQ(bytes.substr(8, 5), std::string("\x02\x01\x04\x03Z", 5));
    // Row 1, column 1: background 41 % 8 = 1, foreground 5, the character Ä.
    EXPECT_EQ(bytes.substr(8 + 5 * 41, 5), std::string("\x01\x00\x05\x00\xC4", 5));

    PageFileHeader header;
    std::vector<PageCell> back(pageCellCount);
    // The file was written under a lower-case path and is read under an upper-case one, so the
    // lookup must not depend on case.
    ASSERT_TRUE(readPageFile("\\KQ_DATEN\\KQ_SEITE\\4320002.PAG", header, back.data()));
    EXPECT_EQ(header.pageNumber, 432);
    EXPECT_EQ(header.subpageNumber, 2);
    for (int i = 0; i < pageCellCount; ++i) {
        ASSERT_EQ(back[i].background, cells[i].background) << i;
        ASSERT_EQ(back[i].foreground, cells[i].foreground) << i;
        ASSERT_EQ(back[i].character, cells[i].character) << i;
    }
}

TEST_F(PageFiles, PageTextRowsEndInCarriageReturnLineFeedCarriageReturn) {
    auto cells = samplePage();
    ASSERT_TRUE(writePageText("\\kq_daten\\kq_text\\1000000.txt", cells.data()));
    const std::string bytes = ScratchDrive::bytes("kq_daten/kq_text/1000000.txt");
    // 24 rows of 43 bytes: 40 characters and the three closing ones. Row r therefore starts at
    // byte r * 43, but at cell r * 40.
    ASSERT_EQ(bytes.size(), 1032u);
    for (int r = 0; r < pageRows; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const std::string line = bytes.substr(r * 43, 43);
        for (int c = 0; c < pageColumns; ++c) ASSERT_EQ(static_cast<uint8_t>(line[c]), cells[r * 40 + c].character);
        EXPECT_EQ(line.substr(40), "\r\n\r");
    }
}

// The 20 bytes are 8 of header, two whole cells of 5 and the 2 background bytes of a third. That
// third cell must stay wholly untouched, its background included.
TEST_F(PageFiles, ShortFileFillsOnlyTheCellsItHolds) {
    // The header and two and a half cells.
    put("kq_daten/kq_seite/1010000.pag", std::string("\x65\x00\x00\x00\x00\x00\x00\x00"
                                                     "\x01\x00\x02\x00"
                                                     "a"
                                                     "\x03\x00\x04\x00"
                                                     "b"
                                                     "\x05\x00",
                                                     20));
    // The cells start with values the file does not hold, so that those left alone can be told
    // from those read. The header starts at 999 and 9 for the same reason: both must be replaced.
    std::vector<PageCell> cells(pageCellCount, PageCell{6, 6, '#'});
    PageFileHeader header{999, 9, 0, 0};
    ASSERT_TRUE(readPageFile("\\kq_daten\\kq_seite\\1010000.pag", header, cells.data()));
    EXPECT_EQ(header.pageNumber, 101);
    EXPECT_EQ(header.subpageNumber, 0);
    EXPECT_EQ(cells[0].character, 'a');
    EXPECT_EQ(cells[1].foreground, 4);
    EXPECT_EQ(cells[2].character, '#');
    EXPECT_EQ(cells[2].background, 6);
    EXPECT_EQ(cells[959].character, '#');
}

// Four ways to fail: a missing file, a missing folder, and a failing write for each kind of file.
// Each fault is set directly before the call that has to meet it.
TEST_F(PageFiles, FailuresAreReported) {
    auto cells = samplePage();
    PageFileHeader header;
    EXPECT_FALSE(readPageFile("\\kq_daten\\kq_seite\\4440000.pag", header, cells.data()));
    EXPECT_FALSE(writePageFile("\\kq_daten\\fehlt\\4440000.pag", header, cells.data()));
    platform::faults::failNext(platform::faults::Operation::write, "\\kq_daten\\kq_text\\4440000.txt");
    EXPECT_FALSE(writePageText("\\kq_daten\\kq_text\\4440000.txt", cells.data()));
    platform::faults::failNext(platform::faults::Operation::write, "\\kq_daten\\kq_seite\\4440000.pag");
    EXPECT_FALSE(writePageFile("\\kq_daten\\kq_seite\\4440000.pag", header, cells.data()));
}

}  // namespace
