/*
 * Plays a queue of test steps against live dialogs by hooking into the program's idle points and
 * its message boxes. Each idle call carries out at most one step, and a step sends Qt mouse and
 * key events or window messages to the dialog in front, which dialog() finds anew each time.
 * Message boxes take their answers from a second queue, in order, independent of the steps. When
 * the steps run out while a loop still waits, idle() ends that loop by increasingly firm means.
 * The reading functions query the same dialog and its controls at the moment they are called.
 */
#include "scripted_user.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include "ansi.h"
#include "surface.h"
#include "user_control.h"

namespace platform::testing {
namespace {

using platform::qt::fromAnsi;
using platform::qt::toAnsi;

QWidget* widget(HWND hwnd) { return platform::widgetOf(hwnd); }

Qt::Key qtKey(int vk) {
    // The ranges rest on both key sets numbering these keys consecutively: VK_F5 is VK_F1 + 4 and
    // becomes Key_F1 + 4, which is Key_F5.
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key(Qt::Key_F1 + (vk - VK_F1));
    if (vk >= 'A' && vk <= 'Z') return Qt::Key(Qt::Key_A + (vk - 'A'));
    if (vk >= '0' && vk <= '9') return Qt::Key(Qt::Key_0 + (vk - '0'));
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_TAB: return Qt::Key_Tab;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_SPACE: return Qt::Key_Space;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_APPS: return Qt::Key_Menu;
    // A key missing from the table is still sent, as Key_unknown, and no failure is reported; add
    // it here before a script uses it.
    default: return Qt::Key_unknown;
    }
}

// Keystrokes for a text: ASCII through the test library, other characters as the key events a
// German keyboard produces (key code of the capital, the character as text).
void keystrokes(QWidget* target, const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F) {
            QTest::keyClick(target, char(ch.unicode()));
            continue;
        }
        // For example ä (U+00E4) has the capital Ä (U+00C4), and 0xC4 is also its Qt key code. The
        // euro sign (U+20AC) lies above 0xFF and goes out as Key_unknown; a field still receives
        // it, since the text travels with the event.
        int code = ch.toUpper().unicode() <= 0xFF ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// Answers null when there is neither a popup, a focus widget nor an active window. Callers ask
// again for each action, because the step before may have moved the focus or opened a menu.
QWidget* keyTarget() {
    // An open menu takes every key, as it does for the person at the keyboard.
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    return w;
}

}  // namespace

ScriptedUser::ScriptedUser() {
    platform::ensureQtApplication();
    platform::setIdleHook([this](bool blocking) { idle(blocking); });
    platform::setMessageBoxHook([this](const platform::MessageBoxInfo& info) {
        // The record starts out with the box's default answer and planned as false; both change
        // only if a planned answer is left. The unplanned case therefore needs no more than the
        // failure report.
        MessageBoxRecord r{info.text, info.caption, info.flags, info.customControls, info.defaultAnswer, false};
        if (nextAnswer_ < answers_.size()) {
            r.answer = answers_[nextAnswer_++];
            r.planned = true;
        } else {
            ADD_FAILURE() << "unplanned message box \"" << info.caption << "\": \"" << info.text << "\" (flags "
                          << info.flags << "), answered with its default " << info.defaultAnswer;
        }
        boxes_.push_back(r);
        return r.answer;
    });
}

ScriptedUser::~ScriptedUser() {
    // Both hooks hold this object's address, so they must be taken out before it goes away.
    platform::setIdleHook({});
    platform::setMessageBoxHook({});
    if (releaseF1_) QTest::keyRelease(keyTarget(), Qt::Key_F1);
}

ScriptedUser& ScriptedUser::then(std::function<void()> step) {
    steps_.push_back(Step{std::move(step), false});
    return *this;
}

ScriptedUser& ScriptedUser::thenWhenWaiting(std::function<void()> step) {
    // The flag holds back the whole queue, not just this step: later steps stay behind it until it
    // has run.
    steps_.push_back(Step{std::move(step), true});
    return *this;
}

ScriptedUser& ScriptedUser::answer(int button) {
    answers_.push_back(button);
    return *this;
}

void ScriptedUser::begin() { running_ = true; }

void ScriptedUser::finish() {
    running_ = false;
    // Expectations rather than assertions, so leftover steps and leftover answers are both
    // reported from one run.
    EXPECT_EQ(stepsLeft(), 0u) << "steps of the script were never carried out";
    EXPECT_EQ(answers_.size() - nextAnswer_, 0u) << "planned message box answers were never asked for";
}

void ScriptedUser::idle(bool blocking) {
    // The release uses up this idle call, so the step after pressF1() runs one idle point later,
    // with the key already up.
    if (releaseF1_) {
        // The key was down while the loop went idle once; now the person lets it go.
        releaseF1_ = false;
        QWidget* target = keyTarget();
        if (target) QTest::keyRelease(target, Qt::Key_F1);
        return;
    }
    if (nextStep_ < steps_.size()) {
        if (steps_[nextStep_].waitingOnly && !blocking) return;
        stalls_ = 0;
        // The queue moves on and the action is taken out of it before the call. A step may open a
        // modal dialog whose own loop calls idle() again before the step returns; that inner call
        // has to find the next step, not this one. A step may also add steps, which can move the
        // vector's elements.
        auto step = std::move(steps_[nextStep_++].action);
        step();
        return;
    }
    // A loop that is not waiting will go on by itself, so an exhausted script is no stall there.
    if (!blocking) return;
    HWND d = dialog();
    // Counts waiting idle calls since the last step. The first reports the failure and sends
    // Cancel, the second sends Cancel once more, and the third calls EndDialog in case the dialog
    // procedure ignores the command. A window that is no dialog gets a quit message from the third
    // call on.
    ++stalls_;
    if (stalls_ == 1)
        ADD_FAILURE() << "the script has ended while \"" << caption() << "\" waits for input; cancelling it";
    if (platform::isDialogWindow(d)) {
        if (stalls_ < 3) SendMessage(d, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(d, IDCANCEL), BN_CLICKED));
        else EndDialog(d, IDCANCEL);
    } else if (stalls_ > 2) {
        PostQuitMessage(0);
    }
}

// ---- acting -------------------------------------------------------------------------------------

HWND ScriptedUser::dialog() const {
    // A message box is answered from the planned answers; the steps act on the dialog behind it.
    HWND active = GetActiveWindow();
    if (active && IsWindowVisible(active) && !platform::isMessageBox(active)) return active;
    // Offscreen activation can lag behind: the newest visible dialog is the one in front.
    HWND best = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        HWND h = platform::windowOfWidget(w);
        // The highest handle value wins, which means the newest dialog as long as handles are
        // given out in rising order.
        if (h && w->isVisible() && platform::isDialogWindow(h) && !platform::isMessageBox(h) && h > best) best = h;
    }
    return best;
}

HWND ScriptedUser::item(int id) const {
    HWND c = GetDlgItem(dialog(), id);
    // Reports a missing control but still returns 0, so callers go on with a null handle and have
    // to cope with it.
    EXPECT_NE(c, 0) << "no control " << id << " in \"" << caption() << "\"";
    return c;
}

void ScriptedUser::clickWindow(HWND hwnd) {
    QWidget* w = widget(hwnd);
    if (!w) return;
    // A window manager activates the window clicked into before the click arrives, whatever
    // the program thinks of it; offscreen nobody else would.
    if (QWidget* top = w->window(); QApplication::activeWindow() != top) {
        top->activateWindow();
        QApplication::setActiveWindow(top);
    }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void ScriptedUser::click(int id) { clickWindow(item(id)); }

void ScriptedUser::rightClickWindow(HWND hwnd, POINT p) {
    QWidget* w = widget(hwnd);
    if (!w) return;
    // The click goes to the child under the point, or to the window itself where there is none, in
    // the receiver's own coordinates: with a child at (40, 30), the point (50, 45) becomes (10,
    // 15).
    QWidget* target = w->childAt(p.x, p.y);
    if (!target) target = w;
    QPoint at = target->mapFrom(w, QPoint(p.x, p.y));
    QTest::mouseClick(target, Qt::RightButton, {}, at);
}

void ScriptedUser::rightClick(POINT p) { rightClickWindow(dialog(), p); }

void ScriptedUser::focus(int id) {
    HWND c = item(id);
    // A second click would move the caret and drop the selection of an edit that already has the
    // focus. Without the focus, the control gets a real click with all its effects, so a button
    // would be pressed.
    if (GetFocus() == c) return;
    clickWindow(c);
}

void ScriptedUser::typeKeys(std::string_view text) {
    QWidget* target = keyTarget();
    if (target) keystrokes(target, fromAnsi(text));
}

void ScriptedUser::type(int id, std::string_view text) {
    focus(id);
    // The click in focus() puts the caret wherever the middle of the field falls; End moves it
    // behind the text.
    key(VK_END);
    QWidget* target = keyTarget();
    if (target) keystrokes(target, fromAnsi(text));
}

void ScriptedUser::replaceText(int id, std::string_view text) {
    focus(id);
    QWidget* target = keyTarget();
    if (!target) return;
    QTest::keyClick(target, Qt::Key_Home);
    QTest::keyClick(target, Qt::Key_End, Qt::ShiftModifier);
    // With nothing to type, no keystroke would replace the selection, so Delete has to remove it.
    if (text.empty()) QTest::keyClick(target, Qt::Key_Delete);
    else keystrokes(target, fromAnsi(text));
}

void ScriptedUser::tab(bool backwards) {
    QWidget* target = keyTarget();
    if (target)
        QTest::keyClick(target, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
}

void ScriptedUser::key(int virtualKey, bool shift) {
    QWidget* target = keyTarget();
    if (target) QTest::keyClick(target, qtKey(virtualKey), shift ? Qt::ShiftModifier : Qt::NoModifier);
}

void ScriptedUser::pressF1() {
    QWidget* target = keyTarget();
    if (!target) return;
    QTest::keyPress(target, Qt::Key_F1);
    releaseF1_ = true;
}

void ScriptedUser::selectLine(int id, int index) {
    auto* list = qobject_cast<QListWidget*>(widget(item(id)));
    ASSERT_NE(list, nullptr) << "control " << id << " is no list box";
    ASSERT_GE(index, 0);
    ASSERT_LT(index, list->count());
    // Scrolling comes first: the rectangle of a line out of view lies outside the viewport and the
    // click would miss it. The rectangle is in viewport coordinates, so the viewport gets the
    // click.
    list->scrollToItem(list->item(index));
    QRect r = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

void ScriptedUser::doubleClickLine(int id, int index) {
    selectLine(id, index);
    auto* list = qobject_cast<QListWidget*>(widget(item(id)));
    // A failed assertion in selectLine() leaves only that function, so execution arrives here even
    // for a wrong control or a line past the end.
    if (!list || index >= list->count()) return;
    // The second press of a double click, as Qt delivers it, and the button coming up.
    QRect r = list->visualItemRect(list->item(index));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, r.center());
}

void ScriptedUser::scroll(int id, WORD code) {
    auto* bar = qobject_cast<QScrollBar*>(widget(item(id)));
    ASSERT_NE(bar, nullptr) << "control " << id << " is no scroll bar";
    switch (code) {
    case SB_LINEUP: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case SB_LINEDOWN: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case SB_PAGEUP: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case SB_PAGEDOWN: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case SB_TOP: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case SB_BOTTOM: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    // Returns at once, so that no end of scrolling is sent for an action that never took place.
    default: ADD_FAILURE() << "scroll code " << code << " is not a single action"; return;
    }
    // The button is let go: the end of the scroll action.
    HWND h = item(id);
    // The parent gets the closing notification, as a vertical or horizontal scroll according to
    // the bar's own style.
    SendMessage(GetParent(h), (platform::windowStyle(h) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL,
                MAKELPARAM(0, h));
}

void ScriptedUser::closeBox() {
    QWidget* w = widget(dialog());
    if (w) w->close();
}

void ScriptedUser::openMenu(HWND frame, int popup) {
    QWidget* w = widget(frame);
    auto* bar = w ? w->findChild<QMenuBar*>() : nullptr;
    ASSERT_NE(bar, nullptr) << "window has no menu bar";
    QList<QAction*> titles = bar->actions();
    ASSERT_LT(popup, titles.size());
    // Making a title active also drops its menu down, which the menu functions below then find as
    // the active popup.
    bar->setActiveAction(titles[popup]);
}

void ScriptedUser::hoverMenuItem(WORD id) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu is open";
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toUInt() == id) {
            menu->setActiveAction(a);
            return;
        }
    ADD_FAILURE() << "the open menu has no item " << id;
}

void ScriptedUser::chooseMenuItem(WORD id) {
    hoverMenuItem(id);
    // Return triggers the item that hoverMenuItem() has just made active.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) QTest::keyClick(menu, Qt::Key_Return);
}

// Works from the innermost submenu outwards, since each pass closes whichever menu is the active
// popup at that time.
void ScriptedUser::closeMenu() {
    while (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
}

// ---- reading -------------------------------------------------------------------------------------

std::string ScriptedUser::caption() const {
    char text[256] = "";
    GetWindowText(dialog(), text, sizeof text);
    return text;
}

std::string ScriptedUser::text(int id) const {
    char buffer[1024] = "";
    GetWindowText(item(id), buffer, sizeof buffer);
    return buffer;
}

std::vector<std::string> ScriptedUser::lines(int id) const {
    std::vector<std::string> out;
    HWND h = item(id);
    int n = int(SendMessage(h, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // LB_GETTEXT writes a terminating null as well, so a line of 3 characters gets a buffer of
        // 4 and is cut back to 3 afterwards. An error result of -1 counts as length 0.
        std::string line(size_t(std::max<LRESULT>(0, SendMessage(h, LB_GETTEXTLEN, WPARAM(i), 0))) + 1, '\0');
        SendMessage(h, LB_GETTEXT, WPARAM(i), LPARAM(line.data()));
        line.resize(line.size() - 1);
        out.push_back(line);
    }
    return out;
}

int ScriptedUser::selectedLine(int id) const { return int(SendMessage(item(id), LB_GETCURSEL, 0, 0)); }
// A three-state box in its third state answers 2 and so counts as checked here.
bool ScriptedUser::checked(int id) const { return IsDlgButtonChecked(dialog(), id) != 0; }
bool ScriptedUser::enabled(int id) const { return IsWindowEnabled(item(id)) != 0; }
bool ScriptedUser::visible(int id) const { return IsWindowVisible(item(id)) != 0; }

int ScriptedUser::focusId() const {
    HWND f = GetFocus();
    // Only a direct child of the dialog counts; focus in a control nested deeper, or in another
    // window, gives -1.
    return f && GetParent(f) == dialog() ? GetDlgCtrlID(f) : -1;
}

std::string ScriptedUser::accessibleName(int id) const {
    QWidget* w = widget(item(id));
    return w ? toAnsi(w->accessibleName()) : std::string();
}

std::string ScriptedUser::accessibleDescription(int id) const {
    QWidget* w = widget(item(id));
    // Asking the accessible interface, not the widget's property, also brings in a description
    // that the control's interface works out itself.
    QAccessibleInterface* control = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return control ? toAnsi(control->text(QAccessible::Description)) : std::string();
}

QImage ScriptedUser::picture(int id) const {
    QImage* image = platform::qt::surfaceOf(item(id));
    // A deep copy, so that later drawing on the surface leaves a picture already taken unchanged.
    return image ? image->copy() : QImage();
}

COLORREF ScriptedUser::pixel(int id, int x, int y) const {
    QImage* image = platform::qt::surfaceOf(item(id));
    // The error value has all 32 bits set, while RGB() leaves the top byte 0, so it cannot be
    // mistaken for a pixel, not even a white one.
    if (!image || !image->rect().contains(x, y)) return COLORREF(-1);
    QRgb c = image->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

}  // namespace platform::testing
