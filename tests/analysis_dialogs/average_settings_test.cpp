// The moving-average settings: the field check and the profile writes.
#include <gtest/gtest.h>

#include "analysis/dialogs/average_settings_dialog.h"
#include "app/state/config.h"
#include "dialog_fixture.h"
#include "message_boxes.h"
#include "platform/clock.h"
#include "scratch_folder.h"
#include "scripted_user.h"
#include "user_control.h"
#include "win/kernel.h"

namespace {

using platform::testing::ScriptedUser;
constexpr int first = AverageSettingsDialog::firstDaysField, second = AverageSettingsDialog::secondDaysField;

// Every test starts with the profile file and the two globals in agreement, 200 and 99. The tests
// type other numbers (38, 45, 12, 123), so a value that was stored can't be mistaken for one left
// over.
class AverageSettingsTest : public DialogFolderTest {
protected:
    AverageSettingsTest() : DialogFolderTest("kq-averages", "C") {}
    void SetUp() override {
        DialogFolderTest::SetUp();
        startDrive = 2;
        registerAverageSettingsTemplate(programInstance);
        put("C/kq_syst/kq_card.ini", "[kq_card]\r\nAdresse=300\r\n[grafik]\r\nx_Tage=200\r\ny_Tage=99\r\n");
        averageDaysX = 200;
        averageDaysY = 99;
    }
    // Reads the key back from the file itself, not from the globals. The default "-" keeps two
    // cases apart: a key that is there without a value gives "", a missing key gives "-".
    std::string profile(const char* key) {
        char value[16] = {};
        GetPrivateProfileString("grafik", key, "-", value, sizeof value, configFilePath());
        return value;
    }
    // The tests expect 1 after OK and after Cancel alike, so the result doesn't tell whether
    // anything was stored; that shows only in the globals and the profile.
    int run(ScriptedUser& user) {
        AverageSettingsDialog dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }
};

TEST_F(AverageSettingsTest, OkStoresBothCountsAndTheirTexts) {
    ScriptedUser user;
    user.then([&] {
            EXPECT_EQ(user.caption(), "Gleitende Durchschnitte");
            EXPECT_EQ(user.text(first), "200");
            EXPECT_EQ(user.text(second), "99");
            EXPECT_EQ(user.accessibleName(first), "1.");
            user.replaceText(first, "38");
        })
        .then([&] { user.replaceText(second, ""); })
        .then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    EXPECT_TRUE(user.messageBoxes().empty());
    EXPECT_EQ(averageDaysX, 38);
    EXPECT_EQ(averageDaysY, 0);  // an empty field stores 0
    EXPECT_EQ(profile("x_Tage"), "38");
    // The profile keeps the text as typed: the emptied field is written as an empty value, not as
    // "0", although the global becomes 0.
    EXPECT_EQ(profile("y_Tage"), "");
}

TEST_F(AverageSettingsTest, AnythingButDigitsTurnsTheFieldIntoZeroWithAMessage) {
    ScriptedUser user;
    // "9x" begins with a digit on purpose: a conversion that stops at the first other character
    // would give 9, while the field must become 0.
    user.then([&] { user.replaceText(second, "9x"); })
        .then([&] { user.tab(); })
        .answer(IDOK)
        .then([&] {
            EXPECT_EQ(user.text(second), "0");
            // Tab had moved on to leave the field; the failed check brings the focus back.
            EXPECT_EQ(user.focusId(), second);
            user.typeKeys("45");  // the whole text was selected: typing replaces it
        })
        .then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    // Comparing the whole list also shows that the box came once: the 45 typed afterwards raises
    // no second one.
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"Nur Zahlen von 0 bis 999 zulässig ! | Meldung!"}));
    EXPECT_EQ(user.messageBoxes()[0].flags, UINT(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(averageDaysY, 45);
    EXPECT_EQ(profile("y_Tage"), "45");
}

// Return stores without leaving the field, so OK checks it as leaving it would.
TEST_F(AverageSettingsTest, ReturnChecksTheFieldTypedLast) {
    ScriptedUser user;
    user.then([&] { user.replaceText(first, "9x"); })
        .then([&] { user.enter(); })
        .answer(IDOK)
        .then([&] {
            // The first Return stored nothing and left the dialog open, which is why a second one
            // follows the correction.
            EXPECT_EQ(profile("x_Tage"), "200");
            EXPECT_EQ(user.text(first), "0");
            EXPECT_EQ(user.focusId(), first);
            user.typeKeys("45");
        })
        .then([&] { user.enter(); });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(boxTexts(user), (std::vector<std::string>{"Nur Zahlen von 0 bis 999 zulässig ! | Meldung!"}));
    EXPECT_EQ(averageDaysX, 45);
    EXPECT_EQ(profile("x_Tage"), "45");
}

TEST_F(AverageSettingsTest, CancelChangesNothing) {
    ScriptedUser user;
    user.then([&] { user.replaceText(first, "12"); }).then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(averageDaysX, 200);
    EXPECT_EQ(profile("x_Tage"), "200");
}

// Five digits are cut to three, 12345 to 123, and the global and the profile both get the cut
// number.
TEST_F(AverageSettingsTest, OnlyTheFirstThreeCharactersCount) {
    ScriptedUser user;
    user.then([&] { user.replaceText(first, "12345"); }).then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(averageDaysX, 123);
    EXPECT_EQ(profile("x_Tage"), "123");
}

}  // namespace
