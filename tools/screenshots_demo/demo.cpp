// A frame window with menu and blue MDI client, and a dialog with every control class of the
// window manager, rendered to PNG files in the folder given as the first argument. Without an
// argument the frame opens on the display and the dialog comes with "Datei / Dialog ...".
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <string>

#include "user_control.h"
#include "win/windows.h"

namespace {

// The menu, bitmap and dialog template are registered under this handle and looked up with it
// again.
constexpr HINSTANCE demo = 1;
// Set in WM_CREATE; the size, paint and default handling of the frame all use it.
HWND mdiClient = 0;

// The frame acts on 101 and 110. The remaining commands are accepted without effect.
const MenuTemplate demoMenu{100,
                            {{"&Datei", {{101, "&Dialog ..."}, {0, ""}, {110, "&Beenden"}}},
                             {"&Analyse", {{400, "Tageskurse"}, {405, "Wochenkurse"}}},
                             {"&Hilfe", {{700, "Index"}}}}};

// The 32 digits are 8 by 4 pixels, and each digit is a place in the colour list, counted from 0.
const BitmapResource legend{1110,
                            8,
                            4,
                            {RGB(255, 255, 255), RGB(255, 0, 255), RGB(255, 0, 0)},
                            "01100110"
                            "10011001"
                            "02200220"
                            "20022002"};

// Controls with id 0xFFFF are not addressed by the dialog procedure. The ids 401 to 403 must stay
// consecutive, because demoDialog checks them as a range, and 300, 106, 1000 and 2010 are filled
// there by number.
const DialogTemplate everyControl{
    200,
    "Alle Steuerelemente",
    "Arial",
    9,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    20,
    20,
    260,
    170,
    {
        {"BorShade", 0xFFFF, "Eingaben", 1, 4, 4, 124, 70},
        {"STATIC", 0xFFFF, "Seite", SS_LEFT, 10, 18, 30, 10},
        {"EDIT", 6000, "432", ES_RIGHT | WS_TABSTOP | WS_BORDER, 44, 16, 40, 12},
        {"STATIC", 0xFFFF, "Name", SS_LEFT, 10, 34, 30, 10},
        {"EDIT", 6010, "alpenstahl", ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 44, 32, 76, 12},
        {"BorCheck", 300, "zweifach", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 52, 60, 10},
        {"BorShade", 0xFFFF, "", 3, 130, 8, 2, 62},
        {"STATIC", 0xFFFF, "Gewinner", SS_LEFT, 136, 4, 60, 10},
        {"LISTBOX", 1000, "", LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 136, 14, 110, 50},
        {"SCROLLBAR", 2010, "", SBS_VERT, 248, 14, 8, 50},
        {"BUTTON", 0xFFFF, "Modus", BS_GROUPBOX, 4, 78, 80, 48},
        {"BorRadio", 401, "Tag", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 90, 60, 10},
        {"BorRadio", 402, "Woche", BS_AUTORADIOBUTTON, 10, 102, 60, 10},
        {"BorRadio", 403, "Kombi", BS_AUTORADIOBUTTON, 10, 114, 60, 10},
        {"BUTTON", 600, "", BS_OWNERDRAW | WS_BORDER, 90, 80, 110, 46},
        {"BorBtn", 110, "", 0x8000 | WS_TABSTOP, 206, 80, 40, 25},
        {"STATIC", 0xFFFF, "Wahl", SS_RIGHT, 206, 110, 20, 10},
        {"LISTBOX", 106, "", 0, 228, 108, 28, 12},
        {"BorShade", 0xFFFF, "", 2, 4, 132, 252, 2},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 40, 140, 50, 22},
        {"BorBtn", IDCANCEL, "", WS_TABSTOP, 104, 140, 50, 22},
        {"BorBtn", IDHELP, "", WS_TABSTOP, 168, 140, 50, 22},
    }};

// Returns TRUE for the messages it handles and FALSE to leave the others to the dialog manager.
BOOL demoDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // One tab stop, in dialog units, puts the percentages in a column. It works because the
        // list box has LBS_USETABSTOPS.
        int16_t stop = 40;
        SendDlgItemMessage(hwnd, 1000, LB_SETTABSTOPS, 1, LPARAM(&stop));
        for (const char* line :
             {"ISARWERKE\t+4.20 %", "ALPENSTAHL AG\t+3.10 %", "MUSTERWERK\t+1.05 %", "Börse München\t+0.50 %"})
            SendDlgItemMessage(hwnd, 1000, LB_ADDSTRING, 0, LPARAM(line));
        SendDlgItemMessage(hwnd, 1000, LB_SETCURSEL, 1, 0);
        SendDlgItemMessage(hwnd, 106, LB_INSERTSTRING, 0, LPARAM("mn"));
        CheckRadioButton(hwnd, 401, 403, 402);
        CheckDlgButton(hwnd, 300, 1);
        // The range comes first, since a scroll position is kept within it. Only the second call
        // asks for a redraw, so the bar is drawn once.
        SetScrollRange(GetDlgItem(hwnd, 2010), SB_CTL, 0, 10, FALSE);
        SetScrollPos(GetDlgItem(hwnd, 2010), SB_CTL, 3, TRUE);
        return TRUE;
    }
    case WM_DRAWITEM: {
        // The control id is not tested: button 600 is the one control in the template with
        // BS_OWNERDRAW.
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(item->hDC, &item->rcItem, white);
        DeleteObject(white);
        HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(item->hDC, red);
        int w = item->rcItem.right, h = item->rcItem.bottom;
        MoveTo(item->hDC, 4, h - 6);
        // A zigzag over three heights: x = 4, 12, 20 gives x / 8 = 0, 1, 2 and so the factors -1,
        // 0, 1. With h = 40 the points lie at 10, 20 and 30, then the pattern repeats.
        for (int x = 4; x < w - 4; x += 8) LineTo(item->hDC, x, h / 2 + ((x / 8) % 3 - 1) * h / 4);
        // The old pen goes back first, because a pen must not be deleted while it is selected in a
        // device context.
        SelectObject(item->hDC, old);
        DeleteObject(red);
        return TRUE;
    }
    case WM_COMMAND:
        // wParam is compared whole, as it carries just the id; the notification code travels in
        // lParam. The id becomes the dialog's result.
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(hwnd, wParam);
        if (wParam == IDHELP) WinHelp(hwnd, "KQ_HELP.HLP", HELP_CONTEXT, 1);
        return TRUE;
    default: return FALSE;
    }
}

LRESULT demoFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        // Submenu 1, counted from 0, is "Analyse", where the MDI client lists its child windows.
        // Their ids start at 2000, above every id of demoMenu.
        CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), 1), 2000};
        // Created without a size; WM_SIZE gives it its area.
        mdiClient = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, hwnd,
                                 HMENU(1), demo, &ccs);
        return 0;
    }
    case WM_SIZE: {
        // The lowest 20 pixels stay free for the status line that WM_PAINT draws, so both places
        // must use the same height. A client area 560 high gives the MDI client 540.
        MoveWindow(mdiClient, 0, 0, LOWORD(lParam), HIWORD(lParam) - 20, TRUE);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
        RECT status{0, client.bottom - 20, client.right, client.bottom};
        FillRect(ps.hdc, &status, grey);
        DeleteObject(grey);
        TextOut(ps.hdc, 310, client.bottom - 17, "Übertragen der Börsenkurse", 26);
        EndPaint(hwnd, &ps);
        // The frame has WS_CLIPCHILDREN, so its own device context leaves out the MDI client. The
        // blue is therefore drawn through the client's own context, which must be released again.
        HDC dc = GetDC(mdiClient);
        RECT all;
        GetClientRect(mdiClient, &all);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &all, blue);
        DeleteObject(blue);
        ReleaseDC(mdiClient, dc);
        return 0;
    }
    case WM_COMMAND:
        // Modal: the call returns after the dialog has ended, and so does a SendMessage that
        // brought the command here.
        if (wParam == 101) DialogBoxParam(demo, MAKEINTRESOURCE(200), hwnd, reinterpret_cast<FARPROC>(&demoDialog), 0);
        // Leads to WM_DESTROY, whose quit message ends the loop in main.
        if (wParam == 110) DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefFrameProc(hwnd, mdiClient, message, wParam, lParam);
    }
}

// Handles what is waiting and returns at once when the queue is empty, unlike the GetMessage loop
// in main.
void drain() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Registered before the window is created, since LoadMenu below and the dialog command look
    // these up by number.
    RegisterMenu(demo, demoMenu);
    RegisterBitmap(demo, legend);
    RegisterDialogTemplate(demo, everyControl);
    WNDCLASS wc{CS_HREDRAW | CS_VREDRAW,
                demoFrame,
                0,
                0,
                demo,
                0,
                LoadCursor(0, IDC_ARROW),
                HBRUSH(GetStockObject(WHITE_BRUSH)),
                nullptr,
                "KQ_DEMO"};
    RegisterClass(&wc);
    // WM_CREATE runs inside this call, so the MDI client exists before the frame is shown.
    HWND frame = CreateWindow("KQ_DEMO", "Kurslupe  V1.2", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600, 0,
                              LoadMenu(demo, MAKEINTRESOURCE(100)), demo, nullptr);
    ShowWindow(frame, SW_SHOWNORMAL);
    UpdateWindow(frame);

    // Without a folder the program stays interactive until the quit message, whose value becomes
    // the exit code.
    if (argc < 2) {
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return int(msg.wParam);
    }

    QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Lets outstanding paint messages run, so that the picture shows a finished window.
    drain();
    bool ok = platform::windowPicture(frame).save(folder + QStringLiteral("/demo_frame.png"));
    // The dialog is photographed from inside its modal loop, once it waits for input.
    platform::setIdleHook([&](bool blocking) {
        HWND dialog = GetActiveWindow();
        // The active window can also be the frame, which must be neither photographed nor closed
        // here.
        if (!blocking || !platform::isDialogWindow(dialog)) return;
        drain();
        // The save stands before the test of ok, so the dialog is saved even if the frame picture
        // failed.
        ok = platform::windowPicture(dialog).save(folder + QStringLiteral("/demo_dialog.png")) && ok;
        EndDialog(dialog, IDOK);
    });
    // Returns after the hook has ended the dialog, so ok is final by then.
    SendMessage(frame, WM_COMMAND, 101, 0);
    // The hook refers to locals of main and is removed before they go.
    platform::setIdleHook({});
    DestroyWindow(frame);
    return ok ? 0 : 1;
}
