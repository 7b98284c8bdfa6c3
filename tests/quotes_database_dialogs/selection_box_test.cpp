// The selection box on a small hand-made database: two exchanges (the second without a data
// file), markets with an empty code and codes held within several securities' codes.
#include <gtest/gtest.h>

#include <cstring>

#include "app/state/handover.h"
#include "dialog_fixture.h"
#include "exchanges.h"
#include "message_boxes.h"
#include "platform/clock.h"
#include "platform/faults.h"
#include "quotes/database/data_file.h"
#include "quotes/database/dialogs/security_selection_box.h"
#include "quotes/database/exchange_table.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "text/text.h"
#include "user_control.h"

namespace {

using platform::testing::ScriptedUser;

// Short names for the control ids. The choice line is read like a list as well: no line while
// nothing is chosen, one line afterwards.
constexpr int exchanges = SecurityLists::exchangeList, markets = SecurityLists::marketList,
              securities = SecurityLists::securityList, choice = SecurityLists::choiceLine;

// The stored form of a name, 20 characters with blanks behind: "ALPENSTAHL" gets 10. The data
// file, the lists and currentSecurity.name all show it this way.
std::string padded(const char* name) {
    std::string s(name);
    s.resize(20, ' ');
    return s;
}

// One line of a test's database. name and code are bare pointers, so the strings behind them must
// live until database() has copied them. prices needs one value for each of the three dates; 0
// stands for a day without a price.
struct Security {
    const char* name;
    const char* code;
    int16_t number;
    std::vector<Price> prices;
};

// Dates 14 to 15 March 1996; rows by number.
DataFile database(const std::vector<Security>& list, bool sortByName = true) {
    // Builds two orders from one list: the rows lie by number, the securities by name or as given.
    // A row is therefore found by the security's number, never by its line in the table.
    DataFile f;
    // The codes are matched as parts of a security's code: "VI" fits "MNVI" and "VIKM", and the
    // empty code fits them all.
    for (auto [name, code] : {std::pair{"Alle Werte", ""}, {"Amtlicher Handel", "VI"}, {"Freiverkehr", "KM"}}) {
        MarketEntry m;
        kq::bytes::setText(m.name, name);
        kq::bytes::setText(m.code, code);
        f.tables.markets.push_back(m);
    }
    f.tables.dates = {19960313, 19960314, 19960315};
    // A copy is sorted, since the securities below still need the order of the list.
    std::vector<Security> byNumber = list;
    std::sort(byNumber.begin(), byNumber.end(), [](auto& a, auto& b) { return a.number < b.number; });
    for (const Security& s : byNumber) {
        f.tables.rowNumbers.push_back(s.number);
        f.rows.push_back(s.prices);
    }
    for (const Security& s : list) {
        SecurityEntry e;
        kq::bytes::setText(e.name, padded(s.name).c_str());
        kq::bytes::setText(e.marketCode, s.code);
        e.number = s.number;
        // Extremes made from the number tell which entry was handed over: number 2 gives 902 and
        // 102. They are independent of the prices, so a value worked out from the row instead
        // would be noticed.
        e.high = 900 + s.number;
        e.highDate = 19960313;
        e.low = 100 + s.number;
        e.lowDate = 19960314;
        f.tables.securities.push_back(e);
    }
    // With false the list's own order is kept, for the tests that want a table out of name order
    // or two entries of one name, which the sort could swap.
    if (sortByName)
        std::sort(f.tables.securities.begin(), f.tables.securities.end(),
                  [](auto& a, auto& b) { return nameOrder(a.name, b.name) < 0; });
    // The first number after those in use, given a list numbered from 0 without gaps: four
    // securities leave 4.
    f.tables.freeNumbers = {int16_t(list.size())};
    return f;
}

// Already in name order and numbered the same way, so with "Alle Werte" chosen the line in the
// list is also the number.
const std::vector<Security> munich = {
    {"ALPENSTAHL", "MNVI", 0, {31250, 31300, 31400}},
    {"BRAUNVIEH AG", "MNKM", 1, {6830, 0, 6900}},
    {"DOPPELWERT", "VIKM", 2, {500, 600, 0}},  // in both markets; no price on the last date
    {"LEERLAUF AG", "MNVI", 3, {0, 0, 0}},     // never had a price
};

// The box reports its result in the global currentSecurity, which also remembers the last choice
// for the next box. The fixture empties it before each test, as a choice left by another test
// would change how the box opens.
class SelectionBoxTest : public DialogFolderTest {
protected:
    SelectionBoxTest() : DialogFolderTest("kq-selection", "C") {}
    void SetUp() override {
        DialogFolderTest::SetUp();
        registerSelectionBoxTemplate(programInstance);
        // The series is freed before the struct is reset; the other way round its pointer would be
        // overwritten and the memory lost.
        freeCurrentSeries();
        currentSecurity = CurrentSecurity{};
        put("C/kq_daten/muenchen/protokol/.keep", "");
        ASSERT_TRUE(writeExchangeTable(exchangeTablePath, munichAndBerlin()));
        // Just München gets a data file. Berlin is in the exchange table without one, which the
        // test of the empty lists uses.
        ASSERT_TRUE(writeDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", database(munich)));
    }
    void TearDown() override {
        // The last box may have left a series behind, and nothing after the test would free it.
        freeCurrentSeries();
        DialogFolderTest::TearDown();
    }
    // Returns 1 after OK and 2 after cancel. The box is made anew each time, so what a second one
    // remembers comes from currentSecurity.
    int run(ScriptedUser& user) {
        SecuritySelectionBox box;
        return user.run([&] { return runModal(0, &box); });
    }
    // Copies the points, so the result stays valid when the next box frees the series. A count of
    // 0 gives an empty vector.
    std::vector<SeriesPoint> series() const {
        return {currentSecurity.series, currentSecurity.series + currentSecurity.seriesCount};
    }
};

TEST_F(SelectionBoxTest, MarketsListTheSecuritiesWhoseCodeHoldsTheirs) {
    // Filled inside the steps and compared after the run, when the box is closed.
    std::vector<std::vector<std::string>> shown;
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.lines(exchanges), (std::vector<std::string>{"München", "Berlin"}));
            EXPECT_EQ(user.lines(markets), (std::vector<std::string>{"Alle Werte", "Amtlicher Handel", "Freiverkehr"}));
            EXPECT_EQ(user.selectedLine(markets), 0);
            // The market is preselected but no security is, and so OK stays disabled.
            EXPECT_EQ(user.selectedLine(securities), LB_ERR);
            EXPECT_FALSE(user.enabled(IDOK));
            shown.push_back(user.lines(securities));
        })
        .then([&] { user.selectLine(markets, 1); })
        .then([&] { shown.push_back(user.lines(securities)); })
        .then([&] { user.selectLine(markets, 2); })
        .then([&] {
            shown.push_back(user.lines(securities));
            // The market is remembered as soon as it is chosen, not first with OK.
            EXPECT_EQ(currentSecurity.lastMarketIndex, 2);
            user.click(IDCANCEL);
        });
    EXPECT_EQ(run(user), 2);
    const std::string a = padded("ALPENSTAHL"), b = padded("BRAUNVIEH AG"), d = padded("DOPPELWERT"),
                      l = padded("LEERLAUF AG");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{a, b, d, l}));  // the empty code: every security
    // "VI" is held in MNVI, VIKM and MNVI; BRAUNVIEH AG with MNKM drops out.
    EXPECT_EQ(shown[1], (std::vector<std::string>{a, d, l}));
    // "KM" is held in MNKM and VIKM, so DOPPELWERT appears in both markets.
    EXPECT_EQ(shown[2], (std::vector<std::string>{b, d}));
    // After a cancel the next box is not told to restore a choice; after OK this is 1.
    EXPECT_EQ(currentSecurity.restoreChoice, 0);
}

// A list the box fills anew starts at its first line, whatever line the old one showed first.
TEST_F(SelectionBoxTest, ARefilledSecurityListStartsAtItsTop) {
    std::vector<Security> many;
    std::vector<std::string> names;
    // All names are made before the loop below takes their c_str(). In one common loop a growing
    // vector would move the strings and leave the earlier pointers dangling. Three digits keep the
    // name order equal to the number order.
    for (int i = 0; i < 40; ++i) names.push_back("WERT " + std::to_string(100 + i));
    // Even numbers get MNVI and odd ones MNKM, so market 1 with "VI" keeps 20 of the 40.
    for (int i = 0; i < 40; ++i)
        many.push_back({names[size_t(i)].c_str(), i % 2 ? "MNKM" : "MNVI", int16_t(i), {100, 100, 100}});
    ASSERT_TRUE(writeDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", database(many)));
    ScriptedUser user;
    auto top = [&] { return int(SendMessage(user.item(securities), LB_GETTOPINDEX, 0, 0)); };
    // The start values make both expectations fail if the steps never ran: 0 is not greater than
    // 0, and -1 is not 0.
    int scrolledTo = 0, refilledAt = -1;
    user.then([&] { user.selectLine(securities, 39); })
        .then([&] {
            scrolledTo = top();
            user.selectLine(markets, 1);
        })
        .then([&] {
            EXPECT_EQ(user.lines(securities).size(), 20u);
            refilledAt = top();
            user.click(IDCANCEL);
        });
    EXPECT_EQ(run(user), 2);
    // Shows that the list really was scrolled; otherwise the 0 after the refill would prove
    // nothing.
    EXPECT_GT(scrolledTo, 0);
    EXPECT_EQ(refilledAt, 0);
}

TEST_F(SelectionBoxTest, ChoosingASecurityHandsOverItsEntryRowAndSeries) {
    ScriptedUser user;
    user.then([&] { user.selectLine(securities, 2); }).then([&] {
        EXPECT_TRUE(user.enabled(IDOK));
        EXPECT_EQ(user.lines(choice), (std::vector<std::string>{padded("DOPPELWERT")}));
        user.click(IDOK);
    });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(std::string(currentSecurity.name), padded("DOPPELWERT"));
    EXPECT_EQ(currentSecurity.number, 2);
    EXPECT_STREQ(currentSecurity.marketCode, "VIKM");
    EXPECT_STREQ(currentSecurity.dataFilePath, "\\kq_daten\\muenchen\\mn_daten.qxs");
    // Number 2 lies third in the rows. The extra parentheses are needed because the commas within
    // the braces would otherwise split the macro's arguments.
    EXPECT_EQ(currentSecurity.rowOffset, (DataShape{3, 4, 1, 3}.rowOffset(2)));
    // 900 + 2 from the security's entry; the highest price in its row is just 600.
    EXPECT_EQ(currentSecurity.highestPrice, 902);
    EXPECT_EQ(currentSecurity.highestDate, 19960313);
    EXPECT_EQ(currentSecurity.lowestPrice, 102);
    EXPECT_EQ(currentSecurity.lowestDate, 19960314);
    EXPECT_EQ(currentSecurity.lastPrice, 0);  // the price at the last date, even when there is none
    EXPECT_EQ(currentSecurity.lastDate, 19960315);
    EXPECT_EQ(currentSecurity.restoreChoice, 1);
    const std::vector<SeriesPoint> s = series();
    // The row is {500, 600, 0}: the 13th and 14th become points, the 15th does not.
    ASSERT_EQ(s.size(), 2u);  // the day without a price is left out
    EXPECT_EQ(s[0].year, 1996);
    EXPECT_EQ(s[0].month, 3);
    EXPECT_EQ(s[0].day, 13);
    EXPECT_EQ(s[1].day, 14);
    EXPECT_EQ(s[1].price, 600);
}

// A date whose year has more than the four digits of the packed form (a damaged file) would
// be cut to another year in the series and in everything made from it: the file is refused
// as damaged, whichever day has the date.
TEST_F(SelectionBoxTest, ADamagedDateRefusesTheSeries) {
    // 700000315 reads as year 70000, month 3, day 15; the other value is a proper date with a
    // minus sign.
    for (PackedDate damaged : {700000315, -19960315}) {
        SCOPED_TRACE(damaged);
        DataFile file = database(munich);
        // The middle one of the three dates, so a check of the first and last alone would miss it.
        file.tables.dates[1] = damaged;
        ASSERT_TRUE(writeDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", file));
        ScriptedUser user;
        user.then([&] { user.selectLine(securities, 0); }).answer(IDOK).then([&] {
            // The highlighted line alone is not enough for OK: without a series there is nothing
            // to hand over.
            EXPECT_FALSE(user.enabled(IDOK));
            user.click(IDCANCEL);
        });
        run(user);
        EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"\\kq_daten\\muenchen\\mn_daten.qxs | Datei beschädigt!"}));
        EXPECT_EQ(currentSecurity.seriesCount, 0);
    }
}

// One name in two markets: the choice hands over the extremes of the entry of its market.
TEST_F(SelectionBoxTest, OneNameInTwoMarketsHandsOverTheEntryOfItsMarket) {
    const std::vector<Security> twice = {{"ZWEIMAL AG", "MNKM", 0, {100, 200, 300}},
                                         {"ZWEIMAL AG", "MNVI", 1, {400, 500, 600}}};
    ASSERT_TRUE(writeDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", database(twice, false)));
    ScriptedUser user;
    user.then([&] { user.selectLine(securities, 1); }).then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    EXPECT_STREQ(currentSecurity.marketCode, "MNVI");
    EXPECT_EQ(currentSecurity.number, 1);
    EXPECT_EQ(currentSecurity.highestPrice, 901);
    EXPECT_EQ(currentSecurity.lowestPrice, 101);
}

TEST_F(SelectionBoxTest, KeepEmptyDaysDecidesOverTheDaysWithoutAPrice) {
    for (int16_t keep : {0, 1}) {
        SCOPED_TRACE(keep);
        // Set before the box opens, since the series is made while the security is being chosen.
        currentSecurity.keepEmptyDays = keep;
        ScriptedUser user;
        user.then([&] { user.selectLine(securities, 3); }).then([&] { user.click(IDOK); });
        EXPECT_EQ(run(user), 1);
        const std::vector<SeriesPoint> s = series();
        // Without empty days the series has no points, and yet OK is accepted: callers must cope
        // with a count of 0.
        ASSERT_EQ(s.size(), keep ? 3u : 0u);
        for (const SeriesPoint& p : s) EXPECT_EQ(p.price, 0);
        if (keep) {
            EXPECT_EQ(s[2].year, 1996);
            EXPECT_EQ(s[2].month, 3);
            EXPECT_EQ(s[2].day, 15);
        }
    }
}

TEST_F(SelectionBoxTest, TheNextBoxOpensOnTheLastChoiceWithOkDisabled) {
    {
        ScriptedUser user;
        user.then([&] { user.selectLine(markets, 2); }).then([&] { user.selectLine(securities, 1); }).then([&] {
            user.click(IDOK);
        });
        // An ASSERT, as the second box has nothing to restore if the first did not end with OK.
        ASSERT_EQ(run(user), 1);
    }
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.selectedLine(exchanges), 0);
            EXPECT_EQ(user.selectedLine(markets), 2);
            EXPECT_EQ(user.selectedLine(securities), 1);
            // The lines are highlighted, but this does not count as a choice: the series is not
            // loaded yet.
            EXPECT_FALSE(user.enabled(IDOK));
            EXPECT_TRUE(user.lines(choice).empty());
            EXPECT_EQ(currentSecurity.seriesCount, 0);  // the earlier series is gone
        })
        .then([&] { user.selectLine(securities, 0); })
        .then([&] {
            EXPECT_TRUE(user.enabled(IDOK));
            user.click(IDCANCEL);
        });
    EXPECT_EQ(run(user), 2);
    // Cancel does not take the choice back: the name is already that of the line chosen last.
    // Whoever opens the box must go by its return value and not by currentSecurity.
    EXPECT_EQ(std::string(currentSecurity.name), padded("BRAUNVIEH AG"));
}

TEST_F(SelectionBoxTest, AnExchangeWithoutDataFileLeavesTheBoxOpenOnEmptyLists) {
    ScriptedUser user;
    // A security is chosen first so that the choice line has something to lose when the exchange
    // changes.
    user.then([&] { user.selectLine(securities, 0); })
        .then([&] { user.selectLine(exchanges, 1); })
        .answer(IDOK)
        .then([&] {
            EXPECT_TRUE(user.lines(markets).empty());
            EXPECT_TRUE(user.lines(securities).empty());
            EXPECT_TRUE(user.lines(choice).empty());
            EXPECT_FALSE(user.enabled(IDOK));
        })
        .then([&] { user.selectLine(exchanges, 0); })
        .then([&] {
            EXPECT_EQ(user.selectedLine(markets), LB_ERR);  // another exchange: the market is chosen anew
            user.selectLine(markets, 0);
        })
        .then([&] { user.selectLine(securities, 0); })
        .then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    // The path is put together from the exchange's entry: directory "berlin" and prefix "bn".
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"\\kq_daten\\berlin\\bn_daten.qxs | wo ist die Datei?"}));
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_OK | MB_ICONSTOP));
    // Back to 0 with the return to München; the failed visit to Berlin leaves no trace.
    EXPECT_EQ(currentSecurity.lastExchangeIndex, 0);
    EXPECT_EQ(std::string(currentSecurity.name), padded("ALPENSTAHL"));
}

TEST_F(SelectionBoxTest, ANameMissingFromTheTableIsReportedAndTheChoiceStands) {
    // A security table out of name order: the binary search misses the last name.
    std::vector<Security> unsorted = {munich[3], munich[0], munich[1]};
    ASSERT_TRUE(writeDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", database(unsorted, false)));
    ScriptedUser user;
    // The table holds LEERLAUF, ALPENSTAHL, BRAUNVIEH. Looking for LEERLAUF, the search meets
    // ALPENSTAHL in the middle, goes on to the right and never comes back to the first entry. The
    // question is answered with no, and OK is still possible.
    user.then([&] { user.selectLine(securities, 0); }).answer(IDNO).then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{padded("LEERLAUF AG") + " | Name nicht gefunden!"}));
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_YESNO | MB_ICONSTOP));
    EXPECT_EQ(std::string(currentSecurity.name), padded("LEERLAUF AG"));
    // The entry in the file has 903 here. As it was not found, the extremes and their dates are
    // handed over as 0 and do not keep values from elsewhere.
    EXPECT_EQ(currentSecurity.highestPrice, 0);
    EXPECT_EQ(currentSecurity.lowestDate, 0);
}

TEST_F(SelectionBoxTest, ListsAreNamedByTheirFrames) {
    ScriptedUser user;
    user.then([&] {
        EXPECT_EQ(user.caption(), "Wahl Box");
        EXPECT_EQ(user.accessibleName(exchanges), "Börsenplatz");
        EXPECT_EQ(user.accessibleName(markets), "Börsenmarkt");
        EXPECT_EQ(user.accessibleName(securities), "Wertpapier");
        EXPECT_EQ(user.accessibleName(choice), "Wahl");
        user.click(IDCANCEL);
    });
    EXPECT_EQ(run(user), 2);
}

TEST_F(SelectionBoxTest, WithoutTheExchangeTableTheProgramEnds) {
    // The table is read as the box opens, so the script needs no step, just the answer to the
    // message before the process exits with 1.
    std::filesystem::remove(root / "C/kq_daten/bp_daten.qxs");
    EXPECT_EXIT(
        {
            ScriptedUser user;
            user.answer(IDOK);
            run(user);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
