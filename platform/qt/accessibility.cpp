// Accessible names: a window's text, or for fields and lists the label the template stands
// beside or above them. Roles and states where Qt's own interfaces tell them wrong, and the
// accessible tree of dialogs and their captioned frames.
#include "accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QTimer>

#include "ansi.h"
#include "controls.h"
#include "platform/clock.h"
#include "text/text.h"
#include "user_control.h"
#include "win/bwcc.h"
#include "win/oleacc.h"

namespace platform::qt {
namespace {

std::string upper(const char* text) { return upperAscii(text ? text : ""); }

bool isFrameItem(const DialogItem& o) {
    const std::string cls = upper(o.className);
    return (cls == "BORSHADE" && (o.style & 0xFFFF) == 1) || (cls == "BUTTON" && (o.style & 0x0F) == BS_GROUPBOX);
}

// The innermost framed area ("BorShade" style 1 or a group box) of the template that holds the
// item, with a caption only when `captioned`; nullptr when there is none.
const DialogItem* frameAround(const DialogTemplate& t, const DialogItem& item, bool captioned) {
    const DialogItem* inner = nullptr;
    for (const DialogItem& o : t.items) {
        if (!isFrameItem(o) || (captioned && (!o.text || !*o.text)) || &o == &item) continue;
        bool holds = o.x <= item.x && o.y <= item.y && item.x + item.cx <= o.x + o.cx && item.y + item.cy <= o.y + o.cy;
        if (holds && (!inner || o.cx * o.cy < inner->cx * inner->cy)) inner = &o;
    }
    return inner;
}

// The caption of the innermost captioned frame that holds the item: the text standing above a
// list that has no label of its own.
std::string frameCaptionAround(const DialogTemplate& t, const DialogItem& item) {
    const DialogItem* inner = frameAround(t, item, true);
    return inner ? withoutMnemonics(inner->text) : std::string();
}

bool isCaptionedFrame(const Window* w) {
    bool framedArea = (w->kind == Kind::Shade && (w->style & 0x0F) == BSS_GROUP) || w->kind == Kind::GroupBox;
    return framedArea && !withoutMnemonics(w->text).empty();
}

// Radio buttons and check boxes inside a framed area with a caption belong to it in the
// accessible tree, so that a screen reader announces the choice under its caption: the
// innermost such frame of their dialog that holds their whole rectangle.
Window* groupingOf(const Window* control) {
    if (control->kind != Kind::RadioButton && control->kind != Kind::CheckBox) return nullptr;
    Window* parent = windowOf(control->parent);
    if (!parent || parent->kind != Kind::Dialog || !control->widget) return nullptr;
    const QRect area = control->widget->geometry();
    Window* inner = nullptr;
    for (HWND h : parent->children) {
        Window* o = windowOf(h);
        if (!o || !o->widget || !isCaptionedFrame(o) || !o->widget->geometry().contains(area)) continue;
        const QRect frame = o->widget->geometry();
        if (!inner || frame.width() * frame.height() < inner->widget->width() * inner->widget->height()) inner = o;
    }
    return inner;
}

QAccessibleInterface* interfaceOf(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

// A frame's members, or a dialog's controls that belong to no frame, in tab order.
std::vector<QWidget*> treeChildren(const Window* w) {
    std::vector<QWidget*> list;
    const Window* dialog = w->kind == Kind::Dialog ? w : windowOf(w->parent);
    if (!dialog) return list;
    for (HWND h : dialog->children) {
        Window* c = windowOf(h);
        if (!c || !c->widget) continue;
        Window* grouping = groupingOf(c);
        if (w->kind == Kind::Dialog ? grouping == nullptr : grouping == w) list.push_back(c->widget);
    }
    return list;
}

// The accessible tree of a dialog and its frames follows treeChildren rather than the widgets.
template <class Base>
class GroupedTree : public Base {
public:
    using Base::Base;
    int childCount() const override { return int(members().size()); }
    QAccessibleInterface* child(int index) const override {
        auto list = members();
        return index >= 0 && index < int(list.size()) ? interfaceOf(list[size_t(index)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto list = members();
        for (size_t i = 0; i < list.size(); ++i)
            if (child && child->object() == list[i]) return int(i);
        return -1;
    }

private:
    std::vector<QWidget*> members() const {
        Window* w = windowOf(handleOf(this->widget()));
        return w && w->widget == this->widget() ? treeChildren(w) : std::vector<QWidget*>();
    }
};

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
using DialogAccessible = GroupedTree<WindowAccessible>;

// A framed area with a caption is a grouping named by it; one without, and the separating
// lines, are what they look like.
class ShadeAccessible : public GroupedTree<QAccessibleWidget> {
public:
    explicit ShadeAccessible(QWidget* widget) : GroupedTree(widget, QAccessible::Grouping) {}
    QAccessible::Role role() const override {
        Window* w = windowOf(handleOf(widget()));
        return w && w->kind == Kind::Shade && (w->style & 0x0F) != BSS_GROUP ? QAccessible::Separator
                                                                             : QAccessible::Grouping;
    }
};

// Activating a control from assistive technology acts as a click does; the click comes from the
// event loop, so that a modal loop it starts does not hold the caller's request. A timer rather
// than a queued call, which a long wait would run in the middle of the program's operation.
void clickLater(QWidget* widget) {
    HWND h = handleOf(widget);
    QTimer::singleShot(1, widget, [h] {
        Window* w = windowOf(h);
        if (!w || !w->widget || !w->widget->isEnabled()) return;
        if (auto* button = as<QAbstractButton>(w)) button->click();
        else notifyParent(w, BN_CLICKED);
    });
}

// Radio buttons and check boxes: their kind, their checked state and their place in their frame.
// Qt would call a radio button that is not exclusive among its siblings a check box, and the
// radio buttons here keep the group rule of the old dialogs instead.
class ChoiceAccessible : public QAccessibleWidget {
public:
    ChoiceAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        if (auto* button = qobject_cast<QAbstractButton*>(widget())) s.checked = button->isChecked();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            if (auto* button = qobject_cast<QAbstractButton*>(widget())) text = button->text();
        return text;
    }
    QAccessibleInterface* parent() const override {
        Window* w = windowOf(handleOf(widget()));
        Window* grouping = w ? groupingOf(w) : nullptr;
        return grouping ? interfaceOf(grouping->widget) : QAccessibleWidget::parent();
    }
    QStringList actionNames() const override {
        return widget()->isEnabled() ? QStringList{toggleAction(), setFocusAction()} : QStringList{setFocusAction()};
    }
    void doAction(const QString& name) override {
        if (name == toggleAction() || name == pressAction()) clickLater(widget());
        else QAccessibleWidget::doAction(name);
    }
};

// Owner-drawn buttons are push buttons to assistive technology, whatever their parent draws on
// them; what the drawing shows is their description.
class OwnerDrawnAccessible : public QAccessibleWidget {
public:
    explicit OwnerDrawnAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) clickLater(widget());
        else QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* controlInterface(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    Window* w = windowOf(handleOf(widget));
    if (!w || w->widget != widget) return nullptr;
    switch (w->kind) {
    case Kind::Frame: return widget->isWindow() ? new WindowAccessible(widget) : nullptr;
    case Kind::Dialog: return widget->isWindow() ? new DialogAccessible(widget) : nullptr;
    case Kind::RadioButton: return new ChoiceAccessible(widget, QAccessible::RadioButton);
    case Kind::CheckBox: return new ChoiceAccessible(widget, QAccessible::CheckBox);
    case Kind::Shade:
    case Kind::GroupBox: return new ShadeAccessible(widget);
    case Kind::OwnerDraw: return new OwnerDrawnAccessible(widget);
    default: return nullptr;  // Qt's own interfaces tell push buttons, fields, lists and labels right
    }
}

}  // namespace

// The accessibility bridge's requests come as queued calls from the bus's thread; a long wait of
// the program (a page that takes seconds to come) answers them meanwhile, and nothing else:
// input and the program's messages wait for its own loop.
void answerAssistiveTechnology() {
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void initAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&controlInterface);
    platform::clock::setWaitService(&answerAssistiveTechnology);
}

// A name the program gave through SetHwndPropStr stays whatever the window's text becomes.
constexpr const char* annotatedName = "kq_annotatedName";

void nameAfter(Window* w, const std::string& text) {
    if (w->widget && !w->widget->property(annotatedName).isValid()) w->widget->setAccessibleName(fromAnsi(text));
}

namespace {

// The nearest static text of the item's frame left of it on its row, or (unless `rowOnly`)
// above it; beside it before above it at the same distance.
const DialogItem* nearestLabel(const DialogTemplate& t, const DialogItem& item, bool rowOnly) {
    const DialogItem* best = nullptr;
    int bestGap = 1 << 30;
    for (const DialogItem& o : t.items) {
        std::string cls = upper(o.className);
        if (cls != "STATIC" && cls != "BORSTATIC") continue;
        if (!o.text || !*o.text) continue;
        // A text in another frame belongs to the controls there, not to this one.
        if (frameAround(t, o, false) != frameAround(t, item, false)) continue;
        bool sameRow = o.y < item.y + item.cy && item.y < o.y + o.cy;
        bool sameColumn = o.x < item.x + item.cx && item.x < o.x + o.cx;
        int gap;
        if (sameRow && o.x + o.cx <= item.x + 2) gap = item.x - (o.x + o.cx);
        else if (!rowOnly && sameColumn && o.y + o.cy <= item.y + 2) gap = item.y - (o.y + o.cy);
        else continue;
        if (gap < bestGap || (gap == bestGap && sameRow)) {
            best = &o;
            bestGap = gap;
        }
    }
    return best;
}

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool isPushButtonItem(const DialogItem& o) {
    const std::string cls = upper(o.className);
    const DWORD kind = o.style & 0x0F;
    return cls == "BORBTN" || (cls == "BUTTON" && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON));
}

// Push buttons of one text ("Test", "Test") are told apart by the label of their row:
// "Videosignal Test", "Textsignal Test".
std::string repeatedButtonName(const DialogTemplate& t, const DialogItem& item) {
    if (!isPushButtonItem(item) || !item.text || !*item.text) return {};
    const std::string text = withoutMnemonics(item.text);
    bool repeated = false;
    for (const DialogItem& o : t.items)
        repeated |= &o != &item && isPushButtonItem(o) && o.text && withoutMnemonics(o.text) == text;
    const DialogItem* row = repeated ? nearestLabel(t, item, true) : nullptr;
    return row ? trimmed(withoutMnemonics(row->text)) + " " + text : std::string();
}

}  // namespace

std::string labelFor(const DialogTemplate& t, const DialogItem& item) {
    if (const DialogItem* best = nearestLabel(t, item, false)) return withoutMnemonics(best->text);
    return frameCaptionAround(t, item);
}

void labelFromTemplate(Window* control, const DialogTemplate& t, const DialogItem& item) {
    if (control->kind == Kind::PushButton) {
        const std::string name = repeatedButtonName(t, item);
        if (!name.empty()) nameAfter(control, name);
        return;
    }
    bool textless = !item.text || !*item.text;
    bool labelled = control->kind == Kind::Edit || control->kind == Kind::ListBox ||
                    (textless && (control->kind == Kind::CheckBox || control->kind == Kind::RadioButton));
    if (!labelled) return;
    std::string label = labelFor(t, item);
    if (!label.empty()) nameAfter(control, label);
}

}  // namespace platform::qt

using namespace platform::qt;

HRESULT SetHwndPropStr(HWND hwnd, LONG idObject, LONG idChild, MSAAPROPID idProp, LPCSTR str) {
    Window* w = windowOf(hwnd);
    if (!w || !w->widget || idObject != OBJID_CLIENT || idChild != CHILDID_SELF ||
        (idProp != PROPID_ACC_DESCRIPTION && idProp != PROPID_ACC_NAME))
        return E_INVALIDARG;
    // Redrawing the same picture tells assistive technology of no change.
    const QString text = fromAnsi(str ? str : "");
    if (idProp == PROPID_ACC_NAME) {
        w->widget->setProperty(annotatedName, true);
        if (w->widget->accessibleName() != text) w->widget->setAccessibleName(text);
    } else if (w->widget->accessibleDescription() != text) {
        w->widget->setAccessibleDescription(text);
    }
    return S_OK;
}
