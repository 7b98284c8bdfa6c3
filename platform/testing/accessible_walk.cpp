#include "accessible_walk.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <map>
#include <string>

#include "ansi.h"
#include "scripted_user.h"
#include "text/text.h"
#include "user_control.h"
#include "win/bwcc.h"
#include "win/resources.h"
#include "win/user.h"

namespace platform::testing {
namespace {

// What each control class is to assistive technology: the first rule whose class matches and
// whose style bits (under the mask) match decides.
struct RoleRule {
    // In capitals, because ruleFor compares it with the upper-cased class name of the item.
    const char* className;
    // A mask of 0 with a style of 0 matches whatever style the item has.
    DWORD styleMask, style;
    QAccessible::Role role;
};
// The order counts: a rule with mask 0 must stand after the narrower rules of its class, or it
// would hide them. A BUTTON of style 0x50010003 has 3 under the mask 0x0F, which is
// BS_AUTOCHECKBOX, and so becomes a check box before the last BUTTON rule is reached.
const RoleRule roleTable[] = {
    {"BORBTN", 0, 0, QAccessible::Button},  // also the bitmap faces and the standard ones
    {"BORCHECK", 0, 0, QAccessible::CheckBox},
    {"BORRADIO", 0, 0, QAccessible::RadioButton},
    {"BORSHADE", 0x0F, BSS_GROUP, QAccessible::Grouping},  // a framed area
    {"BORSHADE", 0, 0, QAccessible::Separator},            // the dips and bumps
    {"BUTTON", 0x0F, BS_CHECKBOX, QAccessible::CheckBox},
    {"BUTTON", 0x0F, BS_AUTOCHECKBOX, QAccessible::CheckBox},
    {"BUTTON", 0x0F, BS_3STATE, QAccessible::CheckBox},
    {"BUTTON", 0x0F, BS_AUTO3STATE, QAccessible::CheckBox},
    {"BUTTON", 0x0F, BS_RADIOBUTTON, QAccessible::RadioButton},
    {"BUTTON", 0x0F, BS_AUTORADIOBUTTON, QAccessible::RadioButton},
    {"BUTTON", 0x0F, BS_GROUPBOX, QAccessible::Grouping},
    {"BUTTON", 0, 0, QAccessible::Button},  // push buttons and the owner-drawn ones
    {"EDIT", 0, 0, QAccessible::EditableText},
    {"LISTBOX", 0, 0, QAccessible::List},
    {"STATIC", 0, 0, QAccessible::StaticText},
    {"SCROLLBAR", 0, 0, QAccessible::ScrollBar},
};

const RoleRule* ruleFor(const DialogItem& item) {
    const std::string cls = upperAscii(item.className);
    for (const RoleRule& rule : roleTable)
        if (cls == rule.className && (item.style & rule.styleMask) == rule.style) return &rule;
    return nullptr;
}

// The faces of the custom-controls buttons that carry no text, by their meaning.
const std::map<WORD, std::string> standardFaces = {
    {IDOK, "OK"}, {IDCANCEL, "Abbrechen"}, {IDYES, "Ja"}, {IDNO, "Nein"}, {IDHELP, "Hilfe"}};

// Must name the same classes and styles as the Grouping rows of roleTable, or a frame's caption
// would no longer count as a label.
bool isFrame(const DialogItem& o) {
    const std::string cls = upperAscii(o.className);
    return (cls == "BORSHADE" && (o.style & 0x0F) == BSS_GROUP) || (cls == "BUTTON" && (o.style & 0x0F) == BS_GROUPBOX);
}

bool hasText(const DialogItem& item) { return item.text && *item.text; }

// A label as it is read: without the "&" that marks its mnemonic ("&&" stands for one "&").
std::string plain(const char* text) {
    // "&Ja && Nein" gives "Ja & Nein". A lone "&" at the end leaves the loop at once, since p then
    // stands on the terminator and the loop's own step would carry it past the end. A null text
    // reads as empty.
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p)
        if (*p != '&' || *++p == '&') out += *p;
        else if (*p) out += *p;
        else break;
    return out;
}

bool holds(const DialogItem& frame, const DialogItem& item) {
    return frame.x <= item.x && frame.y <= item.y && item.x + item.cx <= frame.x + frame.cx &&
           item.y + item.cy <= frame.y + frame.cy;
}

// The smallest frame of the template that holds the item, nullptr outside every frame.
const DialogItem* frameOf(const DialogTemplate& t, const DialogItem& item) {
    const DialogItem* inner = nullptr;
    for (const DialogItem& o : t.items)
        if (&o != &item && isFrame(o) && holds(o, item) && (!inner || o.cx * o.cy < inner->cx * inner->cy)) inner = &o;
    return inner;
}

// The texts of a template that can label the item: the statics of its own frame (a text in
// another frame, or one the program rewrites beside another frame, labels the controls there)
// and the captions of the frames around it.
bool isLabelOf(const DialogTemplate& t, const DialogItem& item, const std::string& name) {
    for (const DialogItem& o : t.items) {
        if (!hasText(o) || plain(o.text) != name) continue;
        if (upperAscii(o.className) == "STATIC" && frameOf(t, o) == frameOf(t, item)) return true;
        if (isFrame(o) && holds(o, item)) return true;
    }
    return false;
}

bool isPushButton(const DialogItem& o) {
    const std::string cls = upperAscii(o.className);
    const DWORD kind = o.style & 0x0F;
    return cls == "BORBTN" || (cls == "BUTTON" && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON));
}

// Another push button of the template has the same text.
bool textRepeats(const DialogTemplate& t, const DialogItem& item) {
    for (const DialogItem& o : t.items)
        if (&o != &item && isPushButton(o) && hasText(o) && plain(o.text) == plain(item.text)) return true;
    return false;
}

// A static of the item's frame on its row, left of it, that begins `name`: "Videosignal Test".
bool namedByRow(const DialogTemplate& t, const DialogItem& item, const std::string& name) {
    const std::string text = plain(item.text);
    if (name.size() <= text.size() + 1 || name.compare(name.size() - text.size() - 1, std::string::npos, " " + text))
        return false;
    const std::string row = name.substr(0, name.size() - text.size() - 1);
    for (const DialogItem& o : t.items) {
        if (upperAscii(o.className) != "STATIC" || !hasText(o) || frameOf(t, o) != frameOf(t, item)) continue;
        std::string label = plain(o.text);
        label.erase(label.find_last_not_of(' ') + 1);
        const bool sameRow = o.y < item.y + item.cy && item.y < o.y + o.cy && o.x + o.cx <= item.x + 2;
        if (sameRow && label == row) return true;
    }
    return false;
}

std::string ansi(const QString& text) { return platform::qt::toAnsi(text); }

// Null when the window has no widget. Qt keeps the interface in its cache, so callers must not
// delete it.
QAccessibleInterface* accessibleOf(HWND hwnd) {
    QWidget* widget = platform::widgetOf(hwnd);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// One control against its template item.
void checkControl(const DialogTemplate& t, const DialogItem& item, HWND control, QAccessibleInterface* dialog) {
    SCOPED_TRACE(::testing::Message() << "control " << item.id << " " << item.className << " \""
                                      << (item.text ? item.text : "") << "\"");
    const RoleRule* rule = ruleFor(item);
    ASSERT_NE(rule, nullptr) << "a control class the table does not know";
    QAccessibleInterface* a = accessibleOf(control);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), rule->role);

    const std::string name = ansi(a->text(QAccessible::Name));
    const std::string cls = upperAscii(item.className);
    switch (rule->role) {
    case QAccessible::EditableText:
    case QAccessible::List:
        EXPECT_TRUE(isLabelOf(t, item, name)) << "named \"" << name << "\", which is not its label in the template";
        break;
    case QAccessible::Button:
        if (!hasText(item) && cls == "BORBTN") {
            ASSERT_FALSE(item.style & BBS_BITMAP) << "a picture button without the text that says what it means";
            ASSERT_TRUE(standardFaces.count(item.id)) << "a custom button without text or standard face";
            EXPECT_EQ(name, standardFaces.at(item.id));
        } else if (textRepeats(t, item)) {
            EXPECT_TRUE(namedByRow(t, item, name))
                << "a button whose text another one has is named by its row's label, not \"" << name << "\"";
        } else if (hasText(item) || (item.style & 0x0F) != BS_OWNERDRAW) {
            EXPECT_EQ(name, plain(item.text));
        }
        break;
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
        if (hasText(item)) EXPECT_EQ(name, plain(item.text));
        else
            EXPECT_TRUE(isLabelOf(t, item, name)) << "a box without text is named by its label, not \"" << name << "\"";
        break;
    case QAccessible::StaticText:
        EXPECT_EQ(name, (item.style & SS_NOPREFIX) ? std::string(item.text ? item.text : "") : plain(item.text));
        break;
    case QAccessible::Grouping: EXPECT_EQ(name, plain(item.text)); break;
    default: break;
    }

    EXPECT_EQ(a->state().disabled, (item.style & WS_DISABLED) != 0);
    if (rule->role == QAccessible::CheckBox || rule->role == QAccessible::RadioButton) {
        EXPECT_TRUE(a->state().checkable);
        for (bool on : {true, false}) {
            SendMessage(control, BM_SETCHECK, on, 0);
            EXPECT_EQ(a->state().checked, on);
        }
    }
    if (rule->role == QAccessible::List) {
        SendMessage(control, LB_ADDSTRING, 0, LPARAM("Zeile 1"));
        ASSERT_EQ(a->childCount(), 1) << "a list shows its lines";
        EXPECT_EQ(a->child(0)->role(), QAccessible::ListItem);
        EXPECT_EQ(ansi(a->child(0)->text(QAccessible::Name)), "Zeile 1");
        SendMessage(control, LB_RESETCONTENT, 0, 0);
    }

    // Its place in the tree: the frame it lies in if it is a choice there, else the dialog;
    // either way its parent lists it.
    QAccessibleInterface* parent = a->parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_GE(parent->indexOfChild(a), 0) << "the control's parent does not list it";
    if (parent != dialog) {
        EXPECT_TRUE(rule->role == QAccessible::RadioButton || rule->role == QAccessible::CheckBox);
        EXPECT_EQ(parent->role(), QAccessible::Grouping);
        EXPECT_EQ(parent->parent(), dialog);
        EXPECT_FALSE(parent->text(QAccessible::Name).isEmpty()) << "a choice grouped under a frame without caption";
    }
}

// TRUE for WM_INITDIALOG leaves the first focus to the dialog manager; FALSE for the rest leaves
// those messages to the default handling.
BOOL bareProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

int checkAccessibleTemplates(HINSTANCE instance, WORD first, WORD last) {
    int walked = 0;
    // The counter is wider than a WORD: with last = 0xFFFF a WORD would wrap to 0 and the loop
    // would not end.
    for (unsigned id = first; id <= last; ++id) {
        const DialogTemplate* t = FindDialogTemplate(instance, MAKEINTRESOURCE(id));
        // Gaps in the ids are passed over and not counted.
        if (!t) continue;
        SCOPED_TRACE(::testing::Message() << "template " << id << " \"" << t->caption << "\"");
        ScriptedUser user;
        // A failed ASSERT in this step returns before EndDialog. The user's idle hook then finds
        // no step left, reports that too, and ends the dialog itself by its third blocking call at
        // the latest.
        user.then([&] {
            HWND dialog = user.dialog();
            QAccessibleInterface* a = accessibleOf(dialog);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->role(), QAccessible::Dialog);
            EXPECT_EQ(ansi(a->text(QAccessible::Name)), t->caption);
            // The controls stand in the order of their template items, also those without an id.
            HWND c = GetWindow(dialog, GW_CHILD);
            for (const DialogItem& item : t->items) {
                ASSERT_NE(c, 0) << "fewer controls than the template has";
                checkControl(*t, item, c, a);
                c = GetWindow(c, GW_HWNDNEXT);
            }
            EndDialog(dialog, 0);
        });
        user.run([&] {
            return DialogBoxParam(instance, MAKEINTRESOURCE(id), 0, reinterpret_cast<FARPROC>(&bareProcedure), 0);
        });
        ++walked;
    }
    return walked;
}

}  // namespace platform::testing
