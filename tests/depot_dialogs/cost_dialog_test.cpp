/*
 * Checks how the cost dialog takes its five values from the depot file or the fields and where it
 * puts them. The two mode variables and the path are set first, then run() opens a dialog for the
 * queued steps. With depotOpenMode 2 the fields are filled from the file and OK writes them back;
 * with 1 they start empty and only currentCosts changes. A field is taken over when it loses the
 * focus and again on OK, so the tests look at currentCosts during the run and at the file after
 * it.
 */
#include "depot/dialogs/cost_dialog.h"
#include "depot_fixture.h"

namespace {

const char* depotPath = "C:\\KQ_DATEN\\DEPOT\\ERSTES.QXD";
// Five different values, so that two fields mixed up would show.
const CostSettings costs{1.0, 50.25, 0.06, 5.0, 10.0};

class CostDialogs : public DepotDialogTest {
protected:
    int run(ScriptedUser& user) {
        CostDialog dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }
    // Uses EXPECT_TRUE because the ASSERT macros need a function that returns void.
    CostSettings fileCosts() {
        DepotFileHeader h;
        CostSettings c;
        std::vector<DepotPosition> p;
        EXPECT_TRUE(loadDepot(depotPath, h, c, p));
        return c;
    }
};

TEST_F(CostDialogs, TheOpenFormShowsAndWritesTheFileCosts) {
    makeDepot(depotPath, costs, 2);
    setPath(depotPath);
    costDialogMode = depotOpenMode = 2;
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.caption(), "Depot ");
            const std::pair<int, const char*> shown[] = {{CostDialog::provisionField, "1.000"},
                                                         {CostDialog::minimumField, "50.25"},
                                                         {CostDialog::courtageField, "0.060"},
                                                         {CostDialog::limitFeeField, "5.000"},
                                                         {CostDialog::otherFeesField, "10.000"}};
            for (auto [id, text] : shown) EXPECT_EQ(user.text(id), text) << id;
            EXPECT_EQ(user.accessibleName(CostDialog::minimumField), "Provision  mind. 50.25 DM");
            // Two reading lengths are at work: leaving the field takes six characters, "1.2345",
            // while OK takes nine, "1.2345678".
            user.replaceText(CostDialog::provisionField, "1.23456789");
        })
        .then([&] { user.tab(); })
        .then([&] {
            EXPECT_EQ(currentCosts.provisionPercent, 1.2345);  // six characters taken on leaving
            // The number ends at the comma, so "1,5" is read as 1; only the point separates
            // decimals.
            user.replaceText(CostDialog::limitFeeField, "1,5");
        })
        .then([&] { user.tab(); })
        .then([&] {
            EXPECT_EQ(currentCosts.limitFee, 1.0);
            user.click(IDOK);
        });
    EXPECT_EQ(run(user), 1);
    const CostSettings expected{1.2345678, 50.25, 0.06, 1.0, 10.0};  // OK reads nine
    EXPECT_EQ(fileCosts(), expected);
    EXPECT_EQ(currentCosts, expected);
    DepotFileHeader h;
    CostSettings c;
    std::vector<DepotPosition> p;
    loadDepot(depotPath, h, c, p);
    // Writing the costs must leave the positions in the file as they were.
    EXPECT_EQ(p.size(), 2u);
}

TEST_F(CostDialogs, TheNewFormOnlyEditsTheCurrentCosts) {
    setPath(depotPath);
    costDialogMode = depotOpenMode = 1;
    currentCosts = costs;
    // The values 7.5 and 8 differ so that the Cancel round cannot pass on what the OK round left
    // in currentCosts.
    for (int end : {IDOK, IDCANCEL}) {
        ScriptedUser user;
        user.then([&] {
                EXPECT_EQ(user.text(CostDialog::provisionField), "");
                user.replaceText(CostDialog::otherFeesField, end == IDOK ? "7.5" : "8");
            })
            .then([&] { user.tab(); })
            .then([&] { user.click(end); });
        EXPECT_EQ(run(user), end);
        EXPECT_EQ(currentCosts.otherFees, end == IDOK ? 7.5 : 8.0);  // kept on Cancel too
        // An empty field that was not touched does not overwrite its value with 0.
        EXPECT_EQ(currentCosts.provisionMinimum, 50.25);
    }
    EXPECT_FALSE(there(depotFile("erstes.qxd")));
}

// Return ends the dialog with the focus still in the field typed last; that field counts too,
// in both forms, and a field left alone keeps its value.
TEST_F(CostDialogs, ReturnTakesTheFieldTypedLast) {
    for (int mode : {1, 2}) {
        // Written in both modes, so that mode 1 has a file whose costs can be seen to stay
        // unchanged.
        makeDepot(depotPath, costs, 1);
        setPath(depotPath);
        costDialogMode = depotOpenMode = int16_t(mode);
        currentCosts = costs;
        ScriptedUser user;
        // The courtage is taken when the focus moves on to the next field; the other fees still
        // have the focus at Return.
        user.then([&] { user.replaceText(CostDialog::courtageField, "0.08"); })
            .then([&] { user.replaceText(CostDialog::otherFeesField, "7.5"); })
            .then([&] { user.enter(); });
        EXPECT_EQ(run(user), 1);
        const CostSettings expected{1.0, 50.25, 0.08, 5.0, 7.5};
        EXPECT_EQ(currentCosts, expected) << mode;
        EXPECT_EQ(fileCosts(), mode == 2 ? expected : costs) << mode;  // the new form leaves the file to the window
    }
}

TEST_F(CostDialogs, ANewDepotWhoseFileExistsGetsTheOpenForm) {
    makeDepot(depotPath, costs, 1);
    setPath(depotPath);
    // depotOpenMode decides here: although costDialogMode is 1, the fields show the costs of the
    // file.
    costDialogMode = 1, depotOpenMode = 2;  // "Neu ..." after the first buy dialog
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.text(CostDialog::otherFeesField), "10.000");
            user.replaceText(CostDialog::otherFeesField, "12");
        })
        .then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(fileCosts().otherFees, 12.0);
}

TEST_F(CostDialogs, AnOpenDepotThatIsGoneShowsEmptyFieldsAndWritesNothing) {
    // No test step makes this file, so there are no costs to show, although currentCosts holds
    // some.
    setPath("C:\\KQ_DATEN\\DEPOT\\FEHLT.QXD");
    costDialogMode = depotOpenMode = 2;
    currentCosts = costs;
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.text(CostDialog::provisionField), "");
            user.replaceText(CostDialog::provisionField, "3");
        })
        .then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(currentCosts.provisionPercent, 3.0);  // taken when the click left the field
    // Both spellings are checked because they are two different files on a host that tells upper
    // from lower case.
    EXPECT_FALSE(there(depotFile("FEHLT.QXD")));
    EXPECT_FALSE(there(depotFile("fehlt.qxd")));
}

}  // namespace
