// The scripted user: drives real dialogs on the offscreen Qt platform the way a person would.
//
// Dialogs are modal loops nested inside the code under test, so a script is a queue of steps
// that the user carries out one at a time whenever a message loop of the program has nothing
// to do (a modal dialog or message box waiting for input, GetMessage about to wait, or
// PeekMessage finding the queue empty during a long operation). Message boxes are answered
// from a separate queue of planned answers; each box is recorded. A box nobody planned for,
// or a dialog still waiting when the script has run out, fails the test and is answered with
// its default (Cancel for a dialog) so the test ends.
//
//     platform::testing::ScriptedUser user;
//     user.then([&] { user.type(2000, "1F1"); })
//         .then([&] { user.tab(); })          // leaving the field checks it
//         .answer(IDOK)                        // ... and the rejection is acknowledged
//         .then([&] { user.click(IDCANCEL); });
//     int result = user.run([&] { return runModal(mainWindow, &dialog); });
//
// Texts are Windows-1252 bytes, as everywhere in the program.
#pragma once

#include <QImage>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "win/user.h"

namespace platform::testing {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT flags;
    bool customControls;  // BWCCMessageBox
    int answer;
    bool planned;
};

class ScriptedUser {
public:
    ScriptedUser();
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // ---- planning ----
    ScriptedUser& then(std::function<void()> step);  // one step at the next idle point
    // One step that waits for a loop waiting for input: it is not taken by the queue
    // draining of a long operation (PeekMessage), so it sees the operation finished.
    ScriptedUser& thenWhenWaiting(std::function<void()> step);
    ScriptedUser& answer(int button);  // the answer to the next message box

    // ---- running: `f` runs with the script in force; afterwards every step must have run ----
    template <class F>
    auto run(F&& f) {
        begin();
        if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
            f();
            finish();
        } else {
            auto result = f();
            finish();
            return result;
        }
    }

    // ---- acting (inside steps) ----
    HWND dialog() const;                 // the dialog (or window) the person looks at
    HWND item(int id) const;             // a control of that dialog
    void click(int id);                  // left click in the middle of a control
    void clickWindow(HWND hwnd);         // its window activated first, as a window manager does
    void rightClick(POINT clientPoint);  // right click at a point of the dialog's client area
    void rightClickWindow(HWND hwnd, POINT clientPoint);
    void focus(int id);                               // click into a control (an edit keeps its text)
    void type(int id, std::string_view text);         // into a field, after its text
    void replaceText(int id, std::string_view text);  // select the field's text and type over it
    void typeKeys(std::string_view text);             // keystrokes to the focus
    void tab(bool backwards = false);
    void key(int virtualKey, bool shift = false);  // press and release a key at the focus
    void enter() { key(VK_RETURN); }
    void escape() { key(VK_ESCAPE); }
    void pressF1();                      // held down until the next idle point has passed
    void selectLine(int id, int index);  // click a list line
    void doubleClickLine(int id, int index);
    void scroll(int id, WORD code);  // one scroll bar action (SB_LINEDOWN, SB_PAGEUP, ...)
    void closeBox();                 // the dialog's close box

    // menus of a frame window
    void openMenu(HWND frame, int popup);
    void hoverMenuItem(WORD id);
    void chooseMenuItem(WORD id);
    void closeMenu();

    // ---- reading ----
    std::string caption() const;
    std::string text(int id) const;
    std::vector<std::string> lines(int id) const;
    int selectedLine(int id) const;  // LB_ERR for none
    bool checked(int id) const;
    bool enabled(int id) const;
    bool visible(int id) const;
    int focusId() const;  // id of the control with the focus, -1 for none in the dialog
    std::string accessibleName(int id) const;
    std::string accessibleDescription(int id) const;  // what assistive technology says the control shows
    QImage picture(int id) const;                     // the surface of an owner-drawn control
    COLORREF pixel(int id, int x, int y) const;

    const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
    size_t stepsLeft() const { return steps_.size() - nextStep_; }

private:
    void begin();
    void finish();
    void idle(bool blocking);

    struct Step {
        std::function<void()> action;
        bool waitingOnly;
    };
    std::vector<Step> steps_;
    size_t nextStep_ = 0;
    std::vector<int> answers_;
    size_t nextAnswer_ = 0;
    std::vector<MessageBoxRecord> boxes_;
    bool releaseF1_ = false;
    bool running_ = false;
    int stalls_ = 0;
};

}  // namespace platform::testing
