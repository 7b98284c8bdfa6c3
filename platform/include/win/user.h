// USER: windows, messages, dialogs, controls, menus, timers, message boxes and help, as the
// Windows 3.1 programming interface offers them to the system's code. The numbers of
// messages, styles, notifications and results are the ones Windows uses, so that values
// that travel in files or in lParam packing keep their meaning.
//
// Message packing is Win16's: WM_COMMAND has wParam = id and lParam = MAKELONG(control, code);
// WM_VSCROLL has wParam = code and lParam = MAKELONG(position, scroll bar); WM_MENUSELECT has
// wParam = item id and lParam = MAKELONG(flags, menu).
#pragma once

#include "types.h"

// ---- window messages ----------------------------------------------------------------------
enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_CTLCOLOR = 0x0019,
    WM_SETCURSOR = 0x0020,
    WM_NEXTDLGCTL = 0x0028,
    WM_DRAWITEM = 0x002B,
    WM_SETFONT = 0x0030,
    WM_GETFONT = 0x0031,
    WM_CONTEXTMENU = 0x007B,  // the context-menu key or Shift+F10 (lParam -1), as later Windows sends it
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_INITMENU = 0x0116,
    WM_INITMENUPOPUP = 0x0117,
    WM_MENUSELECT = 0x011F,
    WM_ENTERIDLE = 0x0121,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MDICREATE = 0x0220,
    WM_MDIDESTROY = 0x0221,
    WM_MDIACTIVATE = 0x0222,
    WM_MDIGETACTIVE = 0x0229,
    WM_DDE_INITIATE = 0x03E0,
    WM_DDE_TERMINATE = 0x03E1,
    WM_DDE_ADVISE = 0x03E2,
    WM_DDE_UNADVISE = 0x03E3,
    WM_DDE_ACK = 0x03E4,
    WM_DDE_DATA = 0x03E5,
    WM_DDE_REQUEST = 0x03E6,
    WM_DDE_POKE = 0x03E7,
    WM_DDE_EXECUTE = 0x03E8,
    WM_USER = 0x0400,
};

// ---- window styles --------------------------------------------------------------------------
// Style bits are plain constants (not enumerators) so that styles of different kinds combine.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000u;
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CHILD = 0x40000000u;
inline constexpr DWORD WS_MINIMIZE = 0x20000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_DISABLED = 0x08000000u;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000u;
inline constexpr DWORD WS_CAPTION = 0x00C00000u;
inline constexpr DWORD WS_BORDER = 0x00800000u;
inline constexpr DWORD WS_DLGFRAME = 0x00400000u;
inline constexpr DWORD WS_VSCROLL = 0x00200000u;
inline constexpr DWORD WS_HSCROLL = 0x00100000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u;
inline constexpr DWORD WS_THICKFRAME = 0x00040000u;
inline constexpr DWORD WS_GROUP = 0x00020000u;
inline constexpr DWORD WS_TABSTOP = 0x00010000u;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    0x00CF0000u;  // overlapped, caption, system menu, thick frame, min and max box
inline constexpr DWORD WS_POPUPWINDOW = 0x80880000u;

// dialog styles
inline constexpr DWORD DS_ABSALIGN = 0x01;
inline constexpr DWORD DS_SYSMODAL = 0x02;
inline constexpr DWORD DS_LOCALEDIT = 0x20;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_NOIDLEMSG = 0x100;

// class styles
inline constexpr DWORD CS_VREDRAW = 0x0001;
inline constexpr DWORD CS_HREDRAW = 0x0002;
inline constexpr DWORD CS_DBLCLKS = 0x0008;
inline constexpr DWORD CS_OWNDC = 0x0020;
inline constexpr DWORD CS_CLASSDC = 0x0040;
inline constexpr DWORD CS_PARENTDC = 0x0080;
inline constexpr DWORD CS_SAVEBITS = 0x0800;

#define CW_USEDEFAULT ((int)(short)0x8000)

// ---- buttons ----------------------------------------------------------------------------------
inline constexpr DWORD BS_PUSHBUTTON = 0x00;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
inline constexpr DWORD BS_CHECKBOX = 0x02;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x03;
inline constexpr DWORD BS_RADIOBUTTON = 0x04;
inline constexpr DWORD BS_3STATE = 0x05;
inline constexpr DWORD BS_AUTO3STATE = 0x06;
inline constexpr DWORD BS_GROUPBOX = 0x07;
inline constexpr DWORD BS_USERBUTTON = 0x08;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
inline constexpr DWORD BS_OWNERDRAW = 0x0B;
inline constexpr DWORD BS_LEFTTEXT = 0x20;
enum : WORD {
    BN_CLICKED = 0,
    BN_PAINT = 1,
    BN_HILITE = 2,
    BN_UNHILITE = 3,
    BN_DISABLE = 4,
    BN_DOUBLECLICKED = 5,
};
enum : UINT {
    BM_GETCHECK = WM_USER + 0,
    BM_SETCHECK = WM_USER + 1,
    BM_GETSTATE = WM_USER + 2,
    BM_SETSTATE = WM_USER + 3,
    BM_SETSTYLE = WM_USER + 4,
};
enum : UINT { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

// ---- edit controls ---------------------------------------------------------------------------
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_OEMCONVERT = 0x0400;
inline constexpr DWORD ES_READONLY = 0x0800;
enum : WORD {
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    EN_UPDATE = 0x0400,
    EN_ERRSPACE = 0x0500,
    EN_MAXTEXT = 0x0501,
};
enum : UINT {
    EM_GETSEL = WM_USER + 0,     // result MAKELONG(start, end)
    EM_SETSEL = WM_USER + 1,     // lParam MAKELONG(start, end); end 0x7FFF or beyond: to the end
    EM_GETMODIFY = WM_USER + 8,  // TRUE only after the user changed the text
    EM_SETMODIFY = WM_USER + 9,
    EM_GETLINECOUNT = WM_USER + 10,
    EM_LINELENGTH = WM_USER + 17,
    EM_REPLACESEL = WM_USER + 18,
    EM_GETLINE = WM_USER + 20,
    EM_LIMITTEXT = WM_USER + 21,  // wParam maximum length; 0 for no limit
    EM_CANUNDO = WM_USER + 22,
    EM_UNDO = WM_USER + 23,
};

// ---- list boxes ------------------------------------------------------------------------------
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOREDRAW = 0x0004;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_USETABSTOPS = 0x0080;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LBS_MULTICOLUMN = 0x0200;
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
inline constexpr DWORD LBS_STANDARD = 0x00A00003u;  // notify, sort, vertical scroll bar, border
enum : UINT {
    LB_ADDSTRING = WM_USER + 1,
    LB_INSERTSTRING = WM_USER + 2,  // wParam index, (WPARAM)-1 appends
    LB_DELETESTRING = WM_USER + 3,
    LB_RESETCONTENT = WM_USER + 5,
    LB_SETSEL = WM_USER + 6,
    LB_SETCURSEL = WM_USER + 7,  // no LBN_SELCHANGE; (WPARAM)-1 removes the selection
    LB_GETSEL = WM_USER + 8,
    LB_GETCURSEL = WM_USER + 9,
    LB_GETTEXT = WM_USER + 10,  // lParam: buffer
    LB_GETTEXTLEN = WM_USER + 11,
    LB_GETCOUNT = WM_USER + 12,
    LB_SELECTSTRING = WM_USER + 13,
    LB_DIR = WM_USER + 14,
    LB_GETTOPINDEX = WM_USER + 15,
    LB_FINDSTRING = WM_USER + 16,  // wParam start index ((WPARAM)-1: from the top), lParam prefix
    LB_GETSELCOUNT = WM_USER + 17,
    LB_GETSELITEMS = WM_USER + 18,
    LB_SETTABSTOPS = WM_USER + 19,  // wParam count, lParam int16_t array in dialog units
    LB_SETTOPINDEX = WM_USER + 24,
    LB_GETITEMDATA = WM_USER + 26,
    LB_SETITEMDATA = WM_USER + 27,
};
enum : int { LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2 };
enum : WORD {
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    LBN_SELCANCEL = 3,
    LBN_SETFOCUS = 4,
    LBN_KILLFOCUS = 5,
};

// ---- static controls -------------------------------------------------------------------------
inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
inline constexpr DWORD SS_ICON = 0x03;
inline constexpr DWORD SS_BLACKRECT = 0x04;
inline constexpr DWORD SS_GRAYRECT = 0x05;
inline constexpr DWORD SS_WHITERECT = 0x06;
inline constexpr DWORD SS_BLACKFRAME = 0x07;
inline constexpr DWORD SS_GRAYFRAME = 0x08;
inline constexpr DWORD SS_WHITEFRAME = 0x09;
inline constexpr DWORD SS_SIMPLE = 0x0B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
inline constexpr DWORD SS_NOPREFIX = 0x80;

// ---- scroll bars -----------------------------------------------------------------------------
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };
enum : WORD {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// ---- owner drawing -------------------------------------------------------------------------------
enum : UINT { ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4 };
enum : UINT { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : UINT { ODS_SELECTED = 1, ODS_GRAYED = 2, ODS_DISABLED = 4, ODS_CHECKED = 8, ODS_FOCUS = 0x10 };

// lParam of WM_DRAWITEM. hDC draws into the control's own picture; rcItem is its client area.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// ---- windows and classes -------------------------------------------------------------------------
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// lParam of WM_CREATE.
struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    DWORD style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// The creation parameter of an "MDICLIENT" window.
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    UINT idFirstChild;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

#define HWND_BROADCAST ((HWND)0xFFFF)  // SendMessage/PostMessage to every top-level window

BOOL RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_NORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8,
    SW_RESTORE = 9
};
BOOL ShowWindow(HWND hwnd, int command);  // TRUE when the window was visible before
BOOL IsWindowVisible(HWND hwnd);
void UpdateWindow(HWND hwnd);                                  // paints what is invalid now
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // rect 0: the whole client area
void ValidateRect(HWND hwnd, const RECT* rect);
void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
void GetClientRect(HWND hwnd, RECT* rect);
void GetWindowRect(HWND hwnd, RECT* rect);     // screen coordinates
BOOL ScreenToClient(HWND hwnd, POINT* point);  // screen coordinates into the window's client area
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // TRUE when the window was disabled before
BOOL IsWindowEnabled(HWND hwnd);
void SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);  // characters copied, cut to size - 1
int GetWindowTextLength(HWND hwnd);
HWND GetParent(HWND hwnd);

enum : UINT { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5 };
HWND GetWindow(HWND hwnd, UINT relation);

HWND SetFocus(HWND hwnd);  // the window that had the focus
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);

// ---- messages --------------------------------------------------------------------------------
enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1, PM_NOYIELD = 2 };

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);  // FALSE for WM_QUIT
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Asleep until a message waits in the queue or `milliseconds` have passed (the Win32 call, for
// a program that waits on no objects: `count` 0, any wake mask). WAIT_OBJECT_0 when a message
// waits, WAIT_TIMEOUT otherwise; on the virtual clock the time moves on by `milliseconds`
// unless a message waits at once.
enum : DWORD { WAIT_OBJECT_0 = 0, WAIT_TIMEOUT = 258, INFINITE = 0xFFFFFFFF };
enum : DWORD { QS_ALLINPUT = 0x04FF };
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);
UINT RegisterWindowMessage(LPCSTR name);  // 0xC000..0xFFFF, the same id for the same name
DWORD GetMessageTime();

// ---- timers --------------------------------------------------------------------------------------
UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC procedure);  // 0 when no timer is left
BOOL KillTimer(HWND hwnd, UINT id);

// ---- keyboard, mouse and cursor ------------------------------------------------------------------
enum : int {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_CANCEL = 0x03,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_APPS = 0x5D,  // the context-menu key
    VK_F1 = 0x70,
    VK_F2,
    VK_F3,
    VK_F4,
    VK_F5,
    VK_F6,
    VK_F7,
    VK_F8,
    VK_F9,
    VK_F10,
    VK_F11,
    VK_F12,
};
short GetKeyState(int virtualKey);  // top bit set while the key is down
short GetAsyncKeyState(int virtualKey);

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);  // instance 0: the system cursors above
HCURSOR SetCursor(HCURSOR cursor);                    // the cursor shown before
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL GetCursorPos(POINT* point);

// ---- menus, accelerators and strings ---------------------------------------------------------------
enum : UINT {
    MF_INSERT = 0x0000,
    MF_CHANGE = 0x0080,
    MF_APPEND = 0x0100,
    MF_DELETE = 0x0200,
    MF_REMOVE = 0x1000,
    MF_BYCOMMAND = 0x0000,
    MF_BYPOSITION = 0x0400,
    MF_SEPARATOR = 0x0800,
    MF_ENABLED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_UNCHECKED = 0x0000,
    MF_CHECKED = 0x0008,
    MF_STRING = 0x0000,
    MF_BITMAP = 0x0004,
    MF_POPUP = 0x0010,
    MF_MENUBARBREAK = 0x0020,
    MF_MENUBREAK = 0x0040,
    MF_HILITE = 0x0080,
    MF_OWNERDRAW = 0x0100,
    MF_SYSMENU = 0x2000,
    MF_HELP = 0x4000,
    MF_MOUSESELECT = 0x8000,
};
enum : UINT { MSGF_DIALOGBOX = 0, MSGF_MESSAGEBOX = 1, MSGF_MENU = 2 };

HMENU LoadMenu(HINSTANCE instance, LPCSTR name);  // 0 when the program has no such menu
HMENU GetSubMenu(HMENU menu, int position);
HMENU GetMenu(HWND hwnd);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // (UINT)-1 for a popup or a bad position
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
BOOL DestroyMenu(HMENU menu);
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);     // the program has none: an empty table
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);  // 0: not translated
BOOL TranslateMDISysAccel(HWND mdiClient, MSG* msg);
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);  // 0 when the table has no such string

// ---- dialogs ---------------------------------------------------------------------------------------
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Runs the dialog of the template modally over `parent` (disabled meanwhile) and returns the
// value given to EndDialog; -1 when the template does not exist or the window cannot be made.
// The dialog procedure gets WM_INITDIALOG with `param` in lParam before any other routed message.
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, FARPROC dialogProc, LPARAM param);
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, FARPROC dialogProc);
void EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Leading blanks, an optional '-' when signed, then decimal digits; *translated FALSE (and 0)
// when the text holds anything else or the value does not fit.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND dialog, int id, UINT check);
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
UINT IsDlgButtonChecked(HWND dialog, int id);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units of the dialog's font to pixels.
void MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();

// ---- scroll bars -------------------------------------------------------------------------------------
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);  // the previous position
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);

// ---- directory lists ---------------------------------------------------------------------------------
enum : UINT {
    DDL_READWRITE = 0x0000,
    DDL_READONLY = 0x0001,
    DDL_HIDDEN = 0x0002,
    DDL_SYSTEM = 0x0004,
    DDL_DIRECTORY = 0x0010,
    DDL_ARCHIVE = 0x0020,
    DDL_POSTMSGS = 0x2000,
    DDL_DRIVES = 0x4000,
    DDL_EXCLUSIVE = 0x8000,
};
// Fills list `listId` with the files matching `pathSpec` (a DOS path with a pattern, e.g.
// "\kq_daten\depot\*.qxd"), with the subdirectories as "[name]" and the drives as "[-c-]" as
// `attributes` ask; changes the current drive and directory to the path's own and writes
// "C:\KQ_DATEN\DEPOT" into `staticId` (0: none). pathSpec is rewritten to the bare pattern.
// 0 when the path does not exist.
int DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT attributes);
// The selected line of `listId` as a name: a file as it stands, a directory as "NAME\", a
// drive as "C:". TRUE when it is a directory or drive.
BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listId);

// ---- message boxes -----------------------------------------------------------------------------------
enum : UINT {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_ICONHAND = 0x0010,
    MB_ICONSTOP = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONASTERISK = 0x0040,
    MB_ICONINFORMATION = 0x0040,
    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
    MB_TYPEMASK = 0x000F,
    MB_ICONMASK = 0x00F0,
    MB_DEFMASK = 0x0F00,
};
// The button pressed: IDOK, IDCANCEL, IDYES, IDNO ...; "\n" in the text breaks the line.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
void MessageBeep(UINT type);

// ---- help -----------------------------------------------------------------------------------------------
enum : UINT {
    HELP_CONTEXT = 0x0001,
    HELP_QUIT = 0x0002,
    HELP_INDEX = 0x0003,
    HELP_CONTENTS = 0x0003,
    HELP_HELPONHELP = 0x0004,
    HELP_SETINDEX = 0x0005,
    HELP_KEY = 0x0101
};
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);

// ---- screen ---------------------------------------------------------------------------------------------
enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXVSCROLL = 2,
    SM_CYHSCROLL = 3,
    SM_CYCAPTION = 4,
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CYMENU = 15
};
int GetSystemMetrics(int index);
