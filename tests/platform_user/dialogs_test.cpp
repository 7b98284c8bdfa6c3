// The window manager seen from a program: message order in dialogs, modal nesting, the queue
// during long operations, menus, list boxes, directory lists and message boxes, each driven
// by the scripted user on real widgets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ansi.h"
#include "paint_count.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "scripted_user.h"
#include "surface.h"
#include "temp_folder.h"
#include "text_fit.h"
#include "user_control.h"
#include "win/dos.h"
#include "win/windows.h"

using platform::testing::ScriptedUser;

namespace {

constexpr HINSTANCE app = 7;

struct Event {
    UINT message;
    WPARAM wParam;
    WORD code;
    HWND focus;
};

// What the dialog procedure of a test sees.
struct Trace {
    std::vector<Event> events;
    std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> handler;
    int countMessage(UINT message, WPARAM wParam) const {
        int n = 0;
        for (const Event& e : events) n += e.message == message && e.wParam == wParam;
        return n;
    }
    int count(UINT message, WPARAM id, WORD code) const {
        int n = 0;
        for (const Event& e : events) n += e.message == message && e.wParam == id && e.code == code;
        return n;
    }
};
Trace* trace = nullptr;

// What the recording procedure does without a handler: OK and Cancel end the dialog.
BOOL recordingProcDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(hwnd, wParam == IDOK ? 11 : 22);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

BOOL recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG || message == WM_COMMAND || message == WM_VSCROLL || message == WM_DRAWITEM ||
        message == WM_RBUTTONDOWN)
        trace->events.push_back({message, wParam, HIWORD(lParam), GetFocus()});
    if (trace->handler) return trace->handler(hwnd, message, wParam, lParam);
    return recordingProcDefault(hwnd, message, wParam, lParam);
}

FARPROC proc() { return reinterpret_cast<FARPROC>(&recordingProc); }

const DialogTemplate form{500,
                          "Formular",
                          "Arial",
                          9,
                          WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                          10,
                          10,
                          200,
                          150,
                          {
                              {"STATIC", 0xFFFF, "Name", SS_LEFT, 4, 6, 30, 10},
                              {"EDIT", 100, "", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 40, 4, 80, 12},
                              {"STATIC", 0xFFFF, "Kurs", SS_LEFT, 4, 22, 30, 10},
                              {"EDIT", 101, "", ES_RIGHT | ES_UPPERCASE | WS_TABSTOP | WS_BORDER, 40, 20, 80, 12},
                              {"STATIC", 0xFFFF, "Werte", SS_LEFT, 130, 4, 60, 10},
                              {"LISTBOX", 102, "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP, 130, 16, 60, 50},
                              {"BorRadio", 200, "Tag", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 4, 40, 40, 10},
                              {"BorRadio", 201, "Woche", BS_AUTORADIOBUTTON, 4, 52, 40, 10},
                              {"BorRadio", 202, "Kombi", BS_AUTORADIOBUTTON, 4, 64, 40, 10},
                              {"BorCheck", 203, "zweifach", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 80, 60, 10},
                              {"BUTTON", 600, "", BS_OWNERDRAW, 70, 40, 50, 30},
                              {"SCROLLBAR", 300, "", SBS_VERT, 122, 40, 8, 40},
                              {"STATIC", 103, "", SS_LEFT, 4, 96, 120, 10},
                              {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 120, 40, 20},
                              {"BorBtn", IDCANCEL, "", WS_TABSTOP, 60, 120, 40, 20},
                              {"BorBtn", 998, "", WS_TABSTOP, 110, 120, 40, 20},
                          }};

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDialogTemplate(app, form);
        trace = &log;
        platform::clock::useVirtual();
    }
    void TearDown() override {
        trace = nullptr;
        platform::resetWindows();
    }
    int runForm(HWND parent = 0, LPARAM param = 0) {
        return DialogBoxParam(app, MAKEINTRESOURCE(500), parent, proc(), param);
    }
    Trace log;
};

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
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.events.front().message, UINT(WM_INITDIALOG));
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
    user.then([&] { user.type(100, "Börse"); })
        .then([&] { user.tab(); })
        .then([&] { user.typeKeys("mün"); })
        .then([&] { upper = user.text(101); })
        .then([&] { user.click(IDCANCEL); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 2);
    EXPECT_EQ(focusAtKill, 101) << "GetFocus names the new control when EN_KILLFOCUS arrives";
    EXPECT_EQ(modifiedTyped, TRUE);
    EXPECT_EQ(modifiedSet, FALSE);
    EXPECT_EQ(upper, "MÜN") << "Tab selects the field's text, typing replaces it, ES_UPPERCASE capitalises";
    EXPECT_EQ(log.count(WM_COMMAND, 100, EN_KILLFOCUS), 1);
}

TEST_F(Dialogs, ListSelectionNotifiesOnlyTheUserAndSortsByName) {
    std::vector<int> badResults;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            for (const char* s : {"isarwerke", "Alpenstahl", "Öl AG", "Bavaria"})
                SendDlgItemMessage(h, 102, LB_ADDSTRING, 0, LPARAM(s));
            SendDlgItemMessage(h, 102, LB_SETCURSEL, 1, 0);
            char buffer[64];
            for (auto [message, index] : std::vector<std::pair<UINT, int>>{{LB_GETTEXT, 4},
                                                                           {LB_GETTEXT, -1},
                                                                           {LB_GETTEXTLEN, 9},
                                                                           {LB_DELETESTRING, 4},
                                                                           {LB_SETCURSEL, 7},
                                                                           {LB_INSERTSTRING, 6}})
                badResults.push_back(int(SendDlgItemMessage(h, 102, message, WPARAM(index), LPARAM(buffer))));
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDOK) EndDialog(h, 1);
        return FALSE;
    };
    ScriptedUser user;
    std::vector<std::string> lines;
    int selected = -2;
    user.then([&] { lines = user.lines(102); })
        .then([&] { user.selectLine(102, 2); })
        .then([&] { selected = user.selectedLine(102); })
        .then([&] { user.selectLine(102, 2); })  // the same line again
        .then([&] { user.doubleClickLine(102, 3); })
        .then([&] { user.enter(); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Alpenstahl", "Bavaria", "isarwerke", "Öl AG"}));
    EXPECT_EQ(badResults, std::vector<int>(6, LB_ERR));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(log.count(WM_COMMAND, 102, LBN_SELCHANGE), 4)
        << "one for each click and for each button-up of the double click, none for LB_SETCURSEL";
    EXPECT_EQ(log.count(WM_COMMAND, 102, LBN_DBLCLK), 1);
    EXPECT_EQ(log.count(WM_COMMAND, IDOK, BN_CLICKED), 1) << "Enter presses the default button";
}

// The old list box showed whole rows of whole lines: a name too long for the list runs into
// its right edge (no ellipsis), and the text after a tab that a stop would push past the edge
// ends at the edge instead, so a value is read whole.
TEST_F(Dialogs, ListsShowWholeRowsOfWholeLinesAndEveryValueAfterATab) {
    static const DialogTemplate lists{
        501,
        "Listen",
        "Helv",
        8,
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        10,
        10,
        320,
        150,
        {
            {"LISTBOX", 110, "", LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER, 4, 4, 144, 136},
            {"LISTBOX", 111, "", WS_VSCROLL | WS_BORDER, 152, 4, 60, 63},
            {"LISTBOX", 112, "", WS_BORDER, 220, 4, 72, 12},
            {"LISTBOX", 113, "", LBS_NOINTEGRALHEIGHT | WS_BORDER, 220, 20, 72, 41},
        }};
    RegisterDialogTemplate(app, lists);
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_INITDIALOG) {
            const int16_t stop = 40;
            SendDlgItemMessage(h, 110, LB_SETTABSTOPS, 1, LPARAM(&stop));
            for (const char* line : {"ALPENSTAHL\t12.34", "MUSTERFONDS GLOBAL\t2.00", "MUSTERFONDS GLOBAL\t-12.50",
                                     "BAYERISCHE HYPO-BANK\t100.00"})
                SendDlgItemMessage(h, 110, LB_ADDSTRING, 0, LPARAM(line));
            for (const char* line : {"ALPEN-RENTENFONDS", "ISARWERKE", "BAYERISCHE HYPO-BANK", "A", "B", "C", "D"})
                SendDlgItemMessage(h, 111, LB_ADDSTRING, 0, LPARAM(line));
            SendDlgItemMessage(h, 112, LB_ADDSTRING, 0, LPARAM("Börse München"));
            return TRUE;
        }
        return recordingProcDefault(h, m, w, l);
    };
    std::vector<std::string> clipped;
    int rowHeight = 0, fullHeight = 0, unfitted = 0;
    RECT asked{0, 0, 72, 41};
    std::vector<platform::ListLinePiece> valueLine;
    ScriptedUser user;
    user.then([&] {
        clipped = platform::testing::clippedTexts(user.dialog());
        rowHeight = platform::listRowHeight(user.item(111));
        fullHeight = platform::widgetOf(user.item(111))->height();
        unfitted = platform::widgetOf(user.item(113))->height();
        MapDialogRect(user.dialog(), &asked);
        valueLine = platform::listLinePieces(user.item(110), 1);
        MoveWindow(user.item(111), 0, 0, 80, 3 * rowHeight + 3 + 2, TRUE);  // a new height from the program
    });
    user.then([&] {
        EXPECT_EQ(platform::widgetOf(user.item(111))->height(), 3 * rowHeight + 2);
        EndDialog(user.dialog(), 11);
    });
    EXPECT_EQ(user.run([&] { return DialogBoxParam(app, MAKEINTRESOURCE(501), 0, proc(), 0); }), 11);
    for (const std::string& c : clipped) ADD_FAILURE() << c;
    ASSERT_GT(rowHeight, 0);
    EXPECT_EQ((fullHeight - 2) % rowHeight, 0) << "a list with a border shows whole rows";
    EXPECT_EQ(unfitted, asked.bottom) << "LBS_NOINTEGRALHEIGHT keeps the height asked for";
    ASSERT_EQ(valueLine.size(), 2u);
    EXPECT_EQ(valueLine[1].text, "2.00");
    EXPECT_GT(valueLine[1].x, valueLine[0].x + valueLine[0].width) << "the value keeps clear of the name";
}

TEST_F(Dialogs, MissingTemplateGivesMinusOne) {
    EXPECT_EQ(DialogBoxParam(app, MAKEINTRESOURCE(4711), 0, proc(), 0), -1);
    EXPECT_TRUE(log.events.empty());
}

LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
std::vector<std::pair<WPARAM, WORD>>* menuSelects = nullptr;
std::vector<HWND>* idleFor = nullptr;  // the windows WM_ENTERIDLE named
std::vector<WPARAM>* frameCommands = nullptr;

LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MENUSELECT && menuSelects) menuSelects->push_back({wParam, LOWORD(lParam)});
    if (message == WM_ENTERIDLE && idleFor) idleFor->push_back(HWND(LOWORD(lParam)));
    if (message == WM_COMMAND && frameCommands) frameCommands->push_back(wParam);
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && (GetKeyState(VK_F1) & 0x8000))
        PostMessage(HWND(LOWORD(lParam)), WM_COMMAND, 998, 0);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND makeFrame(HMENU menu = 0) {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{CS_HREDRAW | CS_VREDRAW,  frameProc, 0,       0,          app, 0,
                    LoadCursor(0, IDC_ARROW), 0,         nullptr, "TESTFRAME"};
        registered = RegisterClass(&wc);
    }
    HWND frame = CreateWindow("TESTFRAME", "Rahmen", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600, 0, menu,
                              app, nullptr);
    ShowWindow(frame, SW_SHOWNORMAL);
    return frame;
}

TEST_F(Dialogs, OwnerIsDisabledWhileNestedDialogsRunAndEachReturnsItsValue) {
    HWND frame = makeFrame();
    std::vector<BOOL> ownerEnabled;
    int inner = 0;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == 998 && l != 0) {
            inner = DialogBoxParam(app, MAKEINTRESOURCE(500), h, proc(), 0);
            ownerEnabled.push_back(IsWindowEnabled(h));
            return TRUE;
        }
        if (m == WM_COMMAND && (w == IDOK || w == IDCANCEL)) {
            ownerEnabled.push_back(IsWindowEnabled(frame));
            EndDialog(h, w == IDOK ? 11 : 22);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    user.then([&] { user.click(998); })  // opens the second dialog over the first
        .then([&] { platform::widgetOf(frame)->close(); })
        .then([&] { user.click(IDCANCEL); })  // ends the inner one
        .then([&] { user.click(IDOK); });     // and then the outer one
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 11);
    EXPECT_EQ(inner, 22);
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
                MSG msg;
                while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            }
            running = false;
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL) {
            if (running) cancelRequested = true;
            else EndDialog(h, 2);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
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
    user.then([&] { user.pressF1(); }).then([&] { user.escape(); });
    EXPECT_EQ(user.run([&] { return runForm(frame); }), 22);
    EXPECT_EQ(log.count(WM_COMMAND, 998, 0), 1);
}

TEST_F(Dialogs, RadioArrowsTabOrderAndAccessibleNames) {
    ScriptedUser user;
    std::vector<int> focusOrder;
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
            user.tab(true);
            focusOrder.push_back(user.focusId());
            for (int id : {100, 101, 102, 200, int(IDOK), int(IDCANCEL), 998}) names.push_back(user.accessibleName(id));
        })
        .then([&] { user.closeBox(); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 22);
    EXPECT_FALSE(radio0);
    EXPECT_TRUE(radio1);
    EXPECT_EQ(focusOrder, (std::vector<int>{201, 203, IDOK, 203}));
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Kurs", "Werte", "Tag", "OK", "Abbrechen", "Hilfe"}));
}

TEST_F(Dialogs, ScrollBarReportsActionsAndMovesOnlyWhenTold) {
    std::vector<std::pair<WPARAM, WORD>> scrolls;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_INITDIALOG) {
            SetScrollRange(GetDlgItem(h, 300), SB_CTL, 0, 5, FALSE);
            return TRUE;
        }
        if (m == WM_VSCROLL) {
            scrolls.push_back({w, WORD(HWND(HIWORD(l)) == GetDlgItem(h, 300))});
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
    EXPECT_EQ(scrolls, (std::vector<std::pair<WPARAM, WORD>>{
                           {SB_LINEDOWN, 1}, {SB_ENDSCROLL, 1}, {SB_PAGEDOWN, 1}, {SB_ENDSCROLL, 1}}));
    EXPECT_EQ(pos, 1) << "page down was not answered with SetScrollPos";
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
            if (GetFocus() == GetDlgItem(h, 100) || GetActiveWindow() != h) return TRUE;
            char text[8];
            GetDlgItemText(h, 100, text, sizeof text);
            if (std::string(text) != "300") {
                SetDlgItemText(h, 100, "300");
                MessageBox(GetFocus(), "Nur folgende Adressen\nsind gültig", "Meldung!", MB_OK);
                SendMessage(h, WM_NEXTDLGCTL, WPARAM(GetDlgItem(h, 100)), 1);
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
    EXPECT_FALSE(user.messageBoxes()[0].customControls);
    EXPECT_EQ(focusAfter, 100);
    EXPECT_EQ(textAfter, "300");
    EXPECT_EQ(selection, MAKELONG(0, 3));
}

TEST_F(Dialogs, ClosingWithEnterDoesNotCheckTheFieldThatLosesTheFocus) {
    int checks = 0;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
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

TEST_F(Dialogs, DialogItemNumbersReadAsWindowsReadsThem) {
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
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
                BOOL ok = -1;
                UINT v = GetDlgItemInt(h, 100, &ok, c.isSigned);
                got.push_back({v, ok});
            }
            SetDlgItemInt(h, 100, UINT(-12), TRUE);
            char text[16];
            GetDlgItemText(h, 100, text, sizeof text);
            written = text;
            EndDialog(h, 1);
            return TRUE;
        }
        return FALSE;
    };
    EXPECT_EQ(runForm(), 1);
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].second, cases[i].translated) << cases[i].text;
        if (cases[i].translated) {
            EXPECT_EQ(UINT(WORD(got[i].first)), UINT(WORD(cases[i].value))) << cases[i].text;
        }
    }
    EXPECT_EQ(written, "-12");
}

TEST_F(Dialogs, HelpButtonReachesTheReplaceableHelpHandler) {
    platform::clearRecordedWinHelpCalls();
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_COMMAND && w == 998) WinHelp(GetFocus(), "KQ_HELP.HLP", HELP_CONTEXT, 264);
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    user.then([&] { user.click(998); }).then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    ASSERT_EQ(platform::recordedWinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].file, "KQ_HELP.HLP");
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].command, UINT(HELP_CONTEXT));
    EXPECT_EQ(platform::recordedWinHelpCalls()[0].data, 264u);
}

TEST_F(Dialogs, RightClickReachesTheDialogInItsClientCoordinatesAlsoOverAnOwnerDrawnButton) {
    std::vector<std::pair<int, int>> points;
    std::string dialogName;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_RBUTTONDOWN) points.push_back({short(LOWORD(l)), short(HIWORD(l))});
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    POINT overChart{};
    user.then([&] {
            RECT r{70, 40, 120, 70};  // control 600 in dialog units
            MapDialogRect(user.dialog(), &r);
            overChart = POINT{r.left + 5, r.top + 5};
            dialogName = platform::qt::toAnsi(platform::widgetOf(user.dialog())->accessibleName());
            user.rightClick(POINT{3, 140});
        })
        .then([&] { user.rightClick(overChart); })
        .then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (std::pair<int, int>{3, 140}));
    EXPECT_EQ(points[1], (std::pair<int, int>{overChart.x, overChart.y}));
    EXPECT_EQ(dialogName, "Formular");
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
    user.then([&] { user.type(100, "43210"); }).then([&] { text = user.text(100); }).then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    EXPECT_EQ(text, "432");
    EXPECT_EQ(log.count(WM_COMMAND, 100, EN_CHANGE), 3) << "one per accepted keystroke";
}

TEST_F(Dialogs, ListFindAndAppend) {
    std::vector<int> results;
    log.handler = [&](HWND h, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            HWND list = GetDlgItem(h, 102);
            SendMessage(list, LB_INSERTSTRING, WPARAM(-1), LPARAM("Zeta"));  // appended, never sorted
            SendMessage(list, LB_INSERTSTRING, 0, LPARAM("beta"));
            SendMessage(list, LB_ADDSTRING, 0, LPARAM("Alpha"));  // sorted in
            for (auto [start, prefix] :
                 std::vector<std::pair<int, const char*>>{{-1, "BE"}, {-1, "zet"}, {0, "alp"}, {-1, "x"}})
                results.push_back(int(SendMessage(list, LB_FINDSTRING, WPARAM(start), LPARAM(prefix))));
            results.push_back(int(SendMessage(list, LB_GETCURSEL, 0, 0)));
            EndDialog(h, 1);
            return TRUE;
        }
        return FALSE;
    };
    EXPECT_EQ(runForm(), 1);
    EXPECT_EQ(results, (std::vector<int>{1, 2, 0, LB_ERR, LB_ERR}));
}

struct BoxCase {
    UINT flags;
    int answer;
    int expected;
};

class MessageBoxes : public Dialogs, public ::testing::WithParamInterface<BoxCase> {};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << "flags " << c.flags << " answered " << c.answer; }

TEST_P(MessageBoxes, AnswerAndRecord) {
    ScriptedUser user;
    user.answer(GetParam().answer);
    int result = 0;
    user.run([&] { result = BWCCMessageBox(0, "Datei\nC:\\X.QXD\nist gelöscht!", "Meldung", GetParam().flags); });
    EXPECT_EQ(result, GetParam().expected);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "Datei\nC:\\X.QXD\nist gelöscht!");
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung");
    EXPECT_EQ(user.messageBoxes()[0].flags, GetParam().flags);
    EXPECT_TRUE(user.messageBoxes()[0].customControls);
}

INSTANTIATE_TEST_SUITE_P(Flags, MessageBoxes,
                         ::testing::Values(BoxCase{0, IDOK, IDOK}, BoxCase{20, IDYES, IDYES}, BoxCase{20, IDNO, IDNO},
                                           BoxCase{MB_OKCANCEL, IDCANCEL, IDCANCEL}, BoxCase{48, IDOK, IDOK},
                                           BoxCase{MB_YESNO, IDOK, IDYES} /* no such button: the default */));

TEST_F(Dialogs, MenuSelectReportsItemsPopupsAndTheClose) {
    static const MenuTemplate menu{
        100, {{"&Datei", {{102, "&Kurse"}, {0, ""}, {110, "&Beenden"}}}, {"&Hilfe", {{700, "&Index"}}}}};
    RegisterMenu(app, menu);
    std::vector<std::pair<WPARAM, WORD>> seen;
    menuSelects = &seen;
    HMENU bar = LoadMenu(app, MAKEINTRESOURCE(100));
    ASSERT_NE(bar, 0);
    HMENU file = GetSubMenu(bar, 0);
    HWND frame = makeFrame(bar);
    ScriptedUser user;
    MSG msg{};
    user.then([&] { user.openMenu(frame, 0); }).then([&] { user.hoverMenuItem(110); }).then([&] {
        user.chooseMenuItem(102);
    });
    user.run([&] {
        while (GetMessage(&msg, 0, 0, 0)) {
            if (msg.message == WM_COMMAND) break;
            DispatchMessage(&msg);
        }
    });
    menuSelects = nullptr;
    EXPECT_EQ(msg.message, UINT(WM_COMMAND));
    EXPECT_EQ(msg.wParam, 102);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), (std::pair<WPARAM, WORD>{file, MF_POPUP | MF_HILITE}));
    EXPECT_EQ(seen[1], (std::pair<WPARAM, WORD>{110, MF_HILITE}));
    EXPECT_EQ(seen[2], (std::pair<WPARAM, WORD>{102, MF_HILITE}));
    EXPECT_EQ(seen.back(), (std::pair<WPARAM, WORD>{0, 0xFFFF}));
}

TEST_F(Dialogs, DirectoryListShowsFilesDirectoriesDrivesAndThePath) {
    namespace fs = std::filesystem;
    const kqtest::TempFolder folder("kq_dirlist");
    const fs::path& root = folder.path();
    fs::create_directories(root / "C" / "KQ_DATEN" / "DEPOT" / "ALT");
    fs::create_directories(root / "D");
    for (const char* name : {"ERSTES.QXD", "zweites.qxd", "NOTIZ.TXT"})
        std::ofstream(root / "C" / "KQ_DATEN" / "DEPOT" / name) << "x";
    platform::drives::setMap({{'C', (root / "C").string()}, {'D', (root / "D").string()}});
    std::vector<std::string> lines;
    std::string path, patternLeft, picked;
    BOOL pickedIsDirectory = TRUE;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            char pattern[64] = "\\kq_daten\\depot\\*.qxd";
            EXPECT_EQ(DlgDirList(h, pattern, 102, 103, DDL_DIRECTORY | DDL_DRIVES), 1);
            patternLeft = pattern;
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDOK) {
            char buffer[64];
            pickedIsDirectory = DlgDirSelect(h, buffer, 102);
            picked = buffer;
            EndDialog(h, 1);
        }
        return FALSE;
    };
    ScriptedUser user;
    user.then([&] {
            lines = user.lines(102);
            path = user.text(103);
            user.selectLine(102, 0);
        })
        .then([&] { user.click(IDOK); });
    user.run([&] { return runForm(); });
    EXPECT_EQ(lines, (std::vector<std::string>{"erstes.qxd", "zweites.qxd", "[-c-]", "[-d-]", "[..]", "[alt]"}))
        << "files, drives and directories in the sorted list's byte order";
    EXPECT_EQ(path, "c:\\kq_daten\\depot");
    EXPECT_EQ(patternLeft, "*.qxd");
    EXPECT_EQ(picked, "erstes.qxd");
    EXPECT_FALSE(pickedIsDirectory);
    char cwd[64];
    dos::getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, "C:\\KQ_DATEN\\DEPOT");
}

TEST_F(Dialogs, OwnerDrawnButtonPaintsIntoItsSurface) {
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_DRAWITEM) {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            EXPECT_EQ(item->CtlType, UINT(ODT_BUTTON));
            EXPECT_EQ(item->itemAction, UINT(ODA_DRAWENTIRE));
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(item->hDC, &item->rcItem, red);
            DeleteObject(red);
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    COLORREF inside = 0;
    user.then([&] { inside = user.pixel(600, 3, 3); }).then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    EXPECT_EQ(inside, RGB(255, 0, 0));
    EXPECT_GE(log.countMessage(WM_DRAWITEM, 600), 1);
}

// InvalidateRect of the whole dialog, as the chart's right click does: the owner-drawn button
// draws anew and is the only widget painted again, once; the dialog's grey and the controls
// that did not change are not painted.
TEST_F(Dialogs, OnlyWhatChangedIsPaintedAgainAndOnce) {
    int colour = 0;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_DRAWITEM) {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            HBRUSH brush = CreateSolidBrush(colour % 2 ? RGB(255, 0, 0) : RGB(0, 0, 255));
            FillRect(item->hDC, &item->rcItem, brush);
            DeleteObject(brush);
            return TRUE;
        }
        if (m == WM_RBUTTONDOWN) {
            ++colour;
            InvalidateRect(h, nullptr, TRUE);
            UpdateWindow(h);
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 2);
        return m == WM_INITDIALOG;
    };
    platform::testing::PaintCount paints;
    ScriptedUser user;
    std::vector<const QWidget*> painted;
    std::vector<std::string> names;
    QWidget* button = nullptr;
    int events = 0;
    QRegion area, whole;
    user.then([&] {
            paints.clear();
            user.rightClick({2, 2});
        })
        .then([&] {
            button = platform::widgetOf(user.item(600));
            painted = paints.painted();
            names = paints.names();
            events = paints.events(button);
            area = paints.area(button);
            whole = QRegion(button->rect());
            EXPECT_EQ(user.pixel(600, 3, 3), RGB(255, 0, 0));
        })
        .then([&] { user.escape(); });
    user.run([&] { return runForm(); });
    EXPECT_EQ(painted, std::vector<const QWidget*>{button}) << testing::PrintToString(names);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(area, whole);
}

// A window with a procedure paints inside the area BeginPaint hands it, whatever it draws; the
// widget shows exactly that area again.
TEST(Painting, AWindowIsPaintedOnceInItsInvalidArea) {
    static int painting = 0;
    WNDCLASS wc{};
    wc.lpszClassName = "TESTPAINT";
    wc.hInstance = app;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m != WM_PAINT) return DefWindowProc(h, m, w, l);
        // The whole client area, even without a clip of the program's own: what is drawn stays
        // inside the invalid area.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        SelectClipRgn(dc, 0);
        RECT all;
        GetClientRect(h, &all);
        HBRUSH brush = CreateSolidBrush(painting % 2 ? RGB(0, 128, 0) : RGB(128, 0, 0));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EndPaint(h, &ps);
        ++painting;
        return 0;
    };
    RegisterClass(&wc);
    HWND frame = makeFrame();
    HWND child = CreateWindow("TESTPAINT", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, frame, HMENU(1), app, nullptr);
    HWND label = CreateWindow("STATIC", "Kurs", WS_CHILD | WS_VISIBLE, 10, 120, 80, 20, frame, HMENU(2), app, nullptr);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    platform::testing::PaintCount paints;
    painting = 1;
    const RECT part{20, 30, 60, 40};
    InvalidateRect(child, &part, TRUE);
    InvalidateRect(label, nullptr, TRUE);
    UpdateWindow(frame);
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    QWidget* widget = platform::widgetOf(child);
    const QImage* picture = platform::qt::surfaceOf(child);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixel(25, 35), qRgb(0, 128, 0));
    EXPECT_EQ(picture->pixel(5, 5), qRgb(128, 0, 0));
    EXPECT_EQ(picture->pixel(65, 35), qRgb(128, 0, 0));
    EXPECT_EQ(painting, 2);
    EXPECT_EQ(paints.painted(), std::vector<const QWidget*>{widget}) << testing::PrintToString(paints.names());
    EXPECT_EQ(paints.events(widget), 1);
    EXPECT_EQ(paints.area(widget), QRegion(20, 30, 40, 10));
    platform::resetWindows();
}

TEST(Timers, WmTimerComesThroughTheQueueOnThePlatformClock) {
    platform::clock::useVirtual();
    HWND frame = makeFrame();
    ASSERT_EQ(SetTimer(frame, 1, 2000, nullptr), 1);
    MSG msg;
    platform::clock::advance(1000);
    bool early = false;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        early = early || msg.message == WM_TIMER;
        DispatchMessage(&msg);
    }
    platform::clock::advance(1000);
    bool due = false;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        due = due || (msg.message == WM_TIMER && msg.wParam == 1 && msg.hwnd == frame);
        DispatchMessage(&msg);
    }
    EXPECT_FALSE(early);
    EXPECT_TRUE(due);
    EXPECT_TRUE(KillTimer(frame, 1));
    EXPECT_FALSE(KillTimer(frame, 1));
    platform::resetWindows();
}

TEST(Frames, ClientAreaExcludesCaptionFrameAndMenuAndReachesWmSize) {
    static const MenuTemplate menu{101, {{"&Datei", {{110, "&Beenden"}}}}};
    RegisterMenu(app, menu);
    HWND frame = makeFrame(LoadMenu(app, MAKEINTRESOURCE(101)));
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, 792);
    EXPECT_EQ(client.bottom, 553);
    HWND child = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame, HMENU(1), app, nullptr);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), child);
    EXPECT_EQ(SendMessage(child, WM_MDIGETACTIVE, 0, 0), 0);
    platform::resetWindows();
}

TEST(Unattended, OffscreenBoxesAndDialogsWithoutAScriptEndInsteadOfWaiting) {
    RegisterDialogTemplate(app, form);
    EXPECT_EQ(MessageBox(0, "Frage", "Meldung", MB_YESNO | MB_DEFBUTTON2), IDNO);
    Trace local;
    trace = &local;
    EXPECT_EQ(DialogBoxParam(app, MAKEINTRESOURCE(500), 0, proc(), 0), 22);
    trace = nullptr;
    platform::resetWindows();
}

TEST(Resources, StringsAreCutToTheBufferAndMissingOnesAreEmpty) {
    RegisterStrings(app, {{21, "Übertragen der Börsenkurse aus BayernText"}});
    char buffer[11] = "xxxxxxxxxx";
    EXPECT_EQ(LoadString(app, 21, buffer, sizeof buffer), 10);
    EXPECT_STREQ(buffer, "Übertragen");
    EXPECT_EQ(LoadString(app, 22, buffer, sizeof buffer), 0);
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
    EXPECT_EQ(SetCursor(before), wait);
    EXPECT_EQ(platform::currentCursorId(), 32512);
}

TEST(Messages, RegisteredMessagesAndPostQuit) {
    UINT a = RegisterWindowMessage("KQ_InsideDrawStatusLine");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("kq_insidedrawstatusline"), a);
    EXPECT_NE(RegisterWindowMessage("anderer"), a);
    PostQuitMessage(3);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 3);
}

}  // namespace

// A check box or radio button takes a click anywhere in its rectangle, also right of its text.
TEST_F(Dialogs, WideCheckBoxesAndRadiosToggleWhereverClicked) {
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
    RegisterDialogTemplate(app, wide);
    log.handler = [](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        return m == WM_COMMAND && w == IDCANCEL ? (EndDialog(h, 2), TRUE) : FALSE;
    };
    bool box = false, radio = false;
    ScriptedUser user;
    user.then([&] { user.click(210); }).then([&] { user.click(211); }).then([&] {
        box = user.checked(210);
        radio = user.checked(211);
        user.click(IDCANCEL);
    });
    user.run([&] { return DialogBoxParam(app, MAKEINTRESOURCE(501), 0, proc(), 0); });
    EXPECT_TRUE(box);
    EXPECT_TRUE(radio);
}

// A message box is a dialog of the program: it waits in the same loop as a dialog (its owner
// disabled and told WM_ENTERIDLE), draws on the grey face with the icon of its flags, offers
// its buttons as the library's faces, and answers Esc only where Windows does.
struct WaitingBoxCase {
    const char* name;
    UINT flags;
    bool custom;
    std::vector<std::string> buttons;  // accessible names, left to right
    int escapeAnswer;                  // 0: Esc does nothing
    QRgb iconColour;                   // a colour the icon must show
};

class MessageBoxDialog : public ::testing::TestWithParam<WaitingBoxCase> {};

void PrintTo(const WaitingBoxCase& c, std::ostream* out) { *out << c.name; }

TEST_P(MessageBoxDialog, WaitsInTheModalLoopDrawnAsTheProgramsDialogs) {
    const WaitingBoxCase& c = GetParam();
    platform::clock::useVirtual();
    HWND frame = makeFrame();
    std::vector<HWND> idles;
    idleFor = &idles;
    HWND box = 0;
    bool ownerEnabled = true, isDialog = false;
    std::vector<std::string> names;
    QImage face;
    int step = 0, answerAfterEscape = -1;
    platform::setIdleHook([&](bool blocking) {
        if (!blocking) return;
        HWND active = GetActiveWindow();
        if (step++ == 0) {
            box = active;
            isDialog = platform::isDialogWindow(box) && platform::isMessageBox(box);
            ownerEnabled = IsWindowEnabled(frame);
            for (HWND b = GetWindow(box, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT))
                if (platform::windowClassName(b) != "STATIC")
                    names.push_back(platform::qt::toAnsi(platform::widgetOf(b)->accessibleName()));
            face = platform::widgetOf(box)->grab().toImage();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return;
        }
        if (step == 2) {
            // Esc did not end a box without Cancel: the person presses its last button.
            answerAfterEscape = 0;
            HWND last = 0;
            for (HWND b = GetWindow(box, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT)) last = b;
            QWidget* w = platform::widgetOf(last);
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        }
    });
    int answer = (c.custom ? BWCCMessageBox : MessageBox)(frame, "Kurse\nSpeichern ?", "Meldung", c.flags);
    platform::setIdleHook({});
    idleFor = nullptr;

    ASSERT_NE(box, 0);
    EXPECT_TRUE(isDialog);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_GE(std::count(idles.begin(), idles.end(), box), 1);
    EXPECT_EQ(names, c.buttons);
    if (c.escapeAnswer) {
        EXPECT_EQ(answer, c.escapeAnswer);
        EXPECT_EQ(answerAfterEscape, -1) << "Esc answered at once";
    } else {
        EXPECT_EQ(answerAfterEscape, 0);
    }
    // The grey face at the corner, and the icon in the 16 colours at the top left.
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(QColor(face.pixel(2, 2)), QColor(192, 192, 192));
    bool iconColourSeen = false;
    for (int y = 12; y < 44; ++y)
        for (int x = 12; x < 44; ++x) {
            QRgb p = face.pixel(x, y) & 0xFFFFFF;
            iconColourSeen = iconColourSeen || p == (c.iconColour & 0xFFFFFF);
            for (int channel : {qRed(p), qGreen(p), qBlue(p)})
                EXPECT_TRUE(channel == 0 || channel == 128 || channel == 192 || channel == 255) << x << "," << y;
        }
    EXPECT_TRUE(iconColourSeen);
    platform::resetWindows();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxDialog,
    ::testing::Values(
        WaitingBoxCase{"QuestionYesNo", MB_YESNO | MB_ICONQUESTION, true, {"Ja", "Nein"}, 0, qRgb(0, 0, 128)},
        WaitingBoxCase{"StopOk", MB_OK | MB_ICONSTOP, false, {"OK"}, IDOK, qRgb(255, 0, 0)},
        WaitingBoxCase{"ExclamationOkCancel",
                       MB_OKCANCEL | MB_ICONEXCLAMATION,
                       true,
                       {"OK", "Abbrechen"},
                       IDCANCEL,
                       qRgb(255, 255, 0)},
        WaitingBoxCase{"InformationRetryCancel",
                       MB_RETRYCANCEL | MB_ICONINFORMATION,
                       false,
                       {"Wiederholen", "Abbrechen"},
                       IDCANCEL,
                       qRgb(0, 0, 255)}),
    [](const ::testing::TestParamInfo<WaitingBoxCase>& info) { return std::string(info.param.name); });

// A window manager draws the caption in its bold title font between the window's icon and
// three title buttons: a short box is made wide enough for that, a long one keeps its width.
QSize boxSize(bool custom, const char* text, const char* caption) {
    QSize size;
    platform::setMessageBoxHook([&](const platform::MessageBoxInfo&) {
        size = platform::widgetOf(GetActiveWindow())->size();
        return IDOK;
    });
    (custom ? BWCCMessageBox : MessageBox)(0, text, caption, MB_OK);
    platform::setMessageBoxHook({});
    platform::resetWindows();
    return size;
}

int boldTitleWidth(const char* caption) {
    platform::ensureQtApplication();
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(QString::fromLatin1(caption));
}

TEST(MessageBoxes, ShortBoxesLeaveTheCaptionRoomUnderAWindowManager) {
    struct Case {
        bool custom;
        const char* text;
    };
    const char* longText =
        "Die Kursdatei C:\\KQ_DATEN\\KURSE.QXD ist besch\xe4"
        "digt und wird neu angelegt";
    for (Case c : {Case{false, "OK"}, Case{true, "Test"}, Case{true, "Nur folgende Adressen\nsind g\xfcltig"}}) {
        SCOPED_TRACE(c.text);
        for (const char* caption : {"Meldung", "Meldung!"})
            // The icon and three title buttons take at least 20 pixels each.
            EXPECT_GE(boxSize(c.custom, c.text, caption).width(), boldTitleWidth(caption) + 4 * 20) << caption;
    }
    for (bool custom : {false, true}) {
        const QSize wide = boxSize(custom, longText, "");
        EXPECT_GT(wide.width(), boldTitleWidth("Meldung!") + 200);
        EXPECT_EQ(boxSize(custom, longText, "Meldung!"), wide);
    }
}

TEST(MessageBoxes, TextAndCaptionReachAssistiveTechnologyAndTheFocusReturns) {
    RegisterDialogTemplate(app, form);
    Trace local;
    trace = &local;
    std::string name, description;
    QAccessible::Role boxRole = QAccessible::NoRole;
    local.handler = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_COMMAND && w == 998) {
            platform::setMessageBoxHook([&](const platform::MessageBoxInfo&) {
                QWidget* active = QApplication::activeWindow();
                name = platform::qt::toAnsi(active->accessibleName());
                boxRole = QAccessible::queryAccessibleInterface(active)->role();
                description = platform::qt::toAnsi(active->accessibleDescription());
                return IDOK;
            });
            BWCCMessageBox(h,
                           "Bitte \xfc"
                           "berpr\xfc"
                           "fen",
                           "Hinweis", MB_OK);
            platform::setMessageBoxHook({});
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL) {
            EndDialog(h, 5);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    int focusAfter = 0;
    user.then([&] { user.click(998); }).then([&] {
        focusAfter = user.focusId();
        user.click(IDCANCEL);
    });
    EXPECT_EQ(user.run([&] { return DialogBoxParam(app, MAKEINTRESOURCE(500), 0, proc(), 0); }), 5);
    EXPECT_EQ(name, "Hinweis");
    EXPECT_EQ(boxRole, QAccessible::AlertMessage);
    EXPECT_EQ(description,
              "Bitte \xfc"
              "berpr\xfc"
              "fen");
    EXPECT_EQ(focusAfter, 998);
    trace = nullptr;
    platform::resetWindows();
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
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].size, QSize(520, 410));
    EXPECT_EQ(seen[2].size, QSize(150, 90));
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.when);
        EXPECT_EQ(s.minimum, s.size);
        EXPECT_EQ(s.maximum, s.size);
    }
    QWidget* main = platform::widgetOf(frame);
    EXPECT_LT(main->minimumWidth(), main->width());
    EXPECT_GT(main->maximumWidth(), main->width());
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
    QImage barBefore = bar->grab().toImage(), barDuring, radioBefore, radioDuring;
    std::vector<std::pair<WPARAM, WORD>> selects;
    menuSelects = &selects;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == 998 && l != 0) {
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

// The menu from the keyboard, as on the old desktop: F10 or a lone Alt highlights the first
// title, the arrows move, Down opens, Enter chooses, Esc leaves; the titles need no mnemonics.
TEST(KeyboardMenus, F10ArrowsAndEnterChooseAnItemAndAltThenEscLeaves) {
    static const MenuTemplate menu{103, {{"Datei", {{110, "Laden"}, {111, "Beenden"}}}, {"Test", {{120, "KQ Test"}}}}};
    RegisterMenu(app, menu);
    platform::clock::useVirtual();
    HWND frame = makeFrame(LoadMenu(app, MAKEINTRESOURCE(103)));
    auto* bar = platform::widgetOf(frame)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<WPARAM> commands;
    frameCommands = &commands;
    QString afterF10, afterRight, afterAlt;
    bool openAfterF10 = true, openAfterDown = false, barAfterEsc = true;
    ScriptedUser user;
    auto title = [&] { return bar->activeAction() ? bar->activeAction()->text() : QString(); };
    user.then([&] { user.key(VK_F10); })
        .then([&] {
            afterF10 = title();
            openAfterF10 = QApplication::activePopupWidget() != nullptr;
            user.key(VK_RIGHT);
        })
        .then([&] {
            afterRight = title();
            user.key(VK_DOWN);
        })
        .then([&] {
            openAfterDown = QApplication::activePopupWidget() != nullptr;
            user.key(VK_RETURN);
        })
        .then([&] { QTest::keyClick(platform::widgetOf(frame), Qt::Key_Alt); })
        .then([&] {
            afterAlt = title();
            user.key(VK_ESCAPE);
        })
        .then([&] {
            barAfterEsc = bar->activeAction() != nullptr;
            PostQuitMessage(0);
        });
    user.run([] {
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    });
    frameCommands = nullptr;
    EXPECT_EQ(afterF10, "Datei");
    EXPECT_FALSE(openAfterF10);
    EXPECT_EQ(afterRight, "Test");
    EXPECT_TRUE(openAfterDown);
    EXPECT_EQ(commands, (std::vector<WPARAM>{120}));
    EXPECT_EQ(afterAlt, "Datei");
    EXPECT_FALSE(barAfterEsc);
    platform::resetWindows();
}

// A line inserted and followed by UpdateWindow is on the screen at once, before the program
// gets back to its queue (the page dialog's status list during a card command).
TEST_F(Dialogs, UpdateWindowShowsANewListLineAtOnce) {
    std::vector<int> inkBefore, inkAfter;
    auto inkInFirstRow = [](HWND list) {
        // What the screen shows now (grab() would lay the list out first).
        auto* view = qobject_cast<QListWidget*>(platform::widgetOf(list))->viewport();
        QWidget* top = view->window();
        QPoint at = view->mapTo(top, QPoint(0, 0));
        QImage shown = QGuiApplication::primaryScreen()
                           ->grabWindow(top->winId(), at.x(), at.y(), view->width(), view->height())
                           .toImage();
        int ink = 0;
        for (int y = 0; y < 10 && y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) ink += qGray(shown.pixel(x, y)) < 128;
        return ink;
    };
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == 998 && l != 0) {
            HWND list = GetDlgItem(h, 102);
            SendMessage(list, LB_RESETCONTENT, 0, 0);
            UpdateWindow(list);
            inkBefore.push_back(inkInFirstRow(list));
            SendMessage(list, LB_INSERTSTRING, 0, LPARAM("f0100000"));
            UpdateWindow(list);
            inkAfter.push_back(inkInFirstRow(list));
            return TRUE;
        }
        return recordingProcDefault(h, m, w, l);
    };
    ScriptedUser user;
    user.then([&] { user.click(998); }).then([&] { user.click(IDOK); });
    EXPECT_EQ(user.run([&] { return runForm(); }), 11);
    ASSERT_EQ(inkAfter.size(), 1u);
    EXPECT_EQ(inkBefore[0], 0);
    EXPECT_GT(inkAfter[0], 10);
}

// A dialog that has ended gives the activation and the focus back to its owner at once, as
// EndDialog does on Windows: a message shown after it, while the modal loop has not yet
// returned and the window system has moved on, is owned by the frame and stands over it.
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

TEST_F(Dialogs, AMessageAfterEndDialogStandsOverTheOwner) {
    HWND frame = makeFrame();
    HWND focusAfterEnd = 0, activeAfterEnd = 0, boxOwner = 0;
    BOOL ownerEnabledAfterEnd = FALSE;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == IDOK) {
            EndDialog(h, 11);
            QCoreApplication::processEvents();  // the window system sees the dialog go
            focusAfterEnd = GetFocus();
            activeAfterEnd = GetActiveWindow();
            ownerEnabledAfterEnd = IsWindowEnabled(frame);
            platform::setMessageBoxHook([&](const platform::MessageBoxInfo& info) {
                boxOwner = info.owner;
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
    EXPECT_EQ(focusAfterEnd, frame);
    EXPECT_EQ(activeAfterEnd, frame);
    EXPECT_TRUE(ownerEnabledAfterEnd);
    EXPECT_EQ(boxOwner, frame);
}
