/*
 * Checks DOS-style file searching over a scratch directory tree on the host: which names a
 * wildcard pattern yields, in which form and order, and what the search block says about an entry.
 * The fixture builds the same tree before each test. The table test runs its patterns through a
 * helper that drains a whole search into a list, while the tests on entry details and interleaving
 * step the search block by hand.
 */
#include <set>
#include <vector>

#include "fixture.h"
#include "win/dos.h"

namespace {

class Search : public ScratchDrives {
protected:
    void SetUp() override {
        ScratchDrives::SetUp();
        // Mixed case shows that results come back in capitals. "lang_dateiname.qxd", "a.b.c" and
        // "x.qxdd" do not fit the 8.3 form, so no pattern may report them. The five bytes of
        // content are the size checked later.
        for (const char* name : {"ERSTES.QXD", "zweites.qxd", "README", "Mn_Temp.arh", "mn_1995.arh",
                                 "lang_dateiname.qxd", "a.b.c", "x.qxdd", "432_1.pag", "SUB/INNEN.TXT"})
            put(std::string("C/DIR/") + name, "12345");
        fs::create_directories(root / "C/DIR/LEER");
    }
    // Returns the names in the order the search delivers them, with directories in brackets. A
    // search that fails at once gives an empty list, just like one without matches.
    std::vector<std::string> find(const char* pattern, int attributes = 0) {
        std::vector<std::string> names;
        dos::ffblk block;
        for (int r = dos::findfirst(pattern, &block, attributes); r == 0; r = dos::findnext(&block)) {
            std::string name = block.ff_name;
            if (block.ff_attrib & dos::FA_DIREC) name = "[" + name + "]";
            names.push_back(name);
        }
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(Search, DosWildcards) {
    struct Case {
        const char* pattern;
        int attributes;
        Names names;
    } cases[] = {
        {"\\dir\\*.qxd", 0, {"ERSTES.QXD", "ZWEITES.QXD"}},  // capitals; long host names left out
        {"\\DIR\\*.QXD", 0, {"ERSTES.QXD", "ZWEITES.QXD"}},
        {"\\dir\\*.*", 0, {"432_1.PAG", "ERSTES.QXD", "MN_1995.ARH", "MN_TEMP.ARH", "README", "ZWEITES.QXD"}},
        {"\\dir\\*.", 0, {"README"}},  // no extension
        {"\\dir\\*", 0, {"README"}},   // as "*." on DOS
        {"\\dir\\mn_*.arh", 0, {"MN_1995.ARH", "MN_TEMP.ARH"}},
        {"\\dir\\?????.qxd", 0, {}},
        {"\\dir\\??????.qxd", 0, {"ERSTES.QXD"}},
        {"\\dir\\???????.q?d", 0, {"ERSTES.QXD", "ZWEITES.QXD"}},  // "?" also matches the end of a shorter name
        {"\\dir\\e*s.qxd", 0, {"ERSTES.QXD"}},                     // after "*" the rest of the name does not count
        {"\\dir\\e*x.qxd", 0, {"ERSTES.QXD"}},
        {"\\dir\\432*.pag", 0, {"432_1.PAG"}},
        {"\\dir\\readme", 0, {"README"}},
        {"\\dir\\*.*",
         dos::FA_DIREC,
         {"[.]", "[..]", "432_1.PAG", "ERSTES.QXD", "[LEER]", "MN_1995.ARH", "MN_TEMP.ARH", "README", "[SUB]",
          "ZWEITES.QXD"}},
        {"\\dir\\leer\\*.*", dos::FA_DIREC, {"[.]", "[..]"}},
        {"\\*.*", dos::FA_DIREC, {"[DIR]"}},  // the root has no "." and ".."
        {"\\dir\\leer\\*.*", 0, {}},
        {"\\dir\\*.txt", 0, {}},
        {"\\fehlt\\*.*", 0, {}},
        {"E:\\*.*", 0, {}},
        // "." and ".." name those entries of the folder before them, never the folder itself.
        {"\\dir\\leer\\.", dos::FA_DIREC, {"[.]"}},
        {"\\dir\\leer\\..", dos::FA_DIREC, {"[..]"}},
        {"\\dir\\readme\\.", dos::FA_DIREC, {}},  // a file is no folder
        {"\\dir\\readme\\.", 0, {}},
        {"\\.", dos::FA_DIREC, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The comparison includes order: names are expected sorted without regard to the brackets,
        // so "[LEER]" stands between "ERSTES.QXD" and "MN_1995.ARH".
        EXPECT_EQ(find(c.pattern, c.attributes), c.names);
    }
}

TEST_F(Search, RelativePatternAndEntryDetails) {
    ASSERT_EQ(dos::chdir("\\dir"), 0);
    dos::ffblk block;
    ASSERT_EQ(dos::findfirst("erstes.qxd", &block, 0), 0);
    EXPECT_STREQ(block.ff_name, "ERSTES.QXD");
    EXPECT_EQ(block.ff_fsize, 5);
    EXPECT_EQ(block.ff_attrib & dos::FA_DIREC, 0);
    // A DOS date keeps the years since 1980 in its top seven bits, so 2024 is stored as 44.
    int year = 1980 + (block.ff_fdate >> 9);
    EXPECT_GE(year, 2000);
    EXPECT_EQ(dos::findnext(&block), -1);
    // An exhausted search must keep reporting the end when asked again.
    EXPECT_EQ(dos::findnext(&block), -1);
    // Taking away write permission on the host must show up as the read-only attribute.
    fs::permissions(root / "C/DIR/README", fs::perms::owner_read);
    ASSERT_EQ(dos::findfirst("readme", &block, 0), 0);
    EXPECT_EQ(block.ff_attrib, char(dos::FA_ARCH | dos::FA_RDONLY));
}

TEST_F(Search, SameNameInTwoSpellingsIsReportedOnce) {
    // On a case-sensitive host this is a second file beside "ERSTES.QXD", and both have the same
    // DOS name.
    put("C/DIR/Erstes.Qxd", "x");
    EXPECT_EQ(find("\\dir\\erstes.*"), (Names{"ERSTES.QXD"}));
}

TEST_F(Search, InterleavedSearches) {
    dos::ffblk a, b;
    ASSERT_EQ(dos::findfirst("\\dir\\*.qxd", &a, 0), 0);
    ASSERT_EQ(dos::findfirst("\\dir\\*.arh", &b, 0), 0);
    EXPECT_STREQ(a.ff_name, "ERSTES.QXD");
    EXPECT_STREQ(b.ff_name, "MN_1995.ARH");
    // The first search must resume at its own position although another began in between.
    ASSERT_EQ(dos::findnext(&a), 0);
    EXPECT_STREQ(a.ff_name, "ZWEITES.QXD");
    ASSERT_EQ(dos::findnext(&b), 0);
    EXPECT_STREQ(b.ff_name, "MN_TEMP.ARH");
}

}  // namespace
