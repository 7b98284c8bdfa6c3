/*
 * Gives each shell test its own drives C and D in a temporary folder and takes them away
 * afterwards. Set-up maps the drives, resets the platform and the program's globals, which outlive
 * a test, and writes the starter database. A test may then start the program under a scripted
 * user; tear-down destroys the main window while its drives still exist.
 */
#include "shell_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/shell/shutdown.h"
#include "app/shell/startup.h"
#include "app/state/config.h"
#include "app/state/last_day.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "print/fonts.h"
#include "print/printer_device.h"
#include "temp_folder.h"
#include "tools/starter/starter_set.h"
#include "user_control.h"
#include "win/dos.h"

namespace fs = std::filesystem;

void ShellTest::SetUp() {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');  // parameterised names hold a slash
    root = kqtest::makeTempFolder("kq-shell-" + test);
    driveC = root / "C";
    driveD = root / "D";
    fs::create_directories(driveC / "kq_syst");
    fs::create_directories(driveD);
    platform::drives::setMap({{'C', driveC.string()}, {'D', driveD.string()}});
    platform::clock::useVirtual();
    platform::faults::reset();
    platform::clearRecordedWinHelpCalls();
    writeWinIni(platform::defaultWinIniText);
    // A database as a fresh installation has it; each test writes the configuration it needs.
    ASSERT_TRUE(starter::writeStarterSet('C'));
    fs::remove(driveC / "kq_syst" / "kq_card.ini");
    programInstance = 1;
    portBase = 0;
    waitCount = 0;
    averageDaysX = averageDaysY = 0;
    driveText[0] = 0;
    addressText[0] = 0;
    freeLastDayTables();
}

void ShellTest::TearDown() {
    // A test may not have started the program, or may have closed its window already.
    if (started && IsWindow(mainWindow)) {
        platform::testing::ScriptedUser user;
        user.run([] { DestroyWindow(mainWindow); });
    }
    platform::resetWindows();
    platform::faults::reset();
    kqtest::removeTempFolder(root);
}

void ShellTest::writeFile(const std::string& dosPath, const std::string& bytes) {
    fs::path path = driveC;
    std::string rest = dosPath;
    std::stringstream parts(rest);
    std::string part;
    // "\kq_syst\kq_card.ini" splits into "", "kq_syst" and "kq_card.ini"; the empty part is
    // dropped, giving kq_syst/kq_card.ini under driveC.
    while (std::getline(parts, part, '\\'))
        if (!part.empty()) path /= part;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file and an empty one both give an empty string.
std::string ShellTest::readFile(const std::string& dosPath) {
    dos::FILE* f = dos::fopen(dosPath.c_str(), "rb");
    if (!f) return {};
    std::string bytes;
    // An int keeps the byte 0xFF distinct from EOF.
    int c;
    while ((c = dos::fgetc(f)) != EOF) bytes += static_cast<char>(c);
    dos::fclose(f);
    return bytes;
}

void ShellTest::writeWinIni(const std::string& text) {
    fs::create_directories(fs::path(platform::winIniPath()).parent_path());
    std::ofstream(platform::winIniPath(), std::ios::binary) << text;
}

void ShellTest::startProgram() {
    platform::testing::ScriptedUser user;
    user.run([] { startUp(programInstance, 0, SW_SHOWNORMAL); });
    // The text after << is evaluated only on failure, so front() never meets an empty list. The
    // test goes on after a failure, so started is still set for TearDown.
    EXPECT_TRUE(user.messageBoxes().empty()) << user.messageBoxes().front().text;
    started = true;
}

std::vector<std::string> boxTexts(const platform::testing::ScriptedUser& user) {
    std::vector<std::string> texts;
    for (const auto& box : user.messageBoxes()) texts.push_back(box.text);
    return texts;
}
