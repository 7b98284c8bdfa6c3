// The control classes (button, edit, static, list box, scroll bar, the custom-controls
// library's classes) on Qt widgets, their messages and notifications, and painting.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QValidator>
#include <algorithm>
#include <cstring>
#include <set>

#include "ansi.h"
#include "surface.h"
#include "user_control.h"
#include "win/bwcc.h"
#include "win/gdi.h"
#include "win/resources.h"
#include "window_core.h"
#include "window_paint.h"
#include "window_widgets.h"

namespace platform::qt {

// Creates the Qt widget behind each kind of window, turns Qt signals into Windows notifications,
// answers the messages of the control classes and keeps track of what must be repainted.
// makeWidget builds and connects a widget, then applyText, resizeSurface and invalidate give it
// text, picture and first paint request. Signal handlers hold the window handle and look the
// window up again, because it may be gone by then. The silent flag marks changes made by the code
// rather than the user. Invalid areas gather in invalidate until paintNow, takeUpdateRegion or
// ValidateRect clears them.
void buildMenuBar(Window* frame, QMenuBar* bar);   // user_menus.cpp
QPixmap iconPixmap(HICON icon);                      // user_menus.cpp

namespace {

// Check boxes and radio buttons take a click anywhere in their rectangle, as on Windows, not
// only on their box and text.
class WholeAreaCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class WholeAreaRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Disabled texts stand in dark grey on the light grey dialog, as on Windows; the host style's
// disabled colour is too close to the dialog's grey to be read.
void showDisabledTextGrey(QWidget* widget) {
    // Only the disabled group of a copied palette changes, so enabled texts keep their colours.
    // Three roles are set because labels, fields and buttons draw their text with different ones.
    QPalette palette = widget->palette();
    const QColor grey(128, 128, 128);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grey);
    widget->setPalette(palette);
}

std::set<HWND>& invalidWindows() {
    // Holds handles, not pointers, so a destroyed window leaves only a stale number, which
    // nextInvalidWindow drops when it meets it.
    static std::set<HWND> set;
    return set;
}

// Letters compare as their capitals, other bytes as they are: the order of sorted lists.
int nameCompare(const std::string& a, const std::string& b) {
    // "abc" against "ABD" differs at the third byte, 67 against 68, and gives -1.
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so that letters with accents (bytes above 127) sort after the plain ones
        // instead of before them.
        unsigned char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = x - 32;
        if (y >= 'a' && y <= 'z') y = y - 32;
        if (x != y) return x < y ? -1 : 1;
    }
    // With an equal beginning the shorter text comes first: "Ab" stands before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Edit fields with ES_UPPERCASE turn every typed letter into its capital.
class UppercaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // The line edit takes the changed input back from the validator. Nothing is ever refused,
        // so typing is altered but not blocked.
        input = input.toUpper();
        return Acceptable;
    }
};

// Watches the mouse on a list's viewport. A left press sets mouseSelecting, which keeps the
// currentRowChanged handler of makeWidget quiet; the release then sends the one LBN_SELCHANGE.
// Without this a click on a new line would notify on the press, and a click on the chosen line not
// at all.
class ListClickFilter : public QObject {
public:
    ListClickFilter(HWND list, QObject* parent) : QObject(parent), list_(list) {}
    bool eventFilter(QObject*, QEvent* event) override {
        Window* w = windowOf(list_);
        if (!w) return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
            mouse->button() == Qt::LeftButton) {
            w->mouseSelecting = true;
        } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && w->mouseSelecting) {
            // Cleared before the parent is told, since its handler may do anything to the list,
            // even destroy it; w is not used afterwards.
            w->mouseSelecting = false;
            auto* list = qobject_cast<QListWidget*>(w->widget.data());
            if (list && list->count() && (w->style & LBS_NOTIFY)) notifyParent(w, LBN_SELCHANGE);
        }
        // The event always goes on to the list, which still does the selecting itself.
        return false;
    }

private:
    HWND list_;
};

constexpr int lineRole = Qt::UserRole + 1;   // the exact bytes of a list line

std::string lineBytes(QListWidgetItem* item) { return item->data(lineRole).toByteArray().toStdString(); }

// A line is kept twice: as Unicode text for display and as the original bytes. Comparing and
// LB_GETTEXT use the bytes, so characters that do not survive the conversion come back unchanged.
QListWidgetItem* makeLine(const std::string& bytes) {
    auto* item = new QListWidgetItem(fromAnsi(bytes));
    item->setData(lineRole, QByteArray(bytes.data(), int(bytes.size())));
    return item;
}

template <class T>
T* as(Window* w) {
    // Gives null when the widget is gone or is of another type.
    return qobject_cast<T*>(w->widget.data());
}

// A small glyph for the library's standard faces.
QIcon faceGlyph(WORD id) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Callers ask only for ids that faceText knows, so the last branch serves IDHELP.
    if (id == IDOK) {
        p.setPen(QPen(QColor(0, 128, 0), 3));
        p.drawLine(3, 8, 7, 12);
        p.drawLine(7, 12, 13, 3);
    } else if (id == IDCANCEL) {
        p.setPen(QPen(QColor(192, 0, 0), 3));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
    } else {
        p.setPen(QPen(QColor(0, 0, 160), 2));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(14);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    }
    return QIcon(pm);
}

const char* faceText(WORD id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Abbrechen";
    case IDHELP: return "Hilfe";
    // Null tells the callers that the id has no standard face and the button's own text counts.
    default: return nullptr;
    }
}

void setAccessible(Window* w, const std::string& name) {
    if (w->widget) w->widget->setAccessibleName(fromAnsi(name));
}

bool isAutoStyle(Window* w) {
    if (w->cls && w->cls->bwcc) return true;   // "BorCheck" and "BorRadio" are automatic
    // The low four bits hold the button type as a number, not as separate flags, so they are
    // masked and compared as a whole.
    DWORD t = w->style & 0x0F;
    return t == BS_AUTOCHECKBOX || t == BS_AUTORADIOBUTTON || t == BS_AUTO3STATE;
}

void sendScroll(Window* w, WORD code, int pos) {
    if (w->silent) return;
    UINT message = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // The position travels in the low word and the control's handle in the high word, as in 16-bit
    // Windows. The position is cut to 16 bits, so -1 arrives as 65535.
    if (windowOf(w->parent)) SendMessage(w->parent, message, code, MAKELPARAM(WORD(pos), w->hwnd));
}

}  // namespace

// ---- widgets -----------------------------------------------------------------------------------

void makeWidget(Window* w, int x, int y, int cx, int cy, void* createParam) {
    initFocusTracking();
    Window* parent = windowOf(w->parent);
    // Children go into the parent's client widget; for a frame that is not the outer widget.
    QWidget* host = parent ? parent->client.data() : nullptr;
    // The handlers below capture this handle and not w, which could dangle when a signal arrives
    // late.
    HWND h = w->hwnd;
    QWidget* widget = nullptr;
    switch (w->kind) {
    case Kind::Frame: {
        auto* frame = new FrameWidget(h);
        frame->setWindowTitle(fromAnsi(w->text));
        if (w->menu) buildMenuBar(w, frame->menuBar());
        else frame->menuBar()->hide();
        int menuHeight = w->menu ? frame->menuBar()->sizeHint().height() : 0;
        // The size asked for includes caption, frame and menu bar, as on Windows.
        int clientW = std::max(1, cx - 2 * 4), clientH = std::max(1, cy - 20 - 2 * 4 - (w->menu ? 19 : 0));
        // For 640 × 480 with a menu the client area is 632 × 433: 8 off the width, and 20, 8 and
        // 19 off the height. Qt's own menu bar height is then added back, so that a taller bar
        // does not eat into the client area.
        frame->move(x, y);
        frame->resize(clientW, clientH + menuHeight);
        if (w->cls && w->cls->wc.hIcon) frame->setWindowIcon(iconPixmap(w->cls->wc.hIcon));
        widget = frame;
        // Set here because the general rule after the switch would take the outer widget as the
        // client.
        w->client = frame->client();
        break;
    }
    case Kind::Dialog: {
        auto* dialog = new SurfaceWidget(h, nullptr);
        dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        dialog->setWindowTitle(fromAnsi(w->text));
        // Unlike the frame's size, cx and cy are the inside of the dialog; setGeometry leaves the
        // caption and frame out.
        dialog->setGeometry(x, y, cx, cy);
        dialog->setAutoFillBackground(false);
        widget = dialog;
        break;
    }
    case Kind::Generic:
    case Kind::MdiClient:
    case Kind::OwnerDraw: {
        auto* surface = new SurfaceWidget(h, host);
        if (w->style & WS_BORDER) w->border = 1;
        widget = surface;
        break;
    }
    case Kind::PushButton: {
        auto* button = new QPushButton(host);
        if (w->cls && w->cls->bwcc && (w->style & BBS_BITMAP)) {
            // The picture's resource id is the control id plus 1000: button 1 shows bitmap 1001.
            // If it is not registered the pixmap is null and the button stays bare.
            QPixmap face = bitmapPixmap(w->instance, w->id + 1000);
            button->setIcon(QIcon(face));
            button->setIconSize(face.size());
        } else if (w->cls && w->cls->bwcc && w->text.empty() && faceText(w->id)) {
            button->setIcon(faceGlyph(w->id));
        }
        if ((w->style & 0x0F) == BS_DEFPUSHBUTTON) button->setDefault(true);
        // With this off, focus alone does not turn a button into the default one; that is left to
        // the style, here and in BM_SETSTYLE.
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, [h] { notifyParent(windowOf(h), BN_CLICKED); });
        widget = button;
        break;
    }
    case Kind::CheckBox: {
        auto* box = new WholeAreaCheckBox(host);
        QObject::connect(box, &QCheckBox::clicked, [h](bool) {
            Window* self = windowOf(h);
            if (!self) return;
            // Qt has already toggled the box when clicked arrives. Without an automatic style the
            // toggle is taken back, because there the program decides the state with BM_SETCHECK.
            // setChecked does not emit clicked, so this cannot loop.
            if (!isAutoStyle(self)) {
                self->silent = true;
                as<QCheckBox>(self)->setChecked(!as<QCheckBox>(self)->isChecked());
                self->silent = false;
            }
            notifyParent(self, BN_CLICKED);
        });
        widget = box;
        break;
    }
    case Kind::RadioButton: {
        auto* radio = new WholeAreaRadioButton(host);
        // Qt would treat all radio buttons of one parent as a single group and refuse to uncheck
        // the chosen one. The groups here follow WS_GROUP, so clickRadio does the work.
        radio->setAutoExclusive(false);
        QObject::connect(radio, &QRadioButton::clicked, [h](bool) {
            Window* self = windowOf(h);
            if (!self) return;
            // Without Qt's exclusive mode a click on the chosen button switches it off; clickRadio
            // switches it on again along with clearing the others.
            if (isAutoStyle(self)) clickRadio(self);
            else {
                self->silent = true;
                as<QRadioButton>(self)->setChecked(!as<QRadioButton>(self)->isChecked());
                self->silent = false;
            }
            notifyParent(self, BN_CLICKED);
        });
        widget = radio;
        break;
    }
    case Kind::GroupBox: {
        auto* group = new QGroupBox(host);
        group->setFocusPolicy(Qt::NoFocus);
        widget = group;
        break;
    }
    case Kind::Static: {
        auto* label = new QLabel(host);
        DWORD type = w->style & 0x1F;
        if (type == SS_CENTER) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        else if (type == SS_RIGHT) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        else label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Only the three plain text types, left, centre and right, break their lines; they are the
        // lowest type numbers.
        label->setWordWrap(type <= SS_RIGHT);
        if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
            QColor c = type == SS_BLACKRECT ? Qt::black : type == SS_GRAYRECT ? QColor(128, 128, 128) : Qt::white;
            // A label paints its palette's window colour only when it fills its background.
            label->setAutoFillBackground(true);
            QPalette pal = label->palette();
            pal.setColor(QPalette::Window, c);
            label->setPalette(pal);
        } else if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        }
        label->setFocusPolicy(Qt::NoFocus);
        widget = label;
        break;
    }
    case Kind::Edit: {
        auto* edit = new QLineEdit(host);
        DWORD align = w->style & 0x03;
        edit->setAlignment(align == ES_RIGHT ? Qt::AlignRight : align == ES_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
        if (w->style & ES_UPPERCASE) edit->setValidator(new UppercaseValidator(edit));
        if (w->style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
        if (w->style & ES_READONLY) edit->setReadOnly(true);
        edit->setMaxLength(30000);
        // textChanged also fires when the program sets the text, where textEdited would report
        // typing only.
        QObject::connect(edit, &QLineEdit::textChanged, [h](const QString&) { notifyParent(windowOf(h), EN_CHANGE); });
        widget = edit;
        break;
    }
    case Kind::ListBox: {
        auto* list = new QListWidget(host);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy((w->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        list->setUniformItemSizes(true);
        list->setItemDelegate(new TabStopDelegate(h, list));
        // This reports moves by keyboard. During a mouse click mouseSelecting is set and the
        // notification waits for ListClickFilter to see the release.
        QObject::connect(list, &QListWidget::currentRowChanged, [h](int) {
            Window* self = windowOf(h);
            if (self && (self->style & LBS_NOTIFY) && !self->mouseSelecting) notifyParent(self, LBN_SELCHANGE);
        });
        // A click notifies once, when the button comes up, also on the line already chosen.
        list->viewport()->installEventFilter(new ListClickFilter(h, list));
        QObject::connect(list, &QListWidget::itemDoubleClicked, [h](QListWidgetItem*) {
            Window* self = windowOf(h);
            if (self && (self->style & LBS_NOTIFY)) notifyParent(self, LBN_DBLCLK);
        });
        widget = list;
        break;
    }
    case Kind::ScrollBar: {
        auto* bar = new QScrollBar((w->style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, host);
        // The bar has no room to move until SetScrollRange gives it a range.
        bar->setRange(0, 0);
        // Without tracking the value stays put during a drag, and only sliderPosition follows the
        // mouse.
        bar->setTracking(false);
        bar->setFocusPolicy((w->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
        // Qt emits this after moving the slider position but before the value follows, which is
        // the moment at which the move can still be undone.
        QObject::connect(bar, &QScrollBar::actionTriggered, [h](int action) {
            Window* self = windowOf(h);
            if (!self) return;
            auto* sb = as<QScrollBar>(self);
            WORD code;
            switch (action) {
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            // Returns without putting the thumb back, as it would otherwise jump away from under
            // the mouse during the drag.
            case QAbstractSlider::SliderMove: sendScroll(self, SB_THUMBTRACK, sb->sliderPosition()); return;
            default: return;
            }
            // A Windows scroll bar moves only when its owner sets the new position.
            sb->setSliderPosition(self->scrollPos);
            // Comes last, because the owner may set a new position from inside the message, or
            // destroy the bar.
            sendScroll(self, code, 0);
        });
        QObject::connect(bar, &QScrollBar::sliderReleased, [h] {
            Window* self = windowOf(h);
            if (!self) return;
            auto* sb = as<QScrollBar>(self);
            // Read before the thumb goes back to the old position in the next step, or the place
            // where it was dropped would be lost.
            int pos = sb->sliderPosition();
            sb->setSliderPosition(self->scrollPos);
            sendScroll(self, SB_THUMBPOSITION, pos);
            // The owner may have destroyed the bar while handling the thumb message, so the handle
            // is checked again.
            if (windowOf(h)) sendScroll(self, SB_ENDSCROLL, 0);
        });
        widget = bar;
        break;
    }
    case Kind::Shade: {
        widget = new ShadeWidget(h, host);
        widget->setFocusPolicy(Qt::NoFocus);
        break;
    }
    }
    (void)createParam;
    w->widget = widget;
    // For every kind except the frame the widget is its own client area.
    if (!w->client) w->client = widget;
    widget->setProperty("kq_hwnd", uint(h));
    widget->setObjectName(QStringLiteral("id%1").arg(w->id));
    if (w->style & WS_CHILD) {
        // Negative sizes are raised to 0.
        widget->setGeometry(x, y, std::max(0, cx), std::max(0, cy));
        bool tab = (w->style & WS_TABSTOP) != 0;
        // A control without WS_TABSTOP is skipped by the Tab key but still takes the focus by a
        // click. The kinds left out have their focus policy from their own case above or keep the
        // one they were built with.
        if (w->kind != Kind::Static && w->kind != Kind::GroupBox && w->kind != Kind::Shade && w->kind != Kind::ScrollBar &&
            w->kind != Kind::Generic && w->kind != Kind::MdiClient)
            widget->setFocusPolicy(tab ? Qt::StrongFocus : Qt::ClickFocus);
        // Overrides the general rule just above: an owner-drawn control without WS_TABSTOP does
        // not take the focus by a click either.
        if (w->kind == Kind::OwnerDraw) widget->setFocusPolicy(tab ? Qt::StrongFocus : Qt::NoFocus);
    }
    showDisabledTextGrey(widget);
    if (w->style & WS_DISABLED) widget->setEnabled(false);
    // Needs w->widget, so it cannot run before the assignment above.
    applyText(w);
    resizeSurface(w);
    // Comes after resizeSurface, because with no area given the whole surface, at its current
    // size, becomes invalid.
    invalidate(w, nullptr, true, false);
}

void applyText(Window* w) {
    QWidget* widget = w->widget;
    if (!widget) return;
    QString text = fromAnsi(w->text);
    std::string plain = withoutMnemonics(w->text);
    switch (w->kind) {
    case Kind::Frame:
    case Kind::Dialog:
        widget->setWindowTitle(text);
        setAccessible(w, w->text);
        break;
    case Kind::PushButton: {
        auto* b = as<QPushButton>(w);
        if (w->cls && w->cls->bwcc && (w->style & BBS_BITMAP)) {
            // A picture button has no visible text, so its accessible name must say something:
            // button 1 without a text is called "Bild 1001".
            setAccessible(w, plain.empty() ? "Bild " + std::to_string(w->id + 1000) : plain);
            break;
        }
        // The same condition as for the glyph in makeWidget, so that glyph and standard caption
        // appear together. A text set later replaces the caption.
        const char* face = w->cls && w->cls->bwcc && w->text.empty() ? faceText(w->id) : nullptr;
        b->setText(face ? fromAnsi(face) : text);
        setAccessible(w, face ? std::string(face) : plain);
        break;
    }
    case Kind::CheckBox:
        as<QCheckBox>(w)->setText(text);
        setAccessible(w, plain);
        break;
    case Kind::RadioButton:
        as<QRadioButton>(w)->setText(text);
        setAccessible(w, plain);
        break;
    case Kind::GroupBox:
        as<QGroupBox>(w)->setTitle(text);
        setAccessible(w, plain);
        break;
    case Kind::Static:
        // A QLabel without a buddy would show the "&" itself, so it is removed first unless
        // SS_NOPREFIX asks for the text as it stands.
        as<QLabel>(w)->setText(fromAnsi((w->style & SS_NOPREFIX) ? w->text : plain));
        setAccessible(w, (w->style & SS_NOPREFIX) ? w->text : plain);
        break;
    case Kind::Edit: {
        auto* e = as<QLineEdit>(w);
        bool was = w->silent;
        e->setText(text);   // also clears the modified flag, as WM_SETTEXT does
        w->silent = was;
        break;
    }
    case Kind::Shade:
    case Kind::OwnerDraw:
        setAccessible(w, plain);
        widget->update();
        break;
    default:
        break;
    }
}

// ---- the automatic radio button rule ---------------------------------------------------------------

void clickRadio(Window* radio) {
    // Take the children R1 (WS_GROUP), R2, R3, OK (WS_GROUP) and a click on R2: begin steps back
    // to R1, end stops at OK, then R1 and R3 go off and R2 on.
    Window* parent = windowOf(radio->parent);
    if (!parent) return;
    auto& list = parent->children;
    auto it = std::find(list.begin(), list.end(), radio->hwnd);
    if (it == list.end()) return;
    // The group runs from the last control with WS_GROUP up to this one, to the next WS_GROUP.
    auto begin = it;
    while (begin != list.begin() && !(windowOf(*begin) && (windowOf(*begin)->style & WS_GROUP))) --begin;
    // Starts behind the clicked button, so that its own WS_GROUP does not end the group at once.
    // Without a later WS_GROUP the group runs to the end of the list.
    auto end = it + 1;
    while (end != list.end() && !(windowOf(*end) && (windowOf(*end)->style & WS_GROUP))) ++end;
    for (auto p = begin; p != end; ++p) {
        Window* o = windowOf(*p);
        // Other controls in the run are passed over, and so are radio buttons whose state the
        // program manages itself.
        if (!o || o->kind != Kind::RadioButton || !isAutoStyle(o)) continue;
        o->silent = true;
        as<QRadioButton>(o)->setChecked(o == radio);
        o->silent = false;
    }
}

// ---- painting ------------------------------------------------------------------------------------------

void invalidate(Window* w, const QRect* area, bool erase, bool children) {
    if (!w) return;
    // Null for a window without a surface; a given area is then taken unclipped.
    QRect all = w->surface.rect();
    QRect part = area ? area->intersected(all.isNull() ? *area : all) : all;
    w->invalid = true;
    // A request to erase sticks until the window is painted or validated, even if later calls do
    // not ask for it.
    w->erase = w->erase || erase;
    // One bounding rectangle is kept, not a region: two small spots in opposite corners make
    // nearly the whole window invalid.
    w->invalidArea = w->invalidArea.isNull() ? part : w->invalidArea.united(part);
    invalidWindows().insert(w->hwnd);
    // The MDI client erases at once, as a moved or uncovered child does on Windows, so that
    // what the frame paints into it afterwards stays.
    if (w->kind == Kind::MdiClient && w->erase) {
        eraseSurface(w, w->invalidArea);
        w->erase = false;
    }
    if (w->widget) w->widget->update();
    // With WS_CLIPCHILDREN the children keep their picture and are not asked to repaint.
    if (!children || (w->style & WS_CLIPCHILDREN)) return;
    for (HWND c : w->children) {
        Window* child = windowOf(c);
        if (!child || !child->widget) continue;
        if (area) {
            // The area and the child's geometry are both in this window's client coordinates and
            // can be compared directly. A child that is touched at all is invalidated whole, so no
            // conversion is needed.
            QRect r = *area;
            QRect g = child->widget->geometry();
            if (!r.intersects(g)) continue;
        }
        invalidate(child, nullptr, erase, true);
    }
}

// Finds a visible invalid window that is the filter or lies below it; 0 accepts every window.
// Entries that are gone or already valid are dropped on the way. The window found stays in the
// set, so asking again without painting it returns the same one.
Window* nextInvalidWindow(HWND filter) {
    auto& set = invalidWindows();
    for (auto it = set.begin(); it != set.end();) {
        Window* w = windowOf(*it);
        if (!w || !w->invalid) {
            it = set.erase(it);
            continue;
        }
        bool mine = filter == 0;
        // Climbs from the window through its parents until it meets the filter or runs out of
        // parents.
        for (Window* p = w; p && !mine; p = windowOf(p->parent)) mine = p->hwnd == filter;
        // A hidden window is passed over but stays invalid, so it is painted once it is shown.
        if (mine && IsWindowVisible(w->hwnd)) return w;
        ++it;
    }
    return nullptr;
}

void eraseSurface(Window* w, const QRect& area) {
    // Controls that Qt draws by itself have no surface and nothing to erase.
    if (w->surface.isNull()) return;
    QColor colour = Qt::white;
    // Dialogs and owner-drawn controls stand on the dialog grey; everything else is white.
    if (w->kind == Kind::Dialog || w->kind == Kind::OwnerDraw) colour = QColor(192, 192, 192);
    QPainter p(&w->surface);
    p.fillRect(area, colour);
    p.end();
    if (w->client) w->client->update();
}

void paintNow(Window* w) {
    if (!w || !w->invalid) return;
    // Kept because the messages below can destroy the window; w is looked up again by this handle
    // before it is used.
    HWND h = w->hwnd;
    switch (w->kind) {
    case Kind::Generic:
    case Kind::Frame:
    case Kind::Dialog:
        SendMessage(h, WM_PAINT, 0, 0);
        if ((w = windowOf(h)) && w->invalid) {
            // A procedure that does not validate would be asked again forever.
            w->invalid = false;
            w->erase = false;
            w->invalidArea = QRect();
        }
        break;
    case Kind::OwnerDraw: {
        bool erase = w->erase;
        // Cleared before the parent draws, so that an invalidation made while drawing is kept and
        // leads to another paint. The erase flag is saved first, as it is needed right after.
        w->invalid = false;
        w->erase = false;
        w->invalidArea = QRect();
        if (erase) eraseSurface(w, w->surface.rect());
        Window* parent = windowOf(w->parent);
        // The parent does the drawing, so without a parent or a surface there is nobody to ask or
        // nothing to draw on.
        if (!parent || w->surface.isNull()) break;
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = w->id;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (w->style & WS_DISABLED ? ODS_DISABLED : 0) | (GetFocus() == h ? ODS_FOCUS : 0);
        item.hwndItem = h;
        item.rcItem = RECT{0, 0, w->surface.width(), w->surface.height()};
        // The context draws straight into the surface and has to be released once the message
        // returns. The structure lives on the stack, so the parent may use it only during the
        // message.
        item.hDC = createSurfaceDC(h, &w->surface);
        SendMessage(parent->hwnd, WM_DRAWITEM, w->id, LPARAM(&item));
        if (item.hDC) releaseSurfaceDC(item.hDC);
        if ((w = windowOf(h)) && w->client) w->client->update();
        break;
    }
    // The invalid state is not touched here, because builtinProc clears it when it answers
    // WM_PAINT.
    case Kind::MdiClient:
        SendMessage(h, WM_PAINT, 0, 0);
        break;
    default:
        // The other kinds are drawn by Qt and get no WM_PAINT; they only need the flags cleared
        // and a repaint.
        w->invalid = false;
        w->erase = false;
        w->invalidArea = QRect();
        if (w->widget) w->widget->repaint();
        break;
    }
}

BOOL takeUpdateRegion(HWND hwnd, RECT* area, BOOL* erase) {
    Window* w = windowOf(hwnd);
    // The results are set first, so that a caller who ignores the return value reads an empty
    // area.
    if (area) *area = RECT{0, 0, 0, 0};
    if (erase) *erase = FALSE;
    if (!w || !w->invalid) return FALSE;
    QRect r = w->invalidArea.isNull() ? w->surface.rect() : w->invalidArea;
    // QRect's right and bottom are the last pixels inside, those of a RECT lie one beyond. A part
    // at 10,10 of 20 × 5 has right 29 and bottom 14 and becomes {10, 10, 30, 15}.
    if (area) *area = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    if (erase) *erase = w->erase ? TRUE : FALSE;
    // Taking the area also validates the window. Nothing is erased here, so the caller must act on
    // the erase flag it was given.
    w->invalid = false;
    w->erase = false;
    w->invalidArea = QRect();
    return TRUE;
}

// ---- messages of the control classes ---------------------------------------------------------------------

LRESULT builtinProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND h = w->hwnd;
    switch (w->kind) {
    case Kind::MdiClient:
        if (message == WM_MDIGETACTIVE) return 0;   // the program never opens MDI children
        if (message == WM_PAINT) {
            if (w->erase) eraseSurface(w, w->surface.rect());
            w->invalid = w->erase = false;
            w->invalidArea = QRect();
            return 0;
        }
        break;
    case Kind::Edit: {
        auto* e = as<QLineEdit>(w);
        if (!e) break;
        switch (message) {
        case WM_GETTEXT:
            // Typing changes only the line edit, so the stored text is brought up to date before
            // the default handling sees the message.
            w->text = toAnsi(e->text());
            return DefWindowProc(h, message, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return e->text().size();
        case EM_GETMODIFY:
            return e->isModified() ? TRUE : FALSE;
        case EM_SETMODIFY:
            e->setModified(wParam != 0);
            return 0;
        case EM_LIMITTEXT:
            // 0 restores the same limit that makeWidget sets.
            e->setMaxLength(wParam == 0 ? 30000 : int(wParam));
            return 0;
        case EM_GETSEL: {
            // Without a selection both ends are the cursor position. With "ell" selected in
            // "Hello" the result is 1 in the low word and 4 in the high word.
            int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            int end = e->hasSelectedText() ? start + int(e->selectedText().size()) : start;
            return MAKELONG(start, end);
        }
        case EM_SETSEL: {
            // Read as signed 16-bit numbers, so that 0xFFFF arrives as -1. For a text of 5
            // characters, 0 and -1 select everything: end becomes 5. A negative start removes the
            // selection instead.
            int start = short(LOWORD(lParam)), end = short(HIWORD(lParam));
            int length = int(e->text().size());
            if (start < 0) {
                e->deselect();
                return 0;
            }
            if (end < 0 || end > length) end = length;
            start = std::min(start, length);
            // Qt wants a length here, not an end position.
            e->setSelection(start, end - start);
            return 0;
        }
        case EM_REPLACESEL:
            // insert puts the text in place of the selection, or at the cursor when nothing is
            // selected.
            e->insert(fromAnsi(reinterpret_cast<const char*>(lParam)));
            return 0;
        case EM_LINELENGTH:
            return e->text().size();
        case EM_GETLINECOUNT:
            return 1;
        default:
            break;
        }
        break;
    }
    case Kind::ListBox: {
        auto* list = as<QListWidget>(w);
        if (!list) break;
        int count = list->count();
        // Runs a change to the list without any signal getting out, so that LBN_SELCHANGE reports
        // only what the user does. The old silent value is restored, not simply cleared, in case a
        // caller had set it already.
        auto quiet = [&](auto&& f) {
            bool was = w->silent;
            w->silent = true;
            list->blockSignals(true);
            f();
            list->blockSignals(false);
            w->silent = was;
        };
        switch (message) {
        case LB_ADDSTRING:
        case LB_INSERTSTRING: {
            std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            int index;
            if (message == LB_ADDSTRING) {
                index = count;
                // Adding "berry" to "Apple", "Cherry" passes "Apple" and stops at "Cherry", index
                // 1. Because equal lines are passed too, a duplicate lands behind the existing
                // one. This holds only while the list is already in order.
                if (w->style & LBS_SORT) {
                    index = 0;
                    while (index < count && nameCompare(lineBytes(list->item(index)), text) <= 0) ++index;
                }
            } else {
                // -1 appends, and an index equal to the count does the same. LBS_SORT plays no
                // part in an insertion.
                index = short(wParam);
                if (index == -1) index = count;
                if (index < 0 || index > count) return LB_ERR;
            }
            quiet([&] { list->insertItem(index, makeLine(text)); });
            return index;
        }
        case LB_DELETESTRING: {
            int index = short(wParam);
            if (index < 0 || index >= count) return LB_ERR;
            // takeItem hands the item over to the caller, so it has to be deleted here.
            quiet([&] { delete list->takeItem(index); });
            // count was read before the removal, so this is the number of lines left.
            return count - 1;
        }
        case LB_RESETCONTENT:
            quiet([&] { list->clear(); });
            return 0;
        case LB_SETCURSEL: {
            int index = short(wParam);
            if (index >= count) return LB_ERR;
            quiet([&] {
                // Qt keeps the current row and the selection separately, so both are cleared. The
                // answer is LB_ERR even though clearing worked, as on Windows.
                if (index < 0) {
                    list->setCurrentRow(-1);
                    list->clearSelection();
                } else {
                    list->setCurrentRow(index);
                    list->scrollToItem(list->item(index));
                }
            });
            return index < 0 ? LB_ERR : index;
        }
        case LB_GETCURSEL: {
            int row = list->currentRow();
            // A row can be current without being selected, and only a selected one counts as the
            // choice.
            if (row < 0 || !list->item(row)->isSelected()) return LB_ERR;
            return row;
        }
        case LB_GETSEL: {
            int index = short(wParam);
            if (index < 0 || index >= count) return LB_ERR;
            return list->item(index)->isSelected() ? 1 : 0;
        }
        case LB_GETTEXT: {
            int index = short(wParam);
            if (index < 0 || index >= count || !lParam) return LB_ERR;
            std::string text = lineBytes(list->item(index));
            // Copies the closing zero as well, so the caller's buffer needs one byte more than
            // LB_GETTEXTLEN reports.
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            return LRESULT(text.size());
        }
        case LB_GETTEXTLEN: {
            int index = short(wParam);
            if (index < 0 || index >= count) return LB_ERR;
            return LRESULT(lineBytes(list->item(index)).size());
        }
        case LB_GETCOUNT:
            return count;
        case LB_FINDSTRING:
        case LB_SELECTSTRING: {
            std::string prefix = lParam ? reinterpret_cast<const char*>(lParam) : "";
            int start = short(wParam);
            // An index outside the list starts the search at the top, like -1.
            if (start < -1 || start >= count) start = -1;
            for (int n = 0; n < count; ++n) {
                // The search begins behind the given line and wraps round: with 5 lines and start
                // 3 the order is 4, 0, 1, 2, 3. The given line itself is tried last.
                int i = (start + 1 + n) % count;
                std::string line = lineBytes(list->item(i));
                // Only as many bytes as the prefix has are compared, so an empty prefix matches
                // the first line tried. A line shorter than the prefix never matches.
                if (nameCompare(line.substr(0, prefix.size()), prefix) == 0) {
                    if (message == LB_SELECTSTRING) quiet([&] { list->setCurrentRow(i); });
                    return i;
                }
            }
            return LB_ERR;
        }
        case LB_SETTABSTOPS: {
            w->tabStops.clear();
            Window* dialog = dialogOf(h);
            // Stops come in dialog units, of which four make one base width. With a base of 8
            // pixels a stop at 40 becomes 80. Outside a dialog the base is 4, so that units and
            // pixels are the same.
            int bx = dialog ? dialog->baseX : 4;
            const int16_t* stops = reinterpret_cast<const int16_t*>(lParam);
            if (wParam == 0) w->tabStops.push_back(32 * bx / 4);         // every 32 dialog units
            else if (wParam == 1 && stops) w->tabStops.push_back(stops[0] * bx / 4);   // one distance, repeated
            else
                for (int i = 0; i < int(wParam) && stops; ++i) w->tabStops.push_back(stops[i] * bx / 4);
            if (wParam == 1) w->tabStops.push_back(-1);   // marks a repeating distance
            list->viewport()->update();
            return TRUE;
        }
        case LB_GETTOPINDEX:
            // Looks at the line under the first pixels of the view; where there is none, the row
            // is -1 and 0 is returned.
            return count ? std::max(0, list->indexAt(QPoint(1, 1)).row()) : 0;
        case LB_SETTOPINDEX: {
            int index = short(wParam);
            if (index < 0 || index >= count) return LB_ERR;
            list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
            return 0;
        }
        case LB_GETITEMDATA: {
            int index = short(wParam);
            if (index < 0 || index >= count) return LB_ERR;
            // A line whose data was never set gives 0. The role differs from lineRole, so the data
            // and the line's bytes do not disturb each other.
            return LRESULT(list->item(index)->data(Qt::UserRole + 2).toLongLong());
        }
        case LB_SETITEMDATA: {
            int index = short(wParam);
            if (index < 0 || index >= count) return LB_ERR;
            list->item(index)->setData(Qt::UserRole + 2, qlonglong(lParam));
            return 0;
        }
        case LB_DIR:
            return LB_ERR;
        default:
            break;
        }
        break;
    }
    case Kind::CheckBox:
    case Kind::RadioButton: {
        auto* b = qobject_cast<QAbstractButton*>(w->widget.data());
        if (!b) break;
        if (message == BM_GETCHECK) return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        if (message == BM_SETCHECK) {
            bool was = w->silent;
            w->silent = true;
            // Sends no BN_CLICKED, since setChecked does not emit clicked. For a radio button the
            // rest of its group stays as it is; only a click runs clickRadio.
            b->setChecked(wParam != 0);
            w->silent = was;
            return 0;
        }
        if (message == BM_GETSTATE) return (b->isChecked() ? BST_CHECKED : 0) | (b->isDown() ? 4 : 0);
        break;
    }
    case Kind::PushButton: {
        auto* b = as<QPushButton>(w);
        if (!b) break;
        if (message == BM_SETSTYLE) {
            // Only the four type bits are replaced; the other style bits stay.
            w->style = (w->style & ~0x0Fu) | (wParam & 0x0F);
            b->setDefault((wParam & 0x0F) == BS_DEFPUSHBUTTON);
            return 0;
        }
        if (message == BM_GETSTATE) return b->isDown() ? 4 : 0;
        if (message == BM_SETSTATE) {
            b->setDown(wParam != 0);
            return 0;
        }
        if (message == BM_GETCHECK) return 0;
        break;
    }
    case Kind::OwnerDraw:
        if (message == WM_PAINT) {
            // paintNow sends WM_DRAWITEM to the parent for this kind and not WM_PAINT, so the two
            // do not call each other in a circle.
            paintNow(w);
            return 0;
        }
        break;
    default:
        break;
    }
    // Reached by every message that its class did not answer above.
    return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace platform::qt

using namespace platform::qt;

// ---- scroll bars ----------------------------------------------------------------------------------------------

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
    Window* w = windowOf(hwnd);
    // Only scroll bar controls are served; for the built-in bars of a window the answer is 0.
    if (!w || bar != SB_CTL || w->kind != Kind::ScrollBar) return 0;
    int before = w->scrollPos;
    // The range may be given backwards, and std::clamp needs its bounds in order. With a range of
    // 0 to 10, position 15 becomes 10.
    w->scrollPos = std::clamp(position, std::min(w->scrollMin, w->scrollMax), std::max(w->scrollMin, w->scrollMax));
    if (auto* sb = qobject_cast<QScrollBar*>(w->widget.data())) {
        // Blocked so that a position set by the program is not reported back as if the user had
        // scrolled.
        sb->blockSignals(true);
        sb->setValue(w->scrollPos);
        sb->setSliderPosition(w->scrollPos);
        sb->blockSignals(false);
        if (redraw) sb->update();
    }
    return before;
}

int GetScrollPos(HWND hwnd, int bar) {
    Window* w = windowOf(hwnd);
    return w && bar == SB_CTL && w->kind == Kind::ScrollBar ? w->scrollPos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
    Window* w = windowOf(hwnd);
    if (!w || bar != SB_CTL || w->kind != Kind::ScrollBar) return;
    // Stored as given, so that GetScrollRange returns a backward range unchanged; only Qt gets the
    // bounds in order.
    w->scrollMin = minimum;
    w->scrollMax = maximum;
    // A position outside the new range is pulled in without telling the parent: 50 becomes 20 when
    // the range shrinks to 0 to 20.
    w->scrollPos = std::clamp(w->scrollPos, std::min(minimum, maximum), std::max(minimum, maximum));
    if (auto* sb = qobject_cast<QScrollBar*>(w->widget.data())) {
        sb->blockSignals(true);
        sb->setRange(std::min(minimum, maximum), std::max(minimum, maximum));
        sb->setPageStep(1);
        sb->setValue(w->scrollPos);
        sb->blockSignals(false);
        if (redraw) sb->update();
    }
}

void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
    Window* w = windowOf(hwnd);
    bool ok = w && bar == SB_CTL && w->kind == Kind::ScrollBar;
    // Both results are filled in any case, with 0 when the handle is not a scroll bar control.
    if (minimum) *minimum = ok ? w->scrollMin : 0;
    if (maximum) *maximum = ok ? w->scrollMax : 0;
}

// ---- painting calls --------------------------------------------------------------------------------------------

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (hwnd == 0) {
        // Handle 0 means every top-level window; the rectangle is then read in each window's own
        // coordinates.
        for (HWND top : topLevelWindows()) InvalidateRect(top, rect, erase);
        return;
    }
    Window* w = windowOf(hwnd);
    if (!w) return;
    if (rect) {
        // The opposite of the step in takeUpdateRegion: a RECT from 0 to 10 covers the pixels 0 to
        // 9, so the right and bottom edges lose one.
        QRect r(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
        invalidate(w, &r, erase != 0, true);
    } else {
        invalidate(w, nullptr, erase != 0, true);
    }
}

void ValidateRect(HWND hwnd, const RECT*) {
    Window* w = windowOf(hwnd);
    if (!w) return;
    // The whole window becomes valid, whatever rectangle is passed. Its handle leaves the set of
    // invalid windows at the next search.
    w->invalid = false;
    w->erase = false;
    w->invalidArea = QRect();
}

void UpdateWindow(HWND hwnd) {
    Window* w = windowOf(hwnd);
    // A hidden window and its children are skipped and keep their invalid areas.
    if (!w || !IsWindowVisible(hwnd)) return;
    paintNow(w);
    // Copied because painting a child runs program code, which may create or destroy windows and
    // so change the list during the loop. Parents are painted before children.
    std::vector<HWND> children = w->children;
    for (HWND c : children) UpdateWindow(c);
    // The window is looked up again, as a paint handler may have destroyed it. repaint shows the
    // result at once instead of waiting for the event loop.
    if ((w = windowOf(hwnd)) && w->widget) w->widget->repaint();
}
