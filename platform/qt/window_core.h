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
#include <variant>
#include <vector>

#include "win/resources.h"
#include "win/user.h"

namespace platform::qt {

enum class Kind {
    Generic,
    Frame,
    MdiClient,
    Dialog,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    OwnerDraw,
    Static,
    Edit,
    ListBox,
    ScrollBar,
    Shade
};

struct ClassInfo {
    std::string name;  // as registered
    WNDCLASS wc{};
    Kind kind = Kind::Generic;
    bool bwcc = false;  // a class of the custom-controls library
};

// What a dialog keeps beyond a window: its procedure, its end and its font.
struct DialogState {
    DIALOGPROC proc = nullptr;
    bool ended = false;
    int result = 0;
    // Set by the modal run that disabled the owner: EndDialog gives the owner back at once,
    // enabled and active, with the focus where it was before the dialog (or on the owner).
    HWND ownerToReturnTo = 0, focusToReturnTo = 0;
    int baseX = 4, baseY = 8;  // dialog base units in pixels: average character width and height
    QFont font;
};

struct ListBoxState {
    std::vector<int> tabStops;    // pixels; a second entry -1 marks one distance repeated
    bool mouseSelecting = false;  // a click is under way; it notifies on release
    int requestedHeight = -1;     // the height the program gave; the list shows the whole lines of it
    int fittedHeight = -1;        // the height it took for them
    bool fitting = false;         // the list is taking its whole-line height
};

struct ScrollBarState {
    int minimum = 0, maximum = 0, position = 0;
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
    std::string text;  // Windows-1252
    HMENU menu = 0;
    std::vector<HWND> children;  // in creation order (the dialog's tab order)

    QPointer<QWidget> widget;  // the window as Qt shows it
    QPointer<QWidget> client;  // its client area (the widget itself, or the part below a menu bar)
    QImage surface;            // retained client picture (windows with a procedure, owner-drawn controls)
    int border = 0;            // pixels of frame drawn around the surface (WS_BORDER)
    bool invalid = false;
    bool erase = false;
    QRect invalidArea;
    bool destroyed = false;
    int calls = 0;        // messages to the window under way (SendMessage nested in its procedure)
    bool silent = false;  // programmatic change in progress: no notification

    // The record of the window's kind, where it keeps more than every window does.
    std::variant<std::monostate, DialogState, ListBoxState, ScrollBarState> state;
};

template <class T>
T* stateOf(Window* w) {
    return w ? std::get_if<T>(&w->state) : nullptr;
}

// ---- the window table ---------------------------------------------------------------
Window* windowOf(HWND hwnd);           // nullptr for no (or a destroyed) window
HWND handleOf(const QWidget* widget);  // the window a widget belongs to (walking up), 0 for none
HWND topLevelOf(HWND hwnd);            // the top-level window of a child
std::vector<HWND> topLevelWindows();
Window* dialogOf(HWND hwnd);  // the dialog a control belongs to (or the dialog itself)

// ---- classes ---------------------------------------------------------------------------
const ClassInfo* findClass(LPCSTR name);
void ensureBuiltinClasses();
void addCustomControlClasses();  // "BorDlg", "BorBtn", ... (custom_controls.cpp decides when)
bool customControlsBuiltIn();
Kind controlKind(const ClassInfo* cls, DWORD style);

// Widgets: made by CreateWindow for each kind (user_widgets.cpp, which hands each control
// class to its own file, see controls.h).
void makeWidget(Window* w, int x, int y, int cx, int cy, void* createParam);
void applyText(Window* w);           // text into the control's widget
bool keepsPicture(const Window* w);  // windows with a procedure, dialogs, owner-drawn buttons, the MDI client
void resizeSurface(Window* w);
// A top-level dialog or message box gets the size it is given as its least and greatest size
// too, so a window manager offers neither resizing nor maximising it; other windows just resize.
void sizeTopLevel(Window* w, QWidget* widget, const QSize& size);
LRESULT builtinProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

// Notifications from controls to their parent: WM_COMMAND with MAKELONG(control, code).
void notifyParent(Window* control, WORD code);

// ---- painting -----------------------------------------------------------------------------
void invalidate(Window* w, const QRect* area, bool erase, bool children);
Window* nextInvalidWindow(HWND filter);
void paintNow(Window* w);  // WM_PAINT (or the control's own drawing) if invalid
void eraseSurface(Window* w, const QRect& area);
QRect invalidAreaOf(const Window* w);  // the invalid area, the whole picture when invalidated whole

// ---- the application -------------------------------------------------------------------------
void ensureApplication();  // a QApplication exists (tests make none of their own)
bool noPersonCanAnswer();  // offscreen and no script: a modal wait would never end

// ---- the queue ------------------------------------------------------------------------------
bool runIdleHooks(bool blocking);  // false when no hook is installed (a loop may then wait)
// The next message in Windows' order; `pump` first lets Qt deliver its input.
bool takeMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool pump = true);
void waitForInput();
void pumpQt();  // Qt input without waiting
void killTimersOf(HWND hwnd);
void removeMessagesOf(HWND hwnd);
void clearQueue();

// ---- dialogs -------------------------------------------------------------------------------------
bool handleDialogKey(Window* dialog, QWidget* target, int key, Qt::KeyboardModifiers mods);
void dialogFocusChanged(QWidget* old, QWidget* now);  // EN_SETFOCUS / EN_KILLFOCUS and the like
int dialogBaseX(HWND control);
// A dialog window of the template with its controls, hidden, or 0 when it cannot be made.
HWND createDialog(HINSTANCE instance, const DialogTemplate& t,
                  HWND owner);  // horizontal base unit of the control's dialog (4 without one)

// A modal window (a dialog or a message box, both dialogs) runs its nested loop here until it
// ends: the owner is disabled meanwhile (and enabled again before the window goes), the owner
// hears WM_ENTERIDLE whenever the loop falls idle, and a window nobody can answer is ended by
// `unattended`. `begin` runs once the window shows (WM_INITDIALOG, a planned answer).
struct ModalRun {
    HWND window = 0;
    HWND owner = 0;            // the top-level window behind it, or 0
    bool idleMessages = true;  // false for DS_NOIDLEMSG
    std::function<void()> begin;
    std::function<void()> unattended;
};
int runModal(const ModalRun& run);
// The window a top-level window disabled under modal windows hands its activation to, as the
// old desktop does when it is clicked: the visible window it owns, or the one in front of that
// when it is disabled in turn; 0 when none stands over it.
HWND modalInFrontOf(HWND owner);
void activateModalInFrontOf(HWND owner);

// ---- input ---------------------------------------------------------------------------------------
void initInputTracking();  // key state, dialog keys and focus notifications from Qt
// How many key, mouse button, wheel and menu events Qt has delivered: the controls answer them
// at once (a click sends its WM_COMMAND), so a wait for input looks here besides the queue.
uint64_t inputSeen();
void setKeyDown(int vk, bool down);
int virtualKeyOf(int qtKey);
void clearKeyState();

// ---- resources -----------------------------------------------------------------------------------
QPixmap bitmapPixmap(HINSTANCE instance, int id);  // a bitmap resource, white where it has no pixels
QPixmap iconPixmap(HICON icon);                    // a loaded icon, transparent where it has no pixels

// Strip the "&" mnemonic markers of a Windows label ("&&" stays one "&").
std::string withoutMnemonics(const std::string& text);

}  // namespace platform::qt
