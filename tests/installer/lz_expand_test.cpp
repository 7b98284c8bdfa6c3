// LZ expansion: files compressed by mscompress expand byte for byte, plain files pass through
// the same calls, and a damaged compressed file fails without a copy reported as done.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/drives.h"
#include "platform/faults.h"
#include "scratch_folder.h"
#include "win/dos.h"
#include "win/lzexpand.h"

namespace {

namespace fs = std::filesystem;

class LzExpand : public kqtest::ScratchFolderTest {
protected:
    LzExpand() : ScratchFolderTest("kq-lz") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        mapDrives("AC");
        platform::faults::reset();
        LZStart();
    }
    void TearDown() override {
        LZDone();
        platform::faults::reset();
        ScratchFolderTest::TearDown();
    }

    // Compresses `bytes` with Debian's mscompress into A/<name> (mscompress itself appends "_"
    // to the whole name, so the result is renamed to the 8.3 form as the build does).
    void compress(const std::string& name, const std::string& bytes) {
        put("work/file", bytes);
        std::string command = "mscompress '" + (root / "work/file").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        fs::rename(root / "work/file_", root / "A" / name);
    }

    // Copies a DOS file to another with expansion; the result of CopyLZFile.
    LONG copy(const char* from, const char* to) {
        OFSTRUCT in{}, out{};
        HFILE source = LZOpenFile(const_cast<char*>(from), &in, OF_READ);
        if (source < 0) return source;
        HFILE target = LZOpenFile(const_cast<char*>(to), &out, OF_CREATE);
        EXPECT_GE(target, 0);
        LONG result = CopyLZFile(source, target);
        LZClose(source);
        LZClose(target);
        return result;
    }
};

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(random() % 7 == 0 ? random() : 'a' + random() % 3);
    return bytes;
}

TEST_F(LzExpand, CompressedFilesExpandByteForByte) {
    const std::pair<const char*, std::string> cases[] = {
        // (Debian's mscompress writes wrong data for files of fewer than about 16 bytes.)
        {"short.tx_", "Kurse vom 20.12.1996"},
        {"text.tx_", "hello hello hello world\r\nKurse der Börse München\r\n"},
        {"runs.bi_", std::string(70000, '\0') + std::string(5000, '\xFF')},
        {"mixed.bi_", randomBytes(150000, 7)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        compress(name, bytes);
        std::string from = std::string("A:\\") + name;
        EXPECT_EQ(copy(from.c_str(), "C:\\out.bin"), LONG(bytes.size()));
        EXPECT_EQ(get("C/out.bin"), bytes);
    }
}

TEST_F(LzExpand, TheFormatOfCompressReadsAsWell) {
    // "hello hello hello world\n" with the header COMPRESS -r writes: the replaced last letter (T) kept.
    const unsigned char compressed[] = {'S',  'Z',  'D',  'D', 0x88, 0xF0, 0x27, 0x33, 'A', 'T',
                                        0x18, 0,    0,    0,   0xBF, 'h',  'e',  'l',  'l', 'o',
                                        ' ',  0xF0, 0xF9, 'w', 0x1F, 'o',  'r',  'l',  'd', '\n'};
    put("A/hello.tx_", std::string(reinterpret_cast<const char*>(compressed), sizeof compressed));
    EXPECT_EQ(copy("A:\\hello.tx_", "C:\\hello.txt"), 24);
    EXPECT_EQ(get("C/hello.txt"), "hello hello hello world\n");
}

TEST_F(LzExpand, PlainFilesPassThroughUnchanged) {
    const std::string bytes = randomBytes(9000, 3) + "SZDD";
    for (const std::string& content : {bytes, std::string("SZ"), std::string()}) {
        put("A/kq_card.ini", content);
        EXPECT_EQ(copy("A:\\kq_card.ini", "C:\\kq_card.ini"), LONG(content.size()));
        EXPECT_EQ(get("C/kq_card.ini"), content);
    }
}

TEST_F(LzExpand, DamagedCompressedFilesFail) {
    compress("data.bi_", randomBytes(40000, 11));  // 0x9C40 bytes
    std::string whole = get("A/data.bi_");
    struct Case {
        const char* what;
        std::string bytes;
        size_t stated;  // the expanded length in the header, never exceeded by the copy
    };
    const Case damaged[] = {
        {"cut in the data", whole.substr(0, whole.size() / 2), 40000},
        {"cut in the header", whole.substr(0, 10), 0},
        {"longer length in the header", whole.substr(0, 10) + '\x7F' + whole.substr(11), 0x9C7F},
        {"shorter length in the header", whole.substr(0, 11) + '\0' + whole.substr(12), 0x40},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        put("A/data.bi_", c.bytes);
        EXPECT_EQ(copy("A:\\data.bi_", "C:\\data.bin"), LZERROR_READ);
        EXPECT_LE(get("C/data.bin").size(), c.stated);
    }
}

TEST_F(LzExpand, OpenAndDiskFailuresAreErrors) {
    OFSTRUCT record{};
    EXPECT_EQ(LZOpenFile(const_cast<char*>("A:\\missing.ex_"), &record, OF_READ), LZERROR_BADINHANDLE);
    EXPECT_EQ(record.nErrCode, 2);
    EXPECT_EQ(LZOpenFile(const_cast<char*>("C:\\nofolder\\x.exe"), &record, OF_CREATE), LZERROR_BADOUTHANDLE);

    compress("prog.ex_", randomBytes(5000, 5));
    platform::faults::failNext(platform::faults::Operation::read, "A:\\prog.ex_");
    EXPECT_EQ(copy("A:\\prog.ex_", "C:\\prog.exe"), LZERROR_READ);
    platform::faults::failNext(platform::faults::Operation::write, "C:\\prog.exe");
    EXPECT_EQ(copy("A:\\prog.ex_", "C:\\prog.exe"), LZERROR_WRITE);
    EXPECT_EQ(CopyLZFile(999, 1000), LZERROR_BADINHANDLE);
}

TEST_F(LzExpand, ACreatedProgramFileCanBeStarted) {
    put("A/kq_i.ex_",
        "\x7F"
        "ELF");
    ASSERT_EQ(copy("A:\\kq_i.ex_", "C:\\kq_i.exe"), 4);
    EXPECT_NE(fs::status(root / "C/kq_i.exe").permissions() & fs::perms::owner_exec, fs::perms::none);
    ASSERT_EQ(copy("A:\\kq_i.ex_", "C:\\kq_i.dat"), 4);
    EXPECT_EQ(fs::status(root / "C/kq_i.dat").permissions() & fs::perms::owner_exec, fs::perms::none);
}

}  // namespace
