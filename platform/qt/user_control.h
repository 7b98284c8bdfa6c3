// Control interface of the window manager for the platform itself, its tests and tools (the
// scripted user, the help viewer, screenshots). Never used by the system's code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/user.h"

class QImage;
class QWidget;

namespace platform {

// Called whenever a message loop of the program has nothing to do: `blocking` is true when
// the loop would now wait for input (GetMessage, a modal dialog or message box), false when
// PeekMessage found the queue empty. One hook at a time; an empty function removes it.
using IdleHook = std::function<void(bool blocking)>;
void setIdleHook(IdleHook hook);

// A message box about to wait for its answer. The hook returns the button id to press
// (IDOK, IDYES, ...), or 0 to let the person at the screen answer.
struct MessageBoxInfo {
    HWND owner;
    std::string text;  // Windows-1252, "\n" between lines
    std::string caption;
    UINT flags;
    bool customControls;  // BWCCMessageBox rather than MessageBox
    int defaultAnswer;    // the button Enter would press
};
using MessageBoxHook = std::function<int(const MessageBoxInfo&)>;
void setMessageBoxHook(MessageBoxHook hook);

// WinHelp goes to a replaceable handler. The default one records the call and returns TRUE.
struct WinHelpCall {
    HWND hwnd;
    std::string file;
    UINT command;
    DWORD data;
};
using WinHelpHandler = std::function<BOOL(HWND hwnd, LPCSTR file, UINT command, DWORD data)>;
void setWinHelpHandler(WinHelpHandler handler);  // empty: back to the recording default
const std::vector<WinHelpCall>& recordedWinHelpCalls();
void clearRecordedWinHelpCalls();

// The cursor the program set last (IDC_ARROW, IDC_WAIT as numbers 32512...).
int currentCursorId();

// Bridges to Qt for the platform's own tools.
QWidget* widgetOf(HWND hwnd);
HWND windowOfWidget(const QWidget* widget);
bool isDialogWindow(HWND hwnd);
bool isMessageBox(HWND hwnd);  // a dialog made by MessageBox or BWCCMessageBox
std::string windowClassName(HWND hwnd);
DWORD windowStyle(HWND hwnd);

// A list box line as it is drawn: its pieces between tabs (Windows-1252), each with its x in the
// list's viewport and the pixels of it shown, where the piece after it may cut it; and the
// height of the list's rows.
struct ListLinePiece {
    std::string text;
    int x, width;
};
std::vector<ListLinePiece> listLinePieces(HWND list, int index);
int listRowHeight(HWND list);

// What GDI draws while a trace runs: every text with the rectangle of its cell (as OPAQUE fills
// it) and every line of LineTo and Polyline, in device pixels of the context's target (a
// window's client area, a printer's page). For tests that measure texts against their columns.
struct TracedText {
    int target;        // what it was drawn on: the window's handle, -1 for a printer's page
    std::string text;  // Windows-1252
    int left, top, right, bottom;
};
struct TracedLine {
    int target;
    int x1, y1, x2, y2;
};
struct DrawingTrace {
    std::vector<TracedText> texts;
    std::vector<TracedLine> lines;
};
void startDrawingTrace();
DrawingTrace stopDrawingTrace();

// The window as a person sees it: a top-level window with its caption bar above it (for
// screenshots; Qt's grab shows only the inside).
QImage windowPicture(HWND hwnd);

// Makes the Qt application when the host has not (tests).
void ensureQtApplication();

// Destroys every window that is left (between tests) and clears the queue and the timers.
void resetWindows();

}  // namespace platform
