/*
 * Drives the card setup dialog with a scripted user and checks what it leaves on the screen, in
 * the shared settings and in kq_card.ini. The fixture resets the settings before each test. A test
 * first queues its steps and only then opens the dialog, so the steps copy what they see into
 * locals that are compared once the dialog has closed. The parameterized cases cover leaving a
 * field, the others OK, Enter and cancelling.
 */
#include <cstring>

#include "app/state/config.h"
#include "card/dialogs/card_setup_dialog.h"
#include "dialog_fixture.h"
#include "win/dos.h"

namespace {

// Box text and caption joined by " | ", the form boxTexts returns. The space before 100 is part of
// the expected text.
constexpr const char* addressList = "Nur folgende Adressen\nsind gültig:\n 100\n1F0\n200\n220\n300\n3E0\n | Meldung!";
constexpr const char* waitList = "Nur Zahlen von 0 bis 999\nzulässig! | Meldung!";

class CardSetupTest : public DialogTest {
protected:
    // The settings are globals that the tests change, so each test needs the same start. Drive
    // numbers count from 0 for A, so 2 goes with the letter C, and startDrive and driveText must
    // agree with workDrive.
    void SetUp() override {
        DialogTest::SetUp();
        registerCardSetupTemplate(programInstance);
        std::strcpy(addressText, "300");
        waitCount = 1;
        startDrive = workDrive = 2;
        std::strcpy(driveText, "C");
    }
    // The steps must already be queued, because the call returns only when the dialog has closed.
    // The tests expect 1 after OK and after cancelling alike, so the result does not tell which of
    // them ended the dialog.
    int run(ScriptedUser& user) {
        CardSetupDialog dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }
};

TEST_F(CardSetupTest, StartsWithTheConfigurationAndTheDrivesFound) {
    // Drive A stands for one diskette drive; B is not there, C and D are.
    std::vector<bool> enabled;
    std::vector<bool> checked;
    std::string address, wait;
    std::vector<std::string> names;
    ScriptedUser user;
    user.then([&] {
        // A control's id less 5000 is its drive number: 5003 is drive 3, with the accessible name
        // D. Enabled are therefore indexes 0, 2 and 3 (A, C, D), and checked is index 2, the drive
        // C from SetUp.
        for (int id = 5000; id <= 5011; ++id) {
            enabled.push_back(user.enabled(id));
            checked.push_back(user.checked(id));
        }
        address = user.text(2000);
        wait = user.text(2002);
        names = {user.caption(), user.accessibleName(2000), user.accessibleName(2002), user.accessibleName(5003)};
        user.click(IDCANCEL);
    });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(enabled,
              (std::vector<bool>{true, false, true, true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(checked,
              (std::vector<bool>{false, false, true, false, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(address, "300");
    EXPECT_EQ(wait, "1");
    EXPECT_EQ(names, (std::vector<std::string>{"KQ_Setup", "Adresse :", "Warten :", "D"}));
    EXPECT_EQ(dos::getdisk(), 2);
}

// One edit of a field and what is expected once Tab was pressed. A focusAfter of 0 names no
// control and asks only that the focus is no longer in the edited field.
struct FieldCase {
    int field;
    const char* typed;
    const char* shown;    // the field's text after leaving it
    const char* message;  // "" for none
    int focusAfter;       // the control with the focus after leaving
};

class CardSetupFieldTest : public CardSetupTest, public ::testing::WithParamInterface<FieldCase> {};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << "field " << c.field << " typed " << c.typed; }

TEST_P(CardSetupFieldTest, LeavingAChangedField) {
    const FieldCase& c = GetParam();
    std::string shown;
    int focus = 0;
    ScriptedUser user;
    user.then([&] { user.replaceText(c.field, c.typed); }).then([&] { user.tab(); });
    // The answer has to stand between Tab and the reading step, since the box opens while the
    // field is being left. It is queued only for cases that expect a box.
    if (*c.message) user.answer(IDOK);
    user.then([&] {
        shown = user.text(c.field);
        focus = user.focusId();
        user.click(IDCANCEL);
    });
    run(user);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(boxTexts(user), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    if (c.focusAfter) {
        EXPECT_EQ(focus, c.focusAfter);
    } else {
        EXPECT_NE(focus, c.field);
    }
}

// A refused address falls back to the 300 from SetUp and keeps the focus: 1F1 fails although 1F0
// is in the list. A refused wait becomes 0 instead. After 12a the focus moves on, while an empty
// field and a typed 0 end with it still in the field, the 0 without a message.
INSTANTIATE_TEST_SUITE_P(Fields, CardSetupFieldTest,
                         ::testing::Values(FieldCase{2000, "1f0", "1F0", "", 0}, FieldCase{2000, "3e0", "3E0", "", 0},
                                           FieldCase{2000, "240", "300", addressList, 2000},
                                           FieldCase{2000, "1F1", "300", addressList, 2000},
                                           FieldCase{2002, "12a", "0", waitList, 0},
                                           FieldCase{2002, "999", "999", "", 0}, FieldCase{2002, "0", "0", "", 2002},
                                           FieldCase{2002, "", "0", waitList, 2002}));

// Leaving the field already writes addressText, in capitals, and cancelling does not take that
// back. Only the file stays untouched: none existed, and none may appear.
TEST_F(CardSetupTest, AValidAddressCountsOnLeavingEvenWhenCancelled) {
    ScriptedUser user;
    user.then([&] { user.replaceText(2000, "1f0"); }).then([&] { user.tab(); }).then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(run(user), 1);
    EXPECT_STREQ(addressText, "1F0");
    EXPECT_FALSE(there("C/kq_syst/kq_card.ini"));
}

TEST_F(CardSetupTest, OkWithDriveDStoresAndSwitchesAtOnce) {
    // The [grafik] entry belongs to another section and must survive the storing unchanged.
    put("C/kq_syst/kq_card.ini", "[kq_card]\r\nAdresse=300\r\nWarten=1\r\nLaufwerk=C\r\n[grafik]\r\nx_Tage=200\r\n");
    ScriptedUser user;
    user.then([&] { user.click(5003); })
        .then([&] { user.replaceText(2000, "220"); })
        .then([&] { user.replaceText(2002, "25"); })
        .then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(dos::getdisk(), 3);
    EXPECT_EQ(workDrive, 3);
    EXPECT_STREQ(driveText, "D");
    EXPECT_STREQ(addressText, "220");
    EXPECT_EQ(waitCount, 25);
    // The file start-up reads is the one on the start drive, not on the new working drive.
    char text[16];
    // The default is empty, so a missing key or file fails the comparison instead of passing
    // unnoticed.
    GetPrivateProfileString("kq_card", "Laufwerk", "", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    EXPECT_STREQ(text, "D");
    GetPrivateProfileString("kq_card", "Adresse", "", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    EXPECT_STREQ(text, "220");
    GetPrivateProfileString("kq_card", "Warten", "", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    EXPECT_STREQ(text, "25");
    GetPrivateProfileString("grafik", "x_Tage", "", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    EXPECT_STREQ(text, "200");
    EXPECT_FALSE(there("D/kq_syst"));
}

TEST_F(CardSetupTest, EnterWithAWrongAddressStoresNothing) {
    // Enter presses OK while the focus is still in the field, so no leaving checked it.
    std::string shown;
    bool open = false;
    ScriptedUser user;
    user.then([&] { user.replaceText(2000, "240"); }).then([&] { user.enter(); }).answer(IDOK).then([&] {
        shown = user.text(2000);
        // A dialog handle other than 0 shows that the refused OK left the dialog open, so the
        // script still has to cancel it.
        open = user.dialog() != 0;
        user.click(IDCANCEL);
    });
    run(user);
    EXPECT_EQ(boxTexts(user), std::vector<std::string>{addressList});
    EXPECT_TRUE(open);
    EXPECT_EQ(shown, "300");
    EXPECT_FALSE(there("C/kq_syst/kq_card.ini"));
    EXPECT_STREQ(addressText, "300");
}

TEST_F(CardSetupTest, OkChecksOnlyTheFieldsTheUserChanged) {
    // An address the dialog would refuse when typed, as the configuration gave it.
    put("C/kq_syst/kq_card.ini", "[kq_card]\r\nAdresse=1F1\r\nWarten=1\r\nLaufwerk=C\r\n");
    // The setting is put in by hand to match the file, as the fixture has set it to 300.
    std::strcpy(addressText, "1F1");
    ScriptedUser user;
    // Only the drive is changed. The address 1F1 is therefore stored again without a message,
    // though typing it would be refused.
    user.then([&] { user.click(5003); }).then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    EXPECT_TRUE(user.messageBoxes().empty());
    char text[16];
    GetPrivateProfileString("kq_card", "Laufwerk", "", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    EXPECT_STREQ(text, "D");
    GetPrivateProfileString("kq_card", "Adresse", "", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    EXPECT_STREQ(text, "1F1");
}

TEST_F(CardSetupTest, OkWithAnEmptiedWaitFieldStoresNothing) {
    put("C/kq_syst/kq_card.ini", "[kq_card]\r\nAdresse=300\r\nWarten=1\r\nLaufwerk=C\r\n");
    std::string shown;
    ScriptedUser user;
    user.then([&] { user.replaceText(2002, ""); }).then([&] { user.enter(); }).answer(IDOK).then([&] {
        shown = user.text(2002);
        user.click(IDCANCEL);
    });
    run(user);
    EXPECT_EQ(boxTexts(user), std::vector<std::string>{waitList});
    // The field is reset to 0, but that 0 does not reach the file, which keeps its 1.
    EXPECT_EQ(shown, "0");
    char text[16];
    GetPrivateProfileString("kq_card", "Warten", "", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    EXPECT_STREQ(text, "1");
}

TEST_F(CardSetupTest, OnlyTheFirstThreeCharactersAreStored) {
    // No file is put here beforehand, so the folder is made for OK to have a place to write to.
    fs::create_directories(root / "C" / "kq_syst");
    ScriptedUser user;
    // As a number 1234 would lie outside 0 to 999, but only 123 counts, which is valid, so no box
    // needs an answer.
    user.then([&] { user.replaceText(2002, "1234"); }).then([&] { user.click(IDOK); });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(waitCount, 123);
    char text[16];
    GetPrivateProfileString("kq_card", "Warten", "", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    EXPECT_STREQ(text, "123");
}

}  // namespace

// Address and wait take no more characters than are stored of them.
TEST_F(CardSetupTest, FieldsTakeNoMoreThanThreeCharacters) {
    std::string address, wait;
    ScriptedUser user;
    // Cut to three characters, 3000 becomes 300, a valid address, so going on to the wait field
    // brings up no message that would hold up the script.
    user.then([&] { user.replaceText(2000, "3000"); }).then([&] { user.replaceText(2002, "1234"); }).then([&] {
        address = user.text(2000);
        wait = user.text(2002);
        user.click(IDCANCEL);
    });
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(address, "300");
    EXPECT_EQ(wait, "123");
}
