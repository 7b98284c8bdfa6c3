// A program's resources: strings cut to the buffer, and the cursors it loads and sets.
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "user_control.h"
#include "win/windows.h"

using namespace usertest;

namespace {

TEST(Resources, StringsAreCutToTheBufferAndMissingOnesAreEmpty) {
    RegisterStrings(app, {{21, "Übertragen der Börsenkurse aus BayernText"}});
    char buffer[11] = "xxxxxxxxxx";
    // Eleven bytes hold ten characters and the terminating null, so of the longer string just
    // "Übertragen" fits, with the Ü counted as one byte.
    EXPECT_EQ(LoadString(app, 21, buffer, sizeof buffer), 10);
    EXPECT_STREQ(buffer, "Übertragen");
    EXPECT_EQ(LoadString(app, 22, buffer, sizeof buffer), 0);
    // The buffer still held the first string, so a missing one has to write its own terminator.
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadString(app + 1, 21, buffer, sizeof buffer), 0) << "strings belong to their program";
}

TEST(Cursors, TheHourglassComesAndTheCursorBeforeItReturns) {
    HCURSOR arrow = LoadCursor(0, IDC_ARROW), wait = LoadCursor(0, IDC_WAIT);
    ASSERT_NE(arrow, 0);
    ASSERT_NE(wait, 0);
    EXPECT_EQ(LoadCursor(app, MAKEINTRESOURCE(4711)), 0);
    SetCursor(arrow);
    HCURSOR before = SetCursor(wait);
    EXPECT_EQ(before, arrow);
    EXPECT_EQ(platform::currentCursorId(), 32514);
    // SetCursor hands back the cursor it replaces: putting the saved arrow back returns the
    // hourglass (32514) and makes 32512 current.
    EXPECT_EQ(SetCursor(before), wait);
    EXPECT_EQ(platform::currentCursorId(), 32512);
}

}  // namespace
