// The button class ("BUTTON") and the custom-controls buttons ("BorBtn", "BorCheck",
// "BorRadio"): push buttons with the library's standard faces, check boxes, radio buttons with
// the automatic rule, group boxes and owner-drawn buttons painted by their parent.
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "accessibility.h"
#include "ansi.h"
#include "controls.h"
#include "surface.h"
#include "win/bwcc.h"
#include "win/gdi.h"
#include "window_widgets.h"

namespace platform::qt {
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

// A small glyph for the library's standard faces: a tick for yes, a cross for no, a question
// mark for help.
QIcon faceGlyph(WORD id) {
    // Retry and Ignore have a face text in buttonFace but no glyph, so they get a null icon here.
    // The last branch below draws the question mark for whatever passes this test, so a new id
    // needs its own branch as well.
    if (id != IDOK && id != IDYES && id != IDCANCEL && id != IDABORT && id != IDNO && id != IDHELP) return QIcon();
    QPixmap pm(16, 16);
    // A new QPixmap has undefined pixels, so it must be cleared before anything is drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (id == IDOK || id == IDYES) {
        p.setPen(QPen(QColor(0, 128, 0), 3));
        p.drawLine(3, 8, 7, 12);
        p.drawLine(7, 12, 13, 3);
    } else if (id == IDCANCEL || id == IDABORT) {
        p.setPen(QPen(QColor(192, 0, 0), 3));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
    } else if (id == IDNO) {
        p.setPen(QPen(QColor(192, 0, 0), 2));
        p.drawEllipse(QRect(2, 2, 12, 12));
        p.drawLine(4, 12, 12, 4);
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

// The text of a standard face: a custom-controls button with a standard id and no text.
const char* faceText(const Window* w) {
    // A text of the button's own wins over the standard face; nullptr also comes back for an id
    // that buttonFace does not know.
    if (!w->cls || !w->cls->bwcc || !w->text.empty()) return nullptr;
    return buttonFace(w->id);
}

bool isBitmapButton(const Window* w) { return w->cls && w->cls->bwcc && (w->style & BBS_BITMAP); }

// A button that does not toggle by itself is turned back before its parent hears the click.
void undoToggle(Window* self) {
    // Qt has already flipped the state when it emits clicked, so flipping it once more restores
    // it. setChecked emits toggled but not clicked, so the click handler is not entered again.
    auto* b = as<QAbstractButton>(self);
    self->silent = true;
    b->setChecked(!b->isChecked());
    self->silent = false;
}

QWidget* makePushButton(Window* w, QWidget* host) {
    auto* button = new QPushButton(host);
    if (isBitmapButton(w)) {
        // The picture's resource number is the control id plus 1000: id 1 shows bitmap 1001.
        // showButtonText builds its fallback name from the same sum.
        QPixmap face = bitmapPixmap(w->instance, w->id + 1000);
        button->setIcon(QIcon(face));
        // Without this Qt would scale a larger picture down to the style's usual icon size.
        button->setIconSize(face.size());
    } else if (faceText(w)) {
        button->setIcon(faceGlyph(w->id));
    }
    if ((w->style & 0x0F) == BS_DEFPUSHBUTTON) button->setDefault(true);
    // In a dialog Qt would otherwise make a push button the default when it gets the focus; here
    // only the style and BM_SETSTYLE decide.
    button->setAutoDefault(false);
    // The handler keeps the handle rather than the pointer and looks the window up at each click,
    // as the window may be gone by then.
    HWND h = w->hwnd;
    QObject::connect(button, &QPushButton::clicked, [h] { notifyParent(windowOf(h), BN_CLICKED); });
    return button;
}

QWidget* makeCheckBox(Window* w, QWidget* host) {
    auto* box = new WholeAreaCheckBox(host);
    HWND h = w->hwnd;
    // clicked comes from the user's click and not from setChecked, so a BM_SETCHECK from the
    // program does not end up here.
    QObject::connect(box, &QCheckBox::clicked, [h](bool) {
        Window* self = windowOf(h);
        if (!self) return;
        if (!isAutoButton(self)) undoToggle(self);
        notifyParent(self, BN_CLICKED);
    });
    return box;
}

QWidget* makeRadioButton(Window* w, QWidget* host) {
    auto* radio = new WholeAreaRadioButton(host);
    // Qt's own rule would join all radio buttons under one host and refuse to uncheck the one that
    // is on, which would defeat undoToggle and BM_SETCHECK with 0. The groups follow WS_GROUP in
    // clickRadio instead.
    radio->setAutoExclusive(false);
    HWND h = w->hwnd;
    QObject::connect(radio, &QRadioButton::clicked, [h](bool) {
        Window* self = windowOf(h);
        if (!self) return;
        // With Qt's exclusive rule off, a click on a button already on turns it off; clickRadio
        // turns it on again along with clearing the others. This comes before the notice, so the
        // parent finds the group settled.
        if (isAutoButton(self)) clickRadio(self);
        else undoToggle(self);
        notifyParent(self, BN_CLICKED);
    });
    return radio;
}

LRESULT checkProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* b = as<QAbstractButton>(w);
    if (!b) return DefWindowProc(w->hwnd, message, wParam, lParam);
    switch (message) {
    case BM_GETCHECK: return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
        // The earlier value is put back rather than false, so a call made while the window is
        // already silent leaves it silent.
        bool was = w->silent;
        w->silent = true;
        b->setChecked(wParam != 0);
        w->silent = was;
        return 0;
    }
    // The check state and the pressed bit are combined: a checked button held down gives 1 | 4 =
    // 5.
    case BM_GETSTATE: return (b->isChecked() ? BST_CHECKED : 0) | (b->isDown() ? 4 : 0);
    default: return DefWindowProc(w->hwnd, message, wParam, lParam);
    }
}

LRESULT pushProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* b = as<QPushButton>(w);
    if (!b) return DefWindowProc(w->hwnd, message, wParam, lParam);
    switch (message) {
    case BM_SETSTYLE:
        // Only the type in the low four bits is replaced: style 0x50010000 with wParam 1 becomes
        // 0x50010001.
        w->style = (w->style & ~0x0Fu) | (wParam & 0x0F);
        b->setDefault((wParam & 0x0F) == BS_DEFPUSHBUTTON);
        return 0;
    case BM_GETSTATE: return b->isDown() ? 4 : 0;
    case BM_SETSTATE: b->setDown(wParam != 0); return 0;
    case BM_GETCHECK: return 0;
    default: return DefWindowProc(w->hwnd, message, wParam, lParam);
    }
}

}  // namespace

const char* buttonFace(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Abbrechen";
    case IDABORT: return "Abbrechen";
    case IDRETRY: return "Wiederholen";
    case IDIGNORE: return "Ignorieren";
    case IDYES: return "Ja";
    case IDNO: return "Nein";
    case IDHELP: return "Hilfe";
    default: return nullptr;
    }
}

// Any custom-controls class counts as automatic, push buttons included, so the kind has to be
// checked first, as clickRadio does.
bool isAutoButton(Window* w) {
    if (w->cls && w->cls->bwcc) return true;  // "BorCheck" and "BorRadio" are automatic
    // The button types are numbers, not flags, so they are compared whole: BS_AUTOCHECKBOX is 3
    // and shares a bit with BS_CHECKBOX, which is 2.
    DWORD t = w->style & 0x0F;
    return t == BS_AUTOCHECKBOX || t == BS_AUTORADIOBUTTON || t == BS_AUTO3STATE;
}

QWidget* makeButton(Window* w, QWidget* host) {
    switch (w->kind) {
    case Kind::CheckBox: return makeCheckBox(w, host);
    case Kind::RadioButton: return makeRadioButton(w, host);
    case Kind::GroupBox: {
        auto* group = new QGroupBox(host);
        group->setFocusPolicy(Qt::NoFocus);
        return group;
    }
    case Kind::OwnerDraw: {
        if (w->style & WS_BORDER) w->border = 1;
        return new SurfaceWidget(w->hwnd, host);
    }
    default: return makePushButton(w, host);
    }
}

// The widget must exist already, as the casts below are used unchecked. The visible text keeps its
// ampersands for Qt to read as mnemonics, while the accessible name goes without them.
void showButtonText(Window* w) {
    QString text = fromAnsi(w->text);
    std::string plain = withoutMnemonics(w->text);
    switch (w->kind) {
    case Kind::PushButton: {
        // A bitmap button shows no text, only its picture; one without text and with id 1 is named
        // "Bild 1001".
        if (isBitmapButton(w)) {
            nameAfter(w, plain.empty() ? "Bild " + std::to_string(w->id + 1000) : plain);
            break;
        }
        const char* face = faceText(w);
        as<QPushButton>(w)->setText(face ? fromAnsi(face) : text);
        nameAfter(w, face ? std::string(face) : plain);
        break;
    }
    case Kind::CheckBox:
    case Kind::RadioButton:
        as<QAbstractButton>(w)->setText(text);
        nameAfter(w, plain);
        break;
    case Kind::GroupBox:
        as<QGroupBox>(w)->setTitle(text);
        nameAfter(w, plain);
        break;
    default:  // owner-drawn: the parent paints it
        nameAfter(w, plain);
        if (w->widget) w->widget->update();
        break;
    }
}

LRESULT buttonProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (w->kind) {
    case Kind::CheckBox:
    case Kind::RadioButton: return checkProc(w, message, wParam, lParam);
    case Kind::PushButton: return pushProc(w, message, wParam, lParam);
    case Kind::OwnerDraw:
        if (message == WM_PAINT) {
            paintNow(w);
            return 0;
        }
        return DefWindowProc(w->hwnd, message, wParam, lParam);
    default: return DefWindowProc(w->hwnd, message, wParam, lParam);
    }
}

void drawOwnerDrawn(Window* w) {
    HWND h = w->hwnd;
    // The flags are read and cleared before the parent draws, so an invalidation made while it
    // handles WM_DRAWITEM is kept for the next painting.
    bool erase = w->erase;
    w->invalid = false;
    w->erase = false;
    w->invalidArea = QRect();
    if (erase) eraseSurface(w, w->surface.rect());
    Window* parent = windowOf(w->parent);
    if (!parent || w->surface.isNull()) return;
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = w->id;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (w->style & WS_DISABLED ? ODS_DISABLED : 0) | (GetFocus() == h ? ODS_FOCUS : 0);
    item.hwndItem = h;
    item.rcItem = RECT{0, 0, w->surface.width(), w->surface.height()};
    item.hDC = createSurfaceDC(h, &w->surface);
    // SendMessage returns only when the parent has finished, so the structure can live on the
    // stack and the DC is released after the drawing.
    SendMessage(parent->hwnd, WM_DRAWITEM, w->id, LPARAM(&item));
    if (item.hDC) releaseSurfaceDC(item.hDC);  // shows what the parent drew
}

// Checks this button and clears the other automatic radio buttons of its group. With children A
// (WS_GROUP), B, C, D (WS_GROUP), a click on C gives the range A to C: A and B go off, C goes on,
// D is untouched.
void clickRadio(Window* radio) {
    Window* parent = windowOf(radio->parent);
    if (!parent) return;
    auto& list = parent->children;
    auto it = std::find(list.begin(), list.end(), radio->hwnd);
    if (it == list.end()) return;
    // The group runs from the last control with WS_GROUP up to this one, to the next WS_GROUP.
    auto begin = it;
    while (begin != list.begin() && !(windowOf(*begin) && (windowOf(*begin)->style & WS_GROUP))) --begin;
    // The search starts behind the clicked button, as its own WS_GROUP opens the group and must
    // not end it.
    auto end = it + 1;
    while (end != list.end() && !(windowOf(*end) && (windowOf(*end)->style & WS_GROUP))) ++end;
    // Other kinds of control and handles without a window are passed over, so a label between two
    // radio buttons does not split the group.
    for (auto p = begin; p != end; ++p) {
        Window* o = windowOf(*p);
        if (!o || o->kind != Kind::RadioButton || !isAutoButton(o)) continue;
        o->silent = true;
        as<QRadioButton>(o)->setChecked(o == radio);
        o->silent = false;
    }
}

}  // namespace platform::qt
