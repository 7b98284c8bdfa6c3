// The exchange table, the last-day file and the four protocol files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "quote_drive.h"
#include "quotes/database/change_file.h"
#include "quotes/database/exchange_table.h"
#include "quotes/database/last_day_file.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"

namespace {

using SmallFiles = QuoteDrive;

const char* newPath = "\\kq_daten\\muenchen\\protokol\\mn_new.qxs";
const char* missPath = "\\kq_daten\\muenchen\\protokol\\mn_miss.qxs";
const char* gewPath = "\\kq_daten\\muenchen\\protokol\\mn_gew.qxs";
const char* verlPath = "\\kq_daten\\muenchen\\protokol\\mn_verl.qxs";
const char* ldayPath = "\\kq_daten\\muenchen\\mn_lday.qld";

// With no records only the header is left: a 2-byte count for the missing file, count and 4-byte
// date for the new names, and 16 bytes for the change and last-day files.
TEST_F(SmallFiles, EmptyFileLengths) {
    ASSERT_TRUE(writeNewNamesFile(newPath, {}));
    ASSERT_TRUE(writeMissingFile(missPath, {}));
    ASSERT_TRUE(writeChangeFile(gewPath, {}));
    ASSERT_TRUE(writeChangeFile(verlPath, {}));
    ASSERT_TRUE(writeLastDayFile(ldayPath, {}));
    EXPECT_EQ(length("kq_daten/muenchen/protokol/mn_new.qxs"), 6);
    EXPECT_EQ(length("kq_daten/muenchen/protokol/mn_miss.qxs"), 2);
    EXPECT_EQ(length("kq_daten/muenchen/protokol/mn_gew.qxs"), 16);
    EXPECT_EQ(length("kq_daten/muenchen/protokol/mn_verl.qxs"), 16);
    EXPECT_EQ(length("kq_daten/muenchen/mn_lday.qld"), 16);
}

TEST_F(SmallFiles, LastDayFileIs16Plus6PerSecurity) {
    for (int s : {1, 2, 7, 300}) {
        LastDayTable t;
        // Numbers rise by two, keeping the entries in ascending order. Each takes a 2-byte number
        // and a 4-byte price, so 300 entries make 1816 bytes.
        for (int i = 0; i < s; ++i) t.entries.push_back({int16_t(2 * i), Price(i * 11)});
        ASSERT_TRUE(writeLastDayFile(ldayPath, t));
        EXPECT_EQ(length("kq_daten/muenchen/mn_lday.qld"), 16 + 6 * s);
        EXPECT_EQ(lastDayFileLength(s), 16 + 6 * s);
    }
}

// One format against a hand-made image of it: read it, compare the fields, write it back.
struct HandMadeImage {
    const char* name;
    const char* host;  // where the image lies, below drive C
    const char* path;  // the same as the program names it
    // Built byte by byte with le16, le32 and field, not by the writers under test, so a mistake
    // shared by reader and writer cannot hide.
    std::string image;
    // Reads the file at `from`, checks its fields and writes what it read to `to`.
    std::function<void(const char* from, const char* to)> readCheckWrite;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of dumping the
// object's bytes.
void PrintTo(const HandMadeImage& c, std::ostream* out) { *out << c.name; }

HandMadeImage lastDayImage() {
    std::string lday(16, '\0');
    // The count sits at offset 2 of the 16-byte header, low byte first; the other header bytes
    // stay zero.
    lday[2] = 2;
    // Negative values check the sign on reading: -2 is stored as FE FF and must not come back as
    // 65534.
    le16(lday, 3), le32(lday, 12345), le16(lday, -2 & 0xFFFF), le32(lday, -1);
    return {"LastDay", "kq_daten/muenchen/mn_lday.qld", ldayPath, lday, [](const char* from, const char* to) {
                LastDayTable t;
                ASSERT_EQ(readLastDayFile(from, t), ReadResult::ok);
                ASSERT_EQ(t.entries.size(), 2u);
                EXPECT_EQ(t.entries[0].number, 3);
                EXPECT_EQ(t.entries[0].price, 12345);
                EXPECT_EQ(t.entries[1].number, -2);
                EXPECT_EQ(t.entries[1].price, -1);
                ASSERT_TRUE(writeLastDayFile(to, t));
            }};
}

HandMadeImage newNamesImage() {
    std::string nw;
    le16(nw, 1), le32(nw, 19961224);
    // A name is 20 characters padded with blanks plus a terminator, a market code 4 plus a
    // terminator. With the price a record takes 30 bytes, the image 36.
    field(nw, "ZUGSPITZBAHN AG     ", 21), field(nw, "MNGF", 5), le32(nw, 98765);
    return {"NewNames", "kq_daten/muenchen/protokol/mn_new.qxs", newPath, nw, [](const char* from, const char* to) {
                NewNamesFile n;
                ASSERT_EQ(readNewNamesFile(from, n), ReadResult::ok);
                EXPECT_EQ(n.transferDate, 19961224);
                ASSERT_EQ(n.records.size(), 1u);
                EXPECT_STREQ(n.records[0].name, "ZUGSPITZBAHN AG     ");
                EXPECT_STREQ(n.records[0].marketCode, "MNGF");
                EXPECT_EQ(n.records[0].price, 98765);
                ASSERT_TRUE(writeNewNamesFile(to, n));
            }};
}

HandMadeImage missingImage() {
    std::string ms;
    le16(ms, 2);
    field(ms, "ALPENMILCH          ", 21), field(ms, "MNAM", 5), le16(ms, 41);
    // A name shorter than its field is filled with zeros, and its trailing blank must survive. The
    // number 300 needs both bytes, so a reader taking only the low one would return 44.
    field(ms, "WEISSWURST ", 21), field(ms, "MN", 5), le16(ms, 300);
    return {"Missing", "kq_daten/muenchen/protokol/mn_miss.qxs", missPath, ms, [](const char* from, const char* to) {
                MissingFile mf;
                ASSERT_EQ(readMissingFile(from, mf), ReadResult::ok);
                ASSERT_EQ(mf.records.size(), 2u);
                EXPECT_STREQ(mf.records[1].name, "WEISSWURST ");
                EXPECT_STREQ(mf.records[1].marketCode, "MN");
                EXPECT_EQ(mf.records[0].number, 41);
                EXPECT_EQ(mf.records[1].number, 300);
                ASSERT_TRUE(writeMissingFile(to, mf));
            }};
}

HandMadeImage changeImage() {
    std::string ch(16, '\0');
    ch[2] = 2;
    // Here the 4-byte change comes before the 2-byte number, the reverse of the last-day entry,
    // though both records are 6 bytes long.
    le32(ch, 1250), le16(ch, 5), le32(ch, -10000), le16(ch, 6);
    return {"Change", "kq_daten/muenchen/protokol/mn_gew.qxs", gewPath, ch, [](const char* from, const char* to) {
                ChangeFile c;
                ASSERT_EQ(readChangeFile(from, c), ReadResult::ok);
                ASSERT_EQ(c.records.size(), 2u);
                EXPECT_EQ(c.records[0].change, 1250);
                EXPECT_EQ(c.records[0].number, 5);
                EXPECT_EQ(c.records[1].change, -10000);
                ASSERT_TRUE(writeChangeFile(to, c));
            }};
}

HandMadeImage exchangeTableImage() {
    std::string ex;
    le16(ex, 2);
    // Exactly 12 bytes between the count and the first entry. No field check looks at them, but
    // the byte comparison requires the table to carry them from reading to writing.
    ex += std::string("twelve bytes", 12);
    field(ex, "München", 11), field(ex, "muenchen", 9), field(ex, "mn", 3);
    field(ex, "Berlin", 11), field(ex, "berlin", 9), field(ex, "bn", 3);
    // The path comes from the exchange table's own header, so the test also ties that constant to
    // the host file named beside it.
    return {"ExchangeTable", "kq_daten/bp_daten.qxs", exchangeTablePath, ex, [](const char* from, const char* to) {
                ExchangeTable x;
                ASSERT_EQ(readExchangeTable(from, x), ReadResult::ok);
                ASSERT_EQ(x.entries.size(), 2u);
                EXPECT_STREQ(x.entries[0].displayName, "München");
                EXPECT_STREQ(x.entries[0].directory, "muenchen");
                EXPECT_STREQ(x.entries[1].prefix, "bn");
                ASSERT_TRUE(writeExchangeTable(to, x));
            }};
}

// QuoteDrive is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SmallFormatImage : public QuoteDrive, public ::testing::WithParamInterface<HandMadeImage> {};

TEST_P(SmallFormatImage, ReadsAndWritesBackByteForByte) {
    const HandMadeImage& c = GetParam();
    put(c.host, c.image);
    // Writes to a separate file, so an untouched original cannot pass for a correct copy. A failed
    // ASSERT inside leaves only the lambda; the comparison below still runs.
    c.readCheckWrite(c.path, "\\copy.img");
    EXPECT_EQ(bytes("copy.img"), c.image);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(SmallFiles, SmallFormatImage,
                         ::testing::Values(lastDayImage(), newNamesImage(), missingImage(), changeImage(),
                                           exchangeTableImage()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallFiles, LyingCountsAreBoundedByTheFile) {
    struct Case {
        const char* host;
        std::string image;
        size_t records;
    };
    auto lday = [] {
        std::string s(16, '\0');
        // 0x2710 is 10000, stored low byte first.
        s[2] = char(0x10), s[3] = char(0x27);                        // 10000 entries promised
        // Two entries of 6 bytes and the number of a third without its price: the reader keeps the
        // two whole ones and reports the file as truncated.
        le16(s, 1), le32(s, 1), le16(s, 2), le32(s, 2), le16(s, 3);  // two and a half there
        return s;
    }();
    auto miss = [] {
        std::string s;
        // Promises 500 records where one of 28 bytes follows.
        le16(s, 500);
        field(s, "NUR EINER", 21), field(s, "MN", 5), le16(s, 9);
        return s;
    }();
    auto newNames = [] {
        std::string s;
        le16(s, 3);  // count but no date: shorter than the header
        return s;
    }();
    auto negative = [] {
        std::string s(16, '\0');
        s[2] = char(0xFF), s[3] = char(0xFF);  // -1
        // One complete record follows the count of -1, yet none may be taken from it.
        le32(s, 5), le16(s, 5);
        return s;
    }();
    LastDayTable t;
    put("a.qld", lday);
    EXPECT_EQ(readLastDayFile("\\a.qld", t), ReadResult::truncated);
    EXPECT_EQ(t.entries.size(), 2u);
    MissingFile m;
    put("m.qxs", miss);
    EXPECT_EQ(readMissingFile("\\m.qxs", m), ReadResult::truncated);
    ASSERT_EQ(m.records.size(), 1u);
    EXPECT_EQ(m.records[0].number, 9);
    NewNamesFile n;
    put("n.qxs", newNames);
    EXPECT_EQ(readNewNamesFile("\\n.qxs", n), ReadResult::truncated);
    EXPECT_TRUE(n.records.empty());
    ChangeFile c;
    put("c.qxs", negative);
    EXPECT_EQ(readChangeFile("\\c.qxs", c), ReadResult::truncated);  // damaged, not an empty protocol
    EXPECT_TRUE(c.records.empty());
    // A file that is not there is told apart from a damaged one.
    EXPECT_EQ(readChangeFile("\\none.qxs", c), ReadResult::notOpened);
}

// A text field without its terminator in a damaged file stays inside its field.
TEST_F(SmallFiles, UnterminatedTextStaysInItsField) {
    std::string ms;
    le16(ms, 1);
    // Fills the 21 bytes of the name and the 5 of the market code with no zero between them. The
    // reader has to end each text in its field's last byte, giving lengths 20 and 4; the 4 read
    // after them shows that the number's offset did not shift.
    ms += std::string(26, 'X');
    le16(ms, 4);
    put("m.qxs", ms);
    MissingFile m;
    ASSERT_EQ(readMissingFile("\\m.qxs", m), ReadResult::ok);
    EXPECT_EQ(std::strlen(m.records[0].name), 20u);
    EXPECT_EQ(std::strlen(m.records[0].marketCode), 4u);
    EXPECT_EQ(m.records[0].number, 4);
}

TEST(LastDayTable, FindsByBinarySearchOnTheNumber) {
    LastDayTable t;
    // The search relies on ascending numbers, negative ones first. Each price is ten times the
    // number plus one, so -3 gives -29 and 200 gives 2001.
    for (int16_t n : {-3, 0, 4, 9, 200}) t.entries.push_back({n, Price(n * 10 + 1)});
    EXPECT_EQ(t.priceOf(-3), -29);
    EXPECT_EQ(t.priceOf(9), 91);
    EXPECT_EQ(t.priceOf(200), 2001);
    // 5 falls between 4 and 9: priceOf answers 0 for a number it does not hold, while find returns
    // null, as it does past the last entry and in an empty table.
    EXPECT_EQ(t.priceOf(5), 0);
    EXPECT_EQ(t.find(201), nullptr);
    EXPECT_EQ(LastDayTable{}.find(0), nullptr);
}

TEST(ExchangePaths, BuiltFromDirectoryAndPrefix) {
    ExchangeEntry e;
    // Only directory and prefix are set, as no path depends on the display name.
    std::strcpy(e.directory, "muenchen");
    std::strcpy(e.prefix, "mn");
    ExchangePaths p = exchangePaths(e);
    EXPECT_EQ(p.dataFile, "\\kq_daten\\muenchen\\mn_daten.qxs");
    EXPECT_EQ(p.backupFile, "\\kq_daten\\muenchen\\mn_daten.baq");
    EXPECT_EQ(p.lastDayFile, "\\kq_daten\\muenchen\\mn_lday.qld");
    EXPECT_EQ(p.newNamesFile, "\\kq_daten\\muenchen\\protokol\\mn_new.qxs");
    EXPECT_EQ(p.missingFile, "\\kq_daten\\muenchen\\protokol\\mn_miss.qxs");
    EXPECT_EQ(p.winnersFile, "\\kq_daten\\muenchen\\protokol\\mn_gew.qxs");
    EXPECT_EQ(p.losersFile, "\\kq_daten\\muenchen\\protokol\\mn_verl.qxs");
    // Ends in a backslash, unlike the file paths, so a file name can be appended directly.
    EXPECT_EQ(p.archiveDirectory, "\\kq_daten\\muenchen\\archiv\\");
}

}  // namespace
