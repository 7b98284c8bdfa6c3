/*
 * Covers the depot window, which lists and values the positions, and the sell dialog, which moves
 * pieces from the depot into the archive. Tests write a depot file, set last-day prices where
 * needed, open the window with runModal and look at controls, pixels and the valuation from within
 * ScriptedUser steps. SellDialogs builds on the set-up of DepotWindows and reads both files back
 * after each sale. The path, the modes, the costs and lastDayTables are globals shared with the
 * program, so they have to be set before a window opens.
 */
#include <QImage>

#include <functional>

#include "app/state/last_day.h"
#include "depot/dialogs/depot_window.h"
#include "depot/dialogs/sell_dialog.h"
#include "depot_fixture.h"
#include "quotes/database/data_file.h"
#include "quotes/database/exchange_table.h"

namespace {

const char* depotPath = "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD";
// Different from the default costs, so a test can tell whether the file's costs or the current
// ones were used.
const CostSettings costs{1.0, 50.25, 0.06, 5.0, 10.0};

class DepotWindows : public DepotDialogTest {
protected:
    // Mode 2 opens an existing depot; the test of a new depot sets depotOpenMode back to 1. No
    // file is written here, so each test makes its own or runs without one.
    void SetUp() override {
        DepotDialogTest::SetUp();
        setPath(depotPath);
        costDialogMode = depotOpenMode = 2;
        for (auto& table : lastDayTables) table.entries.clear();
    }
    // The price tables are global and would otherwise value the positions of whatever test runs
    // next.
    void TearDown() override {
        for (auto& table : lastDayTables) table.entries.clear();
        DepotDialogTest::TearDown();
    }
    // Runs the window with `steps` in its first idle point, then closes it with Cancel.
    template <class Steps>
    int runWindow(DepotWindow& window, Steps steps) {
        ScriptedUser user;
        // Cancel is a step of its own after the checks, so the window closes even when an
        // expectation failed. The references stay good because run() returns before the locals go.
        user.then([&] { steps(user); }).then([&] { user.click(IDCANCEL); });
        return user.run([&] { return runModal(0, &window); });
    }
    // The name column and the gain column of table row k (from 1).
    static QRect nameCell(int k) { return QRect(26, 20 * k + 2, 120, 16); }
    // Rows are 20 pixels high below a head of the same height: row 1 covers y 22 to 37, row 15 y
    // 302 to 317.
    static QRect gainCell(int k) { return QRect(570, 20 * k + 2, 125, 16); }
    // Whether the rectangle of the table holds a pixel of `colour`.
    static bool holds(const QImage& image, QRect area, QRgb colour) {
        // right() and bottom() of a QRect are its last points inside, hence <=. The mask drops the
        // alpha byte, so only red, green and blue are compared.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
        return false;
    }
};

// The cases sit on both sides of two limits. The table shows 15 rows, so 16 positions bring the
// scroll bar, whose range ends at positions - 15: 98 gives 83. Buying stops at 99 positions, while
// selling and printing need at least one.
TEST_F(DepotWindows, ScrollBarAndBuyButtonFollowTheNumberOfPositions) {
    struct Case {
        int positions;
        bool scrollBar;
        int rangeEnd;
        bool buy, sell;
        const char* described;  // what assistive technology hears the table holds
    } cases[] = {{0, false, 0, true, false, "keine Position"},  {1, false, 0, true, true, "1 Position"},
                 {15, false, 0, true, true, "15 Positionen"},   {16, true, 1, true, true, "16 Positionen"},
                 {98, true, 83, true, true, "98 Positionen"},   {99, true, 84, false, true, "99 Positionen"},
                 {100, true, 85, false, true, "100 Positionen"}};  // one past, written elsewhere: no buying
    for (const Case& c : cases) {
        SCOPED_TRACE(c.positions);
        makeDepot(depotPath, costs, c.positions);
        DepotWindow window;
        runWindow(window, [&](ScriptedUser& user) {
            EXPECT_EQ(user.caption(), depotPath);
            EXPECT_EQ(user.visible(DepotWindow::scrollBar), c.scrollBar);
            if (c.scrollBar) {
                int low = -1, high = -1;
                GetScrollRange(user.item(DepotWindow::scrollBar), SB_CTL, &low, &high);
                EXPECT_EQ(low, 0);
                EXPECT_EQ(high, c.rangeEnd);
            }
            EXPECT_EQ(user.enabled(DepotWindow::buyButton), c.buy);
            EXPECT_EQ(user.enabled(DepotWindow::sellButton), c.sell);
            // The print button is reached through its window handle and follows the same rule as
            // the sell button.
            EXPECT_EQ(IsWindowEnabled(window.printButtonWindow()) != 0, c.sell);
            EXPECT_EQ(window.visibleRows, std::min(15, c.positions));
            EXPECT_EQ(user.accessibleDescription(DepotWindow::positionTable), c.described);
            EXPECT_EQ(user.accessibleName(DepotWindow::positionTable), "Positionen");
            EXPECT_EQ(user.accessibleName(DepotWindow::totalsBox), "Summen");
            if (c.positions == 0)
                EXPECT_EQ(user.accessibleDescription(DepotWindow::totalsBox),
                          "Summe 0.00 DM, Gewinn 0.00 DM, Gewinn 0.00 %");
            // Rows are drawn for the positions only, 15 at most.
            QImage table = user.picture(DepotWindow::positionTable);
            // Row 16 is tested as well, to show that nothing is drawn below the 15th row. A row
            // counts as drawn when its name column holds black text.
            for (int k = 1; k <= 16; ++k)
                EXPECT_EQ(holds(table, nameCell(k), qRgb(0, 0, 0)), k <= std::min(15, c.positions)) << "row " << k;
        });
    }
}

// Builds a position from its total: the price is sum / quantity, so 10 pieces for 1000 give 100.
// The gain expected later is the current value less this sum.
DepotPosition held(const char* name, const char* market, int16_t number, int32_t quantity, double sum) {
    DepotPosition p;
    std::strcpy(p.name, name);
    std::strcpy(p.marketCode, market);
    p.securityNumber = number;
    p.quantity = quantity;
    p.purchasePrice = sum / quantity;
    p.purchaseSum = sum;
    std::strcpy(p.purchaseDate, "02.01.1996");
    return p;
}

TEST_F(DepotWindows, RowsAreValuedAtTheLastPricesAndLossesAreRed) {
    // Last prices are whole hundredths: 15000 is 150.00. The start of the market code picks the
    // table, "MN" the first and "FM" the third, so number 1 stands for a different security in
    // each. "XX" has no table and its price stays 0.
    lastDayTables[0].entries = {{1, 15000}, {2, 10000}};
    lastDayTables[2].entries = {{1, 2000}};
    DepotFileHeader h;
    ASSERT_TRUE(rewriteDepot(depotPath, h, CostSettings{},
                             {held("GEWINN AG", "MNAM", 1, 10, 1000), held("NULL AG", "MNAM", 2, 10, 1000),
                              held("UNBEKANNT AG", "XXAM", 1, 10, 1000), held("FRANKFURT AG", "FMAM", 1, 5, 50)}));
    currentCosts = costs;  // replaced by the file's block
    DepotWindow window;
    runWindow(window, [&](ScriptedUser& user) {
        EXPECT_EQ(currentCosts, CostSettings{});
        const DepotValuation& v = window.valuation;
        EXPECT_EQ(v.price, (std::vector<double>{150, 100, 0, 20}));
        // Value less purchase sum: 10 * 150 - 1000 = 500, 10 * 100 - 1000 = 0, 0 - 1000 = -1000
        // and 5 * 20 - 50 = 50, together -450.
        EXPECT_EQ(v.gain, (std::vector<double>{500, 0, -1000, 50}));
        EXPECT_EQ(v.totalValue, 1500 + 1000 + 0 + 100);
        EXPECT_EQ(v.totalGain, -450);
        QImage table = user.picture(DepotWindow::positionTable);
        const QRgb red = qRgb(255, 0, 0);
        EXPECT_FALSE(holds(table, gainCell(1), red));
        EXPECT_TRUE(holds(table, gainCell(1), qRgb(0, 0, 0)));
        EXPECT_TRUE(holds(table, gainCell(2), red));  // a gain of exactly 0 is shown red
        EXPECT_TRUE(holds(table, gainCell(3), red));
        EXPECT_FALSE(holds(table, gainCell(4), red));
        // Each sample is taken half way down a 20-pixel band: y 10 is in the head, 30 in row 1, 50
        // in row 2.
        EXPECT_EQ(table.pixel(300, 10) & 0xFFFFFF, 0x00FF00u);             // the green head band
        EXPECT_EQ(table.pixel(300, 30) & 0xFFFFFF, 0x00FFFFu);             // cyan first row
        EXPECT_EQ(table.pixel(300, 50) & 0xFFFFFF, 0xFFFF00u);             // then yellow
        EXPECT_TRUE(holds(table, QRect(700, 22, 22, 16), qRgb(0, 0, 0)));  // "MN" in the BP column
        QImage totals = user.picture(DepotWindow::totalsBox);
        // The rectangle starts at y 20, below the line with the total value. That line is checked
        // on its own and must not turn red with the loss.
        EXPECT_TRUE(holds(totals, QRect(66, 20, 78, 34), red));  // the total gain is a loss
        EXPECT_FALSE(holds(totals, QRect(66, 2, 78, 16), red));
    });
}

// A page locked on the day of the latest transfer leaves its securities without a price that
// day (last-day price 0): the window values them at their latest stored price, not at 0.
TEST_F(DepotWindows, APositionWithoutTodaysPriceIsValuedAtItsLatestStoredPrice) {
    fs::create_directories(root / "C/kq_daten/muenchen");
    // The window needs the exchange table to get from "MN" to a folder and a data file, so the
    // prefix here must match the start of the position's market code.
    ExchangeTable exchanges;
    ExchangeEntry munich;
    std::strcpy(munich.displayName, "München");
    std::strcpy(munich.directory, "muenchen");
    std::strcpy(munich.prefix, "mn");
    exchanges.entries.push_back(munich);
    ASSERT_TRUE(writeExchangeTable(exchangeTablePath, exchanges));
    DataFile data;
    data.tables.markets.resize(1);
    SecurityEntry locked;
    std::snprintf(locked.name, sizeof locked.name, "%-20s", "GESPERRT AG");
    std::strcpy(locked.marketCode, "MNAM");
    locked.number = 1;
    data.tables.securities = {locked};
    data.tables.rowNumbers = {1};
    data.tables.freeNumbers = {2};
    data.tables.dates = {19961219, 19961220};
    // One row for the one security, with a price for each of the two dates: 65.25 on the first day
    // and none, stored as 0, on the second.
    data.rows = {{6525, 0}};
    ASSERT_TRUE(writeDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", data));
    // The security is listed with price 0, which is not the same as being absent; this 0 sends the
    // window to the stored prices.
    lastDayTables[0].entries = {{1, 0}};
    DepotFileHeader h;
    ASSERT_TRUE(rewriteDepot(depotPath, h, CostSettings{}, {held("GESPERRT AG", "MNAM", 1, 1, 60)}));
    DepotWindow window;
    runWindow(window, [&](ScriptedUser&) {
        // The search goes back past the 0 to 6525, that is 65.25. One piece bought for 60 then
        // gains 5.25, and these quarters are exact in a double.
        EXPECT_EQ(window.valuation.price, (std::vector<double>{65.25}));
        EXPECT_EQ(window.valuation.totalValue, 65.25);
        EXPECT_EQ(window.valuation.totalGain, 5.25);
    });
}

TEST_F(DepotWindows, ScrollingMovesTheFirstRowWithinTheDepot) {
    makeDepot(depotPath, costs, 20);
    DepotWindow window;
    ScriptedUser user;
    // Each step goes on from the row the one before reached. With 20 positions the first row can
    // be 5 at most (20 - 15), so a page down from 1 stops at 5, a further line down stays there,
    // and a page up from 4 stops at 0.
    const std::pair<WORD, int> steps[] = {{SB_LINEDOWN, 1}, {SB_PAGEDOWN, 5}, {SB_LINEDOWN, 5}, {SB_LINEUP, 4},
                                          {SB_PAGEUP, 0},   {SB_BOTTOM, 5},   {SB_TOP, 0}};
    for (auto [code, first] : steps)
        user.then([&, code = code, first = first] {
            user.scroll(DepotWindow::scrollBar, code);
            EXPECT_EQ(window.firstVisibleRow, first) << code;
            EXPECT_EQ(GetScrollPos(user.item(DepotWindow::scrollBar), SB_CTL), first);
        });
    user.then([&] { user.click(IDOK); });
    EXPECT_EQ(user.run([&] { return runModal(0, &window); }), 1);
}

TEST_F(DepotWindows, ButtonsEndTheWindowWithTheirNumber) {
    makeDepot(depotPath, costs, 1);
    for (int button :
         {DepotWindow::buyButton, DepotWindow::sellButton, DepotWindow::costsButton, int(IDOK), int(IDCANCEL)}) {
        // A window and a user of their own for each button, since the click ends the run.
        DepotWindow window;
        ScriptedUser user;
        user.then([&] { user.click(button); });
        EXPECT_EQ(user.run([&] { return runModal(0, &window); }), button);
    }
    DepotWindow window;
    ScriptedUser user;
    // Help does not end the window; the Cancel that follows does.
    user.then([&] { user.click(IDHELP); }).then([&] { user.click(IDCANCEL); });
    user.run([&] { return runModal(0, &window); });
    ASSERT_EQ(platform::recordedWinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].data, 275u);
}

TEST_F(DepotWindows, ANewDepotIsCreatedWithTheCurrentCostsOrRefusesTrading) {
    depotOpenMode = 1;
    currentCosts = costs;
    DepotWindow window;
    runWindow(window, [&](ScriptedUser& user) {
        EXPECT_TRUE(user.enabled(DepotWindow::buyButton));
        EXPECT_FALSE(user.enabled(DepotWindow::sellButton));
    });
    // Opening the window is enough to create the file; 56 bytes is its size without positions.
    EXPECT_EQ(get(depotFile("ERSTES.QXD")).size(), 56u);

    setPath("C:\\KQ_DATEN\\FEHLT\\NEU.QXD");  // a folder that is not there
    DepotWindow refused;
    ScriptedUser user;
    // The message appears while the window opens, so its answer is queued before the first step.
    // The window still opens, with buying, selling and printing switched off.
    user.answer(IDOK)
        .then([&] {
            EXPECT_FALSE(user.enabled(DepotWindow::buyButton));
            EXPECT_FALSE(user.enabled(DepotWindow::sellButton));
            EXPECT_FALSE(IsWindowEnabled(refused.printButtonWindow()));
        })
        .then([&] { user.click(IDCANCEL); });
    user.run([&] { return runModal(0, &refused); });
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"C:\\KQ_DATEN\\FEHLT\\NEU.QXD | wo ist die Datei?"}));
    // Only the icon bits are compared; the mask leaves the button bits out.
    EXPECT_EQ(user.messageBoxes()[0].flags & MB_ICONMASK, UINT(MB_ICONSTOP));
}

class SellDialogs : public DepotWindows {
protected:
    // The steps are queued first and run while the dialog is open. The user belongs to the caller,
    // who can therefore still ask for its message boxes after the dialog has gone.
    int sell(std::function<void(ScriptedUser&)> steps, ScriptedUser& user) {
        SellDialog dialog;
        steps(user);
        return user.run([&] { return runModal(0, &dialog); });
    }
    Depot depot() {
        Depot d;
        loadDepot(depotPath, d.header, d.costs, d.positions);
        return d;
    }
    // The archive lies beside the depot under the same name, with QXA in place of QXD. It is read
    // anew on each call.
    std::vector<ArchiveRecord> archive() {
        DepotFileHeader h;
        std::vector<ArchiveRecord> r;
        loadArchive("C:\\KQ_DATEN\\DEPOT\\ERSTES.QXA", h, r);
        return r;
    }
};

TEST_F(SellDialogs, APartThenTheRestOfAPositionGoIntoTheArchive) {
    makeDepot(depotPath, costs, 2);
    ScriptedUser user;
    sell(
        [&](ScriptedUser& u) {
            u.then([&] {
                 EXPECT_EQ(u.caption(), "Verkauf");
                 EXPECT_EQ(u.lines(SellDialog::positionList), (std::vector<std::string>{"WERT 001", "WERT 002"}));
                 EXPECT_FALSE(u.enabled(IDOK));
                 u.selectLine(SellDialog::positionList, 0);
             })
                .then([&] {
                    EXPECT_EQ(u.lines(SellDialog::choiceList), (std::vector<std::string>{"WERT 001"}));
                    u.selectLine(SellDialog::positionList, 1);  // a second choice replaces the first
                })
                .then([&] {
                    EXPECT_EQ(u.lines(SellDialog::choiceList), (std::vector<std::string>{"WERT 002"}));
                    EXPECT_EQ(u.text(SellDialog::quantityField), "10");
                    EXPECT_TRUE(u.enabled(IDOK));
                    // The quantity field was filled with the whole holding of 10 when the position
                    // was chosen; the steps from here on lower it to 4.
                    u.replaceText(SellDialog::dateField, "15.03.1996");
                })
                .then([&] { u.replaceText(SellDialog::quantityField, "4"); })
                .then([&] { u.replaceText(SellDialog::priceField, "120.50"); })
                .then([&] { u.click(IDOK); });
        },
        user);
    Depot d = depot();
    ASSERT_EQ(d.positions.size(), 2u);
    // 10 - 4 = 6 pieces stay in the same position, whose purchase sum is now the cost basis of 6
    // pieces at 100 DM.
    EXPECT_EQ(d.positions[1].quantity, 6);
    EXPECT_NEAR(d.positions[1].purchaseSum, partCostBasis(6, 100, costs), 1e-9);
    auto a = archive();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_STREQ(a[0].bought.name, "WERT 002");
    EXPECT_EQ(a[0].bought.quantity, 4);
    EXPECT_EQ(a[0].salePrice, 120.5);
    EXPECT_STREQ(a[0].saleDate, "15.03.1996");
    // The proceeds are net: 4 * 120.5 = 482 goes through netSaleValue with the costs of the depot.
    EXPECT_NEAR(a[0].saleProceeds, netSaleValue(4 * 120.5, costs), 1e-9);

    ScriptedUser whole;
    sell(
        [&](ScriptedUser& u) {
            // Nothing is typed, so the quantity filled in by the choice is sold: all 6 remaining
            // pieces. The position then leaves the depot, and its record follows the first one in
            // the archive.
            u.then([&] { u.selectLine(SellDialog::positionList, 1); }).then([&] { u.click(IDOK); });
        },
        whole);
    EXPECT_EQ(depot().positions.size(), 1u);
    ASSERT_EQ(archive().size(), 2u);
    EXPECT_EQ(archive()[1].bought.quantity, 6);
}

// Return ends the dialog with the focus still in the field typed last; that field counts too.
TEST_F(SellDialogs, ReturnSellsWhatEachFieldShows) {
    makeDepot(depotPath, costs, 1);
    ScriptedUser user;
    sell(
        [&](ScriptedUser& u) {
            u.then([&] { u.selectLine(SellDialog::positionList, 0); })
                .then([&] { u.replaceText(SellDialog::priceField, "99"); })
                .then([&] { u.replaceText(SellDialog::dateField, "15.03.1996"); })
                .then([&] { u.replaceText(SellDialog::quantityField, "4"); })
                .then([&] { u.replaceText(SellDialog::priceField, "210"); })
                .then([&] { u.enter(); });
        },
        user);
    auto a = archive();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].bought.quantity, 4);
    EXPECT_EQ(a[0].salePrice, 210.0);
    EXPECT_STREQ(a[0].saleDate, "15.03.1996");
    EXPECT_EQ(depot().positions[0].quantity, 6);
}

// More pieces than held, none or fewer: a message, the files as they were, and the quantity
// typed anew in the dialog that stays open.
TEST_F(SellDialogs, PiecesOutsideTheHoldingAreRefusedAndTheDialogStaysOpen) {
    // One depot serves all three rounds, as each ends with Cancel and leaves the file alone.
    makeDepot(depotPath, costs, 1);
    // One above the 10 pieces held, then none, then fewer than none.
    for (const char* pieces : {"11", "0", "-3"}) {
        const std::string before = get(depotFile("ERSTES.QXD"));
        ScriptedUser user;
        sell(
            [&](ScriptedUser& u) {
                u.then([&] { u.selectLine(SellDialog::positionList, 0); })
                    .then([&] { u.replaceText(SellDialog::quantityField, pieces); })
                    .then([&] { u.enter(); })
                    .answer(IDOK)
                    .then([&] {
                        EXPECT_EQ(get(depotFile("ERSTES.QXD")), before) << pieces;
                        // The first sale is what creates the archive, so a refused one must leave
                        // no file under either spelling.
                        EXPECT_FALSE(there(depotFile("ERSTES.QXA")) || there(depotFile("erstes.qxa"))) << pieces;
                        EXPECT_EQ(u.caption(), "Verkauf");
                        EXPECT_EQ(u.focusId(), SellDialog::quantityField);
                        // Cancel can be clicked here because the refusal kept the dialog open with
                        // the focus back in the quantity field.
                        u.click(IDCANCEL);
                    });
            },
            user);
        // The upper limit in the message is the holding of the chosen position, here 10.
        EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"Nur Stückzahlen von 1 bis 10\nzulässig! | Meldung!"}))
            << pieces;
        EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_OK | MB_ICONSTOP));
    }
    EXPECT_FALSE(there(depotFile("ERSTES.QXA")) || there(depotFile("erstes.qxa")));
}

TEST_F(SellDialogs, AMissingDepotIsToldAndListsNothing) {
    // No depot is written in this test, so the path set by SetUp leads to no file.
    ScriptedUser user;
    sell(
        [&](ScriptedUser& u) {
            u.answer(IDOK).then([&] {
                EXPECT_TRUE(u.lines(SellDialog::positionList).empty());
                u.click(IDCANCEL);
            });
        },
        user);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{std::string(depotPath) + " | wo ist die Datei?"}));
    // The sell dialog reports the missing file with the information icon, whereas the depot window
    // uses the stop icon for the same text.
    EXPECT_EQ(user.messageBoxes()[0].flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));
}

}  // namespace
