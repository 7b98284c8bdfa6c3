// The menus "Depot" and "Archiv" on the starter set: opening the starter depot, selling part of
// a position, printing the statement, and finding the sale in the archive.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/state/handover.h"
#include "depot/depot_files.h"
#include "platform/printers.h"
#include "shell_fixture.h"
#include "user_control.h"

using platform::testing::ScriptedUser;

namespace {

// Takes a sale through the depot windows and follows it into the files. The starter depot and its
// archive are loaded directly before and after, so the effect of the scripted clicks is measured
// on disk and not just on the screen. The depot window opens from a file list, gives way to the
// sale dialog and comes back, then prints. A second script opens the archive from its own menu
// command.
class DepotMenuTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startProgram();
    }
    // Finds a list line by its exact text. If there is none, the test is marked as failed and 0 is
    // returned, so that the script can go on to its end and close the windows.
    static int lineOf(ScriptedUser& user, int list, const std::string& text) {
        auto lines = user.lines(list);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == text) return int(i);
        ADD_FAILURE() << "no line " << text;
        return 0;
    }
    // "Drucken", which shares its id with the scroll bar.
    static HWND printButton(ScriptedUser& user) {
        // Looking up the id yields one of the two controls, taken to be the scroll bar. The walk
        // over the dialog's children then picks the other one with the same id, or 0 if there is
        // none.
        HWND bar = user.item(2010);
        for (HWND child = GetWindow(user.dialog(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgCtrlID(child) == 2010 && child != bar) return child;
        return 0;
    }
};

TEST_F(DepotMenuTest, TheStarterDepotSellsIntoItsArchiveAndPrints) {
    DepotFileHeader h;
    CostSettings c;
    std::vector<DepotPosition> before;
    std::vector<ArchiveRecord> archived;
    ASSERT_TRUE(loadDepot("C:\\kq_daten\\depot\\erstes.qxd", h, c, before));
    ASSERT_TRUE(loadArchive("C:\\kq_daten\\depot\\erstes.qxa", h, archived));
    ASSERT_FALSE(before.empty());
    // The count is kept apart because archived is loaded anew after the sale.
    const size_t archivedBefore = archived.size();
    const std::string lastPdf = platform::lastPdfFile();

    ScriptedUser user;
    user.then([&] { user.doubleClickLine(2404, lineOf(user, 2404, "erstes.qxd")); })
        .then([&] {
            EXPECT_EQ(user.caption(), "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD");
            EXPECT_TRUE(user.enabled(2004));
            user.click(2004);  // "Verkauf"
        })
        .then([&] {
            EXPECT_EQ(user.caption(), "Verkauf");
            user.selectLine(104, 0);
        })
        .then([&] { user.replaceText(1102, "1"); })
        .then([&] { user.replaceText(1104, "99.50"); })
        .then([&] { user.click(IDOK); })
        .then([&] {
            EXPECT_EQ(user.caption(), "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD");  // the window again
            // The button is clicked through its window handle, since its id alone is ambiguous.
            user.clickWindow(printButton(user));
        })
        .thenWhenWaiting([&] { user.click(IDCANCEL); });
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 502, 0); });
    EXPECT_TRUE(user.messageBoxes().empty());

    std::vector<DepotPosition> after;
    ASSERT_TRUE(loadDepot("C:\\kq_daten\\depot\\erstes.qxd", h, c, after));
    ASSERT_EQ(after.size(), before.size());
    // One unit is sold, so the position stays in the list with its quantity lowered by 1.
    EXPECT_EQ(after[0].quantity, before[0].quantity - 1);
    ASSERT_NE(platform::lastPdfFile(), lastPdf);

    ScriptedUser archive;
    archive.then([&] { archive.doubleClickLine(2404, lineOf(archive, 2404, "erstes.qxa")); }).then([&] {
        EXPECT_EQ(archive.caption(), "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXA");
        archive.click(IDCANCEL);
    });
    archive.run([] { SendMessage(mainWindow, WM_COMMAND, 600, 0); });
    ASSERT_TRUE(loadArchive("C:\\kq_daten\\depot\\erstes.qxa", h, archived));
    ASSERT_EQ(archived.size(), archivedBefore + 1);
    EXPECT_STREQ(archived.back().bought.name, before[0].name);
    // 99.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(archived.back().salePrice, 99.5);
}

}  // namespace
