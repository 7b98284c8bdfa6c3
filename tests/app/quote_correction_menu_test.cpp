// "Datei" -> "Kurse ...": the selection box, then the correction of the chosen security's
// prices on the starter database, as a user changes a price and splits the older ones.
#include <cstring>

#include "app/framework/dialog_base.h"
#include "app/shell/main_window.h"
#include "app/state/handover.h"
#include "depot/depot_files.h"
#include "platform/faults.h"
#include "quotes/database/data_file.h"
#include "quotes/database/dialogs/quote_correction_dialog.h"
#include "quotes/database/last_day_file.h"
#include "shell_fixture.h"

using platform::testing::ScriptedUser;
using Correction = QuoteCorrectionDialog;

namespace {

class QuoteCorrectionMenuTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startProgram();
    }
    // The chosen security's prices as the data file holds them now.
    std::vector<Price> storedRow() {
        DataFileReader reader;
        EXPECT_EQ(reader.open(currentSecurity.dataFilePath), ReadResult::ok);
        std::vector<Price> prices;
        EXPECT_TRUE(reader.readRow(reader.tables().rowOf(currentSecurity.number), prices));
        return prices;
    }
    // The user's way to the price of the latest day: the first security, unlocked, "ändern",
    // the last date chosen; `before` gets the row as it was.
    ScriptedUser& toLatestPrice(ScriptedUser& user, std::vector<Price>& before) {
        return user.then([&] { user.selectLine(104, 0); })
            .then([&] { user.click(IDOK); })
            .then([&] {
                before = storedRow();
                user.click(Correction::lockButton);
            })
            .then([&] { user.click(Correction::changeMode); })
            .then([&] { user.selectLine(Correction::dateList, int(user.lines(Correction::dateList).size()) - 1); });
    }
};

}  // namespace

TEST_F(QuoteCorrectionMenuTest, AChangedPriceReachesTheDataFileAndTheLastDayFile) {
    ScriptedUser user;
    int lines = 0;
    // These steps are only queued here and run later, inside user.run, one after the other. They
    // capture by reference, so the locals they use must outlive that call.
    user.then([&] { user.selectLine(104, 0); })
        .then([&] { user.click(IDOK); })
        .then([&] {
            EXPECT_EQ(user.caption(), std::string(currentSecurity.name));
            // The change mode stays disabled until the lock button has been clicked, so the order
            // of these two clicks matters.
            EXPECT_FALSE(user.enabled(Correction::changeMode));
            user.click(Correction::lockButton);
        })
        .then([&] {
            EXPECT_EQ(user.text(Correction::lockButton), "Sperre ein");
            user.click(Correction::changeMode);
        })
        .then([&] {
            // The number of days depends on the chosen security and is known only once its list is
            // filled. Lines count from 0, so lines - 1 is the last day, the one the last-day file
            // also holds.
            lines = int(user.lines(Correction::dateList).size());
            user.selectLine(Correction::dateList, lines - 1);
        })
        .then([&] {
            EXPECT_EQ(user.lines(Correction::chosenDate).size(), 1u);
            user.replaceText(Correction::priceField, "125.5");
        })
        .then([&] { user.click(IDOK); })
        .then([&] {
            // A finished save disables OK again. substr(10) drops the first ten characters of the
            // line; what is left is the price, right-aligned to ten characters with two decimals.
            EXPECT_FALSE(user.enabled(IDOK));
            EXPECT_EQ(user.lines(Correction::dateList).back().substr(10), "    125.50");
            user.click(IDCANCEL);
        });
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 102, 0); });
    // gtest evaluates the streamed text only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(user.messageBoxes().empty()) << boxTexts(user).front();
    ASSERT_GT(lines, 0);
    // Prices are stored in hundredths: the typed 125.5 becomes 12550.
    EXPECT_EQ(storedRow().back(), 12550);
    LastDayTable lastDay;
    ASSERT_EQ(readLastDayFile("\\kq_daten\\muenchen\\mn_lday.qld", lastDay), ReadResult::ok);
    EXPECT_EQ(lastDay.priceOf(currentSecurity.number), 12550);
}

// Return changes the price without leaving the field, so OK checks it as leaving it would: a
// German decimal comma is refused, never stored as the whole number before it.
TEST_F(QuoteCorrectionMenuTest, ReturnChecksThePriceTypedAndRefusesAComma) {
    ScriptedUser user;
    std::vector<Price> before;
    toLatestPrice(user, before)
        .then([&] { user.replaceText(Correction::priceField, "12,5"); })
        .then([&] { user.enter(); })
        .answer(IDOK)
        .then([&] {
            EXPECT_EQ(storedRow(), before);
            EXPECT_EQ(user.text(Correction::priceField), "0.00");
            EXPECT_EQ(user.focusId(), Correction::priceField);
            user.typeKeys("12.5");
        })
        .then([&] { user.enter(); })
        .then([&] { user.click(IDCANCEL); });
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 102, 0); });
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"Nur Zahlen von 0.00 bis n.nn\nzulässig!"}));
    EXPECT_EQ(user.messageBoxes().at(0).caption, "Meldung!");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(storedRow().back(), 1250);
}

// A typed price counts to its hundredths, the rest cut off; a price beyond the largest the
// files hold (21474836.47 DM) is refused like a bad character.
TEST_F(QuoteCorrectionMenuTest, ATypedPriceIsCutToHundredthsAndOneTooLargeIsRefused) {
    ScriptedUser user;
    std::vector<Price> before;
    toLatestPrice(user, before)
        .then([&] { user.replaceText(Correction::priceField, "21474836.48"); })
        .then([&] { user.enter(); })
        .answer(IDOK)
        .then([&] {
            EXPECT_EQ(storedRow(), before);
            EXPECT_EQ(user.text(Correction::priceField), "0.00");
            user.replaceText(Correction::priceField, "12.345");
        })
        .then([&] { user.enter(); })
        .then([&] { user.click(IDCANCEL); });
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 102, 0); });
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"Nur Zahlen von 0.00 bis n.nn\nzulässig!"}));
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(storedRow().back(), 1234);
}

TEST_F(QuoteCorrectionMenuTest, ASplitDividesTheDaysUpToTheChosenOneAndAZeroRatioIsRefused) {
    ScriptedUser user;
    std::vector<Price> before;
    int chosen = 0, first = 0;
    user.then([&] { user.selectLine(104, 0); })
        .then([&] { user.click(IDOK); })
        .then([&] {
            // The row can be read only now, since the previous step's OK confirmed the security.
            // The loop then skips leading days whose price is 0, because the date list starts at
            // the first day with a price.
            before = storedRow();
            while (first < int(before.size()) && before[size_t(first)] == 0) ++first;
            user.click(Correction::lockButton);
        })
        .then([&] { user.click(Correction::splitMode); })
        .then([&] {
            EXPECT_EQ(user.text(Correction::firstRatio), "1");
            // A day in the middle leaves prices on both sides, so the divided part and the
            // untouched part are both checked.
            chosen = int(user.lines(Correction::dateList).size()) / 2;
            user.selectLine(Correction::dateList, chosen);
        })
        .then([&] {
            EXPECT_TRUE(user.enabled(Correction::startButton));
            user.replaceText(Correction::secondRatio, "0");
        })
        .then([&] { user.click(Correction::startButton); })
        .answer(IDOK)  // "Nur Zahlen von 1 bis n zulässig!"
        .then([&] {
            // The refused ratio must not have written anything; the same dialog then goes on with
            // 1 to 10.
            EXPECT_EQ(storedRow(), before);
            user.replaceText(Correction::secondRatio, "10");
        })
        .then([&] { user.click(Correction::startButton); })
        .then([&] { user.click(IDCANCEL); });
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 102, 0); });
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "Nur Zahlen von 1 bis n\nzulässig!");
    const std::vector<Price> after = storedRow();
    ASSERT_EQ(after.size(), before.size());
    // A list line becomes an index into the row by adding the skipped days: with first = 3 and
    // chosen = 5, days 0 to 8 are divided by 10 and day 9 onwards keeps its price. The skipped
    // zeros stay zero under the division.
    const size_t last = size_t(first + chosen);
    for (size_t k = 0; k < after.size(); ++k) ASSERT_EQ(after[k], k <= last ? before[k] / 10 : before[k]) << k;
}

// A data file gone since the choice is told and the change stays unsaved; one that a crash
// left not whole is offered back from its whole backup when its exchange is chosen.
TEST_F(QuoteCorrectionMenuTest, AMissingDataFileIsToldAndOneCutOffIsOfferedBackFromItsBackup) {
    const std::filesystem::path data = driveC / "kq_daten/muenchen/mn_daten.qxs";
    const std::filesystem::path backup = driveC / "kq_daten/muenchen/mn_daten.baq";
    // The copy is taken before the file is cut, so the backup is whole and can be offered.
    std::filesystem::copy_file(data, backup);
    std::filesystem::resize_file(data, std::filesystem::file_size(data) - 4);
    ScriptedUser user;
    // This answer stands first in the queue because the question comes up before the first step on
    // the selection box can run.
    user.answer(IDYES)  // "... zurückholen?"
        .then([&] { user.selectLine(104, 0); })
        .then([&] {
            EXPECT_EQ(checkDataFile(currentSecurity.dataFilePath), ReadResult::ok);
            user.click(IDOK);
        })
        .then([&] { user.click(Correction::lockButton); })
        .then([&] { user.click(Correction::changeMode); })
        .then([&] { user.selectLine(Correction::dateList, int(user.lines(Correction::dateList).size()) - 1); })
        .then([&] {
            // With the backup gone too, nothing can be offered back, and the save has to end in
            // the message that names the missing path.
            std::filesystem::remove(data);
            std::filesystem::remove(backup);
            user.replaceText(Correction::priceField, "125.5");
        })
        .then([&] { user.click(IDOK); })
        .answer(IDOK)
        .then([&] { user.click(IDCANCEL); });
    user.run([] { SendMessage(mainWindow, WM_COMMAND, 102, 0); });
    const std::string path = "\\kq_daten\\muenchen\\mn_daten.qxs";
    ASSERT_EQ(user.messageBoxes().size(), 2u);
    EXPECT_EQ(user.messageBoxes()[0].text, path +
                                               "\nist unvollständig.\n\nVollständige Sicherung\n"
                                               "\\kq_daten\\muenchen\\mn_daten.baq\nzurückholen?");
    EXPECT_EQ(user.messageBoxes()[0].caption, "Datei unvollständig!");
    EXPECT_EQ(user.messageBoxes()[1].text, path);
    EXPECT_EQ(user.messageBoxes()[1].caption, "wo ist die Datei?");
    // The failed save must not leave a new, partial data file behind.
    EXPECT_FALSE(std::filesystem::exists(data));
}

// The depots follow a split through the dialog only once its prices are saved: 50 pieces become
// 500; with the old backup undeletable, both failure messages show, the prices stay unsplit and
// the 50 pieces stay 50 (they once became 500 all the same).
TEST_F(QuoteCorrectionMenuTest, ASplitAdjustsTheDepotsOnlyOnceItsPricesAreSaved) {
    const char* depot = "\\kq_daten\\depot\\split.qxd";
    const char* backup = "\\kq_daten\\muenchen\\mn_daten.baq";
    std::filesystem::copy_file(driveC / "kq_daten/muenchen/mn_daten.qxs", driveC / "kq_daten/muenchen/mn_daten.baq");
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "backup undeletable");
        ScriptedUser user;
        std::vector<Price> before;
        user.then([&] { user.selectLine(104, 0); })
            .then([&] { user.click(IDOK); })
            .then([&] {
                before = storedRow();
                DepotPosition held;
                std::memcpy(held.name, currentSecurity.name, sizeof held.name);
                std::strcpy(held.marketCode, "MN");
                held.securityNumber = currentSecurity.number;
                held.quantity = 50;
                ASSERT_TRUE(rewriteDepot(depot, DepotFileHeader{}, CostSettings{}, {held}));
                user.click(Correction::lockButton);
            })
            .then([&] { user.click(Correction::splitMode); })
            .then([&] { user.selectLine(Correction::dateList, int(user.lines(Correction::dateList).size()) / 2); })
            .then([&] { user.replaceText(Correction::secondRatio, "10"); })
            .then([&] {
                if (!saved) platform::faults::failNext(platform::faults::Operation::unlink, backup);
                user.click(Correction::startButton);
            });
        if (!saved) {
            user.answer(IDOK)   // the backup "kann nicht gelöscht werden!"
                .answer(IDOK);  // the data file "kann nicht umbenannt werden!"
        }
        user.then([&] { user.click(IDCANCEL); });
        user.run([] { SendMessage(mainWindow, WM_COMMAND, 102, 0); });
        if (saved) {
            EXPECT_TRUE(user.messageBoxes().empty());
            EXPECT_NE(storedRow(), before);
        } else {
            ASSERT_EQ(user.messageBoxes().size(), 2u);
            EXPECT_EQ(user.messageBoxes()[0].caption, "kann nicht gelöscht werden!");
            EXPECT_EQ(user.messageBoxes()[1].caption, "kann nicht umbenannt werden!");
            EXPECT_EQ(storedRow(), before);
        }
        DepotFileHeader header;
        CostSettings costs;
        std::vector<DepotPosition> positions;
        ASSERT_TRUE(loadDepot(depot, header, costs, positions));
        EXPECT_EQ(positions.at(0).quantity, saved ? 500 : 50);
        EXPECT_FALSE(std::filesystem::exists(driveC / "kq_daten/depot/split.qxi"));
    }
}
