// Winners and losers after a transfer of the demo broadcast onto the starter history.
#include <gtest/gtest.h>

#include "analysis/dialogs/winners_losers_dialog.h"
#include "app/state/last_day.h"
#include "demo_acquisition.h"
#include "quotes/database/last_day_file.h"
#include "scripted_user.h"
#include "tools/starter/starter_set.h"
#include "user_control.h"

namespace {

using platform::testing::ScriptedUser;
using W = WinnersLosersDialog;

TEST(AfterATransfer, WinnersAndLosersListTheDaysMovers) {
    const std::string drive = demoacquisition::prepareDrive();  // virtual clock: 15 May 1996
    ASSERT_TRUE(starter::writeStarterSet('C'));                 // the history up to the 14th
    readLastDayFile("\\kq_daten\\muenchen\\mn_lday.qld", *lastDayTableFor("mn"));
    demoacquisition::installDemoCard();
    demoacquisition::runAcquisition();
    demoacquisition::removeCard();

    registerWinnersLosersTemplate(programInstance);
    std::vector<std::string> winners, losers;
    int winnersCount = 0, losersCount = 0;
    ScriptedUser user;
    user.then([&] { user.selectLine(W::exchangeList, 0); }).then([&] {
        winners = user.lines(W::winnersList);
        losers = user.lines(W::losersList);
        winnersCount = std::stoi(user.lines(W::winnersCount).front());
        losersCount = std::stoi(user.lines(W::losersCount).front());
        user.click(IDOK);
    });
    WinnersLosersDialog dialog;
    EXPECT_EQ(user.run([&] { return runModal(0, &dialog); }), 1);
    EXPECT_TRUE(user.messageBoxes().empty());
    EXPECT_EQ(int(winners.size()), winnersCount);
    EXPECT_EQ(int(losers.size()), losersCount);
    EXPECT_GT(winnersCount + losersCount, 100);  // nearly every starter security moved
    ASSERT_FALSE(winners.empty());
    ASSERT_FALSE(losers.empty());
    // The day's move continues the history, in hundredths of a percent truncated toward zero:
    // 101,40 DM on the 14th to 103,88 DM is 248 / 10140 = +2.4457 %, the largest rise;
    // 1390,23 DM to 1389,85 DM is -38 / 139023 = -0.0273 %, the smallest loss.
    EXPECT_EQ(winners.front(), "LECH-IMMOBILIENF.   \t2.44");
    EXPECT_EQ(losers.back(), "SEILBAHN AG         \t-0.02");
    platform::resetWindows();
    demoacquisition::removeDrive(drive);
}

}  // namespace
