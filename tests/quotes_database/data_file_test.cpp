#include <gtest/gtest.h>

#include <cstring>

#include "quote_drive.h"
#include "quotes/database/data_file.h"

namespace {

const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const std::string dataHost = "kq_daten/muenchen/mn_daten.qxs";

// A file of m markets, s securities (numbers 10, 20, ...), f free-number entries and d dates;
// the price of row r on date k is 1000 r + k + 1, so every cell is told apart.
DataFile sample(int m, int s, int f, int d) {
    DataFile file;
    for (int i = 0; i < m; ++i) {
        MarketEntry e;
        std::snprintf(e.name, sizeof e.name, "Markt %d", i);
        std::snprintf(e.code, sizeof e.code, "V%d", i % 10);
        file.tables.markets.push_back(e);
    }
    for (int i = 0; i < s; ++i) {
        SecurityEntry e;
        std::snprintf(e.name, sizeof e.name, "%-20c", 'A' + i % 26);
        std::strcpy(e.marketCode, "MNVI");
        e.number = int16_t(10 * (i + 1));
        e.high = 5000 + i;
        e.highDate = 19960102;
        e.low = 100 + i;
        e.lowDate = 19960103;
        e.created = 19950101;
        std::strcpy(e.currency, "DM ");
        file.tables.securities.push_back(e);
        file.tables.rowNumbers.push_back(e.number);
    }
    for (int i = 0; i < f; ++i) file.tables.freeNumbers.push_back(int16_t(i == 0 ? 10 * (s + 1) : 5 * i));
    for (int k = 0; k < d; ++k) file.tables.dates.push_back(19960101 + k);
    for (int r = 0; r < s; ++r) {
        std::vector<Price> row;
        for (int k = 0; k < d; ++k) row.push_back(1000 * r + k + 1);
        file.rows.push_back(row);
    }
    return file;
}

using DataFileTest = QuoteDrive;

struct Shape {
    int m, s, f, d;
};

TEST_F(DataFileTest, LengthAndEveryPriceOffset) {
    const Shape shapes[] = {{0, 0, 1, 0}, {3, 0, 2, 0}, {2, 0, 1, 5}, {1, 3, 1, 0}, {4, 3, 3, 7}, {1, 1, 1, 1}};
    for (const Shape& c : shapes) {
        SCOPED_TRACE(testing::Message() << "m=" << c.m << " s=" << c.s << " f=" << c.f << " d=" << c.d);
        ASSERT_TRUE(writeDataFile(dataPath, sample(c.m, c.s, c.f, c.d)));
        std::string b = bytes(dataHost);
        ASSERT_EQ((long long)b.size(), 22LL + 24 * c.m + 66 * c.s + 2 * c.f + 4 * c.d + 4LL * c.d * c.s);
        EXPECT_EQ((long long)b.size(), (DataShape{c.m, c.s, c.f, c.d}.fileLength()));
        for (int r = 0; r < c.s; ++r)
            for (int k = 0; k < c.d; ++k) {
                long long at = 22 + 24 * c.m + 66 * c.s + 2 * c.f + 4 * c.d + 4 * c.d * r + 4 * k;
                ASSERT_EQ((DataShape{c.m, c.s, c.f, c.d}.priceOffset(r, k)), at);
                int32_t v;
                std::memcpy(&v, b.data() + at, 4);
                EXPECT_EQ(v, 1000 * r + k + 1);
            }
    }
}

// The layout byte by byte, from a hand-made image: a round trip alone would not notice two
// fields that trade places.
TEST_F(DataFileTest, ReadsAHandMadeImageAndWritesItBackByteForByte) {
    std::string img;
    le16(img, 1);  // m
    le16(img, 2);  // d
    le16(img, 1);  // s
    le16(img, 2);  // f
    img += std::string("RESERVED-BYTES", 14);
    field(img, "Amtlicher Handel", 21);
    field(img, "VI", 3);
    field(img, "BAYER. VEREINSBANK  ", 21);
    field(img, "***********", 12);
    field(img, "MNVI", 5);
    le16(img, 7);
    le32(img, 19960304);
    le32(img, 45600);
    le32(img, 19960201);
    le32(img, 39900);
    le32(img, 19950102);
    field(img, "DM ", 4);
    le16(img, 7);   // row numbers
    le16(img, 12);  // free numbers: counter, one released
    le16(img, 3);
    le32(img, 19960304);
    le32(img, 19960305);
    le32(img, 45600);
    le32(img, 0);
    put(dataHost, img);

    DataFile f;
    ASSERT_EQ(readDataFile(dataPath, f), ReadResult::ok);
    const DataTables& t = f.tables;
    ASSERT_EQ(t.markets.size(), 1u);
    EXPECT_STREQ(t.markets[0].name, "Amtlicher Handel");
    EXPECT_STREQ(t.markets[0].code, "VI");
    ASSERT_EQ(t.securities.size(), 1u);
    const SecurityEntry& e = t.securities[0];
    EXPECT_STREQ(e.name, "BAYER. VEREINSBANK  ");
    EXPECT_STREQ(e.text, "***********");
    EXPECT_STREQ(e.marketCode, "MNVI");
    EXPECT_EQ(e.number, 7);
    EXPECT_EQ(e.highDate, 19960304);
    EXPECT_EQ(e.high, 45600);
    EXPECT_EQ(e.lowDate, 19960201);
    EXPECT_EQ(e.low, 39900);
    EXPECT_EQ(e.created, 19950102);
    EXPECT_STREQ(e.currency, "DM ");
    EXPECT_EQ(t.rowNumbers, std::vector<int16_t>{7});
    EXPECT_EQ(t.freeNumbers, (std::vector<int16_t>{12, 3}));
    EXPECT_EQ(t.dates, (std::vector<PackedDate>{19960304, 19960305}));
    EXPECT_EQ(f.rows, (std::vector<std::vector<Price>>{{45600, 0}}));
    EXPECT_EQ(std::string(t.reserved.begin(), t.reserved.end()), "RESERVED-BYTES");
    EXPECT_EQ(t.matrixOffset(), (long long)img.size() - 8);

    ASSERT_TRUE(writeDataFile("\\kq_daten\\muenchen\\copy.qxs", f));
    EXPECT_EQ(bytes("kq_daten/muenchen/copy.qxs"), img);
}

TEST_F(DataFileTest, StreamedRowsInAnyOrderAndSinglePrices) {
    ASSERT_TRUE(writeDataFile(dataPath, sample(2, 4, 1, 6)));
    DataFileReader r;
    ASSERT_EQ(r.open(dataPath), ReadResult::ok);
    EXPECT_EQ(r.rowCount(), 4);
    Price first = 0;
    ASSERT_TRUE(r.readPrice(3, 5, first));  // straight from the file, before any row
    EXPECT_EQ(first, 3006);
    std::vector<Price> row;
    for (int i : {3, 0, 2, 2, 1}) {
        ASSERT_TRUE(r.readRow(i, row));
        EXPECT_EQ(row.front(), 1000 * i + 1);
        EXPECT_EQ(row.back(), 1000 * i + 6);
    }
    Price p = 0;
    ASSERT_TRUE(r.readPrice(2, 4, p));
    EXPECT_EQ(p, 2005);
    EXPECT_FALSE(r.readRow(4, row));
    EXPECT_FALSE(r.readRow(-1, row));
    EXPECT_FALSE(r.readPrice(0, 6, p));
    EXPECT_EQ(r.tables().rowOf(30), 2);
    EXPECT_EQ(r.tables().rowOf(31), -1);
}

// Rows of 12 KB over 4.8 MB: reading goes in blocks of 64 KB, writing in blocks of 1 MB, and
// rows meet the edges of both; the rows handed on as stored make the same file.
TEST_F(DataFileTest, LongRowsAcrossBlocks) {
    DataFile big = sample(1, 400, 2, 3000);
    ASSERT_GT(DataShape({1, 400, 2, 3000}).fileLength(), 2 * (long long)DataFileWriter::blockSize);
    ASSERT_TRUE(writeDataFile(dataPath, big));
    EXPECT_EQ(length(dataHost), (DataShape{1, 400, 2, 3000}.fileLength()));
    DataFileReader r;
    ASSERT_EQ(r.open(dataPath), ReadResult::ok);
    std::vector<Price> row;
    for (int i : {0, 1, 4, 5, 6, 12, 11, 3, 9, 10, 175, 174, 399}) {
        ASSERT_TRUE(r.readRow(i, row));
        ASSERT_EQ(row, big.rows[i]) << i;
    }
    Price p = 0;
    ASSERT_TRUE(r.readPrice(7, 2999, p));
    EXPECT_EQ(p, 7000 + 3000);

    DataFileWriter copy;
    ASSERT_TRUE(copy.create("\\kq_daten\\muenchen\\copy.qxs") && copy.writeTables(r.tables()));
    std::vector<uint8_t> stored(priceSize * 3000);
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(r.readRowPartBytes(i, 0, 3000, stored.data()) && copy.writeRowBytes(stored.data(), 3000)) << i;
    ASSERT_TRUE(copy.finish());
    EXPECT_TRUE(bytes("kq_daten/muenchen/copy.qxs") == bytes(dataHost));
}

// A part of a row, of short rows (read in blocks) and of long ones whose rest fills pages (the
// part read alone), interleaved with whole rows so that neither way of reading spoils the other.
TEST_F(DataFileTest, PartsOfShortAndLongRows) {
    for (int d : {6, 5000}) {
        SCOPED_TRACE(d);
        DataFile file = sample(1, 5, 1, d);
        ASSERT_TRUE(writeDataFile(dataPath, file));
        DataFileReader r;
        ASSERT_EQ(r.open(dataPath), ReadResult::ok);
        std::vector<Price> part, row;
        for (int i : {0, 3, 4, 1}) {
            const int first = i % 3, count = d > 1000 ? d / 4 : d - first - 1;
            ASSERT_TRUE(r.readRowPart(i, first, count, part));
            EXPECT_EQ(part, std::vector<Price>(file.rows[i].begin() + first, file.rows[i].begin() + first + count));
            ASSERT_TRUE(r.readRow((i + 1) % 5, row));
            EXPECT_EQ(row, file.rows[(i + 1) % 5]);
        }
        ASSERT_TRUE(r.readRowPart(2, 0, 0, part));
        EXPECT_TRUE(part.empty());
        EXPECT_FALSE(r.readRowPart(2, 1, d, part));  // past the row's end
        EXPECT_FALSE(r.readRowPart(5, 0, 1, part));
        EXPECT_FALSE(r.readRowPart(0, -1, 1, part));
    }
}

TEST_F(DataFileTest, WriterRefusesRowsThatDoNotFitTheTables) {
    DataFile f = sample(1, 2, 1, 3);
    {
        DataFileWriter w;
        ASSERT_TRUE(w.create(dataPath));
        ASSERT_TRUE(w.writeTables(f.tables));
        EXPECT_FALSE(w.writeRow(std::vector<Price>{1, 2}));  // one date short
        EXPECT_FALSE(w.finish());
    }
    {
        DataFileWriter w;
        ASSERT_TRUE(w.create(dataPath));
        ASSERT_TRUE(w.writeTables(f.tables));
        ASSERT_TRUE(w.writeRow(f.rows[0]));
        EXPECT_FALSE(w.finish());  // a row missing is not success
    }
    {
        DataTables bad = f.tables;
        bad.rowNumbers.pop_back();
        DataFileWriter w;
        ASSERT_TRUE(w.create(dataPath));
        EXPECT_FALSE(w.writeTables(bad));
        EXPECT_FALSE(w.finish());
    }
}

// The header's 16-bit counts: 32,767 dates or securities are the most a file holds; one more
// is refused before anything of it is written, and the file read back has the full count.
TEST_F(DataFileTest, CountsAtTheirLimitAndOnePast) {
    struct Case {
        int s, d;
        bool fits;
    } cases[] = {{0, INT16_MAX, true}, {0, INT16_MAX + 1, false}, {INT16_MAX, 0, true}, {INT16_MAX + 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s) + " securities, " + std::to_string(c.d) + " dates");
        DataFile file = sample(1, 0, 1, c.d);
        for (int i = 0; i < c.s; ++i) {
            SecurityEntry e;
            e.number = int16_t(i);
            file.tables.securities.push_back(e);
            file.tables.rowNumbers.push_back(int16_t(i));
            file.rows.emplace_back();
        }
        std::filesystem::remove(root / dataHost);
        EXPECT_EQ(writeDataFile(dataPath, file), c.fits);
        DataFile back;
        if (c.fits) {
            ASSERT_EQ(readDataFile(dataPath, back), ReadResult::ok);
            EXPECT_EQ(back.tables.dates.size(), size_t(c.d));
            EXPECT_EQ(back.tables.securities.size(), size_t(c.s));
        } else {
            EXPECT_LE(length(dataHost), (long long)dataHeaderSize);  // no tables behind a header that cannot count them
        }
    }
}

TEST_F(DataFileTest, WriteFailureIsReported) {
    platform::faults::failNext(platform::faults::Operation::create, dataPath);
    EXPECT_FALSE(writeDataFile(dataPath, sample(1, 1, 1, 1)));
    platform::faults::failNext(platform::faults::Operation::write, dataPath);
    EXPECT_FALSE(writeDataFile(dataPath, sample(1, 1, 1, 1)));
}

// Headers that promise more than the file holds are bounded by its length.
struct Lie {
    const char* what;
    int m, d, s, f;  // header counts as stored
    size_t keep;     // bytes of the real 2/3/1/2 file kept
    ReadResult result;
    size_t markets, securities, freeNumbers, dates;
    int rows;
};

TEST_F(DataFileTest, LyingOrTruncatedHeadersAreBounded) {
    // The real file: m 2, s 3, f 1, d 2 -> 22 + 48 + 198 + 2 + 8 + 24 = 302 bytes.
    const Lie cases[] = {
        {"exact", 2, 2, 3, 1, 302, ReadResult::ok, 2, 3, 1, 2, 3},
        {"last row cut", 2, 2, 3, 1, 300, ReadResult::truncated, 2, 3, 1, 2, 2},
        {"matrix missing", 2, 2, 3, 1, 278, ReadResult::truncated, 2, 3, 1, 2, 0},
        {"security table cut", 2, 2, 3, 1, 22 + 48 + 100, ReadResult::truncated, 2, 1, 0, 0, 0},
        {"header only", 2, 2, 3, 1, 22, ReadResult::truncated, 0, 0, 0, 0, 0},
        {"shorter than a header", 2, 2, 3, 1, 10, ReadResult::truncated, 0, 0, 0, 0, 0},
        {"huge securities", 2, 2, 32000, 1, 302, ReadResult::truncated, 2, 3, 0, 0, 0},
        {"huge dates", 2, 30000, 3, 1, 302, ReadResult::truncated, 2, 3, 1, 8, 0},
        // A negative count is no count: the file is damaged, not an empty one.
        {"negative counts", -5, -1, -300, -2, 302, ReadResult::truncated, 0, 0, 0, 0, 0},
        {"negative free count", 2, 2, 3, -1, 302, ReadResult::truncated, 2, 3, 0, 0, 0},
        {"negative dates", 2, -2, 3, 1, 302, ReadResult::truncated, 2, 3, 1, 0, 0},
    };
    DataFile real = sample(2, 3, 1, 2);
    ASSERT_TRUE(writeDataFile(dataPath, real));
    const std::string image = bytes(dataHost);
    ASSERT_EQ(image.size(), 302u);
    for (const Lie& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = image.substr(0, c.keep);
        if (b.size() >= 8) {
            b[0] = char(c.m), b[1] = char(c.m >> 8), b[2] = char(c.d), b[3] = char(c.d >> 8);
            b[4] = char(c.s), b[5] = char(c.s >> 8), b[6] = char(c.f), b[7] = char(c.f >> 8);
        }
        put(dataHost, b);
        DataFileReader r;
        EXPECT_EQ(r.open(dataPath), c.result);
        EXPECT_EQ(r.tables().markets.size(), c.markets);
        EXPECT_EQ(r.tables().securities.size(), c.securities);
        EXPECT_EQ(r.tables().freeNumbers.size(), c.freeNumbers);
        EXPECT_EQ(r.tables().dates.size(), c.dates);
        EXPECT_EQ(r.rowCount(), c.rows);
        std::vector<Price> row;
        EXPECT_FALSE(r.readRow(c.rows, row));
    }
}

// The price a depot values a position at when the latest transfer had none for it.
TEST_F(DataFileTest, TheLatestStoredPriceIsTheLastOtherThanZero) {
    DataFile file = sample(1, 3, 1, 4);
    file.rows[0] = {6525, 6600, 0, 0};
    file.rows[1] = {0, 0, 0, 0};
    ASSERT_TRUE(writeDataFile(dataPath, file));
    EXPECT_EQ(latestStoredPrice(dataPath, 10), 6600);
    EXPECT_EQ(latestStoredPrice(dataPath, 20), 0);     // never a price
    EXPECT_EQ(latestStoredPrice(dataPath, 30), 2004);  // the last day's own
    EXPECT_EQ(latestStoredPrice(dataPath, 15), 0);     // no such security
    put(dataHost, bytes(dataHost).substr(0, 100));
    EXPECT_EQ(latestStoredPrice(dataPath, 10), 0);  // a file not whole gives none
}

TEST_F(DataFileTest, MissingFileIsNotOpened) {
    DataFileReader r;
    EXPECT_EQ(r.open(dataPath), ReadResult::notOpened);
    DataFile f;
    EXPECT_EQ(readDataFile(dataPath, f), ReadResult::notOpened);
}

// Security numbers come from the free-number table: [0] the counter, then released numbers.
struct Allocation {
    std::vector<int16_t> before;
    bool reuse;
    int16_t number;
    std::vector<int16_t> after;
};

TEST(SecurityNumbers, AllocateWithAndWithoutReleasedNumbers) {
    const Allocation cases[] = {
        {{5}, true, 5, {6}},  // only the counter: it grows
        {{5}, false, 5, {6}},
        {{9, 3, 7}, true, 7, {9, 3}},       // the latest released number first
        {{9, 3, 7}, false, 9, {10, 3, 7}},  // released numbers left alone
        {{9, 3}, true, 3, {9}},
        {{}, true, 0, {1}},                    // a missing counter counts as 0
        {{INT16_MAX}, true, -1, {INT16_MAX}},  // no number is ever handed out twice
    };
    for (const Allocation& c : cases) {
        std::vector<int16_t> t = c.before;
        EXPECT_EQ(allocateNumber(t, c.reuse), c.number);
        EXPECT_EQ(t, c.after);
    }
}

TEST(SecurityNumbers, ADeletedNumberIsReusedNext) {
    std::vector<int16_t> t{4};
    EXPECT_EQ(allocateNumber(t), 4);
    releaseNumber(t, 2);
    releaseNumber(t, 4);
    EXPECT_EQ(t, (std::vector<int16_t>{5, 2, 4}));
    EXPECT_EQ(allocateNumber(t), 4);
    EXPECT_EQ(allocateNumber(t), 2);
    EXPECT_EQ(allocateNumber(t), 5);
    EXPECT_EQ(t, std::vector<int16_t>{6});
}

}  // namespace

namespace {

TEST_F(DataFileTest, InPlaceChangesTouchOnlyTheirBytes) {
    DataFile f = sample(2, 3, 1, 4);
    ASSERT_TRUE(writeDataFile(dataPath, f));
    const std::string before = bytes(dataHost);
    {
        DataFileReader u;
        ASSERT_EQ(u.open(dataPath, true), ReadResult::ok);
        std::vector<Price> row;
        ASSERT_TRUE(u.readRow(1, row));  // a block is held; the writes below must not be hidden by it
        ASSERT_TRUE(u.writePrice(1, 2, -77));
        ASSERT_TRUE(u.writeRow(2, {9, 8, 7, 6}));
        EXPECT_FALSE(u.writeRow(0, {1, 2}));  // wrong length
        EXPECT_FALSE(u.writePrice(3, 0, 1));  // no such row
        std::vector<SecurityEntry> turned(f.tables.securities.rbegin(), f.tables.securities.rend());
        ASSERT_TRUE(u.writeSecurities(turned));
        EXPECT_FALSE(u.writeSecurities({}));  // the table keeps its size
        ASSERT_TRUE(u.readRow(1, row));
        EXPECT_EQ(row, (std::vector<Price>{1001, 1002, -77, 1004}));
        EXPECT_TRUE(u.close());
    }
    DataFile after;
    ASSERT_EQ(readDataFile(dataPath, after), ReadResult::ok);
    EXPECT_EQ(after.rows[2], (std::vector<Price>{9, 8, 7, 6}));
    EXPECT_EQ(after.rows[0], f.rows[0]);
    EXPECT_STREQ(after.tables.securities[0].name, f.tables.securities[2].name);
    EXPECT_EQ(bytes(dataHost).size(), before.size());

    DataFileReader readOnly;  // opened for reading only: no changes
    ASSERT_EQ(readOnly.open(dataPath), ReadResult::ok);
    EXPECT_FALSE(readOnly.writePrice(0, 0, 5));
    put(dataHost, before.substr(0, before.size() - 1));  // nor in a truncated file
    DataFileReader cut;
    ASSERT_EQ(cut.open(dataPath, true), ReadResult::truncated);
    EXPECT_FALSE(cut.writePrice(0, 0, 5));
}

}  // namespace
