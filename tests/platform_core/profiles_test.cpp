/*
 * Exercises the profile-string functions on ini files kept on scratch drives: reading with
 * defaults and truncation, listing keys, and rewriting a file so that only the addressed entry
 * changes. SetUp stores one sample file on drive C before each test. Tests look values up through
 * the helper read, and after a write they compare the raw file text, so line ends, blank lines and
 * comments count as well.
 */
#include <cstring>

#include "fixture.h"
#include "platform/config.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace {

// Without a drive letter the path follows the current drive, which is C until a test changes it.
const char* ini = "\\kq_syst\\kq_card.ini";

// Holds the awkward cases on purpose: blanks around a value, an empty value, a line without an
// equals sign, one without a name, and a commented-out second Warten.
const std::string sample =
    "; Kurslupe\r\n"
    "[KQ_Card]\r\n"
    "Adresse = 1f0 \r\n"
    "Warten=1234\r\n"
    "Laufwerk=\r\n"
    "kaputte Zeile ohne Gleichheitszeichen\r\n"
    "=ohne Namen\r\n"
    ";Warten=7\r\n"
    "\r\n"
    "[grafik]\r\n"
    "x_Tage=200\r\n";

class Profiles : public ScratchDrives {
protected:
    void SetUp() override {
        ScratchDrives::SetUp();
        put("C/KQ_SYST/KQ_CARD.INI", sample);
    }
    // Reads one value and checks the returned count on the way. size may be at most 128, the
    // length of the local buffer.
    std::string read(const char* section, const char* key, const char* def, int size = 80, int* count = nullptr) {
        char buffer[128];
        // The filler is not zero, so the terminator that strlen finds must have been written by
        // the call.
        std::memset(buffer, 'x', sizeof buffer);
        int n = GetPrivateProfileString(section, key, def, buffer, size, ini);
        if (count) *count = n;
        // The count leaves out the terminator: "1f0" gives 3. This holds for single values only; a
        // key list contains zero bytes, so the listing test calls the function directly.
        EXPECT_EQ(int(std::strlen(buffer)), n);
        return buffer;
    }
};

struct ReadCase {
    const char* section;
    const char* key;
    const char* def;
    int size;
    const char* expected;
};

TEST_F(Profiles, ReadsWithWindowsRules) {
    const ReadCase cases[] = {
        {"kq_card", "adresse", "300", 10, "1f0"},   // case-insensitive, blanks around trimmed
        {"KQ_CARD", "Warten", "1", 4, "123"},       // cut to size - 1
        {"kq_card", "Laufwerk", "C", 2, ""},        // present but empty: no default
        {"kq_card", "fehlt", "C", 2, "C"},          // missing key
        {"nirgends", "Adresse", "300", 10, "300"},  // missing section
        {"kq_card", "kaputte Zeile ohne Gleichheitszeichen", "-", 10, "-"},
        {"kq_card", "", "-", 10, "-"},  // a line "=value" has no key
        {"grafik", "x_Tage", nullptr, 10, "200"},
        {"grafik", "y_Tage", nullptr, 10, ""},  // NULL default reads as ""
        {"kq_card", "Adresse", "300", 1, ""},   // room for the terminator only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(read(c.section, c.key, c.def, c.size), c.expected);
    }
}

TEST_F(Profiles, CommentedKeyIsNotRead) {
    // ";Warten=7" must not shadow or replace the real key, and the comment is not a key.
    EXPECT_EQ(read("kq_card", ";Warten", "-"), "-");
    EXPECT_EQ(read("kq_card", "Warten", "-"), "1234");
}

TEST_F(Profiles, MissingFileGivesDefaults) {
    char buffer[10];
    EXPECT_EQ(GetPrivateProfileString("kq_card", "Adresse", "300", buffer, 10, "\\kq_syst\\nix.ini"), 3);
    EXPECT_EQ(GetPrivateProfileInt("grafik", "y_Tage", 99, "\\kq_syst\\nix.ini"), 99u);
}

TEST_F(Profiles, ReadsNumbers) {
    put("C/N.INI", "[z]\r\na= 42abc\r\nb=-3\r\nc=abc\r\nd=\r\n");
    // Reading stops at the first character that is no digit, after skipping the leading blank: "
    // 42abc" gives 42.
    EXPECT_EQ(GetPrivateProfileInt("Z", "A", 7, "N.INI"), 42u);
    // The result type is unsigned, so a negative value arrives wrapped around.
    EXPECT_EQ(GetPrivateProfileInt("z", "b", 7, "N.INI"), UINT(-3));
    // Text without digits counts as 0. The default of 7 is used only for an empty value or a
    // missing key, as the next two lines show.
    EXPECT_EQ(GetPrivateProfileInt("z", "c", 7, "N.INI"), 0u);
    EXPECT_EQ(GetPrivateProfileInt("z", "d", 7, "N.INI"), 7u);
    EXPECT_EQ(GetPrivateProfileInt("z", "e", 7, "N.INI"), 7u);
}

TEST_F(Profiles, ListsKeysOfASection) {
    char buffer[64];
    int n = GetPrivateProfileString("grafik", nullptr, "", buffer, sizeof buffer, ini);
    EXPECT_EQ(n, 7);  // the name and its zero byte; the closing zero is not counted
    EXPECT_EQ(std::string(buffer, 8), std::string("x_Tage\0\0", 8));
    n = GetPrivateProfileString("kq_card", nullptr, "", buffer, 10, ini);
    // "Adresse" and its zero byte fill exactly 8 of the 10 bytes, so nothing of "Warten" fits
    // before the two closing zeros.
    EXPECT_EQ(n, 8);  // cut: size - 2, ended by two zero bytes
    EXPECT_EQ(buffer[8], '\0');
    EXPECT_EQ(buffer[9], '\0');
}

TEST_F(Profiles, WritingReplacesOnlyTheValue) {
    ASSERT_TRUE(WritePrivateProfileString("KQ_CARD", "WARTEN", "5", ini));
    std::string expected = sample;
    // 11 is the length of "Warten=1234". The key was passed as WARTEN, yet the file keeps its own
    // spelling, and the commented-out line stays untouched.
    expected.replace(expected.find("Warten=1234"), 11, "Warten=5");
    EXPECT_EQ(get("C/KQ_SYST/KQ_CARD.INI"), expected);
}

TEST_F(Profiles, WritingAddsKeyAtTheEndOfItsSection) {
    ASSERT_TRUE(WritePrivateProfileString("kq_card", "Neu", "ja", ini));
    std::string file = get("C/KQ_SYST/KQ_CARD.INI");
    // The new line goes after the last line with text, here a comment, and before the blank line
    // that separates the sections.
    EXPECT_NE(file.find(";Warten=7\r\nNeu=ja\r\n\r\n[grafik]"), std::string::npos) << file;
    EXPECT_EQ(read("kq_card", "neu", ""), "ja");
}

TEST_F(Profiles, WritingCreatesFileAndSection) {
    const char* fresh = "D:\\neu.ini";
    ASSERT_TRUE(WritePrivateProfileString("grafik", "y_Tage", "99", fresh));
    ASSERT_TRUE(WritePrivateProfileString("kq_card", "Laufwerk", "D", fresh));
    // A new section is set off by a blank line, except at the start of the file.
    EXPECT_EQ(get("D/neu.ini"), "[grafik]\r\ny_Tage=99\r\n\r\n[kq_card]\r\nLaufwerk=D\r\n");
}

TEST_F(Profiles, DeletingKeysAndSections) {
    ASSERT_TRUE(WritePrivateProfileString("kq_card", "Warten", nullptr, ini));
    EXPECT_EQ(read("kq_card", "Warten", "weg"), "weg");
    EXPECT_EQ(read("kq_card", "Adresse", ""), "1f0");
    // A null value deletes one key; a null key deletes the whole section.
    ASSERT_TRUE(WritePrivateProfileString("kq_card", nullptr, nullptr, ini));
    EXPECT_EQ(read("kq_card", "Adresse", "weg"), "weg");
    // The section takes its comment, its malformed lines and its trailing blank line with it; the
    // text before its header stays.
    EXPECT_EQ(get("C/KQ_SYST/KQ_CARD.INI"), "; Kurslupe\r\n[grafik]\r\nx_Tage=200\r\n");
}

TEST_F(Profiles, FileIsADosPathOnTheCurrentDrive) {
    put("D/KQ_SYST/KQ_CARD.INI", "[kq_card]\r\nLaufwerk=D\r\n");
    // An empty result means the entry on C was found; a missing one would give "?".
    EXPECT_EQ(read("kq_card", "Laufwerk", "?"), "");
    // Drives count from A = 0, so 3 is D.
    dos::setdisk(3);
    EXPECT_EQ(read("kq_card", "Laufwerk", "?"), "D");
}

TEST_F(Profiles, FailedWriteReportsFailureAndKeepsFile) {
    platform::faults::failNext(platform::faults::Operation::openWrite, ini);
    EXPECT_FALSE(WritePrivateProfileString("kq_card", "Warten", "5", ini));
    // The failed open must leave the old text whole, not an emptied file.
    EXPECT_EQ(get("C/KQ_SYST/KQ_CARD.INI"), sample);
    // A missing file is created, as on D above, but a missing directory is not.
    EXPECT_FALSE(WritePrivateProfileString("kq_card", "Warten", "5", "\\fehlt\\x.ini"));
}

TEST_F(Profiles, WinIniIsMadeWithThePdfPrinter) {
    char buffer[80];
    int n = GetProfileString("windows", "device", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "PDF-Drucker,PDF,PDF:");
    // 11 for the printer name, 3 for the driver, 4 for the port and 2 commas make 20.
    EXPECT_EQ(n, 20);
    EXPECT_EQ(get("config/kurslupe/win.ini"), platform::defaultWinIniText);
    ASSERT_TRUE(WriteProfileString("windows", "device", "Test,TEST,LPT1:"));
    GetProfileString("Windows", "Device", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Test,TEST,LPT1:");
}

}  // namespace
