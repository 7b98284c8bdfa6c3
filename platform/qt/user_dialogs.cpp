// The dialog manager: dialogs from templates, dialog units, the keyboard interface (Tab,
// arrows in groups, Enter, Esc), focus notifications and the dialog item calls. The modal loop
// is user_modal.cpp.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "accessibility.h"
#include "ansi.h"
#include "font_mapper.h"
#include "user_control.h"
#include "win/bwcc.h"
#include "win/resources.h"
#include "window_core.h"

namespace platform::qt {
namespace {

// The font of a dialog and its base units, computed as Windows does: the average width of
// the letters A-Z and a-z (rounded) and the character cell height.
void setDialogFont(Window* w, DialogState& state, const char* face, int pointSize) {
    // The first family becomes the font's main one and the whole list is then set as fallbacks.
    // Everything measured below depends on this font, so it must be complete before QFontMetrics
    // is built.
    QFont font(familiesOf(fontClassOfFace(face)).front());
    font.setFamilies(familiesOf(fontClassOfFace(face)));
    // Points become pixels at 96 dpi in whole numbers: 8 points give 768 / 72 = 10. A size of zero
    // or less counts as 8 points, and no result goes below 8 pixels.
    font.setPixelSize(std::max(8, (pointSize > 0 ? pointSize : 8) * 96 / 72));
    font.setStyleStrategy(QFont::PreferAntialias);
    QFontMetrics fm(font);
    int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    state.font = font;
    // The text has 52 letters, so width / 26 is twice the average, and adding 1 before halving
    // rounds it. A width of 338 gives 13, then 14 / 2 = 7. The lower bound of 1 keeps units from
    // collapsing to zero.
    state.baseX = std::max(1, (width / 26 + 1) / 2);
    state.baseY = std::max(1, fm.height());
    if (w->widget) w->widget->setFont(font);
}

// Horizontal units are quarters of baseX, vertical ones eighths of baseY. Position and size are
// cut to whole pixels separately: with baseX 6, x = 1 and cx = 1 give 1 and 1, although 2 units
// taken together would be 3 pixels.
QRect dialogRect(const DialogState& d, int x, int y, int cx, int cy) {
    return QRect(x * d.baseX / 4, y * d.baseY / 8, cx * d.baseX / 4, cy * d.baseY / 8);
}

// Accepts a null window and answers false. WS_TABSTOP is not looked at here: Tab asks for it in
// addition, while the arrow keys do without it.
bool canTakeFocus(Window* w) {
    return w && IsWindowVisible(w->hwnd) && IsWindowEnabled(w->hwnd) && w->kind != Kind::Static &&
           w->kind != Kind::GroupBox && w->kind != Kind::Shade;
}

// Climbs the parent chain, so focus in a window nested inside a control still counts as that
// control. The dialog itself, or a window outside it, gives nullptr.
Window* controlOfDialog(Window* dialog, HWND control) {
    // The direct child of the dialog that holds `control`.
    for (Window* w = windowOf(control); w; w = windowOf(w->parent))
        if (w->parent == dialog->hwnd) return w;
    return nullptr;
}

}  // namespace

void dialogFocusChanged(QWidget* old, QWidget* now) {
    HWND before = handleOf(old), after = handleOf(now);
    // Focus can move between two widgets that belong to the same window, or between widgets with
    // no window at all; the program hears of neither.
    if (before == after) return;
    if (Window* w = windowOf(before)) {
        if (w->kind == Kind::Edit) notifyParent(w, EN_KILLFOCUS);
        else if (w->kind == Kind::ListBox && (w->style & LBS_NOTIFY)) notifyParent(w, LBN_KILLFOCUS);
        if (w->kind == Kind::OwnerDraw && w->widget) w->widget->update();
    }
    // Looked up only now, because the parent's answer to the loss of focus may have destroyed the
    // window that was to receive it. The loss is reported before the gain.
    if (Window* w = windowOf(after)) {
        if (w->kind == Kind::Edit) notifyParent(w, EN_SETFOCUS);
        else if (w->kind == Kind::ListBox && (w->style & LBS_NOTIFY)) notifyParent(w, LBN_SETFOCUS);
    }
}

namespace {

// Focus from the dialog manager: an edit field gets its whole text selected.
void dialogFocus(Window* control, Qt::FocusReason reason) {
    if (!control || !control->widget) return;
    // A QPointer turns null when the widget is deleted, which the program's code may do during
    // setFocus.
    QPointer<QWidget> target = control->widget;
    QWidget* top = target->window();
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        QApplication::setActiveWindow(top);
    }
    // The focus change may run the dialog's procedure (EN_KILLFOCUS) which moves the focus on
    // itself; the selection is only made where the focus still is.
    target->setFocus(reason);
    // Only controls built on QLineEdit are selected; other widgets keep the selection they have.
    if (target && QApplication::focusWidget() == target)
        if (auto* e = qobject_cast<QLineEdit*>(target.data())) e->selectAll();
}

// Searches the direct children in list order and takes the first match. The button type sits in
// the low four bits of the style, so the other style bits are masked off before comparing.
WORD defaultId(Window* dialog) {
    for (HWND c : dialog->children) {
        Window* w = windowOf(c);
        if (w && w->kind == Kind::PushButton && (w->style & 0x0F) == BS_DEFPUSHBUTTON) return w->id;
    }
    return IDOK;
}

}  // namespace

// Called by the input filter for key presses before the widget sees them. True swallows the key;
// false lets the focused widget handle it, as an edit field needs for its own characters and
// arrows.
bool handleDialogKey(Window* dialog, QWidget* target, int key, Qt::KeyboardModifiers mods) {
    HWND focus = handleOf(target);
    Window* control = controlOfDialog(dialog, focus);
    HWND dlg = dialog->hwnd;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        bool back = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        // With no control in focus 0 is passed, and the search then begins at the first child, or
        // at the last one when going back.
        HWND next = GetNextDlgTabItem(dlg, control ? control->hwnd : 0, back);
        if (next) dialogFocus(windowOf(next), back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused push button takes Enter for itself, even when another button is the default.
        // From the other controls Enter goes to the default id.
        if (control && control->kind == Kind::PushButton) {
            if (auto* b = qobject_cast<QAbstractButton*>(control->widget.data())) b->click();
            return true;
        }
        WORD id = defaultId(dialog);
        HWND button = GetDlgItem(dlg, id);
        // A disabled default button swallows Enter. When no control has the id, the command is
        // still sent, with a button handle of 0, so a dialog without an OK button can react to
        // IDOK.
        if (button && !IsWindowEnabled(button)) return true;
        SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
        return true;
    }
    case Qt::Key_Escape:
        // No Cancel button is needed: GetDlgItem then gives 0 and the procedure still receives
        // IDCANCEL.
        SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
        return true;
    case Qt::Key_F10:
        if (!(mods & Qt::ShiftModifier)) return false;
        [[fallthrough]];
    case Qt::Key_Menu:
        // The keyboard's way to what the right button brings up, wherever the focus is.
        SendMessage(dlg, WM_CONTEXTMENU, WPARAM(control ? control->hwnd : dlg), LPARAM(-1));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Arrows move the focus only between button-like controls. Edit fields and lists get
        // false, so that they can move their caret or selection.
        if (!control || (control->kind != Kind::RadioButton && control->kind != Kind::CheckBox &&
                         control->kind != Kind::PushButton && control->kind != Kind::OwnerDraw))
            return false;
        bool back = key == Qt::Key_Up || key == Qt::Key_Left;
        HWND next = GetNextDlgGroupItem(dlg, control->hwnd, back);
        Window* n = windowOf(next);
        // The search comes back to the control itself when the group has no other candidate. The
        // key still counts as handled.
        if (!n || n == control) return true;
        dialogFocus(n, Qt::OtherFocusReason);
        if (n->kind == Kind::RadioButton) {
            // Moving onto an automatic radio button chooses it.
            if (auto* b = qobject_cast<QAbstractButton*>(n->widget.data())) b->click();
        }
        return true;
    }
    default: return false;
    }
}

}  // namespace platform::qt

using namespace platform::qt;

// ---- modal dialogs ----------------------------------------------------------------------------------------

namespace platform::qt {

// Builds the window and its controls but leaves it hidden and without the program's procedure.
// DialogBoxParam attaches that procedure later, so it sees none of the messages sent during
// creation. Returns 0 on failure, with nothing left behind.
HWND createDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner) {
    const char* className = t.className && *t.className ? t.className : "BorDlg";
    if (!findClass(className)) return 0;
    // The size of 10 by 10 below is a placeholder: the real one needs the dialog's font units, and
    // these are stored in a state that exists only once the window does. Without WS_VISIBLE the
    // interim size is not shown.
    DWORD style = (t.style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
    HWND dlg = CreateWindow(className, t.caption ? t.caption : "", style, 0, 0, 10, 10, owner, 0, instance, nullptr);
    Window* w = windowOf(dlg);
    DialogState* d = stateOf<DialogState>(w);
    // The class was found but its windows carry no dialog state, so the template cannot be laid
    // out in it.
    if (!d) {
        if (w) DestroyWindow(dlg);
        return 0;
    }
    setDialogFont(w, *d, t.fontName, t.pointSize);
    QRect area = dialogRect(*d, t.x, t.y, t.cx, t.cy);
    QPoint origin(0, 0);
    // Template coordinates count from the owner's client area; with DS_ABSALIGN or without an
    // owner they count from the screen's origin.
    if (Window* o = windowOf(owner); o && o->client && !(t.style & DS_ABSALIGN))
        origin = o->client->mapToGlobal(QPoint(0, 0));
    sizeTopLevel(w, w->widget, area.size());
    // The template places the window with its caption and frame, as the old desktop did; its
    // size is the client area's.
    w->widget->move(origin + area.topLeft());
    resizeSurface(w);

    for (const DialogItem& item : t.items) {
        QRect r = dialogRect(*d, item.x, item.y, item.cx, item.cy);
        // Each control is made visible whatever its template says. One that should start hidden
        // has to be hidden by the program, for instance in WM_INITDIALOG.
        HWND c = CreateWindow(item.className, item.text ? item.text : "", item.style | WS_CHILD | WS_VISIBLE, r.x(),
                              r.y(), r.width(), r.height(), dlg, HMENU(item.id), instance, nullptr);
        if (!c) {
            // A control that cannot be made fails the whole dialog, as on Windows.
            DestroyWindow(dlg);
            return 0;
        }
        Window* cw = windowOf(c);
        cw->widget->setFont(d->font);
        labelFromTemplate(cw, t, item);
    }
    return dlg;
}

// Outside a dialog the answer is 4, which makes one horizontal unit exactly one pixel (x * 4 / 4).
int dialogBaseX(HWND control) {
    Window* dialog = dialogOf(control);
    DialogState* d = stateOf<DialogState>(dialog);
    return d ? d->baseX : 4;
}

}  // namespace platform::qt

// Returns -1 when the template is not found or the dialog cannot be made; otherwise the result
// comes from the modal loop.
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, FARPROC dialogProc, LPARAM param) {
    ensureApplication();
    const DialogTemplate* t = FindDialogTemplate(instance, templateName);
    if (!t) return -1;
    // The caller may pass a control or another child window; the owner has to be the top-level
    // window around it.
    HWND owner = parent ? topLevelOf(parent) : 0;
    HWND dlg = createDialog(instance, *t, owner);
    if (!dlg) return -1;
    std::string caption = t->caption ? t->caption : "";
    ModalRun run;
    run.window = dlg;
    run.owner = owner;
    run.idleMessages = !(t->style & DS_NOIDLEMSG);
    run.begin = [dlg, dialogProc, param] {
        Window* w = windowOf(dlg);
        // Set before WM_INITDIALOG is sent, since DefDlgProc can pass messages on only once it is
        // there.
        stateOf<DialogState>(w)->proc = reinterpret_cast<DIALOGPROC>(dialogProc);
        HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
        // The focus is set only if the procedure returned nonzero. It may also have destroyed the
        // dialog or called EndDialog, so the window is checked before its state is read.
        if (SendMessage(dlg, WM_INITDIALOG, first, param) && windowOf(dlg) && !stateOf<DialogState>(w)->ended &&
            first) {
            // Looked up again by handle, as the procedure may have removed this control while it
            // set up the dialog.
            if (Window* f = windowOf(first)) {
                SetFocus(first);
                if (auto* e = qobject_cast<QLineEdit*>(f->widget.data())) e->selectAll();
            }
        }
    };
    run.unattended = [dlg, caption] {
        // Nobody can see an offscreen dialog: it is cancelled rather than waited for.
        std::fprintf(stderr, "kq: Dialog ohne Bedienung (offscreen) abgebrochen: %s\n",
                     fromAnsi(caption).toLocal8Bit().constData());
        SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
        // A procedure that ignores IDCANCEL would leave the loop waiting for ever, so the end is
        // forced here. If it has already ended the dialog, the call changes nothing.
        if (windowOf(dlg)) EndDialog(dlg, IDCANCEL);
    };
    return runModal(run);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, FARPROC dialogProc) {
    return DialogBoxParam(instance, templateName, parent, dialogProc, 0);
}

int BWCCDialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, FARPROC dialogProc, LPARAM param) {
    return DialogBoxParam(instance, templateName, parent, dialogProc, param);
}

void EndDialog(HWND dialog, int result) {
    Window* w = dialogOf(dialog);
    DialogState* d = stateOf<DialogState>(w);
    // The first call decides: a later one neither replaces the result nor touches the focus again.
    if (!d || d->ended) return;
    // The window is only marked and hidden here, not destroyed, so a procedure that calls
    // EndDialog can go on using its handle until it returns.
    d->ended = true;
    d->result = result;
    if (w->widget) w->widget->hide();
    // As on Windows, the owner comes back with the end, not only when the modal loop returns:
    // a message the program shows in between is owned by it and stands over it.
    if (HWND owner = d->ownerToReturnTo; owner && windowOf(owner)) {
        // The window that had the focus may have gone while the dialog was open; the owner then
        // takes it.
        const HWND focus = windowOf(d->focusToReturnTo) ? d->focusToReturnTo : owner;
        // Enabled before it is activated, because the input filter discards all input for a
        // disabled top-level window.
        EnableWindow(owner, TRUE);
        // Only the program's own activation: asking the window manager for it here would
        // outrun the activation of a message box that follows.
        if (Window* o = windowOf(owner); o->widget) QApplication::setActiveWindow(o->widget->window());
        SetFocus(focus);
    }
}

// The program's procedure is asked first, and a nonzero answer is final. The default handling
// below runs only for what it declined.
LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    if (!w) return 0;
    DialogState* d = stateOf<DialogState>(w);
    if (d && d->proc) {
        BOOL handled = d->proc(hwnd, message, wParam, lParam);
        // FALSE is a real answer here, saying that the procedure has set the focus itself. It goes
        // back to DialogBoxParam unchanged and skips the default handling.
        if (message == WM_INITDIALOG) return handled;
        if (handled) return handled;
        // The procedure may have destroyed the dialog, and the pointers fetched above must not be
        // used after that.
        if (!windowOf(hwnd)) return 0;
    }
    switch (message) {
    case WM_NEXTDLGCTL: {
        HWND target;
        // A nonzero low word of lParam means that wParam is the control's handle. Otherwise wParam
        // is a direction: zero for the next tab stop, nonzero for the previous one.
        if (LOWORD(lParam)) target = HWND(wParam);
        else {
            Window* current = controlOfDialog(w, GetFocus());
            target = GetNextDlgTabItem(hwnd, current ? current->hwnd : 0, wParam != 0);
        }
        if (Window* t = windowOf(target)) dialogFocus(t, Qt::OtherFocusReason);
        return 0;
    }
    case WM_CLOSE:
        // Closing only asks: the procedure gets the same command as for Esc and decides whether
        // the dialog ends.
        SendMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(hwnd, IDCANCEL), BN_CLICKED));
        return 0;
    case WM_PAINT:
        if (w->erase) eraseSurface(w, invalidAreaOf(w));
        // The marks must be cleared, or the queue would find the window invalid again and hand out
        // WM_PAINT without end. The erase above needs the area before it is reset.
        w->invalid = w->erase = false;
        w->invalidArea = QRect();
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- dialog items ------------------------------------------------------------------------------------------

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = windowOf(dialog);
    if (!w) return 0;
    for (HWND c : w->children) {
        Window* cw = windowOf(c);
        // Ids are compared as 16-bit values, so -1 finds a control with id 65535. With duplicate
        // ids the first child wins; children of children are not searched.
        if (cw && cw->id == WORD(id)) return c;
    }
    return 0;
}

int GetDlgCtrlID(HWND control) {
    Window* w = windowOf(control);
    // For a window that is not a child the id is not a control id, so the answer is 0.
    return w && (w->style & WS_CHILD) ? w->id : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) { SetWindowText(GetDlgItem(dialog, id), text); }

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // A missing control leaves an empty string rather than whatever the buffer held before.
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return GetWindowText(c, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    // Only the low 16 bits count when signed, so 65535 is written as -1.
    if (isSigned) std::snprintf(text, sizeof text, "%d", int(short(value)));
    else std::snprintf(text, sizeof text, "%u", unsigned(value));
    SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first, so that each early return below reports failure. A returned 0 is ambiguous
    // without this flag.
    if (translated) *translated = FALSE;
    char text[64];
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    // Without isSigned a minus is not skipped, and the digit check below then rejects the text.
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Checked after each digit, so a long row of digits cannot overflow: 65535 passes, 65536
        // ends here.
        if (value > 0xFFFF) return 0;
    }
    while (*p == ' ') ++p;
    // Anything but spaces after the number makes it invalid, as in "12a".
    if (*p) return 0;
    if (negative) value = -value;
    // The signed range is narrower: 40000 is accepted as unsigned but refused here.
    if (isSigned && (value < -32768 || value > 32767)) return 0;
    if (translated) *translated = TRUE;
    return UINT(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, WPARAM(check), 0); }

// Works on the id range alone, not on WS_GROUP, so the buttons of one set need consecutive ids
// with no other control's id between them. A checkId outside the range clears them all.
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    Window* w = windowOf(dialog);
    if (!w) return;
    for (HWND c : w->children) {
        Window* cw = windowOf(c);
        if (cw && cw->id >= firstId && cw->id <= lastId) SendMessage(c, BM_SETCHECK, cw->id == checkId ? 1 : 0, 0);
    }
}

UINT IsDlgButtonChecked(HWND dialog, int id) { return UINT(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0)); }

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* w = windowOf(dialog);
    if (!w || w->children.empty()) return 0;
    const auto& list = w->children;
    int n = int(list.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (list[size_t(i)] == control) at = i;
    // An unknown or zero control starts just outside the list: the first step then lands on child
    // 0 going forward, or on n - 1 going back.
    if (at < 0) at = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        // Adding n * 2 keeps the dividend positive: with n = 5 and at = 0, one step back gives 9 %
        // 5 = 4. The last step, n, comes back to the start, so a lone tab stop finds itself.
        int i = previous ? (at - step + n * 2) % n : (at + step) % n;
        Window* c = windowOf(list[size_t(i)]);
        if (canTakeFocus(c) && (c->style & WS_TABSTOP)) return c->hwnd;
    }
    // No tab stop can take the focus. This returns 0 if the caller passed 0, so callers test the
    // result.
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* w = windowOf(dialog);
    if (!w) return 0;
    const auto& list = w->children;
    auto it = std::find(list.begin(), list.end(), control);
    if (it == list.end()) return control;
    auto isGroupStart = [](HWND h) {
        Window* c = windowOf(h);
        return c && (c->style & WS_GROUP);
    };
    // A group runs from a control with WS_GROUP up to the one before the next WS_GROUP. With A and
    // D marked in A B C D, starting at B gives A, B, C, and the step after C wraps to A.
    auto begin = it;
    while (begin != list.begin() && !isGroupStart(*begin)) --begin;
    auto end = it + 1;
    while (end != list.end() && !isGroupStart(*end)) ++end;
    std::vector<HWND> group(begin, end);
    int n = int(group.size());
    int at = int(std::find(group.begin(), group.end(), control) - group.begin());
    for (int step = 1; step <= n; ++step) {
        int i = previous ? (at - step + n * 2) % n : (at + step) % n;
        Window* c = windowOf(group[size_t(i)]);
        if (canTakeFocus(c)) return c->hwnd;
    }
    return control;
}

// Converts in place and leaves the rectangle alone when the window is no dialog. Edges are
// converted here, not sizes: with baseX 6, left 1 and right 2 become 1 and 3.
void MapDialogRect(HWND dialog, RECT* rect) {
    DialogState* d = stateOf<DialogState>(windowOf(dialog));
    if (!d || !rect) return;
    rect->left = rect->left * d->baseX / 4;
    rect->right = rect->right * d->baseX / 4;
    rect->top = rect->top * d->baseY / 8;
    rect->bottom = rect->bottom * d->baseY / 8;
}

// Fixed units, 8 across in the low word and 16 down in the high word. They do not follow a
// dialog's own font; MapDialogRect does.
LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }
