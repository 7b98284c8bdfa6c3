/*
 * Draws the picture the window manager retains for a window and turns Qt events on its widget into
 * window messages. Handlers look the Window up by handle when an event arrives and do nothing
 * further once it is gone. Mouse input is posted and waits in the queue, while size and close
 * messages are sent and finish inside the handler. Owner-drawn controls post no mouse messages but
 * notify their parent directly. In a framed window the outer widget handles closing, and the
 * client surface inside it, sharing the same handle, does the rest.
 */
#include "window_widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ansi.h"
#include "window_core.h"

namespace platform::qt {
namespace {

// The casts keep negative coordinates as 16-bit values: x = -3 is packed as 0xFFFD, which reads
// back as -3 through a short.
LPARAM pointParam(const QPoint& p) { return MAKELPARAM(WORD(short(p.x())), WORD(short(p.y()))); }

// Qt's buttons() is the state after the event, so a left press with Shift gives 0x0005, and the
// matching release 0x0004.
WPARAM buttonState(const QMouseEvent* e) {
    WPARAM keys = 0;
    if (e->buttons() & Qt::LeftButton) keys |= 0x0001;   // MK_LBUTTON
    if (e->buttons() & Qt::RightButton) keys |= 0x0002;  // MK_RBUTTON
    if (e->modifiers() & Qt::ShiftModifier) keys |= 0x0004;
    if (e->modifiers() & Qt::ControlModifier) keys |= 0x0008;
    return keys;
}

}  // namespace

SurfaceWidget::SurfaceWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    Window* w = windowOf(hwnd_);
    if (!w) return;
    const QRect area = event->rect();
    // The surface starts inside the border: with a border of 1, widget pixel (10, 10) comes from
    // surface pixel (9, 9).
    if (!w->surface.isNull()) p.drawImage(area, w->surface, area.translated(-w->border, -w->border));
    if (w->border) {
        p.setPen(Qt::black);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    if (w->kind == Kind::OwnerDraw && hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // drawRect covers one pixel more than the rectangle's size, so -4 leaves the same 3-pixel
        // margin right and below as left and above.
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
    Window* w = windowOf(hwnd_);
    if (!w || w->client != this) return;
    // The surface is resized first because WM_SIZE reports its dimensions, not the widget's.
    resizeSurface(w);
    invalidate(w, nullptr, true, false);
    if (w->kind == Kind::Generic || w->kind == Kind::Frame || w->kind == Kind::MdiClient)
        SendMessage(hwnd_, WM_SIZE, 0, MAKELPARAM(w->surface.width(), w->surface.height()));
}

void SurfaceWidget::mousePressEvent(QMouseEvent* e) {
    Window* w = windowOf(hwnd_);
    if (!w) return;
    QPoint at = e->position().toPoint() - QPoint(w->border, w->border);
    if (w->kind == Kind::OwnerDraw) {
        if (e->button() == Qt::LeftButton) {
            // Only remembers the press; the click is notified on release.
            pressed_ = true;
            if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
            return;
        }
        // Other buttons go on to the dialog under the control.
        e->ignore();
        return;
    }
    if (e->button() == Qt::LeftButton) PostMessage(hwnd_, WM_LBUTTONDOWN, buttonState(e), pointParam(at));
    else if (e->button() == Qt::RightButton) PostMessage(hwnd_, WM_RBUTTONDOWN, buttonState(e), pointParam(at));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* e) {
    Window* w = windowOf(hwnd_);
    if (!w) return;
    QPoint at = e->position().toPoint() - QPoint(w->border, w->border);
    if (w->kind == Kind::OwnerDraw) {
        if (e->button() == Qt::LeftButton && pressed_) {
            pressed_ = false;
            // Releasing outside the control cancels the click.
            if (rect().contains(e->position().toPoint())) notifyParent(w, BN_CLICKED);
            return;
        }
        e->ignore();
        return;
    }
    if (e->button() == Qt::LeftButton) PostMessage(hwnd_, WM_LBUTTONUP, buttonState(e), pointParam(at));
    else if (e->button() == Qt::RightButton) PostMessage(hwnd_, WM_RBUTTONUP, buttonState(e), pointParam(at));
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    Window* w = windowOf(hwnd_);
    if (!w) return;
    if (w->kind == Kind::OwnerDraw) {
        // Qt sends this event in place of the second press, so pressed_ stays false and the
        // release after it sends no second BN_CLICKED.
        if (e->button() == Qt::LeftButton) notifyParent(w, BN_DOUBLECLICKED);
        else e->ignore();
        return;
    }
    QPoint at = e->position().toPoint() - QPoint(w->border, w->border);
    // Without CS_DBLCLKS the second left press arrives as another WM_LBUTTONDOWN.
    bool dbl = w->cls && (w->cls->wc.style & CS_DBLCLKS);
    if (e->button() == Qt::LeftButton)
        PostMessage(hwnd_, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, buttonState(e), pointParam(at));
    else if (e->button() == Qt::RightButton) PostMessage(hwnd_, WM_RBUTTONDOWN, buttonState(e), pointParam(at));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* e) {
    Window* w = windowOf(hwnd_);
    if (!w || w->kind == Kind::OwnerDraw) return;
    QPoint at = e->position().toPoint() - QPoint(w->border, w->border);
    PostMessage(hwnd_, WM_MOUSEMOVE, buttonState(e), pointParam(at));
}

void SurfaceWidget::closeEvent(QCloseEvent* e) {
    // Qt must not close the widget itself; what happens is left to whoever handles the message
    // sent below.
    e->ignore();
    Window* w = windowOf(hwnd_);
    if (!w || !IsWindowEnabled(hwnd_)) return;
    if (w->kind == Kind::Dialog)
        // The close box of a dialog is its Cancel.
        SendMessage(hwnd_, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(hwnd_, IDCANCEL), BN_CLICKED));
    else SendMessage(hwnd_, WM_CLOSE, 0, 0);
}

// An ignored key travels on to the parent widget.
void SurfaceWidget::keyPressEvent(QKeyEvent* e) { e->ignore(); }

FrameWidget::FrameWidget(HWND hwnd) : QWidget(nullptr), hwnd_(hwnd) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    client_ = new SurfaceWidget(hwnd, this);
    client_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // As the layout's menu bar it takes its height off the top, and the client fills what remains.
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_);
}

void FrameWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    // A disabled window (a dialog stands over it) cannot be closed, as on Windows.
    if (windowOf(hwnd_) && IsWindowEnabled(hwnd_)) SendMessage(hwnd_, WM_CLOSE, 0, 0);
}

}  // namespace platform::qt
