// The Program Manager stand-in: the DDE server side, the group commands as desktop entries
// that the freedesktop.org validator accepts, and their command lines.
#include <gtest/gtest.h>

#include <strings.h>
#include <cstdlib>

#include <cstring>
#include <filesystem>

#include "platform/drives.h"
#include "platform/progman.h"
#include "scratch_folder.h"
#include "user_control.h"
#include "win/windows.h"

namespace {

namespace fs = std::filesystem;
using platform::progman::Settings;

// Most tests here hand the commands straight to execute and read the files it writes; the
// conversation test goes through window messages instead. The scratch folder serves as XDG data
// and config home, so the real menus of the user are not touched.
class Progman : public kqtest::ScratchFolderTest {
protected:
    Progman() : ScratchFolderTest("kq-progman") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        mapDrives("CD");
        // The help viewer's path is just text that should turn up in the entry; these tests do not
        // start it.
        settings = {(root / "data").string(), (root / "config").string(), "/opt/kq/winhelp"};
        put("D/kq_syst/kq_i.exe", "program");
        put("D/kq_syst/kq_help.hlp", "@index Hilfe\n");
    }
    void TearDown() override {
        platform::progman::stop();
        platform::resetWindows();
        ScratchFolderTest::TearDown();
    }

    std::string entry(const std::string& name) { return get("data/applications/VIDEOTEXT/" + name + ".desktop"); }

    // The newline before the key keeps Name from matching inside a longer key such as GenericName.
    // The 2 added to the key's length stands for that newline and the equals sign. A key that is
    // not there gives an empty string.
    static std::string value(const std::string& entry, const std::string& key) {
        size_t at = entry.find("\n" + key + "=");
        if (at == std::string::npos) return {};
        at += key.size() + 2;
        return entry.substr(at, entry.find('\n', at) - at);
    }

    Settings settings;
};

// Three commands in one string, as the installer's client would send them. The items belong to the
// group that the first command creates.
const char* installCommands =
    "[CreateGroup(VIDEOTEXT)][AddItem(D:\\kq_syst\\kq_i.exe)][AddItem(D:\\kq_syst\\kq_help.hlp)]";

TEST_F(Progman, GroupCommandsBecomeValidDesktopEntries) {
    ASSERT_TRUE(platform::progman::execute(installCommands, settings));
    for (const char* file : {"applications/VIDEOTEXT/kq_i.desktop", "applications/VIDEOTEXT/kq_help.desktop",
                             "desktop-directories/VIDEOTEXT.directory"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(there(fs::path("data") / file));
        // The validator's own output is thrown away and its exit status counts; on failure the
        // file's text is shown instead. The tool must be installed, since the shell's status for
        // an unknown command is not 0 either.
        std::string command = "desktop-file-validate '" + (root / "data" / file).string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << get(fs::path("data") / file);
    }
    EXPECT_EQ(value(get("data/desktop-directories/VIDEOTEXT.directory"), "Name"), "VIDEOTEXT");
    // The menu collects its entries by category, so the name in the menu file and the one in the
    // entry's Categories must agree, or the group would appear empty.
    EXPECT_NE(get("config/menus/applications-merged/VIDEOTEXT.menu").find("<Category>X-VIDEOTEXT</Category>"),
              std::string::npos);
    EXPECT_NE(value(entry("kq_i"), "Categories").find("X-VIDEOTEXT;"), std::string::npos);
}

TEST_F(Progman, EntriesStartTheProgramAndTheHelpOnTheirDrive) {
    ASSERT_TRUE(platform::progman::execute(installCommands, settings));
    std::string d = (root / "D").string();
    EXPECT_EQ(platform::progman::splitCommandLine(value(entry("kq_i"), "Exec")),
              (std::vector<std::string>{"env", "KQ_DRIVES=D=" + d, d + "/kq_syst/kq_i.exe"}));
    // The program is started by its host path, but the help file stays a DOS path, in capitals,
    // for the viewer to resolve through KQ_DRIVES.
    EXPECT_EQ(platform::progman::splitCommandLine(value(entry("kq_help"), "Exec")),
              (std::vector<std::string>{"env", "KQ_DRIVES=D=" + d, "/opt/kq/winhelp", "D:\\KQ_SYST\\KQ_HELP.HLP"}));
    EXPECT_EQ(value(entry("kq_i"), "Path"), d + "/kq_syst");
}

TEST_F(Progman, OddFolderNamesSurviveTheCommandLine) {
    // Each of these characters means something in an Exec line: the space separates arguments, the
    // quote, dollar and backtick need escaping, and the percent sign starts a field code.
    fs::path odd = root / "my \"drive\" $HOME `x` 100%";
    fs::create_directories(odd / "kq_syst");
    put(fs::relative(odd / "kq_syst/kq_i.exe", root), "program");
    platform::drives::setMap({{'E', odd.string()}});
    std::string exec = platform::progman::commandLineFor("E:\\kq_syst\\kq_i.exe", settings);
    std::string realOdd = fs::canonical(odd).string();
    // The line is split again and compared argument by argument, so the test does not depend on
    // how the quoting is written, only on the folder name coming back whole.
    EXPECT_EQ(platform::progman::splitCommandLine(exec),
              (std::vector<std::string>{"env", "KQ_DRIVES=E=" + realOdd, realOdd + "/kq_syst/kq_i.exe"}));
}

TEST_F(Progman, BadCommandsAreRefusedAndStayInsideTheMenuFolders) {
    // In order: an unknown command after a good one, a drive that is not mapped, a missing closing
    // bracket and no brackets at all. One bad command makes the whole string count as refused.
    const char* refused[] = {
        "[CreateGroup(VIDEOTEXT)][Reboot()]",
        "[CreateGroup(VIDEOTEXT)][AddItem(X:\\kq_syst\\kq_i.exe)]",  // no such drive
        "[CreateGroup(VIDEOTEXT)",
        "CreateGroup(VIDEOTEXT)",
    };
    for (const char* commands : refused) EXPECT_FALSE(platform::progman::execute(commands, settings)) << commands;

    // Dots and slashes in names become underscores. The six characters of ../../ give ______evil
    // and the three of ../ give ___x.
    ASSERT_TRUE(
        platform::progman::execute("[CreateGroup(../../evil)][AddItem(D:\\kq_syst\\kq_i.exe, \"../x\")]", settings));
    EXPECT_TRUE(there("data/applications/______evil/___x.desktop"));
    // Taken literally, ../../evil would lead from data/desktop-directories up to the scratch
    // folder itself, which is why the file is looked for there.
    EXPECT_FALSE(there("evil.directory"));
}

TEST_F(Progman, AnswersTheConversation) {
    HWND server = platform::progman::start(settings);
    ASSERT_NE(server, 0);
    // The client side as a window of its own that records what comes back.
    static std::vector<std::pair<UINT, LPARAM>> received;
    // The list is static so that the window procedure, a lambda without captures, can reach it. It
    // therefore outlives the test and is emptied in case the test runs again in the same process.
    received.clear();
    WNDCLASS client{};
    client.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_DDE_ACK) received.push_back({message, lParam});
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    client.lpszClassName = "DdeClient";
    RegisterClass(&client);
    HWND me = CreateWindow("DdeClient", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr);

    ATOM other = GlobalAddAtom("WINWORD");
    // SendMessage returns after the windows have handled the message, so an answer is already in
    // the list on the next line without a message loop.
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, me, MAKELPARAM(other, other));
    EXPECT_TRUE(received.empty());  // not asked for
    ATOM progman = GlobalAddAtom("progman");
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, me, MAKELPARAM(progman, progman));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, UINT(WM_DDE_ACK));
    char name[20];
    GlobalGetAtomName(LOWORD(received[0].second), name, sizeof name);
    // Atom names ignore case, so the name may come back as it was first added, in small or capital
    // letters.
    EXPECT_EQ(strcasecmp(name, "PROGMAN"), 0) << name;

    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GHND, 200);
    // The commands take 88 bytes with their terminating zero, well within the 200 allocated.
    std::strcpy(static_cast<char*>(GlobalLock(block)), installCommands);
    GlobalUnlock(block);
    // Unlike the opening, the execute request is posted, so nothing happens until the loop below
    // dispatches it. The block must stay allocated until the acknowledgement has come back.
    PostMessage(server, WM_DDE_EXECUTE, me, MAKELPARAM(0, block));
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].first, UINT(WM_DDE_ACK));
    EXPECT_EQ(LOWORD(received[1].second), 0x8000);  // done
    EXPECT_EQ(HIWORD(received[1].second), block);   // handed back to be freed
    EXPECT_TRUE(there("data/applications/VIDEOTEXT/kq_i.desktop"));
    GlobalFree(block);
}

TEST_F(Progman, CanBeSwitchedOff) {
    setenv("KQ_PROGMAN_ENABLED", "0", 1);
    EXPECT_EQ(platform::progman::start(settings), 0);
    // The variable is removed before the second start, which uses the same settings. Its success
    // shows that the variable alone caused the refusal and that it is read at each start.
    unsetenv("KQ_PROGMAN_ENABLED");
    EXPECT_NE(platform::progman::start(settings), 0);
}

}  // namespace
