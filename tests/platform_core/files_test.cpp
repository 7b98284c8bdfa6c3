#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "fixture.h"
#include "platform/file_views.h"
#include "win/dos.h"

namespace {

using platform::faults::Operation;

class Files : public ScratchDrives {};

// Reads a whole file through fread. A file that does not open gives a marker text, so it differs
// from an empty one. The loop ends on a count of 0, which an end of file and a failed read both
// give.
std::string readAll(const char* path, const char* mode) {
    dos::FILE* f = dos::fopen(path, mode);
    if (!f) return "<nicht offen>";
    std::string out;
    char buffer[7];  // small on purpose: translation across buffer ends
    size_t n;
    while ((n = dos::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    dos::fclose(f);
    return out;
}

TEST_F(Files, TextModeLineEnds) {
    struct Case {
        std::string disk;
        std::string text;  // as text mode reads it
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\rb"},          // lone CR passes
        {"row\r\n\r", "row\n\r"},  // the page text's line end: CR LF CR
        {"a\r\r\nb", "a\r\nb"},
        {"ab\r", "ab\r"},  // CR at the very end
        {"vor\x1A"
         "nach",
         "vor"},  // Ctrl-Z ends the text
        {"\n", "\n"},
    };
    // Each content is read in three modes: "r" and "rt" must agree, and "rb" must return the disk
    // bytes unchanged, including those after Ctrl-Z. Of the two CRs in "a\r\r\nb" only the one
    // directly before the LF goes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        put("C/T.TXT", c.disk);
        EXPECT_EQ(readAll("\\t.txt", "r"), c.text);
        EXPECT_EQ(readAll("\\t.txt", "rt"), c.text);
        EXPECT_EQ(readAll("\\t.txt", "rb"), c.disk);
    }
}

TEST_F(Files, WritingInBothModes) {
    dos::FILE* f = dos::fopen("\\t.txt", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fputs("Zeile 1\n", f), 0);
    // The result counts characters before translation: "Zeile 2\n" is 8, though 9 bytes reach the
    // disk. In the same way fwrite below reports 3 for the 4 bytes of "x\r\ny".
    EXPECT_EQ(dos::fprintf(f, "%s %d\n", "Zeile", 2), 8);
    EXPECT_EQ(dos::fputc('\r', f), '\r');
    EXPECT_EQ(dos::fwrite("x\ny", 1, 3, f), 3u);
    EXPECT_EQ(dos::fclose(f), 0);
    EXPECT_EQ(get("C/t.txt"), "Zeile 1\r\nZeile 2\r\n\rx\r\ny");

    f = dos::fopen("\\t.txt", "ab");
    ASSERT_NE(f, nullptr);
    // Appending in byte mode leaves the LF without a CR, even in a file that was written as text.
    EXPECT_EQ(dos::fwrite("\n\xFC", 1, 2, f), 2u);
    dos::fclose(f);
    EXPECT_EQ(get("C/t.txt"), "Zeile 1\r\nZeile 2\r\n\rx\r\ny\n\xFC");
}

TEST_F(Files, FgetsAndPositions) {
    put("C/T.TXT", "eins\r\nzwei\r\ndrei");
    dos::FILE* f = dos::fopen("\\T.TXT", "r");
    ASSERT_NE(f, nullptr);
    char line[16];
    ASSERT_NE(dos::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "eins\n");
    // The line read has 5 characters, but "eins\r\n" takes 6 bytes on disk. The position must
    // count the dropped CR, or the fseek back to it would land inside a line end.
    long afterFirst = dos::ftell(f);
    EXPECT_EQ(afterFirst, 6);  // byte offset on disk
    ASSERT_NE(dos::fgets(line, 3, f), nullptr);
    EXPECT_STREQ(line, "zw");  // cut to size - 1
    ASSERT_EQ(dos::fseek(f, afterFirst, SEEK_SET), 0);
    ASSERT_NE(dos::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "zwei\n");
    ASSERT_NE(dos::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "drei");
    EXPECT_EQ(dos::fgets(line, sizeof line, f), nullptr);
    EXPECT_TRUE(dos::feof(f));
    EXPECT_EQ(dos::filelength(f), 16);
    // The length is 6 + 6 + 4 = 16 bytes, so this goes to offset 12, the start of "drei". A
    // successful seek also clears the end-of-file state.
    ASSERT_EQ(dos::fseek(f, -4, SEEK_END), 0);
    EXPECT_FALSE(dos::feof(f));
    EXPECT_EQ(dos::fgetc(f), 'd');
    dos::fclose(f);
}

TEST_F(Files, ReadWriteInPlace) {
    put("C/DATA.QXS", std::string("\x01\x02\x03\x04", 4));
    dos::FILE* f = dos::fopen("\\data.qxs", "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dos::fseek(f, 2, SEEK_SET), 0);
    // "r+b" keeps the old content, so only the byte at offset 2 changes. The value 0x0A is an LF,
    // which text mode would widen to two bytes and so overwrite the next one.
    EXPECT_EQ(dos::fwrite("\x0A", 1, 1, f), 1u);  // no translation in byte mode
    dos::fclose(f);
    EXPECT_EQ(get("C/DATA.QXS"), std::string("\x01\x02\x0A\x04", 4));
}

// A byte stream without buffering reads and writes where it was sought, as a buffered one does:
// reads go on from a seek, a short read ends the file, a write after a seek lands there.
TEST_F(Files, UnbufferedByteStreamsKeepThePositionsOfBufferedOnes) {
    for (bool unbuffered : {false, true}) {
        SCOPED_TRACE(unbuffered);
        put("C/DATA.QXS", "0123456789");
        dos::FILE* f = dos::fopen("\data.qxs", "r+b");
        ASSERT_NE(f, nullptr);
        if (unbuffered) ASSERT_EQ(dos::setvbuf(f, nullptr, _IONBF, 0), 0);
        char b[8] = {};
        auto read = [&](size_t n) { return std::string(b, dos::fread(b, 1, n, f)); };
        ASSERT_EQ(dos::fseek(f, 3, SEEK_SET), 0);
        EXPECT_EQ(read(2), "34");
        EXPECT_EQ(dos::ftell(f), 5);
        EXPECT_EQ(read(2), "56");
        EXPECT_FALSE(dos::feof(f));
        ASSERT_EQ(dos::fseek(f, 8, SEEK_SET), 0);
        EXPECT_EQ(read(4), "89");
        EXPECT_TRUE(dos::feof(f));
        EXPECT_EQ(dos::ftell(f), 10);
        ASSERT_EQ(dos::fseek(f, 1, SEEK_SET), 0);
        EXPECT_FALSE(dos::feof(f));
        EXPECT_EQ(dos::fwrite("X", 1, 1, f), 1u);
        EXPECT_EQ(dos::ftell(f), 2);
        ASSERT_EQ(dos::fseek(f, 0, SEEK_SET), 0);
        EXPECT_EQ(dos::fgetc(f), '0');
        EXPECT_EQ(dos::fgetc(f), 'X');
        ASSERT_EQ(dos::fseek(f, -3, SEEK_END), 0);
        EXPECT_EQ(read(8), "789");
        EXPECT_EQ(dos::filelength(f), 10);
        EXPECT_EQ(dos::fclose(f), 0);
        EXPECT_EQ(get("C/DATA.QXS"), "0X23456789");
    }
}

// A byte stream read at many places (as the data file reader reads a year's part of each row)
// reads from a view of its file: what it reads must stay what a read through the system gives,
// when another stream writes in place, when the file grows, and when another program cuts it
// short under the view (where touching the lost pages raises SIGBUS).
TEST_F(Files, AFileReadAtManyPlacesReadsWhatTheSystemWouldGive) {
    std::string bytes(256 * 1024, 0);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 31 % 251);
    put("C/DATA.QXS", bytes);
    dos::FILE* f = dos::fopen("\\data.qxs", "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dos::setvbuf(f, nullptr, _IONBF, 0), 0);
    auto readAt = [&](long at, size_t n) {
        std::string out(n, '?');
        EXPECT_EQ(dos::fseek(f, at, SEEK_SET), 0);
        out.resize(dos::fread(out.data(), 1, n, f));
        return out;
    };
    const long long fromViews = platform::files::bytesReadFromViews();
    for (long at = 0; at < 40 * 6000; at += 6000) ASSERT_EQ(readAt(at, 100), bytes.substr(size_t(at), 100)) << at;
    EXPECT_GE(platform::files::bytesReadFromViews() - fromViews, 20 * 100);  // the later reads came from the view

    dos::FILE* writer = dos::fopen("\\data.qxs", "r+b");
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(dos::fseek(writer, 1000, SEEK_SET), 0);
    ASSERT_EQ(dos::fwrite("XYZ", 1, 3, writer), 3u);
    ASSERT_EQ(dos::fclose(writer), 0);
    EXPECT_EQ(readAt(999, 5), bytes.substr(999, 1) + "XYZ" + bytes.substr(1003, 1));

    {
        std::ofstream grow(root / "C/DATA.QXS", std::ios::binary | std::ios::app);
        grow << "mehr";
    }
    EXPECT_EQ(readAt(long(bytes.size()) - 2, 10), bytes.substr(bytes.size() - 2) + "mehr");

    // Cut at a page's end: within the page a file ends in, a view shows zeros past the end.
    fs::resize_file(root / "C/DATA.QXS", 8192);
    EXPECT_EQ(readAt(100000, 100), "");
    EXPECT_TRUE(dos::feof(f));
    EXPECT_FALSE(dos::ferror(f));
    EXPECT_EQ(readAt(8182, 20), bytes.substr(8182, 10));
    EXPECT_EQ(readAt(100, 8), bytes.substr(100, 8));
    EXPECT_EQ(dos::fclose(f), 0);
}

#if !defined(__SANITIZE_ADDRESS__)
// The guard of the views takes only what a copy from a view raises: any other bus error ends
// the program as before (a sanitizer would report it as a finding, so not under one).
TEST_F(Files, ABusErrorOutsideAViewStillEndsTheProgram) {
    put("C/DATA.QXS", std::string(64 * 1024, 'x'));
    auto readThroughAViewAndRaise = [] {
        dos::FILE* f = dos::fopen("\\data.qxs", "rb");
        dos::setvbuf(f, nullptr, _IONBF, 0);
        char b[10];
        for (long at = 0; at < 20 * 100; at += 100) {
            dos::fseek(f, at, SEEK_SET);
            dos::fread(b, 1, sizeof b, f);
        }
        std::raise(SIGBUS);
        std::exit(0);
    };
    EXPECT_EXIT(readThroughAViewAndRaise(), testing::KilledBySignal(SIGBUS), "");
}
#endif

TEST_F(Files, OpenRules) {
    put("C/RO.TXT", "x");
    fs::permissions(root / "C/RO.TXT", fs::perms::owner_read);
    EXPECT_EQ(dos::fopen("\\fehlt.txt", "r"), nullptr);
    EXPECT_EQ(dos::fopen("\\", "r"), nullptr);
    fs::create_directories(root / "C/DIR");
    EXPECT_EQ(dos::fopen("\\dir", "rb"), nullptr);  // a directory is no file
    EXPECT_EQ(dos::fopen("\\ro.txt", "q"), nullptr);
    EXPECT_EQ(dos::fopen("\\ro.txt", "rx"), nullptr);
    EXPECT_EQ(dos::fopen("\\ro.txt", "r+"), nullptr);  // read-only, for every user
    EXPECT_EQ(dos::fopen("\\ro.txt", "a"), nullptr);
    EXPECT_EQ(dos::unlink("\\ro.txt"), -1);
    EXPECT_EQ(dos::access("\\ro.txt", 2), -1);
    EXPECT_EQ(dos::access("\\ro.txt", 0), 0);
    dos::FILE* f = dos::fopen("\\ro.txt", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fputc('a', f), EOF);  // opened for reading only
    EXPECT_TRUE(dos::ferror(f));
    dos::fclose(f);
    // Opening an existing file under another spelling reaches that file, no second one.
    f = dos::fopen("\\Ro.Txt", "rb");
    ASSERT_NE(f, nullptr);
    dos::fclose(f);
    // Two entries, RO.TXT and DIR: neither the refused opens nor the other spelling left a file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "C"), fs::directory_iterator()), 2);
}

// A queued fault names an operation, a file pattern and how often it strikes, once if no count is
// given. An empty pattern fits any file, and names match without regard to case. Faults that do
// not fit a call stay queued, which pending() shows.
TEST_F(Files, InjectedFaults) {
    put("C/KQ_DATEN/MN_DATEN.QXS", "alt");
    put("C/KQ_DATEN/BP_DATEN.QXS", "bp");
    using platform::faults::failNext;

    failNext(Operation::openRead, "\\kq_daten\\mn_daten.qxs");
    dos::FILE* other = dos::fopen("\\kq_daten\\bp_daten.qxs", "rb");  // another file is not hit
    EXPECT_NE(other, nullptr);
    if (other) dos::fclose(other);
    EXPECT_EQ(dos::fopen("\\KQ_DATEN\\MN_DATEN.QXS", "rb"), nullptr);
    dos::FILE* f = dos::fopen("\\kq_daten\\mn_daten.qxs", "rb");  // used up
    ASSERT_NE(f, nullptr);
    dos::fclose(f);

    // This fault waits through the open of the existing file and strikes further down, when
    // neu.qxs would have to be created.
    failNext(Operation::create, "\\kq_daten\\*.qxs");
    f = dos::fopen("\\kq_daten\\mn_daten.qxs", "wb");  // exists: no creation
    ASSERT_NE(f, nullptr);
    // The two faults are spent by one fwrite and one fputs. The third write succeeds although the
    // error flag is set, so the file holds "neu" once.
    failNext(Operation::write, "", 2);
    EXPECT_EQ(dos::fwrite("neu", 1, 3, f), 0u);
    EXPECT_EQ(dos::fputs("neu", f), EOF);
    EXPECT_TRUE(dos::ferror(f));
    EXPECT_EQ(dos::fwrite("neu", 1, 3, f), 3u);
    dos::fclose(f);
    EXPECT_EQ(dos::fopen("\\kq_daten\\neu.qxs", "w"), nullptr);
    EXPECT_FALSE(there("C/KQ_DATEN/neu.qxs"));
    EXPECT_EQ(platform::faults::pending(), 0);

    failNext(Operation::read, "\\kq_daten\\mn_daten.qxs");
    // The file opens, the first fread fails and returns 0, and readAll gives an empty text instead
    // of its marker. The second call finds the fault spent.
    EXPECT_EQ(readAll("\\kq_daten\\mn_daten.qxs", "rb"), "");
    EXPECT_EQ(readAll("\\kq_daten\\mn_daten.qxs", "rb"), "neu");

    failNext(Operation::rename, "\\kq_daten\\mn_daten.baq");  // the new name is hit too
    EXPECT_EQ(dos::rename("\\kq_daten\\mn_daten.qxs", "\\kq_daten\\mn_daten.baq"), -1);
    EXPECT_TRUE(there("C/KQ_DATEN/MN_DATEN.QXS"));
    failNext(Operation::unlink, "\\kq_daten\\bp_daten.qxs");
    EXPECT_EQ(dos::unlink("\\kq_daten\\bp_daten.qxs"), -1);
    EXPECT_TRUE(there("C/KQ_DATEN/BP_DATEN.QXS"));
    failNext(Operation::mkdir, "\\kq_daten\\depot");
    EXPECT_EQ(dos::mkdir("\\kq_daten\\depot"), -1);
    failNext(Operation::chdir);
    EXPECT_EQ(dos::chdir("\\kq_daten"), -1);
    EXPECT_EQ(platform::faults::pending(), 0);

    // Three faults are queued and dropped together, so the open that follows must succeed.
    failNext(Operation::openWrite, "", 3);
    platform::faults::reset();
    EXPECT_EQ(platform::faults::pending(), 0);
    f = dos::fopen("\\kq_daten\\x.txt", "w");
    EXPECT_NE(f, nullptr);
    dos::fclose(f);
}

// EXPECT_EXIT runs the call in a child process, so only the child ends; the text is looked for in
// its error output.
TEST(DosExit, PrintsAndEnds) { EXPECT_EXIT(dos::exit(3), ::testing::ExitedWithCode(3), "Programmende 3"); }

}  // namespace
