// Accessible names: a window's text, or for fields and lists the label the template stands
// beside or above them.
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ansi.h"
#include "text/text.h"
#include "user_control.h"
#include "win/bwcc.h"

namespace platform::qt {
namespace {

std::string upper(const char* text) { return upperAscii(text ? text : ""); }

// The caption of the innermost framed area ("BorShade" style 1 or a group box) that holds the
// item: the text standing above a list that has no label of its own.
std::string frameCaptionAround(const DialogTemplate& t, const DialogItem& item) {
    const DialogItem* inner = nullptr;
    for (const DialogItem& o : t.items) {
        std::string cls = upper(o.className);
        bool frame =
            (cls == "BORSHADE" && (o.style & 0xFFFF) == 1) || (cls == "BUTTON" && (o.style & 0x0F) == BS_GROUPBOX);
        if (!frame || !o.text || !*o.text || &o == &item) continue;
        bool holds = o.x <= item.x && o.y <= item.y && item.x + item.cx <= o.x + o.cx && item.y + item.cy <= o.y + o.cy;
        if (holds && (!inner || o.cx * o.cy < inner->cx * inner->cy)) inner = &o;
    }
    return inner ? withoutMnemonics(inner->text) : std::string();
}

// Top-level windows tell assistive technology what they are: the main window a frame, a dialog
// a dialog, a message box an alert; Qt alone would call each a plain client area. The role is
// looked up when asked, since the interface may be made before the window is complete.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}
    QAccessible::Role role() const override {
        Window* w = windowOf(handleOf(widget()));
        if (!w) return QAccessible::Client;
        if (w->kind == Kind::Frame) return QAccessible::Window;
        return platform::isMessageBox(w->hwnd) ? QAccessible::AlertMessage : QAccessible::Dialog;
    }
};

QAccessibleInterface* windowRole(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow()) return nullptr;
    Window* w = windowOf(handleOf(widget));
    if (!w || w->widget != widget || (w->kind != Kind::Frame && w->kind != Kind::Dialog)) return nullptr;
    return new WindowAccessible(widget);
}

}  // namespace

void initAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&windowRole);
}

void nameAfter(Window* w, const std::string& text) {
    if (w->widget) w->widget->setAccessibleName(fromAnsi(text));
}

std::string labelFor(const DialogTemplate& t, const DialogItem& item) {
    const DialogItem* best = nullptr;
    int bestGap = 1 << 30;
    for (const DialogItem& o : t.items) {
        std::string cls = upper(o.className);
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

void labelFromTemplate(Window* control, const DialogTemplate& t, const DialogItem& item) {
    bool textless = !item.text || !*item.text;
    bool labelled = control->kind == Kind::Edit || control->kind == Kind::ListBox ||
                    (textless && (control->kind == Kind::CheckBox || control->kind == Kind::RadioButton));
    if (!labelled) return;
    std::string label = labelFor(t, item);
    if (!label.empty()) nameAfter(control, label);
}

}  // namespace platform::qt
