// The scroll bar class ("SCROLLBAR"): the actions arrive as WM_VSCROLL / WM_HSCROLL, and the
// bar moves only when its owner sets the new position, as on Windows.
#include <QScrollBar>
#include <algorithm>

#include "controls.h"

namespace platform::qt {
namespace {

// Sends one scroll action to the parent, with the position in the low word of lParam and the bar's
// handle in the high word. The parent may do anything in response, even destroy the bar, so
// callers must look the window up again before using it further.
void sendScroll(Window* w, WORD code, int pos) {
    if (w->silent) return;
    UINT message = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    if (windowOf(w->parent)) SendMessage(w->parent, message, code, MAKELPARAM(WORD(pos), w->hwnd));
}

// 0xFFFF stands for an action without a scroll code, which the caller drops. SliderMove is handled
// before this is called.
WORD codeOfAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return 0xFFFF;
    }
}

// Only scroll bar controls have a state here; for other values of bar the functions below do
// nothing or answer 0.
ScrollBarState* barOf(HWND hwnd, int bar) { return bar == SB_CTL ? stateOf<ScrollBarState>(windowOf(hwnd)) : nullptr; }

}  // namespace

QWidget* makeScrollBar(Window* w, QWidget* host) {
    w->state = ScrollBarState{};
    HWND h = w->hwnd;
    auto* bar = new QScrollBar((w->style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, host);
    bar->setRange(0, 0);
    // Without tracking, moving the slider does not change the bar's value by itself.
    bar->setTracking(false);
    bar->setFocusPolicy((w->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    QObject::connect(bar, &QScrollBar::actionTriggered, [h](int action) {
        Window* self = windowOf(h);
        ScrollBarState* state = stateOf<ScrollBarState>(self);
        if (!state) return;
        auto* sb = as<QScrollBar>(self);
        if (action == QAbstractSlider::SliderMove) {
            sendScroll(self, SB_THUMBTRACK, sb->sliderPosition());
            return;
        }
        WORD code = codeOfAction(action);
        if (code == 0xFFFF) return;
        // Qt has moved the slider but not yet taken over the value, so putting it back cancels the
        // move. It must happen before sending, or it would undo the position the owner sets while
        // handling the message: from 5, SB_LINEDOWN leaves 5 until the owner sets 6.
        sb->setSliderPosition(state->position);
        sendScroll(self, code, 0);
    });
    QObject::connect(bar, &QScrollBar::sliderReleased, [h] {
        Window* self = windowOf(h);
        ScrollBarState* state = stateOf<ScrollBarState>(self);
        if (!state) return;
        auto* sb = as<QScrollBar>(self);
        // The released position is read before the slider goes back: dragged from 10 to 30, the
        // bar returns to 10 and the owner receives 30.
        int pos = sb->sliderPosition();
        sb->setSliderPosition(state->position);
        sendScroll(self, SB_THUMBPOSITION, pos);
        // The owner may have destroyed the bar while handling SB_THUMBPOSITION.
        if (windowOf(h)) sendScroll(self, SB_ENDSCROLL, 0);
    });
    return bar;
}

}  // namespace platform::qt

using namespace platform::qt;

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
    ScrollBarState* s = barOf(hwnd, bar);
    if (!s) return 0;
    int before = s->position;
    // The limits may be given in either order, while clamp needs the lower one first. With a range
    // of 0 to 10, position 12 becomes 10.
    s->position = std::clamp(position, std::min(s->minimum, s->maximum), std::max(s->minimum, s->maximum));
    if (auto* sb = as<QScrollBar>(windowOf(hwnd))) {
        // Blocked so that a position set by the program does not come back to it as a scroll
        // message.
        sb->blockSignals(true);
        sb->setValue(s->position);
        sb->setSliderPosition(s->position);
        sb->blockSignals(false);
        if (redraw) sb->update();
    }
    return before;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollBarState* s = barOf(hwnd, bar);
    return s ? s->position : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
    ScrollBarState* s = barOf(hwnd, bar);
    if (!s) return;
    s->minimum = minimum;
    s->maximum = maximum;
    // The position has to stay inside the new range, so narrowing the range can move it.
    s->position = std::clamp(s->position, std::min(minimum, maximum), std::max(minimum, maximum));
    if (auto* sb = as<QScrollBar>(windowOf(hwnd))) {
        sb->blockSignals(true);
        // The range goes in before the value, because Qt would limit the value to the old one.
        // Reversed limits are swapped only for the widget; GetScrollRange returns them as given.
        sb->setRange(std::min(minimum, maximum), std::max(minimum, maximum));
        sb->setPageStep(1);
        sb->setValue(s->position);
        sb->blockSignals(false);
        if (redraw) sb->update();
    }
}

// Either pointer may be null when the caller needs only one limit.
void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
    ScrollBarState* s = barOf(hwnd, bar);
    if (minimum) *minimum = s ? s->minimum : 0;
    if (maximum) *maximum = s ? s->maximum : 0;
}
