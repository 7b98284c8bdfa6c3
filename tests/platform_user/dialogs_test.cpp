// Dialogs as a program sees them: the order of their messages, the focus, fields checked on
// leaving, the modal loop with its owner, nested dialogs, their place and size, each driven by
// the scripted user on real widgets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "ansi.h"
#include "form_fixture.h"
#include "platform/clock.h"
#include "scripted_user.h"
#include "user_control.h"
#include "win/windows.h"

using platform::testing::ScriptedUser;
using namespace usertest;

namespace {

TEST_F(Dialogs, InitDialogComesFirstWithTheParameterAndFocusGoesToTheFirstTabStop) {
    LPARAM seen = 0;
    int focusAtStart = -2;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_INITDIALOG) {
            seen = l;
            SetDlgItemText(h, 101, "alt");
            return TRUE;
        }
        return m == WM_COMMAND && w == IDCANCEL ? (EndDialog(h, 5), TRUE) : FALSE;
    };
    ScriptedUser user;
    user.then([&] { focusAtStart = user.focusId(); }).then([&] { user.escape(); });
    EXPECT_EQ(user.run([&] { return runForm(0, 0x1234); }), 5);
    // WM_INITDIALOG names the first tab stop; the text set during it is told after it.
    EXPECT_EQ(
        log.notesOf({101, IDCANCEL}),
        (std::vector<Note>{{WM_INITDIALOG, 100, 0}, {WM_COMMAND, 101, EN_CHANGE}, {WM_COMMAND, IDCANCEL, BN_CLICKED}}));
    EXPECT_EQ(seen, 0x1234);
    EXPECT_EQ(focusAtStart, 100);
}

TEST_F(Dialogs, KillFocusArrivesAfterTheFocusMovedAndModifyMeansTyped) {
    BOOL modifiedTyped = -1, modifiedSet = -1;
    int focusAtKill = 0;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_INITDIALOG) {
            SetDlgItemText(h, 101, "vorher");
            return TRUE;
        }
        if (m == WM_COMMAND && HIWORD(l) == EN_KILLFOCUS && w == 100) {
            focusAtKill = GetDlgCtrlID(GetFocus());
            modifiedTyped = BOOL(SendDlgItemMessage(h, 100, EM_GETMODIFY, 0, 0));
            modifiedSet = BOOL(SendDlgItemMessage(h, 101, EM_GETMODIFY, 0, 0));
        }
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return FALSE;
    };
    ScriptedUser user;
    std::string upper;
    size_t first = 0;
    user.then([&] {
            first = log.notes.size();
            user.type(100, "Börse");
        })
        .then([&] { user.tab(); })
        .then([&] { user.typeKeys("mün"); })
        .then([&] { upper = user.text(101); })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 2);
    EXPECT_EQ(focusAtKill, 101) << "GetFocus names the new control when EN_KILLFOCUS arrives";
    EXPECT_EQ(modifiedTyped, TRUE);
    EXPECT_EQ(modifiedSet, FALSE);
    EXPECT_EQ(upper, "MÜN") << "Tab selects the field's text, typing replaces it, ES_UPPERCASE capitalises";
    // A change per keystroke, the old field's EN_KILLFOCUS before the new one's EN_SETFOCUS,
    // and the click on Cancel takes the focus before it is told.
    const std::vector<Note> expected{
        {WM_COMMAND, 100, EN_CHANGE},   {WM_COMMAND, 100, EN_CHANGE},    {WM_COMMAND, 100, EN_CHANGE},
        {WM_COMMAND, 100, EN_CHANGE},   {WM_COMMAND, 100, EN_CHANGE},    {WM_COMMAND, 100, EN_KILLFOCUS},
        {WM_COMMAND, 101, EN_SETFOCUS}, {WM_COMMAND, 101, EN_CHANGE},    {WM_COMMAND, 101, EN_CHANGE},
        {WM_COMMAND, 101, EN_CHANGE},   {WM_COMMAND, 101, EN_KILLFOCUS}, {WM_COMMAND, IDCANCEL, BN_CLICKED},
    };
    EXPECT_EQ(log.notesFrom(first), expected);
}

TEST_F(Dialogs, MissingTemplateGivesMinusOne) {
    // Without a template no window comes into being. The procedure is not called, so the log stays
    // empty as well.
    EXPECT_EQ(DialogBoxParam(app, MAKEINTRESOURCE(4711), 0, proc(), 0), -1);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(Dialogs, FieldCheckedOnLeavingShowsItsMessageAndTakesTheFocusBack) {
    HWND dialogSeen = 0;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_INITDIALOG) {
            dialogSeen = h;
            return TRUE;
        }
        if (m == WM_COMMAND && w == 100 && HIWORD(l) == EN_KILLFOCUS &&
            SendDlgItemMessage(h, 100, EM_GETMODIFY, 0, 0)) {
            // The check is for a user who moved on inside this dialog. If the focus is still in
            // the field, or another window such as a message box is active, the notice has a
            // different cause, and checking then could bring up a second message.
            if (GetFocus() == GetDlgItem(h, 100) || GetActiveWindow() != h) return TRUE;
            char text[8];
            GetDlgItemText(h, 100, text, sizeof text);
            if (std::string(text) != "300") {
                // Setting the text also clears the modified mark, which is why the later Tab out
                // of the field brings no second message.
                SetDlgItemText(h, 100, "300");
                MessageBox(GetFocus(), "Nur folgende Adressen\nsind gültig", "Meldung!", MB_OK);
                // With 1 as lParam, wParam is the handle of the control to go to and not a
                // direction.
                SendMessage(h, WM_NEXTDLGCTL, WPARAM(GetDlgItem(h, 100)), 1);
                // Here lParam packs the start in the low word and the end in the high word. The
                // end 0x7FFF is cut to the text's length, so for "300" the selection reads back as
                // 0 to 3.
                SendDlgItemMessage(h, 100, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
            }
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return FALSE;
    };
    ScriptedUser user;
    int focusAfter = 0;
    std::string textAfter;
    LRESULT selection = 0;
    // "1F1" is not "300", so leaving the field brings up the message. The answer has to be queued
    // before the Tab that raises the box, because that step does not get past the box until it is
    // answered.
    user.then([&] { user.type(100, "1F1"); })
        .answer(IDOK)
        .then([&] { user.tab(); })
        .then([&] {
            focusAfter = user.focusId();
            textAfter = user.text(100);
            selection = SendMessage(user.item(100), EM_GETSEL, 0, 0);
        })
        .then([&] { user.tab(); })  // unchanged now: leaving says nothing
        .then([&] { user.escape(); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 2);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung!");
    EXPECT_EQ(user.messageBoxes()[0].text, "Nur folgende Adressen\nsind gültig");
    // MessageBox was called and not BWCCMessageBox, so the record must not report custom controls.
    EXPECT_FALSE(user.messageBoxes()[0].customControls);
    EXPECT_EQ(focusAfter, 100);
    EXPECT_EQ(textAfter, "300");
    EXPECT_EQ(selection, MAKELONG(0, 3));
}

TEST_F(Dialogs, ClosingWithEnterDoesNotCheckTheFieldThatLosesTheFocus) {
    int checks = 0;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        // The same conditions as in the field check of the test before. Enter presses OK while the
        // focus is still in 100 with typed text in it. If the field gives up the focus as the
        // dialog closes, the dialog must no longer count as active, or the check would run for a
        // dialog that has already ended.
        if (m == WM_COMMAND && w == 100 && HIWORD(l) == EN_KILLFOCUS &&
            SendDlgItemMessage(h, 100, EM_GETMODIFY, 0, 0) && GetFocus() != GetDlgItem(h, 100) &&
            GetActiveWindow() == h) {
            ++checks;
            MessageBox(GetFocus(), "falsch", "Meldung!", MB_OK);
        }
        if (m == WM_COMMAND && w == IDOK) EndDialog(h, 11);
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    user.then([&] { user.type(100, "1F1"); }).then([&] { user.enter(); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 11);
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(user.messageBoxes().empty());
}

TEST_F(Dialogs, OwnerIsDisabledWhileNestedDialogsRunAndEachReturnsItsValue) {
    HWND frame = makeFrame();
    std::vector<BOOL> ownerEnabled;
    int inner = 0;
    // Both dialogs run this handler, as they share the template and the log. Command 998 opens the
    // inner one from inside the outer one's procedure, and DialogBoxParam does not return there
    // until the inner one has ended.
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == 998 && l != 0) {
            inner = DialogBoxParam(app, MAKEINTRESOURCE(500), h, proc(), 0);
            ownerEnabled.push_back(IsWindowEnabled(h));
            return TRUE;
        }
        if (m == WM_COMMAND && (w == IDOK || w == IDCANCEL)) {
            // Asks about the frame whichever dialog is closing. The frame has to stay disabled
            // until the outer one ends.
            ownerEnabled.push_back(IsWindowEnabled(frame));
            EndDialog(h, w == IDOK ? 11 : 22);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    // While both dialogs are open the frame's widget is told to close, as a window manager would
    // do it. The refusal is checked at the end through IsWindow.
    user.then([&] { user.click(998); })  // opens the second dialog over the first
        .then([&] { platform::widgetOf(frame)->close(); })
        .then([&] { user.click(IDCANCEL); })  // ends the inner one
        .then([&] { user.click(IDOK); });     // and then the outer one
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 11);
    EXPECT_EQ(inner, 22);
    // In order: the inner Cancel finds the frame disabled, the outer dialog is enabled again once
    // the inner one has returned, and the outer OK still finds the frame disabled.
    EXPECT_EQ(ownerEnabled, (std::vector<BOOL>{FALSE, TRUE, FALSE}));
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_TRUE(IsWindow(frame)) << "closing the disabled frame meanwhile was refused";
}

// As on the old desktop, a click on a window disabled under a modal dialog activates the
// dialog, the one in front of a chain of them: its keys still reach it, its focus is kept.
TEST_F(Dialogs, AClickOnADisabledOwnerActivatesTheDialogInFront) {
    HWND frame = makeFrame();
    HWND outer = 0, innerDialog = 0;
    int inner = 0;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == 998 && l != 0 && !outer) {
            outer = h;
            inner = DialogBoxParam(app, MAKEINTRESOURCE(500), h, proc(), 0);
            return TRUE;
        }
        return recordingProcDefault(h, m, w, l);
    };
    ScriptedUser user;
    user.then([&] { user.replaceText(101, "ABC"); })
        .then([&] { user.clickWindow(frame); })
        .then([&] {
            EXPECT_NE(GetActiveWindow(), frame);
            EXPECT_EQ(GetFocus(), GetDlgItem(GetActiveWindow(), 101));
            user.click(998);
        })
        .then([&] {
            innerDialog = GetActiveWindow();
            EXPECT_NE(innerDialog, outer);
            user.clickWindow(frame);
        })
        .then([&] {
            EXPECT_EQ(GetActiveWindow(), innerDialog);
            user.clickWindow(outer);
        })
        .then([&] {
            EXPECT_EQ(GetActiveWindow(), innerDialog);
            user.enter();  // in its first field: its OK
        })
        .then([&] {
            EXPECT_EQ(GetActiveWindow(), outer);
            user.clickWindow(frame);
        })
        .then([&] { user.escape(); });
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 22);
    EXPECT_EQ(inner, 11);
}

TEST_F(Dialogs, DrainingTheQueueInALongOperationDeliversTheCancelClick) {
    bool running = false, cancelRequested = false;
    int rounds = 0;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == 998 && HIWORD(l) == BN_CLICKED) {
            running = true;
            // The click on Cancel can get in only through the PeekMessage loop, since this handler
            // has not returned. The limit of 1000 rounds ends the test if the click never arrives;
            // a working queue needs fewer than ten.
            while (!cancelRequested && rounds < 1000) {
                ++rounds;
                MSG msg;
                while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&msg);
                    DispatchMessage(&msg);
                }
            }
            // Winding down drains the queue a few times more, as the real runs do.
            for (int i = 0; i < 3; ++i) {
                // These extra drains run after the cancel, with running still true. If one of them
                // took the script's last step, that Cancel would set the flag again and the dialog
                // would stay open.
                MSG msg;
                while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            }
            running = false;
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL) {
            // The same button means two things: during the operation it asks the loop to stop, and
            // afterwards it closes the dialog with 2.
            if (running) cancelRequested = true;
            else EndDialog(h, 2);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    // Starts as true, so the check fails as well if the last step is never taken.
    bool runningAtLastStep = true;
    user.then([&] { user.click(998); })
        .then([] {})
        .then([&] { user.click(IDCANCEL); })  // while the loop runs
        .thenWhenWaiting([&] {
            runningAtLastStep = running;
            user.click(IDCANCEL);  // now it closes the dialog
        });
    EXPECT_EQ(user.run([&] { return runForm(); }), 2);
    EXPECT_TRUE(cancelRequested);
    EXPECT_LT(rounds, 10);
    EXPECT_FALSE(runningAtLastStep) << "a step for a waiting dialog is not taken by the draining loop";
}

TEST_F(Dialogs, F1WhileTheDialogWaitsReachesItThroughTheOwner) {
    HWND frame = makeFrame();
    ScriptedUser user;
    size_t first = 0;
    user.then([&] {
            first = log.notes.size();
            user.pressF1();
        })
        .then([&] { user.escape(); });
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 22);
    // The help command once, then Esc; the field hears that it loses the focus as the dialog goes.
    EXPECT_EQ(
        log.notesFrom(first),
        (std::vector<Note>{{WM_COMMAND, 998, 0}, {WM_COMMAND, IDCANCEL, BN_CLICKED}, {WM_COMMAND, 100, EN_KILLFOCUS}}));
}

// A window manager offers to resize or maximise whatever its size hints allow: dialogs and
// message boxes keep the size the program gives them, also when it moves and resizes them
// itself; the main window stays resizable.
TEST_F(Dialogs, DialogsAndBoxesKeepTheSizeTheProgramGivesThem) {
    struct Seen {
        const char* when;
        QSize size, minimum, maximum;
    };
    std::vector<Seen> seen;
    // Notes the size together with the limits a window manager goes by. Equal minimum and maximum
    // mean that the window cannot be resized.
    auto look = [&](const char* when, HWND h) {
        QWidget* w = platform::widgetOf(h);
        seen.push_back({when, w->size(), w->minimumSize(), w->maximumSize()});
    };
    HWND frame = makeFrame();
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == 998) {
            platform::setMessageBoxHook([&](const platform::MessageBoxInfo&) {
                look("message box", GetActiveWindow());
                return IDOK;
            });
            MessageBox(h, "Kurse Speichern ?", "Meldung", MB_OK);
            platform::setMessageBoxHook({});
            return TRUE;
        }
        return recordingProcDefault(h, m, w, l);
    };
    ScriptedUser user;
    user.then([&] { look("from the template", user.dialog()); })
        .then([&] {
            // The limits must follow the program's own resizing. Limits left over from the
            // template would hold the dialog back both here and when it is made smaller
            // afterwards.
            MoveWindow(user.dialog(), 20, 30, 520, 410, TRUE);
            look("made larger", user.dialog());
        })
        .then([&] {
            MoveWindow(user.dialog(), 20, 30, 150, 90, FALSE);
            look("made smaller", user.dialog());
        })
        .then([&] { user.click(998); })
        .then([&] { user.click(IDOK); });
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 11);
    // Three looks at the dialog and one at the message box.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].size, QSize(520, 410));
    EXPECT_EQ(seen[2].size, QSize(150, 90));
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.when);
        EXPECT_EQ(s.minimum, s.size);
        EXPECT_EQ(s.maximum, s.size);
    }
    QWidget* main = platform::widgetOf(frame);
    // The frame has room in both directions, in contrast to the dialogs.
    EXPECT_LT(main->minimumWidth(), main->width());
    EXPECT_GT(main->maximumWidth(), main->width());
    // Resizing from the program must not pin the frame to its new size, as it does with a dialog.
    MoveWindow(frame, 0, 0, 640, 480, TRUE);
    EXPECT_GT(main->maximumHeight(), main->height());
}

// As on the old desktop a dialog's template position is where its window, caption and frame
// included, stands in the owner's client area: a window manager's title bar stays below the
// owner's menu bar.
TEST_F(Dialogs, TheDialogsWindowStandsAtItsTemplatePositionInTheOwnersClientArea) {
    static const MenuTemplate menu{102, {{"&Datei", {{110, "&Beenden"}}}}};
    RegisterMenu(app, menu);
    HWND frame = makeFrame(LoadMenu(app, MAKEINTRESOURCE(102)));
    POINT clientOrigin{0, 0};
    ClientToScreen(frame, &clientOrigin);
    QRect window, client;
    RECT templateCorner{10, 10, 0, 0};  // the form's position in dialog units
    ScriptedUser user;
    user.then([&] {
        QWidget* dialog = platform::widgetOf(user.dialog());
        window = dialog->frameGeometry();
        client = dialog->geometry();
        MapDialogRect(user.dialog(), &templateCorner);
        user.click(IDOK);
    });
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 11);
    EXPECT_NE(window, client) << "the platform draws no frame around a dialog";
    EXPECT_EQ(window.topLeft(), QPoint(clientOrigin.x + templateCorner.left, clientOrigin.y + templateCorner.top));
}

// A screen reader announces the main window as a frame and a dialog as a dialog.
TEST_F(Dialogs, TopLevelWindowsReportTheFrameAndDialogRoles) {
    HWND frame = makeFrame();
    QAccessible::Role frameRole = QAccessible::NoRole, dialogRole = QAccessible::NoRole;
    std::string dialogName;
    ScriptedUser user;
    user.then([&] {
        frameRole = QAccessible::queryAccessibleInterface(platform::widgetOf(frame))->role();
        // Asked while the dialog is open, since its widget and its accessible interface do not
        // outlast it.
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(platform::widgetOf(user.dialog()));
        dialogRole = dialog->role();
        dialogName = platform::qt::toAnsi(dialog->text(QAccessible::Name));
        user.click(IDOK);
    });
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 11);
    EXPECT_EQ(frameRole, QAccessible::Window);
    EXPECT_EQ(dialogRole, QAccessible::Dialog);
    EXPECT_EQ(dialogName, "Formular");
}

// A window disabled under a dialog or message box only refuses input: its controls and its
// menu bar look as they did, and a click on a menu title opens nothing.
TEST_F(Dialogs, DisabledOwnersKeepTheirDrawingAndRefuseInput) {
    static const MenuTemplate menu{102, {{"Datei", {{110, "Beenden"}}}}};
    RegisterMenu(app, menu);
    HWND frame = makeFrame(LoadMenu(app, MAKEINTRESOURCE(102)));
    auto* bar = platform::widgetOf(frame)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // Taken before a dialog disables the frame. The later picture must match it pixel by pixel, so
    // a greyed title would show.
    QImage barBefore = bar->grab().toImage(), barDuring, radioBefore, radioDuring;
    std::vector<std::pair<WPARAM, WORD>> selects;
    // A menu that opened would report WM_MENUSELECT to the frame, so an empty vector proves that
    // the click did nothing.
    menuSelects = &selects;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == 998 && l != 0) {
            // The radio stands in the dialog that is about to own the message box. It is pictured
            // once while the dialog is enabled and once, in the hook, while the box disables it.
            radioBefore = platform::widgetOf(GetDlgItem(h, 200))->grab().toImage();
            platform::setMessageBoxHook([&](const platform::MessageBoxInfo&) {
                radioDuring = platform::widgetOf(GetDlgItem(h, 200))->grab().toImage();
                return IDOK;
            });
            MessageBox(h, "Kurse Speichern ?", "Meldung", MB_OK);
            platform::setMessageBoxHook({});
            return TRUE;
        }
        return recordingProcDefault(h, m, w, l);
    };
    ScriptedUser user;
    user.then([&] {
            barDuring = bar->grab().toImage();
            // Clicks the middle of the first title while the frame is disabled under the dialog.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions()[0]).center());
        })
        .then([&] { user.click(998); })
        .then([&] { user.click(IDOK); });
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 11);
    menuSelects = nullptr;
    EXPECT_TRUE(selects.empty()) << "the menu of the disabled frame opened";
    EXPECT_EQ(barDuring, barBefore);
    ASSERT_FALSE(radioBefore.isNull());
    EXPECT_EQ(radioDuring, radioBefore);
}

// A dialog that has ended gives the activation and the focus back to its owner at once, as
// EndDialog does on Windows: a message shown after it, while the modal loop has not yet
// returned and the window system has moved on, is owned by the frame and stands over it.
TEST_F(Dialogs, AMessageAfterEndDialogStandsOverTheOwner) {
    HWND frame = makeFrame();
    HWND focusAfterEnd = 0, activeAfterEnd = 0, boxOwner = 0;
    BOOL ownerEnabledAfterEnd = FALSE;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == IDOK) {
            // Fixes the result, but the procedure runs on and the modal loop returns later. The
            // lines below look at the state in between.
            EndDialog(h, 11);
            QCoreApplication::processEvents();  // the window system sees the dialog go
            focusAfterEnd = GetFocus();
            activeAfterEnd = GetActiveWindow();
            ownerEnabledAfterEnd = IsWindowEnabled(frame);
            platform::setMessageBoxHook([&](const platform::MessageBoxInfo& info) {
                boxOwner = info.owner;
                return IDOK;
            });
            // The program passes whatever has the focus as the owner. If the focus were still with
            // the ended dialog, the box would hang on a window that is going away.
            BWCCMessageBox(GetFocus(), "Installation\nbeendet!", "Meldung", MB_ICONEXCLAMATION);
            platform::setMessageBoxHook({});
            return TRUE;
        }
        return recordingProcDefault(h, m, w, l);
    };
    ScriptedUser user;
    user.then([&] { user.click(IDOK); });
    // The box shown after EndDialog must not disturb the result set before it.
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 11);
    EXPECT_EQ(focusAfterEnd, frame);
    EXPECT_EQ(activeAfterEnd, frame);
    EXPECT_TRUE(ownerEnabledAfterEnd);
    EXPECT_EQ(boxOwner, frame);
}

// A window manager hands the activation back to the owner once the dialog has gone, after the
// message that follows has asked for it (openbox does so): the owner, disabled under the
// message, passes it on, and the message keeps the focus on its button for Enter.
TEST_F(Dialogs, AMessageAfterEndDialogKeepsTheFocusWhenTheOwnerIsActivatedAgain) {
    HWND frame = makeFrame();
    bool boxActive = false, focusOnItsButton = false;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == IDOK) {
            EndDialog(h, 11);
            platform::setMessageBoxHook([&](const platform::MessageBoxInfo&) {
                QWidget* owner = platform::widgetOf(frame);
                owner->activateWindow();
                QApplication::setActiveWindow(owner);
                QCoreApplication::processEvents();
                boxActive = platform::isMessageBox(GetActiveWindow());
                focusOnItsButton = GetFocus() != 0 && GetFocus() == GetDlgItem(GetActiveWindow(), IDOK);
                return IDOK;
            });
            BWCCMessageBox(GetFocus(), "Installation\nbeendet!", "Meldung", MB_ICONEXCLAMATION);
            platform::setMessageBoxHook({});
            return TRUE;
        }
        return recordingProcDefault(h, m, w, l);
    };
    ScriptedUser user;
    user.then([&] { user.click(IDOK); });
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 11);
    EXPECT_TRUE(boxActive);
    EXPECT_TRUE(focusOnItsButton);
}

TEST(Unattended, OffscreenBoxesAndDialogsWithoutAScriptEndInsteadOfWaiting) {
    RegisterDialogTemplate(app, form);
    // Nobody is there to press a button, so the box ends with its default. MB_DEFBUTTON2 makes
    // that the second one, No.
    EXPECT_EQ(MessageBox(0, "Frage", "Meldung", MB_YESNO | MB_DEFBUTTON2), IDNO);
    Trace local;
    // The dialog still runs recordingProc, which needs a Trace. It ends as if cancelled, and the
    // default handler turns that into 22.
    trace = &local;
    EXPECT_EQ(DialogBoxParam(app, MAKEINTRESOURCE(500), 0, proc(), 0), 22);
    trace = nullptr;
    platform::resetWindows();
}

}  // namespace
