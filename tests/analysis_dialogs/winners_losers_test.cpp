// Winners and losers on a small database of two exchanges with their protocol files.
#include <gtest/gtest.h>

#include "analysis/dialogs/winners_losers_dialog.h"
#include "dialog_fixture.h"
#include "message_boxes.h"
#include "platform/clock.h"
#include "quotes/database/change_file.h"
#include "quotes/database/data_file.h"
#include "quotes/database/exchange_table.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "text/text.h"
#include "text_fit.h"
#include "user_control.h"

namespace {

using platform::testing::ScriptedUser;
using W = WinnersLosersDialog;

// Writes the three files the dialog reads for one exchange: the data file with the securities,
// then the winners and the losers. A change record holds the change in hundredths of a percent and
// the number of the security, so {1234, 3} is 12.34 for number 3. Calling it again for the same
// exchange replaces what SetUp wrote, which several tests do before they open the dialog. The
// ASSERTs require a void function, and a failed one leaves only this helper, not its caller.
void writeExchange(const char* dir, const char* prefix, const std::vector<std::pair<const char*, int16_t>>& list,
                   const std::vector<ChangeRecord>& up, const std::vector<ChangeRecord>& down) {
    DataFile f;
    f.tables.markets.resize(1);
    for (auto [name, number] : list) {
        SecurityEntry e;
        // Pads the name with blanks to 20 characters, as line() does, so that the expected rows
        // match to the character.
        std::snprintf(e.name, sizeof e.name, "%-20s", name);
        e.number = number;
        f.tables.securities.push_back(e);
        f.tables.rowNumbers.push_back(number);
        f.rows.push_back({});
    }
    // The securities arrive in the order of the list, not of their numbers: München's 3, 5, 7, 1
    // become 1, 3, 5, 7 here. The rows are all empty, so no row has to move along with its number.
    std::sort(f.tables.rowNumbers.begin(), f.tables.rowNumbers.end());
    f.tables.freeNumbers = {20};
    const ExchangePaths p = exchangePaths(dir, prefix);
    ASSERT_TRUE(writeDataFile(p.dataFile.c_str(), f));
    ChangeFile winners, losers;
    winners.records = up;
    losers.records = down;
    ASSERT_TRUE(writeChangeFile(p.winnersFile.c_str(), winners));
    ASSERT_TRUE(writeChangeFile(p.losersFile.c_str(), losers));
}

// The row a list box is expected to hold: the name padded to 20 characters, a tab, then the change
// as text.
std::string line(const char* name, const char* change) {
    char text[64];
    std::snprintf(text, sizeof text, "%-20s\t%s", name, change);
    return text;
}

// Sets up three exchanges of different completeness: München has winners and losers, Berlin has
// one loser and no winner, and Frankfurt stands in the exchange table without any data file. Tests
// that need other figures overwrite München's files before run().
class WinnersLosersTest : public DialogFolderTest {
protected:
    WinnersLosersTest() : DialogFolderTest("kq-movers", "C") {}
    void SetUp() override {
        DialogFolderTest::SetUp();
        registerWinnersLosersTemplate(programInstance);
        ExchangeTable t;
        for (auto [name, dir, prefix] :
             {std::tuple{"München", "muenchen", "mn"}, {"Berlin", "berlin", "bn"}, {"Frankfurt", "frankfur", "fm"}}) {
            ExchangeEntry e;
            kq::bytes::setText(e.displayName, name);
            kq::bytes::setText(e.directory, dir);
            kq::bytes::setText(e.prefix, prefix);
            t.entries.push_back(e);
            // The placeholder file gives each exchange its protokol folder, where the winners and
            // losers files go. Frankfurt gets the folder too, so what it lacks is its files.
            put(std::string("C/kq_daten/") + dir + "/protokol/.keep", "");
        }
        ASSERT_TRUE(writeExchangeTable(exchangeTablePath, t));
        // ZEDER (number 9) was deleted after the transfer.
        writeExchange("muenchen", "mn", {{"ALPEN", 3}, {"BERG", 5}, {"CHIEMGAU", 7}, {"DONAU", 1}},
                      {{120, 5}, {1234, 3}, {999, 9}, {0, 1}}, {{-50, 7}});
        // The empty winners file exists all the same: an exchange without winners is a different
        // case from one whose file is missing.
        writeExchange("berlin", "bn", {{"SPREE", 2}}, {}, {{-700, 2}});
    }
    // Plays the script against a fresh dialog and returns the dialog's result, 1 after IDOK and 2
    // after IDCANCEL. The steps must be queued before the call, and the locals they capture by
    // reference must live until it returns.
    int run(ScriptedUser& user) {
        WinnersLosersDialog dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }
};

TEST_F(WinnersLosersTest, AnExchangeShowsItsMoversByValueWithTheirCounts) {
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.caption(), "Tagesgewinner /-verlierer");
            EXPECT_EQ(user.lines(W::exchangeList), (std::vector<std::string>{"München", "Berlin", "Frankfurt"}));
            EXPECT_FALSE(user.checked(W::nameBox));
            EXPECT_TRUE(user.checked(W::valueBox));
            EXPECT_EQ(user.accessibleName(W::winnersList), "Gewinner");
            EXPECT_EQ(user.accessibleName(W::losersList), "Verlierer");
            user.selectLine(W::exchangeList, 0);
        })
        .then([&] {
            EXPECT_EQ(user.lines(W::choiceLine).front(), "München");
            // By value the records 1234, 120 and 0 give ALPEN, BERG, DONAU. A change of zero stays
            // in the list as 0.00, while record {999, 9} finds no security and gets no row.
            EXPECT_EQ(user.lines(W::winnersList),
                      (std::vector<std::string>{line("ALPEN", "12.34"), line("BERG", "1.20"), line("DONAU", "0.00")}));
            EXPECT_EQ(user.lines(W::losersList), (std::vector<std::string>{line("CHIEMGAU", "-0.50")}));
            EXPECT_EQ(user.lines(W::winnersCount).front(), "3");  // the deleted security does not count
            EXPECT_EQ(user.lines(W::losersCount).front(), "1");
            user.click(IDOK);
        });
    EXPECT_EQ(run(user), 1);
    EXPECT_TRUE(user.messageBoxes().empty());
}

TEST_F(WinnersLosersTest, TheSortBoxesToggleAndNeitherMeansByName) {
    std::vector<std::vector<std::string>> shown;
    std::vector<std::pair<bool, bool>> boxes;
    ScriptedUser user;
    // Only reads the state. As a step of its own it sees what the click in the step before has
    // left.
    auto look = [&] {
        shown.push_back(user.lines(W::winnersList));
        boxes.push_back({user.checked(W::nameBox), user.checked(W::valueBox)});
    };
    user.then([&] { user.selectLine(W::exchangeList, 0); })
        .then([&] { user.click(W::valueBox); })  // checked before: now neither is
        .then(look)
        .then([&] { user.click(W::valueBox); })
        .then(look)
        .then([&] { user.click(W::nameBox); })
        .then(look)
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(run(user), 2);
    // This is also the order of the values 1234, 120 and 0, so the rows read the same under either
    // sorting; ByNameAndByValueDiffer has data where the two part.
    const std::vector<std::string> byName = {line("ALPEN", "12.34"), line("BERG", "1.20"), line("DONAU", "0.00")};
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(boxes[0], std::make_pair(false, false));
    EXPECT_EQ(boxes[1], std::make_pair(false, true));
    EXPECT_EQ(boxes[2], std::make_pair(true, false));
    EXPECT_EQ(shown[0], byName);
    EXPECT_EQ(shown[2], byName);
}

// A list the dialog fills anew starts at its first line, whatever line the old one showed first.
TEST_F(WinnersLosersTest, ARefilledListStartsAtItsTop) {
    std::vector<std::pair<const char*, int16_t>> list;
    std::vector<ChangeRecord> up;
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("WERT " + std::to_string(100 + i));
    // A second loop, because list keeps pointers into the strings: names must have its final size
    // first, or its growth would move the strings and leave the pointers dangling.
    for (int i = 0; i < 30; ++i) {
        list.push_back({names[size_t(i)].c_str(), int16_t(i)});
        // The last two digits are i itself, so no two values tie, and the order by value differs
        // from that by name: number 27 leads with 627, number 29 has only 129.
        up.push_back({100 * (i % 7) + i, int16_t(i)});
    }
    writeExchange("muenchen", "mn", list, up, {});
    ScriptedUser user;
    auto top = [&] { return int(SendMessage(user.item(W::winnersList), LB_GETTOPINDEX, 0, 0)); };
    // Both start with values that fail the checks below, should a step not run.
    int scrolledTo = 0, refilledAt = -1;
    user.then([&] { user.selectLine(W::exchangeList, 0); })
        .then([&] { user.selectLine(W::winnersList, 29); })
        .then([&] {
            scrolledTo = top();
            user.click(W::nameBox);
        })
        .then([&] {
            refilledAt = top();
            user.click(IDCANCEL);
        });
    EXPECT_EQ(run(user), 2);
    EXPECT_GT(scrolledTo, 0);
    EXPECT_EQ(refilledAt, 0);
}

TEST_F(WinnersLosersTest, ByNameAndByValueDiffer) {
    // As a signed 16-bit number 40000 would be -25536 and -40000 would be 25536, so sorting or
    // printing through such a type would show here.
    writeExchange("muenchen", "mn", {{"ALPEN", 3}, {"BERG", 5}}, {{120, 3}, {40000, 5}}, {{-40000, 3}, {-1, 5}});
    std::vector<std::vector<std::string>> shown;
    ScriptedUser user;
    user.then([&] { user.selectLine(W::exchangeList, 0); })
        .then([&] {
            shown.push_back(user.lines(W::winnersList));
            shown.push_back(user.lines(W::losersList));
            user.click(W::nameBox);
        })
        .then([&] {
            shown.push_back(user.lines(W::winnersList));
            user.click(IDOK);
        });
    EXPECT_EQ(run(user), 1);
    ASSERT_EQ(shown.size(), 3u);
    // 400 % and -400 % lead their lists although their low 16 bits read as a loss and a gain.
    EXPECT_EQ(shown[0], (std::vector<std::string>{line("BERG", "400.00"), line("ALPEN", "1.20")}));
    // Losers run from the largest loss to the smallest. The -1 checks that the sign survives when
    // the whole part is zero: -0.01.
    EXPECT_EQ(shown[1], (std::vector<std::string>{line("ALPEN", "-400.00"), line("BERG", "-0.01")}));
    EXPECT_EQ(shown[2], (std::vector<std::string>{line("ALPEN", "1.20"), line("BERG", "400.00")}));
}

// A long name pushes its value past the one tab stop; the value is still read whole, by name
// and by value, and the lists show whole rows.
TEST_F(WinnersLosersTest, EveryValueBesideALongNameIsShownWhole) {
    // The last name fills all 20 characters with the widest letter. Its -1 stands in the winners
    // file and stays among the winners, since the file decides the list, not the sign.
    writeExchange("muenchen", "mn", {{"MUSTERFONDS GLOBAL", 3}, {"BERG", 5}, {"WWWWWWWWWWWWWWWWWWWW", 7}},
                  {{200, 3}, {40000, 5}, {-1, 7}}, {{-40000, 3}, {-1, 5}, {-12345, 7}});
    std::vector<std::vector<std::string>> clipped;
    ScriptedUser user;
    user.then([&] { user.selectLine(W::exchangeList, 0); })
        .then([&] {
            clipped.push_back(platform::testing::clippedTexts(user.dialog()));
            user.click(W::nameBox);
        })
        .then([&] {
            EXPECT_EQ(user.lines(W::winnersList).at(1), line("MUSTERFONDS GLOBAL", "2.00"));
            clipped.push_back(platform::testing::clippedTexts(user.dialog()));
            user.click(IDOK);
        });
    EXPECT_EQ(run(user), 1);
    // One entry per sorting; each clipped text becomes a failure of its own, so a run reports them
    // all.
    for (const std::vector<std::string>& sorting : clipped)
        for (const std::string& c : sorting) ADD_FAILURE() << c;
}

// München comes first so that its three winners have to vanish: Berlin's empty file must clear the
// list and show the count as 0.
TEST_F(WinnersLosersTest, AnotherExchangeReplacesBothListsAndCounts) {
    ScriptedUser user;
    user.then([&] { user.selectLine(W::exchangeList, 0); })
        .then([&] { user.selectLine(W::exchangeList, 1); })
        .then([&] {
            EXPECT_EQ(user.lines(W::choiceLine).front(), "Berlin");
            EXPECT_TRUE(user.lines(W::winnersList).empty());
            EXPECT_EQ(user.lines(W::losersList), (std::vector<std::string>{line("SPREE", "-7.00")}));
            EXPECT_EQ(user.lines(W::winnersCount).front(), "0");
            EXPECT_EQ(user.lines(W::losersCount).front(), "1");
            user.click(IDOK);
        });
    EXPECT_EQ(run(user), 1);
}

TEST_F(WinnersLosersTest, EveryMissingFileIsNamed) {
    // Frankfurt has no data file; Berlin loses its winners file, then its losers file.
    ScriptedUser user;
    user.then([&] { user.selectLine(W::exchangeList, 0); })
        .then([&] { user.selectLine(W::exchangeList, 2); })
        .answer(IDOK)
        .then([&] {
            // The dialog's path \kq_daten\... lies under root / "C" on the disk, so this removes
            // the very file that the next selection looks for.
            std::filesystem::remove(root / "C/kq_daten/berlin/protokol/bn_gew.qxs");
            user.selectLine(W::exchangeList, 1);
        })
        .answer(IDOK)
        .then([&] {
            // The lists are not refilled: München's lines stay.
            EXPECT_EQ(user.lines(W::losersList), (std::vector<std::string>{line("CHIEMGAU", "-0.50")}));
            // With an empty winners file back in place, the next choice of Berlin gets past the
            // winners and stops at the losers.
            writeChangeFile("\\kq_daten\\berlin\\protokol\\bn_gew.qxs", ChangeFile{});
            std::filesystem::remove(root / "C/kq_daten/berlin/protokol/bn_verl.qxs");
            // Going back to München fills both lists again, so the lines left over after Berlin's
            // failure can be told from Berlin's own.
            user.selectLine(W::exchangeList, 0);
        })
        .then([&] { user.selectLine(W::exchangeList, 1); })
        .answer(IDOK)
        .then([&] {
            EXPECT_EQ(user.lines(W::winnersCount).front(), "0");  // the winners' count is shown
            EXPECT_EQ(user.lines(W::losersList), (std::vector<std::string>{line("CHIEMGAU", "-0.50")}));
            user.click(IDCANCEL);
        });
    EXPECT_EQ(run(user), 2);
    EXPECT_EQ(boxTexts(user),
              (std::vector<std::string>{"\\kq_daten\\frankfur\\fm_daten.qxs | wo ist die Datei?",
                                        "\\kq_daten\\berlin\\protokol\\bn_gew.qxs | wo ist die Datei?",
                                        "\\kq_daten\\berlin\\protokol\\bn_verl.qxs | wo ist die Datei?"}));
    // A missing data file is reported with the stop icon, a missing winners file with a plain box.
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(user.messageBoxes()[1].flags, UINT(MB_OK));
}

TEST_F(WinnersLosersTest, WithoutTheExchangeTableTheListStaysEmpty) {
    std::filesystem::remove(root / "C/kq_daten/bp_daten.qxs");
    ScriptedUser user;
    // The answer is queued before any step because the box already appears while the dialog opens.
    user.answer(IDOK)
        .then([&] {
            EXPECT_TRUE(user.lines(W::exchangeList).empty());
            user.click(IDHELP);
        })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(run(user), 2);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"\\kq_daten\\bp_daten.qxs | wo ist die Datei?"}));
    // The dialog stays usable after the message: Help still reaches its topic. The ASSERT guards
    // the access to the first call below.
    ASSERT_EQ(platform::recordedWinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].data, 293u);
}

}  // namespace
