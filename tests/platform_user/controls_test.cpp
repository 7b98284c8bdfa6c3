// The controls of a dialog: radio groups and the tab order, scroll bars, numbers in edits,
// the edit limit, check boxes wider than their text, the help button and right clicks.
#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "ansi.h"
#include "form_fixture.h"
#include "scripted_user.h"
#include "user_control.h"
#include "win/windows.h"

using platform::testing::ScriptedUser;
using namespace usertest;

namespace {

// The steps queued with then() run only while user.run() holds the dialog open, so the controls'
// state is copied into locals there and compared after the dialog has gone.
TEST_F(Dialogs, RadioArrowsTabOrderAndAccessibleNames) {
    ScriptedUser user;
    std::vector<int> focusOrder;
    // Both start as the opposite of what is expected, so a step that never ran fails the test
    // instead of passing it.
    bool radio0 = true, radio1 = false;
    std::vector<std::string> names;
    user.then([&] { user.click(200); })
        .then([&] { user.key(VK_DOWN); })
        .then([&] {
            radio0 = user.checked(200);
            radio1 = user.checked(201);
            focusOrder.push_back(user.focusId());
            user.tab();
            focusOrder.push_back(user.focusId());
            user.tab();
            focusOrder.push_back(user.focusId());
            // Backwards from OK, to show that the order is the same in both directions: 203 again.
            user.tab(true);
            focusOrder.push_back(user.focusId());
            for (int id : {100, 101, 102, 200, int(IDOK), int(IDCANCEL), 998}) names.push_back(user.accessibleName(id));
        })
        .then([&] { user.closeBox(); });
    // No handler is set here, so the default answers apply: the close box ends the form with 22,
    // as Escape does.
    EXPECT_EQ(user.run([&] { return runForm(); }), 22);
    EXPECT_FALSE(radio0);
    EXPECT_TRUE(radio1);
    // Down has moved focus and check mark from 200 to 201. Tab then leaves the radio group in one
    // step for 203 and goes on to OK.
    EXPECT_EQ(focusOrder, (std::vector<int>{201, 203, IDOK, 203}));
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Kurs", "Werte", "Tag", "OK", "Abbrechen", "Hilfe"}));
}

TEST_F(Dialogs, ScrollBarReportsActionsAndMovesOnlyWhenTold) {
    std::vector<std::pair<WPARAM, WORD>> scrolls;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_INITDIALOG) {
            // The range must be there before the first click, as the position may only move within
            // 0 to 5.
            SetScrollRange(GetDlgItem(h, 300), SB_CTL, 0, 5, FALSE);
            return TRUE;
        }
        if (m == WM_VSCROLL) {
            // The action code is in w and the scroll bar's handle in the high word of l. The
            // second member becomes 1 when that handle is control 300.
            scrolls.push_back({w, WORD(HWND(HIWORD(l)) == GetDlgItem(h, 300))});
            // Only a line step is answered with a new position. The page step is recorded but left
            // unanswered on purpose, to see whether the bar moves by itself.
            if (w == SB_LINEDOWN)
                SetScrollPos(HWND(HIWORD(l)), SB_CTL, GetScrollPos(HWND(HIWORD(l)), SB_CTL) + 1, TRUE);
        }
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return FALSE;
    };
    ScriptedUser user;
    int pos = -1;
    user.then([&] { user.scroll(300, SB_LINEDOWN); })
        .then([&] { user.scroll(300, SB_PAGEDOWN); })
        .then([&] { pos = GetScrollPos(user.item(300), SB_CTL); })
        .then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    // Each click gives its action followed by SB_ENDSCROLL, which the handler records too but does
    // not act on.
    EXPECT_EQ(scrolls, (std::vector<std::pair<WPARAM, WORD>>{
                           {SB_LINEDOWN, 1}, {SB_ENDSCROLL, 1}, {SB_PAGEDOWN, 1}, {SB_ENDSCROLL, 1}}));
    EXPECT_EQ(pos, 1) << "page down was not answered with SetScrollPos";
}

TEST_F(Dialogs, DialogItemNumbersReadAsWindowsReadsThem) {
    struct Case {
        // The text put into the edit, how it is to be read, and the expected result; value counts
        // only where translated is TRUE.
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    // The limits are those of 16 bits: 65535 is read unsigned but 65536 is not, and 40000 fails as
    // signed because it exceeds 32767. Leading blanks are skipped, while a trailing letter, an
    // empty text or a minus sign in an unsigned read fails.
    const Case cases[] = {
        {"  42", FALSE, 42, TRUE}, {"-7", TRUE, UINT(-7), TRUE},  {"-7", FALSE, 0, FALSE},    {"12a", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},     {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE}, {"40000", TRUE, 0, FALSE},
    };
    std::vector<std::pair<UINT, BOOL>> got;
    std::string written;
    log.handler = [&](HWND h, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            for (const Case& c : cases) {
                SetDlgItemText(h, 100, c.text);
                // Neither TRUE nor FALSE, so a call that leaves the flag unset shows up in the
                // comparison.
                BOOL ok = -1;
                UINT v = GetDlgItemInt(h, 100, &ok, c.isSigned);
                got.push_back({v, ok});
            }
            SetDlgItemInt(h, 100, UINT(-12), TRUE);
            char text[16];
            GetDlgItemText(h, 100, text, sizeof text);
            written = text;
            // Ending the dialog while it is still being initialised makes runForm return 1 without
            // any user input, so this test needs no scripted user.
            EndDialog(h, 1);
            return TRUE;
        }
        return FALSE;
    };
    EXPECT_EQ(runForm(), 1);
    // The loop below uses the same index for both lists, so their lengths must match first.
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].second, cases[i].translated) << cases[i].text;
        if (cases[i].translated) {
            // Only the low 16 bits are compared, so it does not matter whether a negative result
            // comes back widened: -7 is 0xFFF9 either way.
            EXPECT_EQ(UINT(WORD(got[i].first)), UINT(WORD(cases[i].value))) << cases[i].text;
        }
    }
    EXPECT_EQ(written, "-12");
}

TEST_F(Dialogs, EditLimitAndChangeNotices) {
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            SendDlgItemMessage(h, 100, EM_LIMITTEXT, 3, 0);
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return FALSE;
    };
    ScriptedUser user;
    std::string text;
    size_t first = 0;
    user.then([&] {
            // Remembers where the log stands, so that notes from opening the dialog stay out of
            // the comparison.
            first = log.notes.size();
            user.type(100, "43210");
        })
        .then([&] { text = user.text(100); })
        .then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    // The limit of 3 keeps the first three of the five digits; later ones are dropped and do not
    // replace earlier ones.
    EXPECT_EQ(text, "432");
    // One change per accepted keystroke, none for the two refused.
    EXPECT_EQ(log.notesFrom(first), (std::vector<Note>{{WM_COMMAND, 100, EN_CHANGE},
                                                       {WM_COMMAND, 100, EN_CHANGE},
                                                       {WM_COMMAND, 100, EN_CHANGE},
                                                       {WM_COMMAND, IDCANCEL, BN_CLICKED},
                                                       {WM_COMMAND, 100, EN_KILLFOCUS}}));
}

// A check box or radio button takes a click anywhere in its rectangle, also right of its text.
TEST_F(Dialogs, WideCheckBoxesAndRadiosToggleWhereverClicked) {
    // One-letter texts in controls 180 units wide leave nearly the whole rectangle blank. The
    // Cancel button gives the script a way to end the dialog.
    const DialogTemplate wide{501,
                              "Breit",
                              "Arial",
                              9,
                              WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                              10,
                              10,
                              200,
                              60,
                              {
                                  {"BorCheck", 210, "a", BS_AUTOCHECKBOX | WS_TABSTOP, 4, 4, 180, 10},
                                  {"BorRadio", 211, "b", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 4, 20, 180, 10},
                                  {"BorBtn", IDCANCEL, "", WS_TABSTOP, 4, 36, 40, 20},
                              }};
    // Must come before DialogBoxParam, which finds the template by its number 501 and returns -1
    // for an unknown one.
    RegisterDialogTemplate(app, wide);
    log.handler = [](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        return m == WM_COMMAND && w == IDCANCEL ? (EndDialog(h, 2), TRUE) : FALSE;
    };
    bool box = false, radio = false;
    ScriptedUser user;
    user.then([&] { user.click(210); }).then([&] { user.click(211); }).then([&] {
        // The states are read before the click on Cancel, since the controls go away with the
        // dialog.
        box = user.checked(210);
        radio = user.checked(211);
        user.click(IDCANCEL);
    });
    user.run([&] { return DialogBoxParam(app, MAKEINTRESOURCE(501), 0, proc(), 0); });
    EXPECT_TRUE(box);
    EXPECT_TRUE(radio);
}

TEST_F(Dialogs, HelpButtonReachesTheReplaceableHelpHandler) {
    // Empties the record first, so that the count of one below covers this dialog's call alone.
    platform::clearRecordedWinHelpCalls();
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_COMMAND && w == 998) WinHelp(GetFocus(), "KQ_HELP.HLP", HELP_CONTEXT, 264);
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    user.then([&] { user.click(998); }).then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    // Stops the test here if nothing was recorded, as the lines below read element 0.
    ASSERT_EQ(platform::recordedWinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].file, "KQ_HELP.HLP");
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].command, UINT(HELP_CONTEXT));
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].data, 264u);
}

TEST_F(Dialogs, RightClickReachesTheDialogInItsClientCoordinatesAlsoOverAnOwnerDrawnButton) {
    std::vector<std::pair<int, int>> points;
    std::string dialogName;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        // The coordinates are packed as 16-bit halves; the casts to short keep the sign, so 0xFFFF
        // would read as -1 and not 65535.
        if (m == WM_RBUTTONDOWN) points.push_back({short(LOWORD(l)), short(HIWORD(l))});
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    // Filled in by the first step and used by the second, because dialog units can only be
    // converted once the dialog exists.
    POINT overChart{};
    user.then([&] {
            RECT r{70, 40, 120, 70};  // control 600 in dialog units
            MapDialogRect(user.dialog(), &r);
            // Five pixels inside the control's corner, in the dialog's client coordinates.
            overChart = POINT{r.left + 5, r.top + 5};
            dialogName = platform::qt::toAnsi(platform::widgetOf(user.dialog())->accessibleName());
            user.rightClick(POINT{3, 140});
        })
        .then([&] { user.rightClick(overChart); })
        .then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (std::pair<int, int>{3, 140}));
    // The point must arrive relative to the dialog. Relative to the button it would be about {5,
    // 5}.
    EXPECT_EQ(points[1], (std::pair<int, int>{overChart.x, overChart.y}));
    EXPECT_EQ(dialogName, "Formular");
}

}  // namespace
