// The keyboard as the program sees it: the key state for GetKeyState, kept from Qt's key and
// mouse events, and the route of keys to the dialog manager.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <array>

#include "menu_style.h"
#include "window_core.h"
#include "window_widgets.h"

namespace platform::qt {
namespace {

std::array<bool, 256>& keys() {
    static std::array<bool, 256> down{};
    return down;
}

uint64_t inputEvents = 0;  // key, mouse button, wheel and menu events seen, for a wait to notice

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// The top-level window of a widget when the program has disabled it, else nullptr.
Window* disabledTopLevel(QObject* target) {
    if (!target->isWidgetType()) return nullptr;
    Window* w = windowOf(handleOf(static_cast<QWidget*>(target)->window()));
    while (w && (w->style & WS_CHILD)) w = windowOf(w->parent);
    return w && (w->style & WS_DISABLED) ? w : nullptr;
}

// Input for a disabled top-level window (its menus included) goes nowhere, as on Windows; the
// window itself stays as it is drawn. A click on it activates the modal window in front of it.
bool refusedInput(QObject* target, QEvent* event) {
    if (!isInput(event->type())) return false;
    Window* w = disabledTopLevel(target);
    if (w && event->type() == QEvent::MouseButtonPress) activateModalInFrontOf(w->hwnd);
    return w != nullptr;
}

// A window manager activates a window when it is clicked or chosen; a disabled one hands the
// activation on to the modal window in front of it, once the activation in progress is over.
void passOnActivation(QObject* target, QEvent* event) {
    if (event->type() != QEvent::WindowActivate || !static_cast<QWidget*>(target)->isWindow()) return;
    Window* w = disabledTopLevel(target);
    if (!w) return;
    QMetaObject::invokeMethod(
        qApp, [owner = w->hwnd] { activateModalInFrontOf(owner); }, Qt::QueuedConnection);
}

// F10 in a window with a menu bar puts the focus on the bar.
bool enterMenuOf(QWidget* widget) {
    Window* w = windowOf(handleOf(widget->window()));
    auto* frame = w && w->kind == Kind::Frame ? dynamic_cast<FrameWidget*>(w->widget.data()) : nullptr;
    if (!frame || !frame->menuBar()->isVisible() || QApplication::activePopupWidget()) return false;
    enterMenuBar(frame->menuBar());
    return true;
}

// Sees every key and mouse button on its way: the key state, and the keys of the dialog
// manager at the widget that has the focus.
class InputFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* target, QEvent* event) override {
        if (isInput(event->type())) ++inputEvents;
        if (refusedInput(target, event)) return true;
        if (target->isWidgetType()) passOnActivation(target, event);
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            bool press = event->type() == QEvent::KeyPress;
            if (!key->isAutoRepeat() || press) setKeyDown(virtualKeyOf(key->key()), press);
            if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control)
                setKeyDown(virtualKeyOf(key->key()), press);
            if (!press || !target->isWidgetType()) return false;
            auto* widget = static_cast<QWidget*>(target);
            if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && enterMenuOf(widget)) return true;
            QWidget* focus = QApplication::focusWidget();
            if (focus && widget != focus) return false;  // seen once, at the receiver
            Window* dialog = dialogOf(handleOf(widget));
            if (dialog && !dialog->destroyed) return handleDialogKey(dialog, widget, key->key(), key->modifiers());
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            bool press = event->type() == QEvent::MouseButtonPress;
            if (mouse->button() == Qt::LeftButton) setKeyDown(VK_LBUTTON, press);
            if (mouse->button() == Qt::RightButton) setKeyDown(VK_RBUTTON, press);
        }
        return false;
    }
};

}  // namespace

void initInputTracking() {
    // The filter belongs to the application and goes with it; a later application gets its own.
    static QPointer<InputFilter> filter;
    if (filter) return;
    auto* app = qApp;
    filter = new InputFilter(app);
    app->installEventFilter(filter);
    QObject::connect(app, &QApplication::focusChanged, filter, &dialogFocusChanged);
}

uint64_t inputSeen() { return inputEvents; }

void setKeyDown(int vk, bool down) {
    if (vk > 0 && vk < 256) keys()[size_t(vk)] = down;
}

int virtualKeyOf(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Menu: return VK_APPS;
    default: return 0;
    }
}

void clearKeyState() { keys().fill(false); }

}  // namespace platform::qt

using namespace platform::qt;

short GetKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey >= 256) return 0;
    return keys()[size_t(virtualKey)] ? short(0x8000) : short(0);
}

short GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }
