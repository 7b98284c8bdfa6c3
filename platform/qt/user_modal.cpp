// The one modal loop under dialogs and message boxes (a message box is a dialog): the owner is
// disabled while it runs, hears WM_ENTERIDLE whenever the loop falls idle, and gets the
// activation and the focus back before the window goes.
#include <QApplication>
#include <QWindow>

#include "window_core.h"

namespace platform::qt {
namespace {

// Standing over the owner is told to the window system before the window appears.
void standOver(Window* w, HWND owner) {
    Window* o = windowOf(owner);
    if (!o || !o->widget || !o->widget->windowHandle()) return;
    w->widget->winId();
    if (w->widget->windowHandle()) w->widget->windowHandle()->setTransientParent(o->widget->windowHandle());
}

void activate(HWND hwnd) {
    Window* w = windowOf(hwnd);
    if (!w || !w->widget) return;
    w->widget->activateWindow();
    QApplication::setActiveWindow(w->widget);
}

}  // namespace

HWND modalInFrontOf(HWND owner) {
    HWND front = 0;
    for (HWND h : topLevelWindows()) {
        Window* w = windowOf(h);
        const DialogState* d = stateOf<DialogState>(w);
        if (w->owner == owner && w->widget && w->widget->isVisible() && !(d && d->ended)) front = h;  // the newest
    }
    if (!front || IsWindowEnabled(front)) return front;
    const HWND deeper = modalInFrontOf(front);
    return deeper ? deeper : front;
}

void activateModalInFrontOf(HWND owner) {
    Window* w = windowOf(modalInFrontOf(owner));
    if (!w || !w->widget || QApplication::activeWindow() == w->widget) return;
    // Activation gives the dialog back the focus it had, so its keys work again.
    w->widget->raise();
    activate(w->hwnd);
}

int runModal(const ModalRun& run) {
    const HWND dlg = run.window, owner = run.owner;
    Window* w = windowOf(dlg);
    DialogState* state = stateOf<DialogState>(w);
    if (!state) return 0;
    // The dialog's record goes with the window: a window destroyed meanwhile has ended.
    auto ended = [dlg] {
        DialogState* s = stateOf<DialogState>(windowOf(dlg));
        return !s || s->ended;
    };
    const HWND focusBefore = GetFocus();
    const bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner) {
        EnableWindow(owner, FALSE);
        state->ownerToReturnTo = owner;
        state->focusToReturnTo = windowOf(focusBefore) && topLevelOf(focusBefore) == owner ? focusBefore : owner;
    }
    standOver(w, owner);
    ShowWindow(dlg, SW_SHOW);
    if (run.begin) run.begin();

    while (!ended()) {
        MSG msg;
        if (takeMessage(&msg, 0, 0, 0, true)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(int(msg.wParam));  // for the loop outside
                break;
            }
            DispatchMessage(&msg);
            continue;
        }
        if (ended()) break;
        if (owner && run.idleMessages) SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELPARAM(dlg, 0));
        bool scripted = runIdleHooks(true);
        if (ended()) break;
        if (takeMessage(&msg, 0, 0, 0, false)) continue;
        if (!scripted && noPersonCanAnswer()) {
            if (run.unattended) run.unattended();
            if (!ended()) EndDialog(dlg, IDCANCEL);
            continue;
        }
        if (!scripted) waitForInput();
    }

    state = stateOf<DialogState>(windowOf(dlg));
    int result = state && state->ended ? state->result : 0;
    // The owner comes back before the window goes, so the activation returns to it.
    if (disabledOwner && windowOf(owner)) EnableWindow(owner, TRUE);
    if (windowOf(dlg)) DestroyWindow(dlg);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    activate(owner);
    if (focusBefore != dlg && windowOf(focusBefore) && topLevelOf(focusBefore) == owner) SetFocus(focusBefore);
    return result;
}

}  // namespace platform::qt
