// The test form of the window manager's tests, the dialog procedure that records what it is
// told, and a frame window to own the form.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "win/windows.h"

namespace usertest {

constexpr HINSTANCE app = 7;

struct Event {
    UINT message;
    WPARAM wParam;
    WORD code;
    HWND focus;
};

// One message of the dialog's conversation as a table names it: WM_INITDIALOG with the
// control that gets the focus, WM_COMMAND with the control and its notification code.
struct Note {
    UINT message;
    int id;
    WORD code;
    bool operator==(const Note&) const = default;
};

void PrintTo(const Note& note, std::ostream* out);

// What the dialog procedure of a test sees.
struct Trace {
    std::vector<Event> events;
    std::vector<Note> notes;  // WM_INITDIALOG and WM_COMMAND only
    std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> handler;
    int countMessage(UINT message, WPARAM wParam) const;
    // The notes of these controls (and WM_INITDIALOG), in the order they came.
    std::vector<Note> notesOf(std::initializer_list<int> ids) const;
    // The notes from the one numbered `first` on.
    std::vector<Note> notesFrom(size_t first) const;
};
extern Trace* trace;

// What the recording procedure does without a handler: OK ends the dialog with 11, Cancel
// with 22.
BOOL recordingProcDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
FARPROC proc();

// Template 500: "Formular" with two edits (100, 101), a sorted list (102), radio buttons
// (200-202), a check box (203), an owner-drawn button (600), a scroll bar (300), a static (103)
// and OK, Abbrechen and Hilfe (998).
extern const DialogTemplate form;

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    int runForm(HWND parent = 0, LPARAM param = 0);
    Trace log;
};

// The frame's procedure tells these what it was told, where they are set.
extern std::vector<std::pair<WPARAM, WORD>>* menuSelects;  // WM_MENUSELECT: item, flags
extern std::vector<HWND>* idleFor;                         // the windows WM_ENTERIDLE named
extern std::vector<WPARAM>* frameCommands;

// A shown top-level window of 800 x 600 with the menu; F1 while one of its dialogs waits
// sends that dialog command 998.
HWND makeFrame(HMENU menu = 0);

}  // namespace usertest
