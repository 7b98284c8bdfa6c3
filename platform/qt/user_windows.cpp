// Windows: the handle table, window classes, creation and destruction, sending messages and
// the window calls that do not belong to dialogs.
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "ansi.h"
#include "font_mapper.h"
#include "surface.h"
#include "text/text.h"
#include "user_control.h"
#include "win/gdi.h"
#include "window_core.h"
#include "window_widgets.h"

namespace platform::qt {
namespace {

// Windows live as records in one table, and each call on a handle becomes work on the record and
// its Qt widget. CreateWindow picks the kind, stores the record, has makeWidget build the widget
// and then sends the first messages. SendMessage runs the window's procedure, which for built-in
// classes leads to builtinProc or DefDlgProc. DestroyWindow empties the record, and whichever of
// the two finishes last frees it. Any message can destroy its window, so look the handle up again
// with windowOf afterwards.
constexpr size_t tableSize = 0xFFFF;  // handles are 16 bits, 0 and 0xFFFF (HWND_BROADCAST) name none

// The slot of a destroyed window stays empty, so its handle names nothing until the table is
// full; the table has its full size from the start so that it never grows.
std::vector<std::unique_ptr<Window>>& table() {
    static std::vector<std::unique_ptr<Window>> windows = [] {
        std::vector<std::unique_ptr<Window>> t(1);  // handle 0 is no window
        t.reserve(tableSize);
        return t;
    }();
    return windows;
}

// Entries are held by pointer, so the ClassInfo a window refers to stays put while the list grows
// or shrinks.
std::vector<std::unique_ptr<ClassInfo>>& classes() {
    static std::vector<std::unique_ptr<ClassInfo>> list;
    return list;
}

// Case does not count: "Edit" finds the class "EDIT".
bool sameName(const std::string& a, LPCSTR b) { return upperAscii(a) == upperAscii(b); }

HWND allocateHandle(std::unique_ptr<Window> w) {
    auto& t = table();
    if (t.size() < tableSize) {
        // The handle is the index of the slot about to be filled: the first window gets 1, the
        // last before slots are reused gets 0xFFFE.
        HWND h = HWND(t.size());
        w->hwnd = h;
        t.push_back(std::move(w));
        return h;
    }
    // The table is full: reuse the lowest slot a destroyed window has left.
    for (size_t i = 1; i < t.size(); ++i)
        if (!t[i]) {
            w->hwnd = HWND(i);
            t[i] = std::move(w);
            return HWND(i);
        }
    // No slot is empty. The record passed in is deleted with the parameter, so the caller's raw
    // pointer to it is dead.
    return 0;
}

void addBuiltin(const char* name, Kind kind, WNDPROC proc, bool bwcc) {
    auto c = std::make_unique<ClassInfo>();
    c->name = name;
    c->kind = kind;
    c->bwcc = bwcc;
    c->wc.lpfnWndProc = proc;
    c->wc.lpszClassName = nullptr;
    classes().push_back(std::move(c));
}

// Gives builtinProc, which wants a record, the signature of a window procedure, so that built-in
// classes are called like registered ones.
LRESULT builtinEntry(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    return w ? builtinProc(w, message, wParam, lParam) : 0;
}

// A destroyed window's record goes as soon as none of its own messages is still under way.
void freeRecordIfDone(Window* w) {
    // Deletes w, so callers must not touch it afterwards. Take a WM_CLOSE that destroys its
    // window: calls is still 1 when DestroyWindow comes here, so the record stays; SendMessage
    // then counts down to 0 and frees it.
    if (w->destroyed && w->calls == 0) table()[w->hwnd].reset();
}

// What a destroyed window held: its widget (deleted by Qt's deferred deletion, as it may be
// inside one of its own events), its picture and the state of its kind.
void releaseContents(Window* w) {
    // Runs while the record may still have to outlive messages under way; what takes up memory
    // goes now and only the small record waits.
    surfaceGone(w->hwnd);
    if (w->widget) {
        // Deletion comes later, so hiding is what takes the window off the screen at once.
        w->widget->hide();
        w->widget->deleteLater();
    }
    w->widget = nullptr;
    w->client = nullptr;
    w->surface = QImage();
    w->state = std::monostate{};
    w->children.clear();
    w->children.shrink_to_fit();
    w->text = std::string();
}

}  // namespace

// The gate for every handle: a destroyed window counts as gone here even while its record is kept
// for a running message. The pointer is good only until the window is destroyed.
Window* windowOf(HWND hwnd) {
    auto& t = table();
    if (hwnd == 0 || hwnd >= t.size() || !t[hwnd] || t[hwnd]->destroyed) return nullptr;
    return t[hwnd].get();
}

// Climbs from the widget to the nearest one that makeWidget marked with its handle, because the
// focus may sit in an inner part of a control. Gives 0 for null or a foreign widget.
HWND handleOf(const QWidget* widget) {
    for (const QWidget* p = widget; p; p = p->parentWidget()) {
        QVariant v = p->property("kq_hwnd");
        if (v.isValid()) return HWND(v.toUInt());
    }
    return 0;
}

// Climbs through parents, not owners: for a button in an owned dialog the answer is the dialog. A
// child whose parent is gone is its own top.
HWND topLevelOf(HWND hwnd) {
    Window* w = windowOf(hwnd);
    while (w && (w->style & WS_CHILD) && windowOf(w->parent)) w = windowOf(w->parent);
    return w ? w->hwnd : 0;
}

// In handle order, which is the order of creation until slots are reused; hidden windows are
// included. The list is a copy, so a caller that runs procedures while walking it must check each
// handle again.
std::vector<HWND> topLevelWindows() {
    std::vector<HWND> out;
    for (auto& w : table())
        if (w && !w->destroyed && !(w->style & WS_CHILD)) out.push_back(w->hwnd);
    return out;
}

// The window itself counts. Only child windows have a parent set, so the search ends at the
// top-level window and does not go on to its owner.
Window* dialogOf(HWND hwnd) {
    for (Window* w = windowOf(hwnd); w; w = windowOf(w->parent))
        if (w->kind == Kind::Dialog) return w;
    return nullptr;
}

const ClassInfo* findClass(LPCSTR name) {
    ensureBuiltinClasses();
    // A class given as an integer atom instead of a string is not looked up; reading it as text
    // would follow a number as a pointer.
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    for (auto& c : classes())
        if (sameName(c->name, name)) return c.get();
    return nullptr;
}

void ensureBuiltinClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    addBuiltin("BUTTON", Kind::PushButton, builtinEntry, false);
    addBuiltin("EDIT", Kind::Edit, builtinEntry, false);
    addBuiltin("STATIC", Kind::Static, builtinEntry, false);
    addBuiltin("LISTBOX", Kind::ListBox, builtinEntry, false);
    addBuiltin("SCROLLBAR", Kind::ScrollBar, builtinEntry, false);
    addBuiltin("MDICLIENT", Kind::MdiClient, builtinEntry, false);
    addBuiltin("#32770", Kind::Dialog, reinterpret_cast<WNDPROC>(&DefDlgProc), false);
    if (customControlsBuiltIn()) addCustomControlClasses();
}

// Has its own flag because it can also be called apart from ensureBuiltinClasses; a second call
// would otherwise list each class twice.
void addCustomControlClasses() {
    static bool added = false;
    if (added) return;
    added = true;
    addBuiltin("BorDlg", Kind::Dialog, reinterpret_cast<WNDPROC>(&DefDlgProc), true);
    addBuiltin("BorBtn", Kind::PushButton, builtinEntry, true);
    addBuiltin("BorCheck", Kind::CheckBox, builtinEntry, true);
    addBuiltin("BorRadio", Kind::RadioButton, builtinEntry, true);
    addBuiltin("BorShade", Kind::Shade, builtinEntry, true);
    addBuiltin("BorStatic", Kind::Static, builtinEntry, true);
}

// Settles what a control is from its class and the low four bits of its style. Only button classes
// need the style; other classes have one kind.
Kind controlKind(const ClassInfo* cls, DWORD style) {
    if (cls->kind != Kind::PushButton && cls->kind != Kind::CheckBox && cls->kind != Kind::RadioButton)
        return cls->kind;
    // These classes already name check boxes and radio buttons, so the style decides only whether
    // a push button is owner-drawn.
    if (cls->bwcc) {
        if (cls->kind != Kind::PushButton) return cls->kind;
        return (style & 0x0F) == BS_OWNERDRAW ? Kind::OwnerDraw : Kind::PushButton;
    }
    // The low four bits hold one number, not flags, so they are compared whole. A style of
    // 0x50010003 leaves 3, BS_AUTOCHECKBOX, and gives a check box; BS_DEFPUSHBUTTON, 1, falls to
    // the default.
    switch (style & 0x0F) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return Kind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return Kind::RadioButton;
    case BS_GROUPBOX: return Kind::GroupBox;
    case BS_OWNERDRAW: return Kind::OwnerDraw;
    default: return Kind::PushButton;
    }
}

// Drops each single '&' and turns a double one into one: "&Save && Exit" becomes "Save & Exit". A
// lone '&' at the end goes too.
std::string withoutMnemonics(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// Sends the control's id in wParam, its handle in the low word of lParam and the code in the high
// word. Nothing is sent while silent is set, as DestroyWindow does before tearing a control down.
// The parent may destroy the control in its answer, so callers must look it up again.
void notifyParent(Window* control, WORD code) {
    if (!control || control->silent) return;
    HWND parent = control->parent;
    HWND self = control->hwnd;
    WORD id = control->id;
    if (windowOf(parent)) SendMessage(parent, WM_COMMAND, id, MAKELPARAM(self, code));
}

// True for the kinds whose content is painted into w->surface. For the others the surface stays
// null and surfaceOf gives nullptr.
bool keepsPicture(const Window* w) {
    switch (w->kind) {
    case Kind::Generic:
    case Kind::Frame:
    case Kind::MdiClient:
    case Kind::Dialog:
    case Kind::OwnerDraw: return true;
    default: return false;  // a Qt control draws itself
    }
}

void resizeSurface(Window* w) {
    QWidget* c = w->client;
    if (!c || !keepsPicture(w)) return;
    // The border lies inside the widget on both sides: a client 100 pixels wide with a border of 1
    // has a picture 98 wide.
    QSize size(std::max(0, c->width() - 2 * w->border), std::max(0, c->height() - 2 * w->border));
    if (w->surface.size() == size) return;
    // The 32-bit format is required: eraseSurface goes through the rows as QRgb values.
    QImage next(size, QImage::Format_RGB32);
    next.fill(w->kind == Kind::Dialog ? QColor(192, 192, 192) : QColor(Qt::white));
    if (!w->surface.isNull()) {
        // The old picture stays at the top left: shrinking cuts it off, growing leaves a strip in
        // the background colour for the window to paint. The painter ends with this block, before
        // the image is handed on.
        QPainter p(&next);
        p.drawImage(0, 0, w->surface);
    }
    w->surface = next;
}

// A fixed size keeps the user from resizing a dialog. Later changes must come through here as
// well, since a plain resize would be held to the old fixed size.
void sizeTopLevel(Window* w, QWidget* widget, const QSize& size) {
    if (w->kind == Kind::Dialog && widget->isWindow()) widget->setFixedSize(size);
    else widget->resize(size);
}

// Points into the record, so it must not be kept beyond the life of the window.
QImage* surfaceOf(HWND hwnd) {
    Window* w = windowOf(hwnd);
    if (!w || w->surface.isNull()) return nullptr;
    return &w->surface;
}

void surfaceChanged(HWND hwnd, const QRect& area) {
    Window* w = windowOf(hwnd);
    // The area is in picture coordinates and moves by the border into those of the widget.
    // update() only schedules the repaint; UpdateWindow brings it to the screen at once.
    if (w && w->client) w->client->update(area.translated(w->border, w->border));
}

void ensureApplication() {
    if (QApplication::instance()) return;
    // Static, because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "kurslupe";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

}  // namespace platform::qt

using namespace platform::qt;

// ---- classes ----------------------------------------------------------------------------------

BOOL RegisterClass(const WNDCLASS* wc) {
    ensureBuiltinClasses();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return FALSE;
    if (findClass(wc->lpszClassName)) return FALSE;  // already registered, as on Windows
    auto c = std::make_unique<ClassInfo>();
    // The name is copied, and lookups go by this copy; the pointer inside the copied wc still
    // leads to the caller's string.
    c->name = wc->lpszClassName;
    c->wc = *wc;
    c->kind = Kind::Generic;
    classes().push_back(std::move(c));
    return TRUE;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
    auto& list = classes();
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->kind == Kind::Generic && sameName((*it)->name, name)) {
            // Windows of the class keep their procedure; the entry itself stays alive for them.
            static std::vector<std::unique_ptr<ClassInfo>> retired;
            // Moved out before the erase, which would otherwise delete the entry. Off the list it
            // is no longer found, so the name can be registered again.
            retired.push_back(std::move(*it));
            list.erase(it);
            return TRUE;
        }
    return FALSE;
}

// ---- creation and destruction ------------------------------------------------------------------------

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx, int cy, HWND parent,
                  HMENU menu, HINSTANCE instance, void* param) {
    // Qt allows no widget before the application object exists.
    ensureApplication();
    const ClassInfo* cls = findClass(className);
    if (!cls) return 0;
    if ((style & WS_CHILD) && !windowOf(parent)) return 0;
    auto owned = std::make_unique<Window>();
    // Stays valid when ownership moves into the table, since only the pointer moves and not the
    // record.
    Window* w = owned.get();
    w->cls = cls;
    // A child gets the kind of its class and style, and a top-level window of a dialog class
    // becomes a dialog. Any other top-level window is a frame, whatever its class.
    w->kind = (style & WS_CHILD) || cls->kind == Kind::Dialog ? controlKind(cls, style) : Kind::Frame;
    if (cls->kind == Kind::Generic && (style & WS_CHILD)) w->kind = Kind::Generic;
    w->proc = cls->wc.lpfnWndProc;
    w->style = style;
    w->instance = instance;
    w->text = windowName ? windowName : "";
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument carries the control's id, cut to 16 bits.
        w->id = WORD(menu);
    } else {
        // A control given as parent stands for the window it is in: the owner is a top-level
        // window or 0.
        w->owner = parent ? topLevelOf(parent) : 0;
        w->menu = menu;
    }
    HWND hwnd = allocateHandle(std::move(owned));
    // w is already deleted here and must not be used.
    if (!hwnd) return 0;
    // Children are listed in order of creation, which GetWindow and UpdateWindow follow.
    if (Window* p = windowOf(w->parent)) p->children.push_back(hwnd);

    // The default in x also replaces y, and the default in cx also replaces cy, whatever was
    // passed for them.
    if (x == CW_USEDEFAULT) x = 0, y = 0;
    if (cx == CW_USEDEFAULT) cx = 640, cy = 480;
    // Before WM_CREATE, so that the procedure can already create children inside this window and
    // set its text.
    makeWidget(w, x, y, cx, cy, param);

    // The structure lists height before width and y before x.
    CREATESTRUCT cs{param, instance, menu, parent, cy, cx, y, x, style, windowName, className, 0};
    // An answer of -1 refuses the window, and the caller gets 0.
    if (SendMessage(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    // The procedure may have destroyed the window during WM_CREATE, so the handle is checked
    // before w is read again.
    if (!windowOf(hwnd)) return 0;
    if (w->client && w->kind != Kind::Dialog)
        SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(w->client->width(), w->client->height()));
    if ((style & WS_VISIBLE) && w->widget && (style & WS_CHILD)) w->widget->show();
    // The visible bit is already in the style, so ShowWindow sees no change and does not
    // invalidate; makeWidget has done that.
    if ((style & WS_VISIBLE) && !(style & WS_CHILD) && w->widget) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = windowOf(hwnd);
    if (!w) return FALSE;
    // Set before the first message, so that a control losing its state on the way out sends its
    // parent no more notifications.
    w->silent = true;
    // As on Windows the window hears WM_DESTROY first, while its children are still there, then
    // each child in turn.
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // A copy, since each child takes itself off w->children as it goes.
    std::vector<HWND> children = w->children;
    for (HWND c : children) DestroyWindow(c);
    // From here windowOf no longer finds the window, so nothing called during the clean-up can
    // send it a message.
    w->destroyed = true;
    killTimersOf(hwnd);
    removeMessagesOf(hwnd);
    if (Window* p = windowOf(w->parent)) std::erase(p->children, hwnd);
    releaseContents(w);
    // Last, because it may delete w. If one of the window's messages is still running, SendMessage
    // frees the record instead.
    freeRecordIfDone(w);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return windowOf(hwnd) != nullptr; }

HWND GetParent(HWND hwnd) {
    Window* w = windowOf(hwnd);
    if (!w) return 0;
    return w->style & WS_CHILD ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = windowOf(hwnd);
    if (!w) return 0;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return w->style & WS_CHILD ? 0 : w->owner;
    Window* p = windowOf(w->parent);
    // Siblings stand in order of creation or, at top level, of handles, not in stacking order.
    // With siblings 5, 7 and 9, the next after 7 is 9, the one before it is 5, and after 9 comes
    // 0.
    std::vector<HWND> siblings = p ? p->children : topLevelWindows();
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end()) return 0;
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? 0 : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? 0 : *(it - 1);
    default: return 0;
    }
}

// ---- messages to one window ------------------------------------------------------------------------------

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // The list is taken once; a procedure may destroy windows further down it, so each is
        // checked before its turn.
        for (HWND top : topLevelWindows())
            if (windowOf(top)) SendMessage(top, message, wParam, lParam);
        return 0;
    }
    Window* w = windowOf(hwnd);
    if (!w) return 0;
    // The record outlives a DestroyWindow from inside one of the window's own messages until
    // that message returns.
    ++w->calls;
    LRESULT result = w->proc ? w->proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
    --w->calls;
    // May delete w, which is why the result is already in a local variable.
    freeRecordIfDone(w);
    return result;
}

// Does not count in calls: a procedure passing a message on relies on the SendMessage that called
// it to keep the record alive.
LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT:
        // Nobody painted: the picture stays as it is.
        w->invalid = false;
        w->erase = false;
        w->invalidArea = QRect();
        return 0;
    case WM_ERASEBKGND:
        // With the class brush, through GDI, into the context BeginPaint handed over.
        if (wParam && w->cls && w->cls->wc.hbrBackground && (w->kind == Kind::Generic || w->kind == Kind::Frame)) {
            RECT all{0, 0, w->surface.width(), w->surface.height()};
            FillRect(HDC(wParam), &all, w->cls->wc.hbrBackground);
            return 1;
        }
        // Dialogs and owner-drawn buttons go on to the plain erase below, as does a window that
        // has a brush but was given no context.
        if (w->kind == Kind::Generic || w->kind == Kind::Frame) {
            if (!w->cls || !w->cls->wc.hbrBackground) return 0;  // no brush: the procedure paints
        }
        eraseSurface(w, w->surface.rect());
        return 1;
    case WM_SETTEXT:
        // Stored first, because applyText shows what is in w->text.
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        applyText(w);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        // wParam is the size of the buffer with its closing zero. "Hello" into a size of 4 copies
        // min(5, 3) = 3 characters, "Hel", adds the zero and returns 3. A size of 0 was turned
        // away above, as subtracting 1 would wrap round.
        size_t n = std::min<size_t>(w->text.size(), size_t(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    default: return 0;
    }
}

LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // The client fills the frame unless the frame procedure placed it itself.
        if (windowOf(mdiClient)) MoveWindow(mdiClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_COMMAND: return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- showing, sizes, enabling, texts ------------------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = windowOf(hwnd);
    if (!w || !w->widget) return FALSE;
    // Taken from the style and not from the widget, so a child shown inside a hidden parent counts
    // as visible.
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        w->style &= ~WS_VISIBLE;
        w->widget->hide();
        return wasVisible;
    }
    w->style |= WS_VISIBLE;
    if (!(w->style & WS_CHILD)) {
        if (command == SW_SHOWMAXIMIZED) w->widget->showMaximized();
        else if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE)
            w->widget->showMinimized();
        else w->widget->show();
        // These three commands show the window without taking the activation from the one that has
        // it.
        if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE) {
            w->widget->activateWindow();
            // activateWindow is only a request to the window system; this makes Qt count the
            // window as active at once.
            QApplication::setActiveWindow(w->widget);
        }
    } else {
        w->widget->show();
    }
    if (!wasVisible) invalidate(w, nullptr, true, true);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    // A child is visible only if every window above it is too; the climb ends at the top-level
    // window, whose owner has no say.
    for (Window* w = windowOf(hwnd); w; w = windowOf(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (!(w->style & WS_CHILD)) return TRUE;
    }
    return FALSE;
}

void MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
    Window* w = windowOf(hwnd);
    if (!w || !w->widget) return;
    if (w->style & WS_CHILD) w->widget->setGeometry(x, y, std::max(0, cx), std::max(0, cy));
    else {
        w->widget->move(x, y);
        // A child may shrink to nothing, but a top-level window keeps at least one pixel each way.
        sizeTopLevel(w, w->widget, QSize(std::max(1, cx), std::max(1, cy)));
    }
    if (repaint) invalidate(w, nullptr, true, true);
}

void GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    Window* w = windowOf(hwnd);
    if (!w || !w->client) return;
    rect->right = std::max(0, w->client->width() - 2 * w->border);
    rect->bottom = std::max(0, w->client->height() - 2 * w->border);
}

void GetWindowRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    Window* w = windowOf(hwnd);
    if (!w || !w->widget) return;
    QRect g = w->widget->geometry();
    // A child's geometry is relative to its parent, so its origin is mapped to the screen: at (10,
    // 20) in a parent whose origin is (100, 100) it gives (110, 120).
    QPoint origin = w->widget->isWindow() ? g.topLeft() : w->widget->mapToGlobal(QPoint(0, 0));
    *rect = RECT{origin.x(), origin.y(), origin.x() + g.width(), origin.y() + g.height()};
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = windowOf(hwnd);
    if (!w || !w->client || !point) return FALSE;
    // Client coordinates start inside the border: with a border of 1 and the widget at (200, 100),
    // the screen point (201, 101) becomes (0, 0). ClientToScreen adds the same border back.
    QPoint p = w->client->mapFromGlobal(QPoint(point->x, point->y)) - QPoint(w->border, w->border);
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = windowOf(hwnd);
    if (!w || !w->client || !point) return FALSE;
    QPoint p = w->client->mapToGlobal(QPoint(point->x + w->border, point->y + w->border));
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = windowOf(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
    // A disabled top-level window only refuses input (user_keyboard.cpp) and keeps its drawing;
    // a control the program disables is drawn disabled.
    if (w->widget && (w->style & WS_CHILD)) w->widget->setEnabled(enable != 0);
    // True when nothing changed, so WM_ENABLE goes out only on a real change. Enabling an enabled
    // window compares false with false and returns; enabling a disabled one sends 1 and returns
    // TRUE.
    if (wasDisabled == !enable) return wasDisabled;
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

// Looks at the window's own bit only, not at its parents. An unknown handle counts as disabled,
// which keeps runModal from touching an owner that is gone.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = windowOf(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// Sent as a message so that the window's procedure can handle the text itself, as an edit
// control's may.
void SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : "")); }

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Ended beforehand, so the buffer holds an empty string even if the window does not exist or
    // does not answer.
    buffer[0] = 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(std::min(size, 0xFFFF)), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

// ---- focus and activation -----------------------------------------------------------------------------------

HWND GetFocus() {
    if (!QApplication::instance()) return 0;
    return handleOf(QApplication::focusWidget());
}

HWND SetFocus(HWND hwnd) {
    HWND before = GetFocus();
    Window* w = windowOf(hwnd);
    if (!w || !w->widget) return before;
    QWidget* target = w->widget;
    QWidget* top = target->window();
    // The window is activated first, since a widget in an inactive window only gets the focus once
    // that window becomes active.
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        QApplication::setActiveWindow(top);
    }
    target->setFocus(Qt::OtherFocusReason);
    return before;
}

HWND GetActiveWindow() {
    if (!QApplication::instance()) return 0;
    HWND active = handleOf(QApplication::activeWindow());
    // A dialog that has ended hands the activation back to its owner at once, as EndDialog
    // does on Windows; controls losing the focus while it goes see the owner active.
    if (DialogState* d = stateOf<DialogState>(windowOf(active)); d && d->ended) return windowOf(active)->owner;
    return active;
}

HWND SetActiveWindow(HWND hwnd) {
    // Comes from GetActiveWindow, so an ended dialog is reported as its owner.
    HWND before = GetActiveWindow();
    Window* w = windowOf(hwnd);
    if (w && w->widget) {
        w->widget->window()->activateWindow();
        QApplication::setActiveWindow(w->widget->window());
    }
    return before;
}

int GetSystemMetrics(int index) {
    ensureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    QSize size = screen ? screen->size() : QSize(800, 600);
    switch (index) {
    case SM_CXSCREEN: return size.width();
    case SM_CYSCREEN: return size.height();
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    // Caption and menu heights match what makeFrame takes off: a frame asked to be 300 high with a
    // menu gets 300 - 20 - 8 - 19 = 253 for its client. Change them together.
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CYMENU: return 19;
    default: return 0;
    }
}

// ---- the platform's control interface -----------------------------------------------------------------------

namespace platform {

QWidget* widgetOf(HWND hwnd) {
    Window* w = windowOf(hwnd);
    return w ? w->widget.data() : nullptr;
}

HWND windowOfWidget(const QWidget* widget) { return handleOf(widget); }

bool isDialogWindow(HWND hwnd) {
    Window* w = windowOf(hwnd);
    return w && w->kind == Kind::Dialog;
}

std::string windowClassName(HWND hwnd) {
    Window* w = windowOf(hwnd);
    return w && w->cls ? w->cls->name : std::string();
}

DWORD windowStyle(HWND hwnd) {
    Window* w = windowOf(hwnd);
    return w ? w->style : 0;
}

void ensureQtApplication() { platform::qt::ensureApplication(); }

void resetWindows() {
    // Destroying one window may take others on the list with it, hence the check. Registered
    // classes stay.
    for (HWND top : topLevelWindows())
        if (windowOf(top)) DestroyWindow(top);
    // After the windows, as their procedures may post messages while they are destroyed.
    clearQueue();
    SetCursor(LoadCursor(0, IDC_ARROW));
    if (QApplication::instance()) {
        QApplication::processEvents();
        // processEvents leaves deferred deletions alone, so the widgets released by DestroyWindow
        // are deleted here explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QImage windowPicture(HWND hwnd) {
    Window* w = windowOf(hwnd);
    if (!w || !w->widget) return QImage();
    QImage body = w->widget->grab().toImage();
    if (w->style & WS_CHILD) return body;
    // A caption bar as the old system drew it: white title on dark blue, centred.
    const int bar = 20;
    // One pixel of frame on each side and the caption on top: a body of 200 by 100 gives a picture
    // of 202 by 122, with the body drawn at (1, 21).
    QImage out(body.width() + 2, body.height() + bar + 2, QImage::Format_RGB32);
    out.fill(QColor(192, 192, 192));
    QPainter p(&out);
    p.fillRect(QRect(1, 1, body.width(), bar), QColor(0, 0, 128));
    QFont f;
    f.setFamilies(familiesOf(FontClass::Sans));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(1, 1, body.width(), bar), Qt::AlignCenter, fromAnsi(w->text));
    p.drawImage(1, bar + 1, body);
    p.setPen(Qt::black);
    // The outline of a rectangle reaches one pixel beyond its width and height, so both are one
    // less to stay inside the image.
    p.drawRect(0, 0, out.width() - 1, out.height() - 1);
    return out;
}

}  // namespace platform
