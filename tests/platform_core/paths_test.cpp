#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "fixture.h"
#include "win/dos.h"

namespace {

class Paths : public ScratchDrives {
protected:
    // The two files differ in the case of their names, so lookups must ignore it. MUENCHEN stays
    // empty, and outside.txt lies next to C, where one ".." too many would find it.
    void SetUp() override {
        ScratchDrives::SetUp();
        put("C/KQ_DATEN/DEPOT/ERSTES.QXD", "1");
        put("C/KQ_DATEN/DEPOT/zweites.qxd", "2");
        fs::create_directories(root / "C/KQ_DATEN/MUENCHEN");
        put("outside.txt", "geheim");
    }
};

// An existing name resolves to its spelling on disk; for a new file only the folder must exist.
// The results are compared as canonical paths, because the scratch folder may itself be reached
// through a link.
TEST_F(Paths, ResolveOrRefuse) {
    struct Case {
        const char* dos;
        const char* host;  // relative to the scratch folder; nullptr: refused
    } cases[] = {
        {"\\kq_daten\\depot\\erstes.qxd", "C/KQ_DATEN/DEPOT/ERSTES.QXD"},
        {"C:/Kq_Daten/Depot/Erstes.Qxd", "C/KQ_DATEN/DEPOT/ERSTES.QXD"},
        {"c:\\kq_daten\\muenchen\\..\\depot\\.\\erstes.qxd", "C/KQ_DATEN/DEPOT/ERSTES.QXD"},
        {"\\..\\..\\outside.txt", "C/outside.txt"},  // ".." stops at the drive root
        {"D:\\neu.txt", "D/neu.txt"},                // new file: name as typed
        {"\\kq_daten\\NeuName.Qxd", "C/KQ_DATEN/NeuName.Qxd"},
        {"\\kq_daten\\name.", "C/KQ_DATEN/name"},  // trailing dot: no extension
        {"E:\\x.txt", nullptr},                    // unmapped drive
        {"1:\\x.txt", nullptr},
        {"", nullptr},
        {"\\fehlt\\x.txt", nullptr},             // missing directory
        {"\\kq_daten\\neunzehn9.txt", nullptr},  // name longer than 8
        {"\\kq_daten\\name.text", nullptr},      // extension longer than 3
        {"\\kq_daten\\a.b.c", nullptr},
        {"\\kq_daten\\a*.txt", nullptr},  // wildcards are no names
        {"\\kq_daten\\a b.txt", nullptr},
        {"\\kq_daten\\a\tb.txt", nullptr},
        // 79 characters are the longest DOS path; the missing folders do not matter for the length
        {"\\aaaaaaaa\\bbbbbbbb\\cccccccc\\dddddddd\\eeeeeeee\\ffffffff\\gggggggg\\hhhhhhhh\\iiiiiiii\\j", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        std::string host = platform::drives::hostPath(c.dos);
        // A refusal is an empty string, for a bad name as well as for a missing folder or drive.
        if (!c.host) {
            EXPECT_EQ(host, "");
        } else {
            fs::path expected = fs::weakly_canonical(root / c.host);
            EXPECT_EQ(fs::path(host), expected);
        }
    }
}

TEST_F(Paths, LongestPaths) {
    std::string folders = "\\aaaaaaaa\\bbbbbbbb\\cccccccc\\dddddddd\\eeeeeeee\\ffffffff\\gggggggg";  // 63 characters
    ASSERT_EQ(folders.size(), 63u);
    fs::path host = root / "C";
    for (const char* f : {"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd", "eeeeeeee", "ffffffff", "gggggggg"})
        host /= f;
    fs::create_directories(host / "h");
    EXPECT_EQ(dos::chdir(folders.c_str()), 0);
    // The folder exists, so the refusal comes from its length alone. Directories have a tighter
    // limit than files: 65 characters plus the drive make 67, which a file path could have.
    EXPECT_EQ(dos::chdir("h"), -1);                 // 65 characters after the drive
    std::string file = folders + "\\12345678.123";  // 78 with the drive
    EXPECT_NE(platform::drives::canonical(file), "");
    // Seven folders give 63 characters, "\h" 2, the file with its backslash 13 and the drive 2,
    // together 80, one more than allowed.
    EXPECT_EQ(platform::drives::canonical(folders + "\\h\\12345678.123"), "");  // 80
    char buffer[66];
    // Drive 0 means the current one. The result is in capitals, without drive and leading
    // backslash: 62 characters and the closing NUL.
    ASSERT_EQ(dos::getcurdir(0, buffer), 0);
    EXPECT_EQ(std::string(buffer), "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG");
}

TEST_F(Paths, EmbeddedNulIsRefused) {
    // The length has to be given: 9 characters, the NUL and 6 more. Without it the string would
    // end at the NUL and leave "\kq_daten", which exists and resolves.
    EXPECT_EQ(platform::drives::hostPath(std::string("\\kq_daten\0\\..\\..", 16)), "");
}

// Four links: a file outside, a folder outside, a target outside that does not exist yet, and a
// folder within the drive. Only the last may resolve.
TEST_F(Paths, SymlinkOutOfTheDriveIsRefused) {
    fs::create_symlink(root / "outside.txt", root / "C/LINK.TXT");
    fs::create_directory_symlink(root, root / "C/UP");
    fs::create_symlink(root / "nowhere.txt", root / "C/DANGLE.TXT");
    fs::create_symlink(root / "C/KQ_DATEN", root / "C/INSIDE");
    EXPECT_EQ(platform::drives::hostPath("\\link.txt"), "");
    EXPECT_EQ(platform::drives::hostPath("\\up\\outside.txt"), "");
    EXPECT_EQ(platform::drives::hostPath("\\dangle.txt"), "");  // writing through it would land outside
    EXPECT_EQ(dos::fopen("\\link.txt", "rb"), nullptr);
    EXPECT_EQ(dos::fopen("\\dangle.txt", "wb"), nullptr);
    EXPECT_FALSE(fs::exists(root / "nowhere.txt"));
    EXPECT_NE(platform::drives::hostPath("\\inside\\depot\\erstes.qxd"), "");  // links within the drive work
    // A search shows no link that leads out, and a link inside as what it points to.
    dos::ffblk block;
    std::vector<std::string> names;
    for (int r = dos::findfirst("\\*.*", &block, dos::FA_DIREC); r == 0; r = dos::findnext(&block))
        names.push_back(std::string(block.ff_name) + ((block.ff_attrib & dos::FA_DIREC) ? "\\" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"INSIDE\\", "KQ_DATEN\\"}));
}

// Opening follows a link, while rename, unlink and rmdir act on the link itself. OUT.TXT therefore
// cannot be opened but can be moved and deleted, and its target keeps its content.
TEST_F(Paths, LinksAreDeletedAndRenamedThemselves) {
    fs::create_symlink(root / "outside.txt", root / "C/OUT.TXT");
    fs::create_symlink(root / "C/KQ_DATEN/DEPOT/ERSTES.QXD", root / "C/IN.TXT");
    EXPECT_EQ(dos::fopen("\\out.txt", "wb"), nullptr);
    EXPECT_EQ(dos::rename("\\out.txt", "\\kq_daten\\out.txt"), 0);
    EXPECT_TRUE(fs::is_symlink(root / "C/KQ_DATEN/out.txt"));
    EXPECT_EQ(dos::unlink("\\kq_daten\\out.txt"), 0);
    EXPECT_FALSE(fs::is_symlink(root / "C/KQ_DATEN/out.txt"));
    EXPECT_EQ(get("outside.txt"), "geheim");
    // Deleting a link within the drive spares the file it points to as well.
    EXPECT_EQ(dos::unlink("\\in.txt"), 0);
    EXPECT_EQ(get("C/KQ_DATEN/DEPOT/ERSTES.QXD"), "1");
    // A link to a folder is no folder to remove.
    fs::create_directory_symlink(root / "C/KQ_DATEN/MUENCHEN", root / "C/M");
    EXPECT_EQ(dos::rmdir("\\m"), -1);
    EXPECT_TRUE(fs::is_directory(root / "C/KQ_DATEN/MUENCHEN"));
}

TEST_F(Paths, LinksWithinTheDriveAreFollowedOnlyWithinIt) {
    fs::create_directory_symlink("../DEPOT", root / "C/KQ_DATEN/MUENCHEN/DEPOT");       // relative
    fs::create_symlink("../../../outside.txt", root / "C/KQ_DATEN/MUENCHEN/RAUS.TXT");  // climbs out
    // A decoy of the same name at the drive's root: a link that climbs above the root is
    // refused, not read as if it stopped at the root.
    put("C/outside.txt", "Köder");
    fs::create_symlink("LOOP2", root / "C/LOOP1");
    fs::create_symlink("LOOP1", root / "C/LOOP2");
    EXPECT_EQ(platform::drives::hostPath("\\kq_daten\\muenchen\\depot\\zweites.qxd"),
              (fs::canonical(root / "C/KQ_DATEN/DEPOT") / "zweites.qxd").string());
    EXPECT_EQ(platform::drives::hostPath("\\kq_daten\\muenchen\\raus.txt"), "");
    EXPECT_EQ(dos::fopen("\\kq_daten\\muenchen\\raus.txt", "rb"), nullptr);
    EXPECT_EQ(platform::drives::hostPath("\\loop1"), "");
    dos::FILE* f = dos::fopen("\\kq_daten\\muenchen\\depot\\neu.qxd", "wb");  // created where the link leads
    ASSERT_NE(f, nullptr);
    dos::fclose(f);
    EXPECT_TRUE(fs::exists(root / "C/KQ_DATEN/DEPOT/neu.qxd"));
}

// Another process swaps a folder of the drive for a link to outside while the program creates
// files in it: every file lands in the drive or is not created.
TEST_F(Paths, SwappedLinkNeverLeadsOutside) {
    fs::create_directories(root / "C/WECHSEL");
    fs::create_directories(root / "draussen");
    std::atomic<bool> stop = false;
    // One round moves the folder aside, puts the link in its place, removes the link and moves the
    // folder back. The error_code forms are needed because a step may fail, and an exception
    // leaving the thread would end the program.
    std::thread swapper([&] {
        const fs::path folder = root / "C/WECHSEL", link = root / "C/WECHSEL.TMP", aside = root / "C/WECHSEL.DIR";
        std::error_code ec;
        while (!stop) {
            fs::rename(folder, aside, ec);
            fs::create_directory_symlink(root / "draussen", link, ec);
            fs::rename(link, folder, ec);
            fs::remove(folder, ec);
            fs::rename(aside, folder, ec);
        }
    });
    int created = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string name = "\\wechsel\\f" + std::to_string(i) + ".txt";
        // An open may fail while the name is missing or is a link; that is a valid outcome and is
        // not counted.
        if (dos::FILE* f = dos::fopen(name.c_str(), "wb")) {
            dos::fclose(f);
            ++created;
        }
    }
    stop = true;
    // The join must come before the checks and before the locals that the thread uses go away. An
    // ASSERT between start and join could return early and destroy a running thread, which ends
    // the program.
    swapper.join();
    // Without at least one created file the empty outside folder would prove nothing.
    EXPECT_GT(created, 0);
    EXPECT_TRUE(fs::is_empty(root / "draussen"));
}

TEST_F(Paths, NamesInLongerUtf8FormsAreInvisible) {
    // C0 AE is an overlong form of 2E, the dot. A lenient decoder would read the name as AB.TXT
    // and give one DOS name two spellings on disk.
    put("C/AB\xC0\xAETXT", "versteckt");      // a dot in two bytes
    put("C/CD\xE0\x80\xAETXT", "versteckt");  // and in three
    EXPECT_EQ(dos::fopen("\\ab.txt", "rb"), nullptr);
    EXPECT_EQ(dos::fopen("\\cd.txt", "rb"), nullptr);
    dos::ffblk block;
    std::vector<std::string> names;
    for (int r = dos::findfirst("\\*.*", &block, 0); r == 0; r = dos::findnext(&block)) names.push_back(block.ff_name);
    // The search asks for no folders, so KQ_DATEN is not listed and the result is empty.
    EXPECT_EQ(names, std::vector<std::string>{});
    put("C/\xC3\x84RGER.TXT", "sichtbar");  // a proper umlaut stays visible
    ASSERT_EQ(dos::findfirst("\\*.*", &block, 0), 0);
    // The two UTF-8 bytes C3 84 appear as the single byte C4 in the DOS name.
    EXPECT_STREQ(block.ff_name, "\xC4RGER.TXT");
}

// Each drive keeps its own directory, and chdir with a drive letter does not switch drives.
// Relative names start from the directory of their drive: "d:x.txt" from the root of D, a name
// without a letter from the current directory on C.
TEST_F(Paths, CurrentDirectoryPerDrive) {
    ASSERT_EQ(dos::chdir("\\kq_daten\\depot"), 0);
    ASSERT_EQ(dos::chdir("D:\\"), 0);  // another drive's directory; C stays current
    char buffer[80];
    ASSERT_NE(dos::getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "C:\\KQ_DATEN\\DEPOT");
    EXPECT_EQ(platform::drives::canonical("erstes.qxd"), "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD");
    EXPECT_EQ(platform::drives::canonical("..\\muenchen"), "C:\\KQ_DATEN\\MUENCHEN");
    EXPECT_EQ(platform::drives::canonical("d:x.txt"), "D:\\X.TXT");
    // Here drives count from 1, so 3 is C and 5 the unmapped E; 0 stands for the current drive.
    // getdisk and setdisk count from 0, where C is 2.
    EXPECT_EQ(dos::getcurdir(3, buffer), 0);
    EXPECT_STREQ(buffer, "KQ_DATEN\\DEPOT");
    EXPECT_EQ(dos::getcurdir(5, buffer), -1);
    // The path has 17 characters and needs 18 bytes with its NUL.
    EXPECT_EQ(dos::getcwd(buffer, 10), nullptr);  // too small
    EXPECT_EQ(dos::chdir("\\kq_daten\\depot\\erstes.qxd"), -1);
    EXPECT_EQ(dos::chdir("\\fehlt"), -1);
}

// setdisk returns the number of drives whether or not the switch worked, so only getdisk shows if
// it did.
TEST_F(Paths, DrivesAndTheirCount) {
    EXPECT_EQ(dos::getdisk(), 2);
    EXPECT_EQ(dos::setdisk(2), 5);  // at least A..E, as with LASTDRIVE=E
    EXPECT_EQ(dos::setdisk(0), 5);  // A is not mapped: stays on C
    EXPECT_EQ(dos::getdisk(), 2);
    EXPECT_EQ(dos::setdisk(3), 5);
    EXPECT_EQ(dos::getdisk(), 3);
    fs::create_directories(root / "G");
    platform::drives::setMap({{'C', (root / "C").string()}, {'G', (root / "G").string()}});
    // Passing the current drive asks for the count alone. G is the seventh letter, which lifts the
    // result above the minimum of 5.
    EXPECT_EQ(dos::setdisk(dos::getdisk()), 7);
}

TEST_F(Paths, EquipmentWordCountsDiskettes) {
    // The mask keeps bit 0, set when there is a diskette drive, and bits 6 and 7, the number of
    // them less one. One drive gives 0x01, two give 0x41; C is no diskette and does not count.
    EXPECT_EQ(dos::biosequip() & 0xC1, 0);
    fs::create_directories(root / "A");
    fs::create_directories(root / "B");
    platform::drives::setMap({{'A', (root / "A").string()}, {'C', (root / "C").string()}});
    EXPECT_EQ(dos::biosequip() & 0xC1, 0x01);
    platform::drives::setMap(
        {{'A', (root / "A").string()}, {'B', (root / "B").string()}, {'C', (root / "C").string()}});
    EXPECT_EQ(dos::biosequip() & 0xC1, 0x41);
}

TEST_F(Paths, FreeSpaceFitsThirtyTwoBits) {
    dos::dfree table{};
    dos::getdfree(0, &table);
    // 0xFFFF in df_sclus reports an error, and the other fields mean nothing then, so the test
    // stops before it multiplies them.
    ASSERT_NE(table.df_sclus, 0xFFFFu);
    // The factor 1ull makes the product 64 bits wide; in 32 bits a value that is too large could
    // wrap and pass the check. The limit is the largest signed 32-bit number.
    unsigned long long bytes = 1ull * table.df_avail * table.df_sclus * table.df_bsec;
    EXPECT_GT(bytes, 0u);
    EXPECT_LE(bytes, 0x7FFFFFFFull);
    EXPECT_LE(table.df_avail, table.df_total);
    dos::getdfree(5, &table);  // E: unmapped
    EXPECT_EQ(table.df_sclus, 0xFFFFu);
}

// A drive whose free space a test fixed fills up as a disk does: its files take their bytes
// from the figure, and a write that does not fit fails whole.
TEST_F(Paths, AFixedFreeSpaceFillsUpAsADiskDoes) {
    platform::drives::fixedFreeSpace()['D'] = 100;
    put("D/alt.txt", std::string(30, 'x'));
    auto freeOnD = [] {
        dos::dfree table{};
        dos::getdfree(4, &table);
        return 1ull * table.df_avail * table.df_sclus * table.df_bsec;
    };
    EXPECT_EQ(freeOnD(), 70u);

    struct Case {
        const char* mode;
        std::string bytes;
        bool fits;
        long long size;  // of the file afterwards
    };
    const Case cases[] = {
        {"wb", std::string(70, 'a'), true, 70},
        {"wb", std::string(71, 'a'), false, 0},
        {"wt", std::string(35, '\n'), true, 70},  // each line end takes two bytes
        {"wt", std::string(36, '\n'), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.bytes.size()));
        dos::FILE* f = dos::fopen("D:\\neu.txt", c.mode);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(dos::fwrite(c.bytes.data(), c.bytes.size(), 1, f), c.fits ? 1u : 0u);
        EXPECT_EQ(dos::ferror(f) != 0, !c.fits);
        dos::fclose(f);
        EXPECT_EQ(static_cast<long long>(fs::file_size(root / "D/neu.txt")), c.size);
    }
    // Writing over bytes a file already has takes nothing more; appending does.
    dos::FILE* f = dos::fopen("D:\\alt.txt", "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fwrite("yyyy", 4, 1, f), 1u);
    dos::fclose(f);
    f = dos::fopen("D:\\alt.txt", "ab");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fwrite(std::string(71, 'z').data(), 71, 1, f), 0u);
    EXPECT_EQ(dos::fwrite("z", 1, 1, f), 1u);
    dos::fclose(f);
    EXPECT_EQ(freeOnD(), 69u);
}

// The folder archiv passes through its whole life here: created, filled by a rename, refused by
// rmdir while it holds a file, emptied and removed. Each step needs the one before.
TEST_F(Paths, FileAndDirectoryServices) {
    EXPECT_EQ(dos::mkdir("\\kq_daten\\archiv"), 0);
    EXPECT_TRUE(fs::is_directory(root / "C/KQ_DATEN/archiv"));
    EXPECT_EQ(dos::mkdir("\\KQ_DATEN\\ARCHIV"), -1);  // exists already
    EXPECT_EQ(dos::access("\\kq_daten\\depot\\ERSTES.qxd", 0), 0);
    EXPECT_EQ(dos::access("\\kq_daten\\depot\\drittes.qxd", 0), -1);

    EXPECT_EQ(dos::rename("\\kq_daten\\depot\\erstes.qxd", "\\kq_daten\\depot\\zweites.qxd"), -1);  // target exists
    // The refused rename must leave the source in place with its content.
    EXPECT_EQ(get("C/KQ_DATEN/DEPOT/ERSTES.QXD"), "1");
    EXPECT_EQ(dos::rename("\\kq_daten\\depot\\erstes.qxd", "\\kq_daten\\archiv\\alt.qxd"), 0);
    EXPECT_EQ(get("C/KQ_DATEN/archiv/alt.qxd"), "1");
    EXPECT_EQ(dos::rename("\\kq_daten\\archiv\\alt.qxd", "D:\\alt.qxd"), -1);  // not across drives
    EXPECT_EQ(dos::rename("\\kq_daten\\depot\\fehlt.qxd", "\\kq_daten\\depot\\x.qxd"), -1);

    EXPECT_EQ(dos::rmdir("\\kq_daten\\archiv"), -1);   // not empty
    EXPECT_EQ(dos::unlink("\\kq_daten\\archiv"), -1);  // a directory is no file
    EXPECT_EQ(dos::unlink("\\kq_daten\\archiv\\ALT.QXD"), 0);
    EXPECT_EQ(dos::unlink("\\kq_daten\\archiv\\ALT.QXD"), -1);
    EXPECT_EQ(dos::rmdir("\\kq_daten\\archiv"), 0);
    EXPECT_EQ(dos::chdir("\\kq_daten\\muenchen"), 0);
    // MUENCHEN is empty, so only its being the current directory can cause the refusal.
    EXPECT_EQ(dos::rmdir("\\kq_daten\\muenchen"), -1);  // the current directory stays
}

// File and environment are merged drive by drive: D comes from the file, C from the environment,
// and E is named in both. The test then takes both sources away and expects the default.
TEST_F(Paths, MapFromSettingsFileAndEnvironment) {
    fs::create_directories(root / "fromfile");
    fs::create_directories(root / "fromenv");
    put("config/kurslupe/drives.ini", "[drives]\r\nD=" + (root / "fromfile").string() + "\r\nE=" +
                                          (root / "fromfile").string() + "\r\nF=" + (root / "fehlt").string() + "\r\n");
    ::setenv("KQ_DRIVES", ("E=" + (root / "fromenv").string() + ";C=" + (root / "C").string()).c_str(), 1);
    // The new settings are read here, so the file and the variable must be in place before. The
    // map is copied so that the variable can be cleared before the checks.
    platform::drives::reload();
    auto map = platform::drives::map();
    ::unsetenv("KQ_DRIVES");
    EXPECT_EQ(map['C'], fs::canonical(root / "C").string());
    EXPECT_EQ(map['D'], fs::canonical(root / "fromfile").string());
    EXPECT_EQ(map['E'], fs::canonical(root / "fromenv").string());  // the environment wins
    // count() is used because map['F'] would insert an entry and spoil the size check that
    // follows.
    EXPECT_EQ(map.count('F'), 0u);                                  // a missing folder is no drive
    EXPECT_EQ(map.size(), 3u);

    ::unsetenv("KQ_DRIVES");
    fs::remove(root / "config/kurslupe/drives.ini");
    platform::drives::reload();
    map = platform::drives::map();
    EXPECT_EQ(map.size(), 1u);
    // fs::canonical throws for a path that does not exist, so this line also shows that the folder
    // was created.
    EXPECT_EQ(map['C'], fs::canonical(root / "data/kurslupe/C").string());  // the default, created
}

// A drive given by default is the settings' own drive when they name its letter at all.
TEST_F(Paths, ADefaultDriveGivesWayToTheSettings) {
    fs::create_directories(root / "fromfile");
    fs::create_directories(root / "fromenv");
    const fs::path fallback = root / "data/kurslupe/D";
    struct Case {
        std::string settings;     // drives.ini's [drives] line for D
        std::string environment;  // KQ_DRIVES
        std::string drive;        // D afterwards below the scratch folder, "" when unmapped
    };
    const Case cases[] = {
        {"", "", "data/kurslupe/D"},
        {"D=" + (root / "fromfile").string(), "", "fromfile"},
        {"", "D=" + (root / "fromenv").string(), "fromenv"},
        {"D=", "", ""},  // unmapped on purpose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings + c.environment);
        fs::remove_all(fallback);
        put("config/kurslupe/drives.ini", "[drives]\r\n" + c.settings + "\r\n");
        if (!c.environment.empty()) ::setenv("KQ_DRIVES", c.environment.c_str(), 1);
        const bool given = c.settings.empty() && c.environment.empty();
        EXPECT_EQ(platform::drives::reloadWithDefault('D', fallback.string()), given);
        ::unsetenv("KQ_DRIVES");
        auto map = platform::drives::map();
        EXPECT_EQ(map.count('D') ? map['D'] : "", c.drive.empty() ? "" : fs::canonical(root / c.drive).string());
        EXPECT_EQ(fs::is_directory(fallback), given);
        EXPECT_EQ(map.count('C'), 1u);
    }
}

}  // namespace
