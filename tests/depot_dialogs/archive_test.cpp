/*
 * Runs the archive window and the delete dialog against archive files written for each test.
 * makeArchive writes the records, a ScriptedUser queues steps that run while runModal has the
 * window open, and the steps compare texts, drawn pixels and the window's own totals. Both windows
 * take their file from the shared currentDepotPath, so it has to be set before they open. The
 * value runModal returns, and the bytes left in the file after deletions, are checked once the
 * window has closed.
 */
#include <QImage>

#include "depot/dialogs/archive_delete_dialog.h"
#include "depot/dialogs/archive_window.h"
#include "depot_fixture.h"

namespace {

const char* archivePath = "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXA";

class Archives : public DepotDialogTest {
protected:
    // The base SetUp empties currentDepotPath, so the archive path has to be set after it.
    void SetUp() override {
        DepotDialogTest::SetUp();
        setPath(archivePath);
    }
    // Records "VERKAUF 01", ... bought for 1000 DM, sold for the given proceeds.
    void makeArchive(std::vector<double> proceeds) {
        // The header keeps its default values. Each record cost 1000 DM, so its gain is the
        // proceeds less 1000: 1100 gives 100, 900 gives -100.
        DepotFileHeader h;
        std::vector<ArchiveRecord> records;
        for (size_t i = 0; i < proceeds.size(); ++i) {
            ArchiveRecord r;
            std::snprintf(r.bought.name, sizeof r.bought.name, "VERKAUF %02d", int(i + 1));
            r.bought.quantity = 10;
            r.bought.purchasePrice = 100;
            r.bought.purchaseSum = 1000;
            r.saleProceeds = proceeds[i];
            std::strcpy(r.saleDate, "15.03.1996");
            records.push_back(r);
        }
        ASSERT_TRUE(rewriteArchive(archivePath, h, records));
    }
    // Looks for a single pixel of the colour. The alpha byte is masked off on both sides, and
    // points outside the picture are skipped. bottom() and right() of a QRect still lie inside it,
    // hence the <=.
    static bool holds(const QImage& image, QRect area, QRgb colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
        return false;
    }
    // Gain column of table row k, counted from 1. Rows are 20 pixels high and the head takes row
    // 0, so k = 2 covers y 42 to 57.
    static QRect gainCell(int k) { return QRect(570, 20 * k + 2, 125, 16); }
};

TEST_F(Archives, TheWindowShowsGainsLossesInRedAndTotalsOverAllRecords) {
    // One record more than the 15 rows in view, which gives the scroll bar a range of 0 to 16 - 15
    // = 1.
    std::vector<double> proceeds(16, 1100.0);
    proceeds[1] = 900;  // a loss
    makeArchive(proceeds);
    ArchiveWindow window;
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.caption(), archivePath);
            EXPECT_EQ(user.accessibleDescription(ArchiveWindow::recordTable), "16 Positionen");
            EXPECT_EQ(user.accessibleName(ArchiveWindow::recordTable), "Verkaufte Positionen");
            EXPECT_EQ(user.accessibleName(ArchiveWindow::totalsBox), "Summen");
            EXPECT_TRUE(user.visible(ArchiveWindow::scrollBar));
            int low = -1, high = -1;
            GetScrollRange(user.item(ArchiveWindow::scrollBar), SB_CTL, &low, &high);
            EXPECT_EQ(high, 1);
            QImage table = user.picture(ArchiveWindow::recordTable);
            // proceeds[1] is drawn in row 2, since rows count from 1. The total is still a gain,
            // so its box must hold no red.
            EXPECT_FALSE(holds(table, gainCell(1), qRgb(255, 0, 0)));
            EXPECT_TRUE(holds(table, gainCell(2), qRgb(255, 0, 0)));
            EXPECT_FALSE(holds(user.picture(ArchiveWindow::totalsBox), QRect(66, 20, 78, 16), qRgb(255, 0, 0)));
            user.scroll(ArchiveWindow::scrollBar, SB_BOTTOM);
        })
        .then([&] {
            EXPECT_EQ(window.firstVisibleRow, 1);
            EXPECT_EQ(window.totals.proceeds, 15 * 1100.0 + 900);  // all records, whatever is in view
            // 1500 - 100 = 1400. Whole numbers of this size are exact in a double, so EXPECT_EQ
            // can compare the sums.
            EXPECT_EQ(window.totals.gain, 15 * 100.0 - 100);
            EXPECT_EQ(user.accessibleDescription(ArchiveWindow::totalsBox), "Umsatz 17400.00 DM, Gewinn 1400.00 DM");
            user.click(ArchiveWindow::deleteButton);
        });
    EXPECT_EQ(user.run([&] { return runModal(0, &window); }), ArchiveWindow::deleteButton);
}

TEST_F(Archives, AnArchiveOfLossesHasARedTotalAndAMissingOneIsEmpty) {
    // The order counts: the first pass writes the archive, the second removes that same file.
    for (bool missing : {false, true}) {
        if (missing) fs::remove(root / depotFile("ERSTES.QXA"));
        else makeArchive({900, 1000});
        ArchiveWindow window;
        ScriptedUser user;
        user.then([&] {
            EXPECT_FALSE(user.visible(ArchiveWindow::scrollBar));
            // Red in both passes: 1900 - 2000 is a loss of 100, and the gain of 0 of a missing
            // archive is drawn red too.
            EXPECT_EQ(holds(user.picture(ArchiveWindow::totalsBox), QRect(66, 20, 78, 16), qRgb(255, 0, 0)), true);
            EXPECT_EQ(window.totals.proceeds, missing ? 0 : 1900);
            EXPECT_EQ(user.accessibleDescription(ArchiveWindow::recordTable),
                      missing ? "keine Position" : "2 Positionen");
            user.click(ArchiveWindow::printButton);
        });
        EXPECT_EQ(user.run([&] { return runModal(0, &window); }), ArchiveWindow::printButton);
        EXPECT_TRUE(user.messageBoxes().empty());
    }
}

TEST_F(Archives, DeletingARecordRenumbersTheOthers) {
    makeArchive({1100, 1200, 1300});
    ArchiveDeleteDialog dialog;
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.caption(), "Löschen im Archiv");
            EXPECT_EQ(user.lines(ArchiveDeleteDialog::recordList),
                      (std::vector<std::string>{"001\tVERKAUF 01", "002\tVERKAUF 02", "003\tVERKAUF 03"}));
            EXPECT_FALSE(user.enabled(IDOK));
            user.selectLine(ArchiveDeleteDialog::recordList, 1);
        })
        .then([&] {
            EXPECT_EQ(user.lines(ArchiveDeleteDialog::choiceList), (std::vector<std::string>{"002\tVERKAUF 02"}));
            user.click(IDOK);
        })
        .then([&] {
            // OK deletes at once and leaves the dialog open. The numbers come from the place in
            // the list, so VERKAUF 03 moves up to 002, and the emptied choice disables OK until a
            // line is selected again.
            EXPECT_EQ(user.lines(ArchiveDeleteDialog::recordList),
                      (std::vector<std::string>{"001\tVERKAUF 01", "002\tVERKAUF 03"}));
            EXPECT_TRUE(user.lines(ArchiveDeleteDialog::choiceList).empty());
            EXPECT_FALSE(user.enabled(IDOK));
            user.selectLine(ArchiveDeleteDialog::recordList, 0);
        })
        .then([&] { user.click(IDOK); })
        .then([&] { user.selectLine(ArchiveDeleteDialog::recordList, 0); })
        .then([&] { user.click(IDOK); })
        .then([&] {
            EXPECT_TRUE(user.lines(ArchiveDeleteDialog::recordList).empty());
            user.click(IDCANCEL);
        });
    // The run ends with 1 although Cancel closed the dialog, after three records were deleted.
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    // An archive without records is not removed: 16 zero bytes stay.
    EXPECT_EQ(get(depotFile("ERSTES.QXA")), std::string(16, '\0'));
}

}  // namespace
