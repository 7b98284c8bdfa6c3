// The transfer protocol review as a user settles it: choose the exchange, unlock, choose the
// action and the entries, OK; the lists shrink and the files change with every action.
#include <gtest/gtest.h>

#include <cstring>

#include "app/state/handover.h"
#include "depot/depot_files.h"
#include "dialog_fixture.h"
#include "exchanges.h"
#include "message_boxes.h"
#include "other_program_lock.h"
#include "platform/clock.h"
#include "platform/faults.h"
#include "quotes/database/data_file.h"
#include "quotes/database/dialogs/protocol_review_dialog.h"
#include "quotes/database/exchange_table.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "text/text.h"
#include "user_control.h"

namespace {

using platform::testing::ScriptedUser;
using Review = ProtocolReviewDialog;

// Names are stored and listed 20 characters wide, filled with blanks: "BETA AG" has 7 letters and
// gets 13 blanks. A list line compared with the bare name would not match, so expected names pass
// through here as well. A name longer than 20 would be cut.
std::string padded(const char* name) {
    std::string s(name);
    s.resize(20, ' ');
    return s;
}

// These paths start at the root of drive C, which the fixture keeps in its scratch folder: the
// same files are reached there as root / "C/kq_daten/...".
const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const char* missingPath = "\\kq_daten\\muenchen\\protokol\\mn_miss.qxs";
const char* newPath = "\\kq_daten\\muenchen\\protokol\\mn_new.qxs";

// BETA (10) and GAMMA (40), two dates; a depot holding GAMMA.
DataFile database() {
    // The numbers are picked so that a row shows whose it is: prices start at 100 times the
    // number, so 10 has {1000, 1001} and 40 has {4000, 4001}. Each row has one price per date, in
    // the order of the dates.
    DataFile f;
    MarketEntry m;
    kq::bytes::setText(m.name, "Alle Werte");
    f.tables.markets.push_back(m);
    for (auto [name, code, number] : {std::tuple{"BETA AG", "MNVI", 10}, {"GAMMA AG", "MNKM", 40}}) {
        SecurityEntry e;
        kq::bytes::setText(e.name, padded(name).c_str());
        kq::bytes::setText(e.marketCode, code);
        e.number = int16_t(number);
        e.high = 5000;
        e.low = 1000;
        f.tables.securities.push_back(e);
        // rowNumbers and rows run in parallel: the n-th number tells whose prices the n-th row
        // holds. Both must be filled in the same pass.
        f.tables.rowNumbers.push_back(int16_t(number));
        f.rows.push_back({100 * number, 100 * number + 1});
    }
    // 50 is the number the next new security gets; the rename and delete test follows what becomes
    // of this list.
    f.tables.freeNumbers = {50};
    f.tables.dates = {19961219, 19961220};
    return f;
}

// Sets up one consistent state over four files: the data file, the missing records, the new names
// and a depot agree on names, codes and numbers. A test that wants a disagreement overwrites one
// of the files before it opens the dialog.
class ProtocolReviewDialogTest : public DialogFolderTest {
protected:
    ProtocolReviewDialogTest() : DialogFolderTest("kq-review", "C") {}
    void SetUp() override {
        // The base class comes first, since everything below writes into the folder it prepares.
        DialogFolderTest::SetUp();
        registerProtocolReviewTemplate(programInstance);
        // The placeholder files bring the folders into being before the writers below put their
        // files there.
        put("C/kq_daten/muenchen/protokol/.keep", "");
        put("C/kq_daten/depot/.keep", "");
        ASSERT_TRUE(writeExchangeTable(exchangeTablePath, munichAndBerlin()));
        ASSERT_TRUE(writeDataFile(dataPath, database()));
        MissingFile missing;
        // The same names, codes and numbers as in database(). Deleting compares the record's
        // number with the one in the data file, so a differing number here would be refused.
        for (auto [name, code, number] : {std::tuple{"BETA AG", "MNVI", 10}, {"GAMMA AG", "MNKM", 40}}) {
            MissingRecord r;
            kq::bytes::setText(r.name, padded(name).c_str());
            kq::bytes::setText(r.marketCode, code);
            r.number = int16_t(number);
            missing.records.push_back(r);
        }
        ASSERT_TRUE(writeMissingFile(missingPath, missing));
        NewNamesFile fresh;
        // The transfer date is the last date of the data file, so the prices 1250 and 4100 belong
        // in the last column of the rows.
        fresh.transferDate = 19961220;
        for (auto [name, price] : {std::pair{"ALPHA AG", 1250}, {"GAMMA HOLDING", 4100}}) {
            NewNameRecord r;
            kq::bytes::setText(r.name, padded(name).c_str());
            kq::bytes::setText(r.marketCode, "MNVI");
            r.price = price;
            fresh.records.push_back(r);
        }
        ASSERT_TRUE(writeNewNamesFile(newPath, fresh));
        DepotPosition p;
        kq::bytes::setText(p.name, padded("GAMMA AG").c_str());
        // The depot holds just the exchange's two letters here, not the four of the security
        // table; name and number are those of GAMMA AG.
        kq::bytes::setText(p.marketCode, "MN");
        p.securityNumber = 40;
        p.quantity = 25;
        ASSERT_TRUE(createDepot("\\kq_daten\\depot\\erstes.qxd", CostSettings{}));
        // The depot is created without positions and then rewritten with the one that the rename
        // has to reach.
        ASSERT_TRUE(rewriteDepot("\\kq_daten\\depot\\erstes.qxd", DepotFileHeader{}, CostSettings{}, {p}));
    }
    // The script must be complete before this call: the dialog is modal, and the user's steps run
    // while it is open. A new dialog is made for each run, so a test begins locked and without a
    // choice.
    int run(ScriptedUser& user) {
        Review dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }
    static std::vector<std::string> names(std::initializer_list<const char*> list) {
        std::vector<std::string> out;
        for (const char* n : list) out.push_back(padded(n));
        return out;
    }
    // Reads the file back from disk, so the tests see what was written and not what the dialog
    // holds in memory. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value; after a failed read the test goes on with whatever f holds.
    DataFile data() {
        DataFile f;
        EXPECT_EQ(checkDataFile(dataPath), ReadResult::ok);
        EXPECT_EQ(readDataFile(dataPath, f), ReadResult::ok);
        return f;
    }
};

// A step checks what the step before it caused, since a click takes effect between the two. That
// is why the choice of the exchange and the look at its lists stand in separate steps.
TEST_F(ProtocolReviewDialogTest, LockedTheListsOnlyShowTheProtocol) {
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.caption(), "Ü-Protokoll");
            EXPECT_EQ(user.lines(Review::exchangeList), (std::vector<std::string>{"München", "Berlin"}));
            // Before an exchange is chosen there is nothing to act on, so the actions and the
            // labels of the chosen entries are disabled along with OK.
            for (int id : {int(IDOK), Review::newAction, Review::renameAction, Review::deleteAction,
                           Review::chosenMissingLabel, Review::chosenNewLabel})
                EXPECT_FALSE(user.enabled(id)) << id;
            EXPECT_EQ(user.accessibleName(Review::missingList), "Fehlbestand");
            EXPECT_EQ(user.accessibleName(Review::newList), "Neuzugang");
            user.selectLine(Review::exchangeList, 0);
        })
        .then([&] {
            EXPECT_EQ(user.lines(Review::exchangeLine), (std::vector<std::string>{"München"}));
            EXPECT_EQ(user.lines(Review::missingList), names({"BETA AG", "GAMMA AG"}));
            EXPECT_EQ(user.lines(Review::newList), names({"ALPHA AG", "GAMMA HOLDING"}));
            user.selectLine(Review::newList, 0);  // locked: nothing happens
        })
        .then([&] {
            EXPECT_TRUE(user.lines(Review::chosenNew).empty());
            EXPECT_FALSE(user.enabled(IDOK));
            user.click(IDHELP);
        })
        .then([&] { user.click(IDCANCEL); });
    // The dialog returns 1 although it was left by IDCANCEL: the actions have been written one by
    // one, and closing takes nothing back.
    EXPECT_EQ(run(user), 1);
    ASSERT_EQ(platform::recordedWinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].data, 292u);
}

// Three actions in one session, so that each works on the lists and files the one before left
// behind. ALPHA AG is added, BETA AG deleted and GAMMA AG renamed to GAMMA HOLDING, after which
// both lists are empty. The order matters for the numbers expected below.
TEST_F(ProtocolReviewDialogTest, NewDeleteAndRenameEachReachTheFiles) {
    ScriptedUser user;
    user.then([&] { user.selectLine(Review::exchangeList, 0); })
        .then([&] { user.click(Review::lockButton); })
        .then([&] {
            EXPECT_EQ(user.text(Review::lockButton), "Sperre ein");
            user.click(Review::newAction);
        })
        .then([&] {
            // A new entry needs no missing record, so that list is closed while this action is
            // chosen.
            EXPECT_FALSE(user.enabled(Review::missingList));
            user.selectLine(Review::newList, 0);
        })
        .then([&] {
            EXPECT_EQ(user.lines(Review::chosenNew), names({"ALPHA AG"}));
            EXPECT_TRUE(user.enabled(IDOK));
            user.click(IDOK);
        })
        .then([&] {
            EXPECT_EQ(user.lines(Review::newList), names({"GAMMA HOLDING"}));
            // The finished action used up its choice; without a new one OK must not repeat it.
            EXPECT_FALSE(user.enabled(IDOK));
            user.click(Review::deleteAction);
        })
        .then([&] { user.selectLine(Review::missingList, 0); })
        .then([&] { user.click(IDOK); })
        .then([&] {
            EXPECT_EQ(user.lines(Review::missingList), names({"GAMMA AG"}));
            user.click(Review::renameAction);
        })
        .then([&] { user.selectLine(Review::missingList, 0); })
        .then([&] {
            EXPECT_FALSE(user.enabled(IDOK));  // a new name must be chosen too
            user.selectLine(Review::newList, 0);
        })
        .then([&] { user.click(IDOK); })
        .then([&] {
            EXPECT_TRUE(user.lines(Review::missingList).empty());
            EXPECT_TRUE(user.lines(Review::newList).empty());
            user.click(IDCANCEL);
        });
    EXPECT_EQ(run(user), 1);
    // front() on an empty list would be undefined, but the text after << is evaluated just when
    // the expectation fails, and then there is at least one box.
    EXPECT_TRUE(user.messageBoxes().empty()) << boxTexts(user).front();

    DataFile f = data();
    ASSERT_EQ(f.tables.securities.size(), 2u);
    // ALPHA AG was added last and still stands first: the table is kept in name order, which the
    // search by name relies on.
    EXPECT_EQ(std::string(f.tables.securities[0].name), padded("ALPHA AG"));
    EXPECT_EQ(std::string(f.tables.securities[1].name), padded("GAMMA HOLDING"));
    // The rename keeps number 40, and with it the row of prices.
    EXPECT_EQ(f.tables.securities[1].number, 40);
    // Rows follow the numbers, not the names: 10 went with BETA AG, and ALPHA AG's 50 stands
    // behind 40.
    EXPECT_EQ(f.tables.rowNumbers, (std::vector<int16_t>{40, 50}));
    // GAMMA keeps 4000 and gets 4100 in place of 4001 on the transfer date. ALPHA AG has no price
    // on the first date, stored as 0, and 1250 on the second.
    EXPECT_EQ(f.rows, (std::vector<std::vector<Price>>{{4000, 4100}, {0, 1250}}));
    // Taking 50 from {50} leaves 51, the next number never used; deleting BETA AG then appends its
    // 10.
    EXPECT_EQ(f.tables.freeNumbers, (std::vector<int16_t>{51, 10}));
    MissingFile missing;
    NewNamesFile fresh;
    ASSERT_EQ(readMissingFile(missingPath, missing), ReadResult::ok);
    ASSERT_EQ(readNewNamesFile(newPath, fresh), ReadResult::ok);
    EXPECT_TRUE(missing.records.empty());
    EXPECT_TRUE(fresh.records.empty());
    // The emptied file keeps its date; just the records are removed.
    EXPECT_EQ(fresh.transferDate, 19961220);
    DepotFileHeader h;
    CostSettings c;
    std::vector<DepotPosition> positions;
    ASSERT_TRUE(loadDepot("\\kq_daten\\depot\\erstes.qxd", h, c, positions));
    ASSERT_EQ(positions.size(), 1u);
    // The rename also reaches the depots, which carry the name themselves and would otherwise
    // still hold the old one.
    EXPECT_EQ(std::string(positions[0].name), padded("GAMMA HOLDING"));
}

// A missing record older than the data file: BETA AG holds 10, the record says 40, which is
// GAMMA AG's. "löschen" says so and deletes nothing; the record stays listed.
TEST_F(ProtocolReviewDialogTest, DeletingAStaleRecordIsRefusedWithAMessage) {
    // Replaces the file from SetUp by a single record whose name and code fit BETA AG, so the
    // number alone is what the refusal can rest on.
    MissingFile stale;
    MissingRecord r;
    kq::bytes::setText(r.name, padded("BETA AG").c_str());
    kq::bytes::setText(r.marketCode, "MNVI");
    r.number = 40;
    stale.records.push_back(r);
    ASSERT_TRUE(writeMissingFile(missingPath, stale));
    // Taken before the dialog opens, to compare with the file afterwards.
    const DataFile before = data();
    ScriptedUser user;
    user.then([&] { user.selectLine(Review::exchangeList, 0); })
        .then([&] { user.click(Review::lockButton); })
        .then([&] { user.click(Review::deleteAction); })
        .then([&] { user.selectLine(Review::missingList, 0); })
        .then([&] { user.click(IDOK); })
        .answer(IDOK)
        .then([&] {
            EXPECT_EQ(user.lines(Review::missingList), names({"BETA AG"}));
            user.click(IDCANCEL);
        });
    EXPECT_EQ(run(user), 1);
    // The name appears with its blanks up to 20 characters; boxTexts puts the box's caption behind
    // the bar.
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{padded("BETA AG") +
                                                        "\nhat die Nummer 10, nicht 40:\nnicht geändert! | Meldung"}));
    const DataFile after = data();
    // A delete would remove a row and append a free number, so these two parts would show it.
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.tables.freeNumbers, before.tables.freeNumbers);
    MissingFile kept;
    ASSERT_EQ(readMissingFile(missingPath, kept), ReadResult::ok);
    // The record must stay in the file too, not just in the list on screen.
    EXPECT_EQ(kept.records.size(), 1u);
}

// While another program (the command line's transfer) writes the exchange's folder, "löschen"
// says so and deletes nothing; the record stays listed for a later try.
TEST_F(ProtocolReviewDialogTest, ADeleteWhileAnotherProgramWritesTheDatabaseIsRefused) {
    const DataFile before = data();
    // Held until the test returns, thus during the whole dialog and the reads after it. Those
    // reads succeed: the lock keeps out writers, not readers.
    kqtest::OtherProgramLock other("\\kq_daten\\muenchen");
    // Without the lock the delete would go through, and the test would say nothing about the
    // refusal.
    ASSERT_TRUE(other.held());
    ScriptedUser user;
    user.then([&] { user.selectLine(Review::exchangeList, 0); })
        .then([&] { user.click(Review::lockButton); })
        .then([&] { user.click(Review::deleteAction); })
        .then([&] { user.selectLine(Review::missingList, 0); })
        .then([&] { user.click(IDOK); })
        .answer(IDOK)
        .then([&] {
            EXPECT_EQ(user.lines(Review::missingList), names({"BETA AG", "GAMMA AG"}));
            user.click(IDCANCEL);
        });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(boxTexts(user),
              (std::vector<std::string>{
                  "Die Kursdatenbank wird gerade\nvon einem anderen Programm\ngeschrieben. | Meldung"}));
    EXPECT_EQ(data().rows, before.rows);
    EXPECT_EQ(data().tables.freeNumbers, before.tables.freeNumbers);
}

TEST_F(ProtocolReviewDialogTest, AMissingProtocolFileEndsTheProgram) {
    // This must come before EXPECT_EXIT: in the threadsafe style the child runs the test again
    // from its start, SetUp included, and has to remove the file itself. The missing records stay,
    // so one absent file of the two is enough to end the program.
    std::filesystem::remove(root / "C/kq_daten/muenchen/protokol/mn_new.qxs");
    // The dialog must run in the child: a fresh process, not a fork of one with Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Choosing the exchange reads the protocol files; the answer closes the message box, and the
    // process then exits with 1. The empty pattern accepts whatever was written to stderr. If
    // run() came back, the expectation would fail.
    EXPECT_EXIT(
        {
            ScriptedUser user;
            user.then([&] { user.selectLine(Review::exchangeList, 0); }).answer(IDOK);
            run(user);
        },
        ::testing::ExitedWithCode(1), "");
    // EXPECT_EXIT does not leave the test on failure, so the style is set back in either case.
    GTEST_FLAG_SET(death_test_style, "fast");
}

}  // namespace
