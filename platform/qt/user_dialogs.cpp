// The dialog manager: modal dialogs from templates, dialog units, the keyboard interface
// (Tab, arrows in groups, Enter, Esc), focus notifications and the dialog item calls.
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

#include "ansi.h"
#include "user_control.h"
#include "win/bwcc.h"
#include "win/resources.h"
#include "window_core.h"

namespace platform::qt {
namespace {

QString fontFamily(const char* face) {
    std::string f = face ? face : "";
    for (char& c : f) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (f.find("courier") != std::string::npos || f == "fixedsys" || f == "terminal") return QStringLiteral("Liberation Mono");
    if (f.find("times") != std::string::npos || f == "tms rmn") return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

// The font of a dialog and its base units, computed as Windows does: the average width of
// the letters A-Z and a-z (rounded) and the character cell height.
void setDialogFont(Window* w, const char* face, int pointSize) {
    QFont font(fontFamily(face));
    font.setPixelSize(std::max(8, (pointSize > 0 ? pointSize : 8) * 96 / 72));
    font.setStyleStrategy(QFont::PreferAntialias);
    QFontMetrics fm(font);
    int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    w->font = font;
    w->baseX = std::max(1, (width / 26 + 1) / 2);
    w->baseY = std::max(1, fm.height());
    if (w->widget) w->widget->setFont(font);
}

QRect dialogRect(const Window* dialog, int x, int y, int cx, int cy) {
    return QRect(x * dialog->baseX / 4, y * dialog->baseY / 8, cx * dialog->baseX / 4, cy * dialog->baseY / 8);
}

bool canTakeFocus(Window* w) {
    return w && IsWindowVisible(w->hwnd) && IsWindowEnabled(w->hwnd) && w->kind != Kind::Static &&
           w->kind != Kind::GroupBox && w->kind != Kind::Shade;
}

Window* controlOfDialog(Window* dialog, HWND control) {
    // The direct child of the dialog that holds `control`.
    for (Window* w = windowOf(control); w; w = windowOf(w->parent))
        if (w->parent == dialog->hwnd) return w;
    return nullptr;
}

std::string upper(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The caption of the innermost framed area ("BorShade" style 1 or a group box) that holds the
// item: the text standing above a list that has no label of its own.
std::string frameCaptionAround(const DialogTemplate& t, const DialogItem& item) {
    const DialogItem* inner = nullptr;
    for (const DialogItem& o : t.items) {
        std::string cls = upper(o.className);
        bool frame = (cls == "BORSHADE" && (o.style & 0xFFFF) == 1) || (cls == "BUTTON" && (o.style & 0x0F) == BS_GROUPBOX);
        if (!frame || !o.text || !*o.text || &o == &item) continue;
        bool holds = o.x <= item.x && o.y <= item.y && item.x + item.cx <= o.x + o.cx && item.y + item.cy <= o.y + o.cy;
        if (holds && (!inner || o.cx * o.cy < inner->cx * inner->cy)) inner = &o;
    }
    return inner ? withoutMnemonics(inner->text) : std::string();
}

// The label for an edit field or list box, or a check box without text of its own: the static
// standing left of it on its row, or else the nearest one above it, or else the caption of the
// frame around it.
std::string labelFor(const DialogTemplate& t, const DialogItem& item) {
    const DialogItem* best = nullptr;
    int bestGap = 1 << 30;
    for (const DialogItem& o : t.items) {
        std::string cls = o.className ? o.className : "";
        for (char& c : cls) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (cls != "STATIC" && cls != "BORSTATIC") continue;
        if (!o.text || !*o.text) continue;
        bool sameRow = o.y < item.y + item.cy && item.y < o.y + o.cy;
        bool sameColumn = o.x < item.x + item.cx && item.x < o.x + o.cx;
        int gap;
        if (sameRow && o.x + o.cx <= item.x + 2) gap = item.x - (o.x + o.cx);
        else if (sameColumn && o.y + o.cy <= item.y + 2) gap = item.y - (o.y + o.cy);
        else continue;
        // The nearest label wins; beside it before above it at the same distance.
        if (gap < bestGap || (gap == bestGap && sameRow)) {
            best = &o;
            bestGap = gap;
        }
    }
    if (best) return withoutMnemonics(best->text);
    return frameCaptionAround(t, item);
}

class InputFilter : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            bool press = event->type() == QEvent::KeyPress;
            if (!key->isAutoRepeat() || press) setKeyDown(virtualKeyOf(key->key()), press);
            if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control) setKeyDown(virtualKeyOf(key->key()), press);
            if (!press || !target->isWidgetType()) return false;
            auto* widget = static_cast<QWidget*>(target);
            QWidget* focus = QApplication::focusWidget();
            if (focus && widget != focus) return false;   // seen once, at the receiver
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

void focusChanged(QWidget* old, QWidget* now) {
    HWND before = handleOf(old), after = handleOf(now);
    if (before == after) return;
    if (Window* w = windowOf(before)) {
        if (w->kind == Kind::Edit) notifyParent(w, EN_KILLFOCUS);
        else if (w->kind == Kind::ListBox && (w->style & LBS_NOTIFY)) notifyParent(w, LBN_KILLFOCUS);
        if (w->kind == Kind::OwnerDraw && w->widget) w->widget->update();
    }
    if (Window* w = windowOf(after)) {
        if (w->kind == Kind::Edit) notifyParent(w, EN_SETFOCUS);
        else if (w->kind == Kind::ListBox && (w->style & LBS_NOTIFY)) notifyParent(w, LBN_SETFOCUS);
    }
}

// Focus from the dialog manager: an edit field gets its whole text selected.
void dialogFocus(Window* control, Qt::FocusReason reason) {
    if (!control || !control->widget) return;
    QPointer<QWidget> target = control->widget;
    QWidget* top = target->window();
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        QApplication::setActiveWindow(top);
    }
    // The focus change may run the dialog's procedure (EN_KILLFOCUS) which moves the focus on
    // itself; the selection is only made where the focus still is.
    target->setFocus(reason);
    if (target && QApplication::focusWidget() == target)
        if (auto* e = qobject_cast<QLineEdit*>(target.data())) e->selectAll();
}

WORD defaultId(Window* dialog) {
    for (HWND c : dialog->children) {
        Window* w = windowOf(c);
        if (w && w->kind == Kind::PushButton && (w->style & 0x0F) == BS_DEFPUSHBUTTON) return w->id;
    }
    return IDOK;
}

}  // namespace

void initFocusTracking() {
    static bool done = false;
    if (done) return;
    done = true;
    auto* app = qApp;
    app->installEventFilter(new InputFilter());
    QObject::connect(app, &QApplication::focusChanged, &focusChanged);
}

QPixmap bitmapPixmap(HINSTANCE instance, int id) {
    const BitmapResource* b = FindBitmap(instance, MAKEINTRESOURCE(id));
    if (!b || !b->pixels) return QPixmap();
    QImage image(b->width, b->height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const char* p = b->pixels;
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width && *p; ++x, ++p) {
            char c = *p;
            int index = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (index >= 0 && size_t(index) < b->palette.size()) {
                COLORREF col = b->palette[size_t(index)];
                image.setPixel(x, y, qRgb(GetRValue(col), GetGValue(col), GetBValue(col)));
            }
        }
    return QPixmap::fromImage(image);
}

bool handleDialogKey(Window* dialog, QWidget* target, int key, Qt::KeyboardModifiers mods) {
    HWND focus = handleOf(target);
    Window* control = controlOfDialog(dialog, focus);
    HWND dlg = dialog->hwnd;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        bool back = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        HWND next = GetNextDlgTabItem(dlg, control ? control->hwnd : 0, back);
        if (next) dialogFocus(windowOf(next), back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (control && control->kind == Kind::PushButton) {
            if (auto* b = qobject_cast<QAbstractButton*>(control->widget.data())) b->click();
            return true;
        }
        WORD id = defaultId(dialog);
        HWND button = GetDlgItem(dlg, id);
        if (button && !IsWindowEnabled(button)) return true;
        SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
        return true;
    }
    case Qt::Key_Escape:
        SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!control || (control->kind != Kind::RadioButton && control->kind != Kind::CheckBox &&
                         control->kind != Kind::PushButton && control->kind != Kind::OwnerDraw))
            return false;
        bool back = key == Qt::Key_Up || key == Qt::Key_Left;
        HWND next = GetNextDlgGroupItem(dlg, control->hwnd, back);
        Window* n = windowOf(next);
        if (!n || n == control) return true;
        dialogFocus(n, Qt::OtherFocusReason);
        if (n->kind == Kind::RadioButton) {
            // Moving onto an automatic radio button chooses it.
            if (auto* b = qobject_cast<QAbstractButton*>(n->widget.data())) b->click();
        }
        return true;
    }
    default:
        return false;
    }
}

}  // namespace platform::qt

using namespace platform::qt;

// ---- modal dialogs ----------------------------------------------------------------------------------------

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, FARPROC dialogProc, LPARAM param) {
    ensureApplication();
    const DialogTemplate* t = FindDialogTemplate(instance, templateName);
    if (!t) return -1;
    const char* className = t->className && *t->className ? t->className : "BorDlg";
    if (!findClass(className)) return -1;
    HWND owner = parent ? topLevelOf(parent) : 0;

    DWORD style = (t->style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
    HWND dlg = CreateWindow(className, t->caption ? t->caption : "", style, 0, 0, 10, 10, owner, 0, instance, nullptr);
    Window* w = windowOf(dlg);
    if (!w || w->kind != Kind::Dialog) {
        if (w) DestroyWindow(dlg);
        return -1;
    }
    setDialogFont(w, t->fontName, t->pointSize);
    QRect area = dialogRect(w, t->x, t->y, t->cx, t->cy);
    QPoint origin(0, 0);
    if (Window* o = windowOf(owner); o && o->client && !(t->style & DS_ABSALIGN)) origin = o->client->mapToGlobal(QPoint(0, 0));
    w->widget->setGeometry(QRect(origin + area.topLeft(), area.size()));
    resizeSurface(w);

    for (const DialogItem& item : t->items) {
        QRect r = dialogRect(w, item.x, item.y, item.cx, item.cy);
        HWND c = CreateWindow(item.className, item.text ? item.text : "", item.style | WS_CHILD | WS_VISIBLE, r.x(), r.y(),
                              r.width(), r.height(), dlg, HMENU(item.id), instance, nullptr);
        if (!c) {
            // A control that cannot be made fails the whole dialog, as on Windows.
            DestroyWindow(dlg);
            return -1;
        }
        Window* cw = windowOf(c);
        cw->widget->setFont(w->font);
        bool textless = !item.text || !*item.text;
        if (cw->kind == Kind::Edit || cw->kind == Kind::ListBox ||
            (textless && (cw->kind == Kind::CheckBox || cw->kind == Kind::RadioButton))) {
            std::string label = labelFor(*t, item);
            if (!label.empty()) cw->widget->setAccessibleName(fromAnsi(label));
        }
    }

    bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner) EnableWindow(owner, FALSE);
    // Standing over the owner is told to the window system before the dialog appears.
    if (Window* o = windowOf(owner); o && o->widget && o->widget->windowHandle()) {
        w->widget->winId();
        if (w->widget->windowHandle()) w->widget->windowHandle()->setTransientParent(o->widget->windowHandle());
    }
    ShowWindow(dlg, SW_SHOW);

    w->dialogProc = reinterpret_cast<DIALOGPROC>(dialogProc);
    HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
    if (SendMessage(dlg, WM_INITDIALOG, first, param) && windowOf(dlg) && !w->ended && first) {
        if (Window* f = windowOf(first)) {
            SetFocus(first);
            if (auto* e = qobject_cast<QLineEdit*>(f->widget.data())) e->selectAll();
        }
    }

    while (windowOf(dlg) && !w->ended) {
        MSG msg;
        if (takeMessage(&msg, 0, 0, 0, true)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(int(msg.wParam));   // for the loop outside
                break;
            }
            DispatchMessage(&msg);
            continue;
        }
        if (w->ended) break;
        if (owner && !(t->style & DS_NOIDLEMSG)) SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELPARAM(dlg, 0));
        bool scripted = runIdleHooks(true);
        if (w->ended || !windowOf(dlg)) break;
        if (takeMessage(&msg, 0, 0, 0, false)) continue;
        if (!scripted && noPersonCanAnswer()) {
            // Nobody can see an offscreen dialog: it is cancelled rather than waited for.
            std::fprintf(stderr, "kq: Dialog ohne Bedienung (offscreen) abgebrochen: %s\n",
                         fromAnsi(t->caption ? t->caption : "").toLocal8Bit().constData());
            SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
            if (windowOf(dlg) && !w->ended) EndDialog(dlg, IDCANCEL);
            continue;
        }
        if (!scripted) waitForInput();
    }

    int result = w->ended ? w->result : 0;
    // The owner comes back before the dialog goes, so the activation returns to it.
    if (disabledOwner && windowOf(owner)) EnableWindow(owner, TRUE);
    if (windowOf(dlg)) DestroyWindow(dlg);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (Window* o = windowOf(owner); o && o->widget) {
        o->widget->activateWindow();
        QApplication::setActiveWindow(o->widget);
    }
    return result;
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, FARPROC dialogProc) {
    return DialogBoxParam(instance, templateName, parent, dialogProc, 0);
}

int BWCCDialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, FARPROC dialogProc, LPARAM param) {
    return DialogBoxParam(instance, templateName, parent, dialogProc, param);
}

void EndDialog(HWND dialog, int result) {
    Window* w = dialogOf(dialog);
    if (!w || w->ended) return;
    w->ended = true;
    w->result = result;
    if (w->widget) w->widget->hide();
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    if (!w) return 0;
    if (w->dialogProc) {
        BOOL handled = w->dialogProc(hwnd, message, wParam, lParam);
        if (message == WM_INITDIALOG) return handled;
        if (handled) return handled;
        if (!windowOf(hwnd)) return 0;
    }
    switch (message) {
    case WM_NEXTDLGCTL: {
        HWND target;
        if (LOWORD(lParam)) target = HWND(wParam);
        else {
            Window* current = controlOfDialog(w, GetFocus());
            target = GetNextDlgTabItem(hwnd, current ? current->hwnd : 0, wParam != 0);
        }
        if (Window* t = windowOf(target)) dialogFocus(t, Qt::OtherFocusReason);
        return 0;
    }
    case WM_CLOSE:
        SendMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(hwnd, IDCANCEL), BN_CLICKED));
        return 0;
    case WM_PAINT:
        if (w->erase) eraseSurface(w, w->surface.rect());
        w->invalid = w->erase = false;
        w->invalidArea = QRect();
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- dialog items ------------------------------------------------------------------------------------------

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = windowOf(dialog);
    if (!w) return 0;
    for (HWND c : w->children) {
        Window* cw = windowOf(c);
        if (cw && cw->id == WORD(id)) return c;
    }
    return 0;
}

int GetDlgCtrlID(HWND control) {
    Window* w = windowOf(control);
    return w && (w->style & WS_CHILD) ? w->id : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) { SetWindowText(GetDlgItem(dialog, id), text); }

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return GetWindowText(c, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    if (isSigned) std::snprintf(text, sizeof text, "%d", int(short(value)));
    else std::snprintf(text, sizeof text, "%u", unsigned(value));
    SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char text[64];
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        if (value > 0xFFFF) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    if (negative) value = -value;
    if (isSigned && (value < -32768 || value > 32767)) return 0;
    if (translated) *translated = TRUE;
    return UINT(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, WPARAM(check), 0); }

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
    if (at < 0) at = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        int i = previous ? (at - step + n * 2) % n : (at + step) % n;
        Window* c = windowOf(list[size_t(i)]);
        if (canTakeFocus(c) && (c->style & WS_TABSTOP)) return c->hwnd;
    }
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

void MapDialogRect(HWND dialog, RECT* rect) {
    Window* w = windowOf(dialog);
    if (!w || !rect) return;
    rect->left = rect->left * w->baseX / 4;
    rect->right = rect->right * w->baseX / 4;
    rect->top = rect->top * w->baseY / 8;
    rect->bottom = rect->bottom * w->baseY / 8;
}

LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }
