// "Datei" -> "Kurse Export Archiv" and "Kurse Import Archiv" on the starter database: every year
// of the Munich history exported one after the other, then all of them joined again.
#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/shell/menu_commands.h"
#include "quotes/database/archive_files.h"
#include "quotes/database/dialogs/archive_export_dialog.h"
#include "quotes/database/dialogs/archive_import_dialog.h"
#include "shell_fixture.h"

using platform::testing::ScriptedUser;

namespace {

// Checks that splitting the price history into yearly archive files and joining them again loses
// nothing. The export dialog is driven once per year of the history, then the import dialog joins
// the files into a data file in the archive folder. That result is compared with the tables and
// rows read at the start, and the exchange's own data file is read once more to show that it kept
// its rows.
const char* munichData = "\\kq_daten\\muenchen\\mn_daten.qxs";

class ArchiveMenuTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startProgram();
    }
};

}  // namespace

TEST_F(ArchiveMenuTest, TheHistoryExportedYearByYearAndJoinedGivesItsDatesAndPricesAgain) {
    DataFile original;
    ASSERT_EQ(readDataFile(munichData, original), ReadResult::ok);
    const std::vector<YearRange> years = yearRanges(original.tables.dates);
    // With an empty or very short history the loops below would prove little, so the test stops
    // here.
    ASSERT_GE(years.size(), 10u);

    ScriptedUser exporter;
    exporter.then([&] { exporter.selectLine(ArchiveExportDialog::exchangeList, 0); });
    // The steps run later, inside exporter.run, when the loop variable is gone. Therefore y is
    // captured by value, while the surrounding objects can be captured by reference.
    for (size_t y = 0; y < years.size(); ++y)
        exporter.then([&, y] { exporter.selectLine(ArchiveExportDialog::yearList, int(y)); })
            .then([&] { exporter.click(IDOK); })
            .answer(IDOK);
    exporter.then([&] { exporter.click(IDCANCEL); });
    exporter.run([] { SendMessage(mainWindow, WM_COMMAND, command::exportArchive, 0); });
    // One success box is expected per year, with no other box in between.
    EXPECT_EQ(boxTexts(exporter), std::vector<std::string>(years.size(), "Datei\nerfolgreich exportiert"));
    EXPECT_EQ(archiveNames("\\kq_daten\\muenchen\\archiv\\", "mn").size(), years.size());

    ScriptedUser importer;
    importer.then([&] { importer.selectLine(ArchiveImportDialog::exchangeList, 0); })
        .then([&] { importer.click(IDOK); })
        .answer(IDOK)
        .then([&] { importer.click(IDCANCEL); });
    importer.run([] { SendMessage(mainWindow, WM_COMMAND, command::importArchive, 0); });
    EXPECT_EQ(boxTexts(importer), std::vector<std::string>{"Datei\nerfolgreich importiert"});

    DataFile joined;
    // The joined file bears the same name as the exchange's data file but lies in the archive
    // folder, so the two do not collide.
    ASSERT_EQ(readDataFile("\\kq_daten\\muenchen\\archiv\\mn_daten.qxs", joined), ReadResult::ok);
    EXPECT_EQ(joined.tables.dates, original.tables.dates);
    EXPECT_EQ(joined.tables.rowNumbers, original.tables.rowNumbers);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(joined.tables.securities.size(), original.tables.securities.size());
    for (size_t i = 0; i < joined.tables.securities.size(); ++i)
        EXPECT_STREQ(joined.tables.securities[i].name, original.tables.securities[i].name);
    EXPECT_EQ(joined.rows, original.rows);
    DataFile now;
    ASSERT_EQ(readDataFile(munichData, now), ReadResult::ok);
    EXPECT_EQ(now.rows, original.rows) << "the exchange's own data file is untouched";
}
