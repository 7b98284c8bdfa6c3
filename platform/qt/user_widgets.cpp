// The widget factory: CreateWindow's widget for each kind of window (frames, dialogs and
// windows with a procedure here, the control classes in their own files), the text shown by
// each, and the messages of the built-in classes.
#include <QApplication>
#include <QMenuBar>
#include <QPixmapCache>
#include <algorithm>

#include "accessibility.h"
#include "ansi.h"
#include "controls.h"
#include "window_core.h"
#include "window_widgets.h"

namespace platform::qt {

void buildMenuBar(Window* frame, QMenuBar* bar);  // user_menus.cpp

namespace {

// Disabled texts stand in dark grey on the light grey dialog, as on Windows; the host style's
// disabled colour is too close to the dialog's grey to be read.
void showDisabledTextGrey() {
    const QColor grey(128, 128, 128);
    QPalette palette = QApplication::palette();
    if (palette.color(QPalette::Disabled, QPalette::ButtonText) == grey) return;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grey);
    QApplication::setPalette(palette);
    // The style would keep a picture of every button face it draws, by the palette of each
    // widget, so that a picture serves one control only and the cache fills with the faces of
    // dialogs long closed (up to 10 MB); drawing a face again costs less than keeping it.
    QPixmapCache::setCacheLimit(0);
}

QWidget* makeFrame(Window* w, int x, int y, int cx, int cy) {
    auto* frame = new FrameWidget(w->hwnd);
    frame->setWindowTitle(fromAnsi(w->text));
    if (w->menu) buildMenuBar(w, frame->menuBar());
    else frame->menuBar()->hide();
    int menuHeight = w->menu ? frame->menuBar()->sizeHint().height() : 0;
    // The size asked for includes caption, frame and menu bar, as on Windows.
    int clientW = std::max(1, cx - 2 * 4), clientH = std::max(1, cy - 20 - 2 * 4 - (w->menu ? 19 : 0));
    frame->move(x, y);
    frame->resize(clientW, clientH + menuHeight);
    if (w->cls && w->cls->wc.hIcon) frame->setWindowIcon(iconPixmap(w->cls->wc.hIcon));
    w->client = frame->client();
    return frame;
}

QWidget* makeDialog(Window* w, int x, int y, int cx, int cy) {
    w->state = DialogState{};
    auto* dialog = new SurfaceWidget(w->hwnd, nullptr);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(fromAnsi(w->text));
    sizeTopLevel(w, dialog, QSize(std::max(1, cx), std::max(1, cy)));
    dialog->setGeometry(x, y, cx, cy);
    dialog->setAutoFillBackground(false);
    return dialog;
}

QWidget* makeControl(Window* w, int x, int y, int cx, int cy) {
    Window* parent = windowOf(w->parent);
    QWidget* host = parent ? parent->client.data() : nullptr;
    switch (w->kind) {
    case Kind::Frame: return makeFrame(w, x, y, cx, cy);
    case Kind::Dialog: return makeDialog(w, x, y, cx, cy);
    case Kind::Generic:
    case Kind::MdiClient:
        if (w->style & WS_BORDER) w->border = 1;
        return new SurfaceWidget(w->hwnd, host);
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::GroupBox:
    case Kind::OwnerDraw: return makeButton(w, host);
    case Kind::Static: return makeStatic(w, host);
    case Kind::Edit: return makeEdit(w, host);
    case Kind::ListBox: return makeListBox(w, host);
    case Kind::ScrollBar: return makeScrollBar(w, host);
    case Kind::Shade: return makeShade(w, host);
    }
    return nullptr;
}

// Child controls take the focus by Tab when they are tab stops, and by a click otherwise.
void setChildFocusPolicy(Window* w, QWidget* widget) {
    bool tab = (w->style & WS_TABSTOP) != 0;
    switch (w->kind) {
    case Kind::Static:
    case Kind::GroupBox:
    case Kind::Shade:
    case Kind::ScrollBar:
    case Kind::Generic:
    case Kind::MdiClient: break;
    case Kind::OwnerDraw: widget->setFocusPolicy(tab ? Qt::StrongFocus : Qt::NoFocus); break;
    default: widget->setFocusPolicy(tab ? Qt::StrongFocus : Qt::ClickFocus); break;
    }
}

LRESULT mdiClientProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MDIGETACTIVE) return 0;  // the program never opens MDI children
    if (message == WM_PAINT) {
        if (w->erase) eraseSurface(w, invalidAreaOf(w));
        w->invalid = w->erase = false;
        w->invalidArea = QRect();
        return 0;
    }
    return DefWindowProc(w->hwnd, message, wParam, lParam);
}

}  // namespace

void makeWidget(Window* w, int x, int y, int cx, int cy, void*) {
    initInputTracking();
    initAccessibility();
    showDisabledTextGrey();
    HWND h = w->hwnd;
    QWidget* widget = makeControl(w, x, y, cx, cy);
    w->widget = widget;
    if (!w->client) w->client = widget;
    widget->setProperty("kq_hwnd", uint(h));
    widget->setObjectName(QStringLiteral("id%1").arg(w->id));
    if (w->style & WS_CHILD) {
        widget->setGeometry(x, y, std::max(0, cx), std::max(0, cy));
        setChildFocusPolicy(w, widget);
    }
    if ((w->style & WS_DISABLED) && (w->style & WS_CHILD)) widget->setEnabled(false);
    applyText(w);
    resizeSurface(w);
    invalidate(w, nullptr, true, false);
}

void applyText(Window* w) {
    if (!w->widget) return;
    switch (w->kind) {
    case Kind::Frame:
    case Kind::Dialog:
        w->widget->setWindowTitle(fromAnsi(w->text));
        nameAfter(w, w->text);
        break;
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::GroupBox:
    case Kind::OwnerDraw: showButtonText(w); break;
    case Kind::Static: showStaticText(w); break;
    case Kind::Edit: showEditText(w); break;
    case Kind::Shade:
        nameAfter(w, withoutMnemonics(w->text));
        w->widget->update();
        break;
    default: break;
    }
}

LRESULT builtinProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (w->kind) {
    case Kind::MdiClient: return mdiClientProc(w, message, wParam, lParam);
    case Kind::Edit: return editProc(w, message, wParam, lParam);
    case Kind::ListBox: return listBoxProc(w, message, wParam, lParam);
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::OwnerDraw: return buttonProc(w, message, wParam, lParam);
    default: return DefWindowProc(w->hwnd, message, wParam, lParam);
    }
}

}  // namespace platform::qt
