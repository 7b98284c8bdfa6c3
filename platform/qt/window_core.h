// Inside of the window manager: the window table, the classes, the queue and the widgets
// that stand for windows. Internal to platform/qt.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "win/user.h"

namespace platform::qt {

enum class Kind { Generic, Frame, MdiClient, Dialog, PushButton, CheckBox, RadioButton, GroupBox, OwnerDraw,
                  Static, Edit, ListBox, ScrollBar, Shade };

struct ClassInfo {
    std::string name;   // as registered
    WNDCLASS wc{};
    Kind kind = Kind::Generic;
    bool bwcc = false;  // a class of the custom-controls library
};

struct Window {
    HWND hwnd = 0;
    const ClassInfo* cls = nullptr;
    Kind kind = Kind::Generic;
    WNDPROC proc = nullptr;
    HWND parent = 0;
    HWND owner = 0;
    WORD id = 0;
    DWORD style = 0;
    HINSTANCE instance = 0;
    std::string text;              // Windows-1252
    HMENU menu = 0;
    std::vector<HWND> children;    // in creation order (the dialog's tab order)

    QPointer<QWidget> widget;      // the window as Qt shows it
    QPointer<QWidget> client;      // its client area (the widget itself, or the part below a menu bar)
    QImage surface;                // retained client picture (windows with a procedure, owner-drawn controls)
    int border = 0;                // pixels of frame drawn around the surface (WS_BORDER)
    bool invalid = false;
    bool erase = false;
    QRect invalidArea;

    // dialogs
    DIALOGPROC dialogProc = nullptr;
    bool ended = false;
    int result = 0;
    int baseX = 4, baseY = 8;      // dialog base units in pixels: average character width and height
    QFont font;
    bool destroyed = false;

    // controls
    std::vector<int> tabStops;     // list boxes: pixels
    int scrollMin = 0, scrollMax = 0, scrollPos = 0;
    bool silent = false;           // programmatic change in progress: no notification
    bool mouseSelecting = false;   // list boxes: a click is under way; it notifies on release
};

// ---- the window table ---------------------------------------------------------------
Window* windowOf(HWND hwnd);                   // nullptr for no (or a destroyed) window
HWND handleOf(const QWidget* widget);          // the window a widget belongs to (walking up), 0 for none
HWND topLevelOf(HWND hwnd);                    // the top-level window of a child
std::vector<HWND> topLevelWindows();
Window* dialogOf(HWND hwnd);                   // the dialog a control belongs to (or the dialog itself)

// ---- classes ---------------------------------------------------------------------------
const ClassInfo* findClass(LPCSTR name);
void ensureBuiltinClasses();
Kind controlKind(const ClassInfo* cls, DWORD style);

// Widgets: made by CreateWindow for each kind.
void makeWidget(Window* w, int x, int y, int cx, int cy, void* createParam);
void applyText(Window* w);                     // text into the control's widget
void resizeSurface(Window* w);
LRESULT builtinProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

// Notifications from controls to their parent: WM_COMMAND with MAKELONG(control, code).
void notifyParent(Window* control, WORD code);

// ---- painting -----------------------------------------------------------------------------
void invalidate(Window* w, const QRect* area, bool erase, bool children);
Window* nextInvalidWindow(HWND filter);
void paintNow(Window* w);                      // WM_PAINT (or the control's own drawing) if invalid
void eraseSurface(Window* w, const QRect& area);

// ---- the application -------------------------------------------------------------------------
void ensureApplication();                      // a QApplication exists (tests make none of their own)
bool noPersonCanAnswer();                      // offscreen and no script: a modal wait would never end

// ---- the queue ------------------------------------------------------------------------------
bool runIdleHooks(bool blocking);             // false when no hook is installed (a loop may then wait)
bool takeMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove);
void waitForInput();
void pumpQt();                                 // Qt input without waiting
void killTimersOf(HWND hwnd);
void removeMessagesOf(HWND hwnd);
void clearQueue();

// ---- dialogs -------------------------------------------------------------------------------------
bool handleDialogKey(Window* dialog, QWidget* target, int key, Qt::KeyboardModifiers mods);
void initFocusTracking();
void clickRadio(Window* radio);                // the automatic radio button rule
QPixmap bitmapPixmap(HINSTANCE instance, int id);

// Key state for GetKeyState, kept from Qt's key events.
void setKeyDown(int vk, bool down);
int virtualKeyOf(int qtKey);

// Strip the "&" mnemonic markers of a Windows label ("&&" stays one "&").
std::string withoutMnemonics(const std::string& text);

}  // namespace platform::qt
