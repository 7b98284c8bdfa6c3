/*
 * Records what a dialog and its owner window are told, so that tests can compare the messages with
 * a table. SetUp registers the form and points the shared trace at the fixture's log; runForm then
 * runs the dialog with a procedure that writes each message of interest there before a test's
 * handler or the default answers it. The frame's procedure reports through separate pointers,
 * which a test sets before the run and clears afterwards.
 */
#include "form_fixture.h"

#include <algorithm>

#include "platform/clock.h"
#include "user_control.h"

namespace usertest {

Trace* trace = nullptr;

// GoogleTest finds this overload through the namespace of Note and uses it in failure messages.
// The stream goes back to decimal at the end, as std::hex would otherwise stick to later numbers.
void PrintTo(const Note& note, std::ostream* out) {
    const char* name = note.message == WM_INITDIALOG ? "WM_INITDIALOG"
                       : note.message == WM_COMMAND  ? "WM_COMMAND"
                                                     : "message";
    *out << "{" << name << ", " << note.id << ", 0x" << std::hex << note.code << std::dec << "}";
}

int Trace::countMessage(UINT message, WPARAM wParam) const {
    int n = 0;
    for (const Event& e : events) n += e.message == message && e.wParam == wParam;
    return n;
}

// WM_INITDIALOG passes whatever its id, so notesOf({102, IDOK}) still begins with {WM_INITDIALOG,
// 100, 0}.
std::vector<Note> Trace::notesOf(std::initializer_list<int> ids) const {
    std::vector<Note> out;
    for (const Note& n : notes)
        if (n.message == WM_INITDIALOG || std::find(ids.begin(), ids.end(), n.id) != ids.end()) out.push_back(n);
    return out;
}

// The clamp keeps the start iterator inside the vector: with 3 notes, a first of 5 gives an empty
// result.
std::vector<Note> Trace::notesFrom(size_t first) const {
    return {notes.begin() + std::ptrdiff_t(std::min(first, notes.size())), notes.end()};
}

// TRUE for WM_INITDIALOG leaves the first focus to the dialog manager.
BOOL recordingProcDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(hwnd, wParam == IDOK ? 11 : 22);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

namespace {

// Recording comes before the handler, so a handler already finds its own message in the trace. The
// trace pointer is not tested for null here: it must be set before a dialog with this procedure
// runs.
BOOL recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG || message == WM_COMMAND || message == WM_VSCROLL || message == WM_DRAWITEM ||
        message == WM_RBUTTONDOWN)
        trace->events.push_back({message, wParam, HIWORD(lParam), GetFocus()});
    // wParam holds the window that is to get the focus; its control id is noted, since handles
    // differ from run to run.
    if (message == WM_INITDIALOG) trace->notes.push_back({message, GetDlgCtrlID(HWND(wParam)), 0});
    if (message == WM_COMMAND) trace->notes.push_back({message, int(wParam), HIWORD(lParam)});
    // A handler replaces the default entirely. One that still wants OK and Cancel to end the
    // dialog must do so itself or call recordingProcDefault.
    if (trace->handler) return trace->handler(hwnd, message, wParam, lParam);
    return recordingProcDefault(hwnd, message, wParam, lParam);
}

}  // namespace

FARPROC proc() { return reinterpret_cast<FARPROC>(&recordingProc); }

// Edit 100 is the first control with WS_TABSTOP and so gets the first focus. WS_GROUP on 200 and
// again on 203 bounds the radio buttons, so 200 to 202 switch each other off.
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

void Dialogs::SetUp() {
    RegisterDialogTemplate(app, form);
    trace = &log;
    platform::clock::useVirtual();
}

// The log dies with the fixture, so the global pointer must not outlast it.
void Dialogs::TearDown() {
    trace = nullptr;
    platform::resetWindows();
}

// Returns what EndDialog was given: without a handler, 11 for OK and 22 for Cancel.
int Dialogs::runForm(HWND parent, LPARAM param) {
    return DialogBoxParam(app, MAKEINTRESOURCE(500), parent, proc(), param);
}

// Null means not recorded. A test points these at its own local vectors and has to reset them
// before those go out of scope.
std::vector<std::pair<WPARAM, WORD>>* menuSelects = nullptr;
std::vector<HWND>* idleFor = nullptr;
std::vector<WPARAM>* frameCommands = nullptr;

namespace {

LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MENUSELECT && menuSelects) menuSelects->push_back({wParam, LOWORD(lParam)});
    if (message == WM_ENTERIDLE && idleFor) idleFor->push_back(HWND(LOWORD(lParam)));
    if (message == WM_COMMAND && frameCommands) frameCommands->push_back(wParam);
    // The high bit of GetKeyState means the key is down. The command is posted, so the dialog's
    // own loop picks it up, and its lParam of 0 tells it from a button's click.
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && (GetKeyState(VK_F1) & 0x8000))
        PostMessage(HWND(LOWORD(lParam)), WM_COMMAND, 998, 0);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

HWND makeFrame(HMENU menu) {
    // A class name can be registered only once, while many tests in the process make frames. A
    // failed registration leaves this false, so the next call tries again.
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

}  // namespace usertest
