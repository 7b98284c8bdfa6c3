/*
 * Handles the messages of the frame window and draws its status line. Timer ticks and menu
 * selections do not draw; they set clockDue or menuHintId and post statusMessage, and
 * drawStatusLine then reads that shared state. The background is a bitmap rebuilt to the window's
 * width on each WM_SIZE, so a redraw merely copies it and puts the texts on top. WM_PAINT restores
 * the background alone, and the texts come back with the next status message. WM_CREATE has to run
 * first, as it creates the MDI client that the sizing code moves.
 */
#include "main_window.h"

#include <cstdio>
#include <cstring>

#include "app/framework/dialog_base.h"
#include "app/framework/frame_paint.h"
#include "dialog_chains.h"
#include "print/fonts.h"
#include "shutdown.h"
#include "win/dos.h"

HWND mainWindow;
HWND mdiClient;
HBITMAP statusBarBitmap;
HBITMAP separatorBitmap;
UINT statusMessage;
uint16_t menuHintId;
uint16_t clockDue;
DWORD freeMemory;

namespace {

constexpr WORD statusBarResource = 100;
constexpr WORD separatorResource = 101;

// The MDI client: its child id, the popup that lists its windows, the first id of those.
constexpr WORD clientId = 1;
// Counted from 0, so 4 is the popup "Depot" of the command table; a popup inserted before it would
// move the window list to another one.
constexpr int windowListPopup = 4;
// Lies above the highest command id of the menu table, 700, so the ids of child windows cannot
// collide with commands.
constexpr UINT firstChildId = 2000;

// The status line, left to right: the memory figure ending at x 95, a divider at 100, the
// clock from 140, a divider at 300, the menu hint from 310. Bitmap 100 is stretched between
// its fixed 5-pixel edges.
constexpr int memoryTextRight = 95;
constexpr int firstDividerLeft = 100;
constexpr int clockTextLeft = 140;
constexpr int secondDividerLeft = 300;
constexpr int hintTextLeft = 310;
constexpr int dividerWidth = 10;
constexpr int barEdge = 5;
constexpr int barPatternWidth = 64;
constexpr int barMiddleLeft = 6;
constexpr int barMiddleWidth = 20;
constexpr COLORREF statusBackground = RGB(195, 195, 195);

RECT clientRect(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

void onCreate(HWND hwnd) {
    CLIENTCREATESTRUCT client;
    client.hWindowMenu = GetSubMenu(GetMenu(hwnd), windowListPopup);
    client.idFirstChild = firstChildId;
    // Created with no size; onSize gives the client its place above the status line.
    mdiClient = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                             static_cast<HMENU>(clientId), programInstance, &client);
    separatorBitmap = LoadBitmap(programInstance, MAKEINTRESOURCE(separatorResource));
}

// The status line background at width W: the left edge, the stretched middle and the right
// edge of bitmap 100.
void buildStatusBar(HWND hwnd, int width) {
    if (statusBarBitmap) DeleteObject(statusBarBitmap);
    HDC screen = GetDC(hwnd);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP pattern = LoadBitmap(programInstance, MAKEINTRESOURCE(statusBarResource));
    // Made from the window's DC, because a fresh memory DC holds a monochrome bitmap and would
    // yield another one.
    statusBarBitmap = CreateCompatibleBitmap(screen, width, statusLineHeight);
    HGDIOBJ oldSource = SelectObject(source, pattern);
    HGDIOBJ oldTarget = SelectObject(target, statusBarBitmap);
    BitBlt(target, 0, 0, barEdge, statusLineHeight, source, 0, 0, SRCCOPY);
    // Source columns 6 to 25 are stretched up to the right end, and the right edge is then copied
    // over the last 5 pixels. At width 800 the stretch fills x 5 to 799 and the edge replaces x
    // 795 to 799, so the two copies must keep this order.
    StretchBlt(target, barEdge, 0, width - barEdge, statusLineHeight, source, barMiddleLeft, 0, barMiddleWidth,
               statusLineHeight, SRCCOPY);
    BitBlt(target, width - barEdge, 0, barEdge, statusLineHeight, source, barPatternWidth - barEdge, 0, SRCCOPY);
    // Both bitmaps must leave their DCs first: a selected bitmap cannot be deleted, and blitBitmap
    // could not select statusBarBitmap into a DC of its own.
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteObject(pattern);
    DeleteDC(source);
    DeleteDC(target);
    ReleaseDC(hwnd, screen);
}

void onSize(HWND hwnd) {
    RECT r = clientRect(hwnd);
    MoveWindow(mdiClient, 0, 0, r.right, r.bottom - statusLineHeight, TRUE);
    InvalidateRect(hwnd, nullptr, TRUE);
    buildStatusBar(hwnd, r.right);
}

void blitBitmap(HDC hdc, HBITMAP bitmap, int x, int y, int width, int height) {
    if (!bitmap) return;
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(hdc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void paintStatusBackground(HDC hdc, HWND hwnd) {
    RECT r = clientRect(hwnd);
    int top = r.bottom - statusLineHeight;
    blitBitmap(hdc, statusBarBitmap, 0, top, r.right, statusLineHeight);
    blitBitmap(hdc, separatorBitmap, firstDividerLeft, top, dividerWidth, statusLineHeight);
    blitBitmap(hdc, separatorBitmap, secondDividerLeft, top, dividerWidth, statusLineHeight);
}

void onPaint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hwnd, &paint);
    paintStatusBackground(hdc, hwnd);
    EndPaint(hwnd, &paint);
    fillClientBlue(mdiClient);
}

// Texts stand with their top at (20 - h) / 2 into the status line, h the height of the first character.
int statusTextTop(HDC hdc, const char* text) {
    // The font must already be selected, since the height is measured with it. With h = 14 and a
    // client area 560 high the result is 3 + 540 = 543.
    int h = HIWORD(GetTextExtent(hdc, text, 1));
    return (statusLineHeight - h) / 2 + (clientRect(mainWindow).bottom - statusLineHeight);
}

void drawHint(HDC hdc) {
    UINT string = menuHintString(menuHintId);
    if (menuHintId == 0 || string == 0) return;
    char text[128];
    int length = LoadString(programInstance, string, text, sizeof text);
    SetBkColor(hdc, statusBackground);
    TextOut(hdc, hintTextLeft, statusTextTop(hdc, text), text, length);
}

void drawClock(HDC hdc) {
    std::time_t now = dos::time(nullptr);
    std::tm* t = dos::localtime(&now);
    freeMemory = GetFreeSpace(0);
    char text[64];
    SetBkColor(hdc, statusBackground);
    SetTextAlign(hdc, TA_RIGHT);
    int length = std::snprintf(text, sizeof text, "%2.6f MByte", freeMemory / 1024.0 / 1024.0);
    TextOut(hdc, memoryTextRight, statusTextTop(hdc, text), text, length);
    // The memory figure was aligned by its right end; without this reset the clock would end at x
    // 140 instead of starting there.
    SetTextAlign(hdc, TA_LEFT);
    SetTextColor(hdc, RGB(0, 0, 0));
    // tm_mon counts from 0 and tm_year from 1900, hence the + 1 and the remainder: a tm_year of 95
    // prints as 95.
    length = std::snprintf(text, sizeof text, "%02d:%02d:%02d        %02d.%02d.%2d", t->tm_hour, t->tm_min, t->tm_sec,
                           t->tm_mday, t->tm_mon + 1, t->tm_year % 100);
    TextOut(hdc, clockTextLeft, statusTextTop(hdc, text), text, length);
    clockDue = 0;
}

void onMenuSelect(WPARAM item, LPARAM lParam) {
    WORD flags = LOWORD(lParam);
    // Flags of 0xFFFF mean the menu was closed, and for a popup the item is no command id; both
    // clear the hint.
    menuHintId = (flags == 0xFFFF || (flags & MF_POPUP)) ? 0 : item;
    PostMessage(mainWindow, statusMessage, 0, 0);
}

void onEnterIdle(WPARAM wParam, LPARAM lParam) {
    // The owner gets this message while a modal dialog waits for input. The high bit says F1 is
    // down, and the dialog is then sent the command of its help button.
    if (wParam == MSGF_DIALOGBOX && (GetKeyState(VK_F1) & 0x8000))
        PostMessage(static_cast<HWND>(LOWORD(lParam)), WM_COMMAND, IDHELP, 0);
}

}  // namespace

void drawStatusLine() {
    HDC hdc = GetDC(mainWindow);
    // Wipes the old texts, so this comes first. A redraw for a hint alone leaves the clock and
    // memory fields blank until the next timer tick.
    paintStatusBackground(hdc, mainWindow);
    HGDIOBJ oldFont = SelectObject(hdc, smallScreenFont);
    drawHint(hdc);
    if (clockDue == 1) drawClock(hdc);
    SelectObject(hdc, oldFont);
    ReleaseDC(mainWindow, hdc);
}

LRESULT FRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The number is assigned at run time, so it cannot be a case label. Until it is registered it
    // is 0, and the second test keeps message 0 from drawing.
    if (message == statusMessage && statusMessage != 0) {
        drawStatusLine();
        return 0;
    }
    switch (message) {
    case WM_CREATE:
        // CreateWindow has not returned yet at this point, so the handle is stored here for code
        // that runs during creation.
        mainWindow = hwnd;
        onCreate(hwnd);
        return 0;
    case WM_DESTROY:
        shutdown(hwnd);
        PostQuitMessage(0);
        return 0;
    // Not passed on to DefFrameProc, which would stretch the MDI client over the whole client area
    // and cover the status line.
    case WM_SIZE: onSize(hwnd); return 0;
    case WM_PAINT: onPaint(hwnd); return 0;
    case WM_COMMAND: return dispatchCommand(hwnd, wParam, lParam);
    case WM_TIMER:
        if (wParam == statusTimerId) {
            clockDue = 1;
            PostMessage(mainWindow, statusMessage, 0, 0);
        }
        return 0;
    case WM_MENUSELECT: onMenuSelect(wParam, lParam); return 0;
    case WM_ENTERIDLE: onEnterIdle(wParam, lParam); return 0;
    default: return DefFrameProc(hwnd, mdiClient, message, wParam, lParam);
    }
}
