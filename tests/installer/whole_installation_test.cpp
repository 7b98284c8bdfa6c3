// One whole installation from the built set onto an empty drive, as a user does it, and then
// the installed program started by its desktop entry's command line.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "installer_fixture.h"

namespace {

std::string valueOf(const std::string& entry, const std::string& key) {
    size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    at += key.size() + 2;
    return entry.substr(at, entry.find('\n', at) - at);
}

// Runs a command line with extra environment; its exit status, or -1 when it did not end in time.
int runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    pid_t child = fork();
    if (child == 0) {
        for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    for (int waited = 0; waited < 1200; ++waited) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

// The sizes the installer asks for are those of the set that is shipped: the optimised
// build's. The debug build's program, unoptimised and instrumented for the sanitizers, is
// several times larger.
#ifdef NDEBUG
#define SKIP_UNLESS_THE_SHIPPED_BUILD()
#else
#define SKIP_UNLESS_THE_SHIPPED_BUILD() GTEST_SKIP() << "the debug build's installation set is not the one shipped"
#endif

class WholeInstallation : public InstallerTest {
protected:
    // Every file of the copy table is on drive D at its installed length (the configuration
    // has grown by the installer's keys).
    void expectWholeOnD() {
        for (const CopyRow& row : copyTable) {
            const std::string target = onD(row.target);
            ASSERT_TRUE(there(target)) << row.target;
            if (std::string(row.target) == "\\kq_syst\\kq_card.ini") continue;
            EXPECT_EQ(static_cast<long long>(fs::file_size(root / target)), expandedSize(row)) << row.target;
        }
    }
};

// What the set takes once installed fits the ten million bytes the installer asks for, on a
// drive with the largest clusters a FAT drive has: every file and each of the nine
// directories takes whole clusters, and the configuration grows by the installer's five keys.
TEST_F(WholeInstallation, TheBuiltSetFitsTheSpaceTheInstallerAsksFor) {
    SKIP_UNLESS_THE_SHIPPED_BUILD();
    constexpr long long cluster = 32768;
    constexpr long long directories = 9, configurationKeys = 128;
    auto clusters = [](long long bytes) { return (bytes + cluster - 1) / cluster * cluster; };
    long long taken = directories * cluster;
    for (const CopyRow& row : copyTable) {
        const bool configuration = std::string(row.target) == "\\kq_syst\\kq_card.ini";
        taken += clusters(expandedSize(row) + (configuration ? configurationKeys : 0));
    }
    EXPECT_LE(taken, neededBytes);
}

// The built set onto a drive with just over the free space the installer asks for installs
// whole; just under, it is refused before anything is made.
TEST_F(WholeInstallation, TheBuiltSetInstallsOnJustOverTenMillionFreeBytes) {
    SKIP_UNLESS_THE_SHIPPED_BUILD();
    fs::copy(KQ_INSTALL_SET, root / "A", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    startProgramManager();
    struct Case {
        unsigned freeBytes;
        std::string box;
        bool installed;
    };
    const Case cases[] = {
        {neededBytes + 1, std::string(finalMessage) + " | Meldung", true},
        {neededBytes - 1, "Kapazität:\nVorhanden 9 MByte\nBenötigt 10 MByte | Meldung!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeBytes);
        fs::remove_all(root / "D");
        fs::remove_all(root / "data/applications");
        fs::create_directories(root / "D");
        platform::drives::fixedFreeSpace()['D'] = c.freeBytes;
        ScriptedUser user;
        chooseDrives(user, 0, 3).answer(IDOK);
        runInstallation(user);
        EXPECT_EQ(boxTexts(user), std::vector<std::string>{c.box});
        EXPECT_EQ(there("data/applications/VIDEOTEXT/kq_i.desktop"), c.installed);
        if (c.installed) {
            expectWholeOnD();
            EXPECT_FALSE(there("D/kq_inst.$$$"));
        } else {
            EXPECT_TRUE(fs::is_empty(root / "D"));
        }
        platform::resetWindows();
        startProgramManager();
    }
}

TEST_F(WholeInstallation, TheBuiltSetInstallsAndTheInstalledProgramStartsOnItsDrive) {
    fs::copy(KQ_INSTALL_SET, root / "A", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    progman.helpViewer = KQ_HELP_VIEWER;
    startProgramManager();
    ScriptedUser user;
    chooseDrives(user, 0, 3).answer(IDOK);
    runInstallation(user);
    ASSERT_EQ(boxTexts(user), (std::vector<std::string>{std::string(finalMessage) + " | Meldung"}));

    // Every file of the set is in place, expanded.
    std::ifstream help(KQ_HELP_FILE, std::ios::binary);
    EXPECT_EQ(get("D/kq_syst/kq_help.hlp"), std::string(std::istreambuf_iterator<char>(help), {}));
    expectWholeOnD();
    EXPECT_GT(fs::file_size(root / "D/kq_daten/muenchen/mn_daten.qxs"), 10000u);

    std::string entry = get("data/applications/VIDEOTEXT/kq_i.desktop");
    // With the program's own icon, taken from the program file.
    std::string icon = valueOf(entry, "Icon");
    ASSERT_FALSE(icon.empty()) << entry;
    std::ifstream png(icon, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(png), {}).substr(1, 3), "PNG");
    EXPECT_EQ(
        std::system(
            ("desktop-file-validate '" + (root / "data/applications/VIDEOTEXT/kq_i.desktop").string() + "'").c_str()),
        0);
    std::vector<std::string> command = platform::progman::splitCommandLine(valueOf(entry, "Exec"));
    ASSERT_GE(command.size(), 3u);
    std::string report = (root / "report.txt").string();
    int status = runProgram(
        command, {"KQ_HOST_REPORT=" + report, "QT_QPA_PLATFORM=offscreen",
                  "XDG_CONFIG_HOME=" + (root / "config").string(), "XDG_DATA_HOME=" + (root / "data").string()});
    EXPECT_EQ(status, 0);
    // Its main window, on drive D's data: no message about a missing file.
    EXPECT_EQ(get("report.txt"), "drive D\ndirectory D:\\\nwindow KQ_INSID \"Kurslupe  V1.2\"\n");
}

TEST_F(InstallerTest, TheProgramWithoutItsCustomControlsSaysSoAndEnds) {
    fs::create_directories(root / "bin");
    fs::copy_file(KQ_PROGRAM, root / "bin/kq_i");
    int status =
        runProgram({(root / "bin/kq_i").string()},
                   {"KQ_HOST_REPORT=" + (root / "report.txt").string(), "QT_QPA_PLATFORM=offscreen",
                    "XDG_CONFIG_HOME=" + (root / "config").string(), "XDG_DATA_HOME=" + (root / "data").string()});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(get("report.txt"),
              "message \"Meldung\" \"BWCC.DLL nicht gefunden!\nDie Datei gehört in das Verzeichnis des Programms.\"\n");
}

}  // namespace
