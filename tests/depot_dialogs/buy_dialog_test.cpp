/*
 * Buys securities through the buy dialog and checks the depot file that results. SetUp writes the
 * starter set, which supplies the exchange table, the securities and a depot, and resets the
 * values that outlast a dialog. Each test queues steps on a ScriptedUser, run() opens a fresh
 * BuyDialog for them, and depot() then reads the file from disk again. positionBuffer and
 * currentSecurity carry field values and the last choice from one dialog to the next, so tests
 * either reset them or rely on them on purpose.
 */
#include "depot/dialogs/buy_dialog.h"
#include "depot/depot_costs.h"
#include "depot_fixture.h"
#include "text/text.h"
#include "tools/starter/starter_set.h"

namespace {

constexpr int exchanges = SecurityLists::exchangeList, markets = SecurityLists::marketList,
              securities = SecurityLists::securityList, choice = SecurityLists::choiceLine;
const char* depotPath = "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD";

class BuyDialogs : public DepotDialogTest {
protected:
    // The starter set needs the drive and folders made by the base SetUp. Mode 1 in both variables
    // stands for a new depot; the dialog itself is expected to move depotOpenMode on to 2.
    // restoreChoice and positionBuffer are cleared because they are globals and would bring in an
    // earlier test's purchase.
    void SetUp() override {
        DepotDialogTest::SetUp();
        ASSERT_TRUE(starter::writeStarterSet('C', 19960318));
        setPath(depotPath);
        costDialogMode = 1, depotOpenMode = 1;
        currentSecurity.restoreChoice = 0;
        positionBuffer = DepotPosition{};
    }
    // Reads the file anew on each call, so a caller sees what was written and not what the dialog
    // holds in memory.
    Depot depot() {
        Depot d;
        loadDepot(depotPath, d.header, d.costs, d.positions);
        return d;
    }
    int run(ScriptedUser& user) {
        BuyDialog dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }
};

TEST_F(BuyDialogs, AChosenSecurityIsBoughtWithTheDepotsCosts) {
    const Depot before = depot();
    // Declared outside the steps: one step fills it while the dialog is open, and the search after
    // the run still needs it.
    std::string chosen;
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(depotOpenMode, 2);  // the window reads the file from now on
            EXPECT_EQ(user.caption(), "Kauf");
            EXPECT_EQ(user.lines(exchanges).size(), 3u);
            EXPECT_FALSE(user.enabled(IDOK));
            EXPECT_FALSE(user.lines(securities).empty());
            // Each list by its own frame, not by the price example beside the frame.
            EXPECT_EQ(user.accessibleName(securities), "Wertpapier");
            EXPECT_EQ(user.accessibleName(BuyDialog::priceField), "Kaufkurs            125.50");
            user.selectLine(securities, 1);
        })
        .then([&] {
            chosen = user.lines(securities)[1];
            EXPECT_EQ(user.lines(choice), (std::vector<std::string>{chosen}));
            EXPECT_TRUE(user.enabled(IDOK));
            user.replaceText(BuyDialog::dateField, "15.03.1996");
        })
        .then([&] { user.replaceText(BuyDialog::quantityField, "50"); })
        .then([&] { user.replaceText(BuyDialog::priceField, "125.50"); })
        .then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(currentSecurity.restoreChoice, 1);
    const Depot after = depot();
    ASSERT_EQ(after.positions.size(), before.positions.size() + 1);
    const DepotPosition* bought = nullptr;
    // The date is compared as well as the name, because the depot may already hold the same
    // security from another day.
    for (const DepotPosition& p : after.positions)
        if (chosen == p.name && std::strcmp(p.purchaseDate, "15.03.1996") == 0) bought = &p;
    ASSERT_NE(bought, nullptr) << chosen;
    EXPECT_EQ(bought->quantity, 50);
    EXPECT_EQ(bought->purchasePrice, 125.5);
    EXPECT_EQ(bought->purchaseCosts, after.costs);
    // The sum includes the costs: 50 * 125.5 = 6275 goes through purchaseTotal with the cost block
    // of the depot file.
    EXPECT_NEAR(bought->purchaseSum, purchaseTotal(50 * 125.5, after.costs), 1e-9);
    EXPECT_EQ(std::string(bought->marketCode).substr(0, 2), "MN");
    // The new position is sorted in by name, not appended. Equal names are allowed, hence <= 0.
    for (size_t i = 1; i < after.positions.size(); ++i)
        EXPECT_LE(nameOrder(after.positions[i - 1].name, after.positions[i].name), 0);

    // The next purchase opens on the last choice; untouched fields keep their values.
    ScriptedUser again;
    again
        .then([&] {
            EXPECT_EQ(again.selectedLine(securities), 1);
            EXPECT_FALSE(again.enabled(IDOK));  // highlighted, not chosen
            again.selectLine(securities, 1);
        })
        .then([&] { again.click(IDOK); });
    EXPECT_EQ(run(again), 1);
    // Buying the same security again adds a second position instead of raising the quantity of the
    // first.
    EXPECT_EQ(depot().positions.size(), before.positions.size() + 2);
}

// Return ends the dialog with the focus still in the field typed last; that field counts too.
TEST_F(BuyDialogs, ReturnBuysWhatEachFieldShows) {
    const std::pair<int, const char*> date{BuyDialog::dateField, "15.03.1996"},
        quantity{BuyDialog::quantityField, "40"}, price{BuyDialog::priceField, "200"};
    // Each of the three fields comes last once, so each is once the field that still has the focus
    // when Return is pressed.
    const std::vector<std::pair<int, const char*>> orders[] = {
        {date, quantity, price}, {price, date, quantity}, {quantity, price, date}};
    int bought = 0;
    for (const auto& order : orders) {
        // Without this reset the values of the round before would still stand in the fields, and a
        // field that was not read would go unnoticed.
        positionBuffer = DepotPosition{};
        ScriptedUser user;
        user.then([&] { user.selectLine(securities, 1); });
        // The steps run only inside run(), after this loop has ended, so id and text must be
        // captured by copy.
        for (auto [id, text] : order) user.then([&, id, text] { user.replaceText(id, text); });
        user.then([&] { user.enter(); });
        EXPECT_EQ(run(user), 1);
        int matching = 0;
        for (const DepotPosition& p : depot().positions)
            matching += std::strcmp(p.purchaseDate, "15.03.1996") == 0 && p.quantity == 40 && p.purchasePrice == 200;
        // The rounds share one depot, so the number of matching positions must grow by exactly one
        // each time: 1, 2, 3.
        EXPECT_EQ(matching, ++bought) << "typed last: " << order.back().first;
    }
}

// A position of no pieces could never be sold: OK refuses it and the quantity is typed anew.
TEST_F(BuyDialogs, NoOrNegativePiecesAreRefusedAndTheDialogStaysOpen) {
    for (const char* pieces : {"0", "-5", "", "x"}) {
        positionBuffer = DepotPosition{};  // "": none typed in the run's first purchase
        // Read again in each round, since the round before ended with a purchase of 7 pieces.
        const std::string before = get(depotFile("erstes.qxd"));
        ScriptedUser user;
        // The quantity is typed last, so Return has to read it from the field that has the focus.
        // The queued answer closes the message box that follows.
        user.then([&] { user.selectLine(securities, 1); })
            .then([&] { user.replaceText(BuyDialog::priceField, "125.50"); })
            .then([&] { user.replaceText(BuyDialog::quantityField, pieces); })
            .then([&] { user.enter(); })
            .answer(IDOK)
            .then([&] {
                EXPECT_EQ(get(depotFile("erstes.qxd")), before) << pieces;
                EXPECT_EQ(user.caption(), "Kauf");
                EXPECT_EQ(user.focusId(), BuyDialog::quantityField);
                user.typeKeys("7");  // the field's text was selected: typing replaces it
            })
            .then([&] { user.click(IDOK); });
        EXPECT_EQ(run(user), 1) << pieces;
        EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"Nur Stückzahlen von 1 bis 999999\nzulässig! | Meldung!"}))
            << pieces;
        EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(positionBuffer.quantity, 7);
    }
}

TEST_F(BuyDialogs, CancelBuysNothingButTheWindowReadsTheFileFromNowOn) {
    const std::string before = get(depotFile("erstes.qxd"));
    ScriptedUser user;
    // Help leaves the dialog open, so it takes Cancel to end the run, with 2.
    user.then([&] { user.click(IDHELP); }).then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(run(user), 2);
    EXPECT_EQ(depotOpenMode, 2);
    EXPECT_EQ(get(depotFile("erstes.qxd")), before);
    ASSERT_EQ(platform::recordedWinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].data, 294u);
}

TEST_F(BuyDialogs, AMissingExchangeTableIsToldAndNothingCanBeChosen) {
    // The table has to go after SetUp, which writes it with the starter set.
    fs::remove(root / "C/kq_daten/bp_daten.qxs");
    ScriptedUser user;
    // The answer is queued ahead of the first step because the message comes while the dialog
    // opens.
    user.answer(IDOK).then([&] {
        EXPECT_TRUE(user.lines(exchanges).empty());
        EXPECT_FALSE(user.enabled(IDOK));
        user.click(IDCANCEL);
    });
    EXPECT_EQ(run(user), 2);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"\\kq_daten\\bp_daten.qxs | wo ist die Datei?"}));
}

}  // namespace
