// The day's main job from the menu: "Übertragung" / "KQ Börsenkurse", Start, OK, Yes, on the
// emulated card receiving the demo broadcast, into the starter database.
#include <cstring>

#include "app/shell/main_window.h"
#include "platform/clock.h"
#include "platform/ports.h"
#include "quotes/acquisition/dialogs/acquisition_dialog.h"
#include "quotes/database/data_file.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"
#include "shell_fixture.h"

using platform::testing::ScriptedUser;

namespace {

// Runs a whole transfer from the menu command to the saved files and compares the München database
// before and after it. SetUp fixes the settings, the clock and the emulated ports before the
// program starts, so that a run does not depend on the machine or the day. The scripted user then
// opens the dialog and answers its three message boxes in order, while a short message loop
// delivers the menu command.
constexpr const char* dataFile = "\\kq_daten\\muenchen\\mn_daten.qxs";

// Opens a new reader at each call, so the tables taken before and after the transfer are
// independent. It checks with EXPECT because ASSERT cannot be used in a function that returns a
// value.
DataTables munichTables() {
    DataFileReader reader;
    EXPECT_EQ(reader.open(dataFile), ReadResult::ok);
    return reader.takeTables();
}

class AcquisitionMenuTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        writeIni("[kq_card]\r\nAdresse=300\r\nWarten=0\r\nLaufwerk=C\r\n");
        std::tm monday{};
        // Years count from 1900 and months from 0, so this is 23 December 1996, 18:00.
        monday.tm_year = 96, monday.tm_mon = 11, monday.tm_mday = 23, monday.tm_hour = 18;
        platform::clock::setLocalTime(monday);
        platform::ports::select("emulated");
        startProgram();
    }
    void TearDown() override {
        platform::ports::install(nullptr);
        ShellTest::TearDown();
    }
};

}  // namespace

TEST_F(AcquisitionMenuTest, StartOkYesSavesTheDayAndItsProtocol) {
    DataTables before = munichTables();
    std::string backupBefore = readFile(dataFile);

    ScriptedUser user;
    user.then([&] { user.openMenu(mainWindow, 2); })
        .then([&] { user.chooseMenuItem(302); })
        .then([&] { user.click(AcquisitionDialog::startButton); })
        .answer(IDOK)   // tune the television
        .answer(IDYES)  // save the quotes?
        .answer(IDOK);  // saved
    user.run([] {
        MSG message;
        // The main loop, until the dialog the command opened has come and gone.
        for (int turns = 0; turns < 50 && PeekMessage(&message, 0, 0, 0, PM_REMOVE); ++turns) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    });

    ASSERT_EQ(user.messageBoxes().size(), 3u);
    EXPECT_EQ(user.messageBoxes()[0].text, "Fernseher auf\n BAYERNTEXT \neinstellen!");
    // rfind with position 0 tests for a prefix, which leaves the counts behind it open.
    EXPECT_EQ(user.messageBoxes()[1].text.rfind("Anzahl:\nNewcommer = ", 0), 0u);
    EXPECT_EQ(user.messageBoxes()[2].text, "Kurse erfolgreich\ngespeichert");

    DataTables after = munichTables();
    ASSERT_EQ(after.dates.size(), before.dates.size() + 1);
    EXPECT_GT(after.dates.back(), before.dates.back());
    // The backup must hold the data file byte for byte as it was before the day was added.
    EXPECT_EQ(readFile("\\kq_daten\\muenchen\\mn_daten.baq"), backupBefore);

    NewNamesFile newNames;
    MissingFile missing;
    ASSERT_EQ(readNewNamesFile("\\kq_daten\\muenchen\\protokol\\mn_new.qxs", newNames), ReadResult::ok);
    ASSERT_EQ(readMissingFile("\\kq_daten\\muenchen\\protokol\\mn_miss.qxs", missing), ReadResult::ok);
    EXPECT_FALSE(newNames.records.empty());
    EXPECT_FALSE(missing.records.empty());
    EXPECT_EQ(newNames.transferDate, after.dates.back());
}
