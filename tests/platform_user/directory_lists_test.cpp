// DlgDirList and DlgDirSelect on the mapped drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "platform/drives.h"
#include "scripted_user.h"
#include "temp_folder.h"
#include "win/dos.h"
#include "win/windows.h"

using platform::testing::ScriptedUser;
using namespace usertest;

namespace {

// The handler fills the list during WM_INITDIALOG and reads the selection back on OK. The scripted
// steps in between look at the form as a person would, and the checks run once the dialog has
// ended.
TEST_F(Dialogs, DirectoryListShowsFilesDirectoriesDrivesAndThePath) {
    namespace fs = std::filesystem;
    const kqtest::TempFolder folder("kq_dirlist");
    const fs::path& root = folder.path();
    fs::create_directories(root / "C" / "KQ_DATEN" / "DEPOT" / "ALT");
    fs::create_directories(root / "D");
    for (const char* name : {"ERSTES.QXD", "zweites.qxd", "NOTIZ.TXT"})
        std::ofstream(root / "C" / "KQ_DATEN" / "DEPOT" / name) << "x";
    platform::drives::setMap({{'C', (root / "C").string()}, {'D', (root / "D").string()}});
    std::vector<std::string> lines;
    std::string path, patternLeft, picked;
    // Starts as TRUE, so the check for FALSE at the end also proves that the OK branch ran.
    BOOL pickedIsDirectory = TRUE;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            // DlgDirList writes into this buffer, so it has to be an array and not a literal: the
            // directory part is cut off and "*.qxd" stays.
            char pattern[64] = "\\kq_daten\\depot\\*.qxd";
            EXPECT_EQ(DlgDirList(h, pattern, 102, 103, DDL_DIRECTORY | DDL_DRIVES), 1);
            patternLeft = pattern;
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDOK) {
            char buffer[64];
            pickedIsDirectory = DlgDirSelect(h, buffer, 102);
            picked = buffer;
            EndDialog(h, 1);
        }
        return FALSE;
    };
    ScriptedUser user;
    user.then([&] {
            lines = user.lines(102);
            path = user.text(103);
            user.selectLine(102, 0);
        })
        .then([&] { user.click(IDOK); });
    user.run([&] { return runForm(); });
    // The order fits a comparison in upper case: E (0x45) and Z (0x5A) come before the bracket
    // (0x5B), and behind it "-" (0x2D) comes before "." (0x2E) and A (0x41).
    EXPECT_EQ(lines, (std::vector<std::string>{"erstes.qxd", "zweites.qxd", "[-c-]", "[-d-]", "[..]", "[alt]"}))
        << "files, drives and directories in the sorted list's byte order";
    EXPECT_EQ(path, "c:\\kq_daten\\depot");
    EXPECT_EQ(patternLeft, "*.qxd");
    EXPECT_EQ(picked, "erstes.qxd");
    EXPECT_FALSE(pickedIsDirectory);
    char cwd[64];
    dos::getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, "C:\\KQ_DATEN\\DEPOT");
}

}  // namespace
