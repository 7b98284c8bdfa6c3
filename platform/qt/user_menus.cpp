// Menus from menu resources, the hints while the user moves through them (WM_MENUSELECT),
// and accelerators.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <map>

#include "ansi.h"
#include "menu_style.h"
#include "user_control.h"
#include "win/resources.h"
#include "window_core.h"

namespace platform::qt {
namespace {

// One record serves bars and popups alike. itemFlags, popups and actions are filled for a bar
// only; a popup finds its items through tpl and its index. The template is not owned and must
// outlive the menu.
struct Menu {
    const MenuTemplate* tpl = nullptr;
    int popup = -1;                  // -1: the menu bar itself
    std::map<UINT, UINT> itemFlags;  // MF_GRAYED / MF_DISABLED per command id
    std::vector<HMENU> popups;       // of a menu bar
    // Qt owns the actions, so a pointer here turns null when its action is deleted.
    std::vector<QPointer<QAction>> actions;
    bool destroyed = false;
};

// A handle is an index into this list. Entry 0 is a filler, which keeps 0 free to mean "no menu".
std::vector<Menu>& menus() {
    static std::vector<Menu> list(1);
    return list;
}

// The pointer leads into the vector and is good only until the next newMenu, which may move the
// entries. Keep the handle, not the pointer, across such a call.
Menu* menuOf(HMENU h) {
    auto& m = menus();
    return h && h < m.size() && !m[h].destroyed ? &m[h] : nullptr;
}

// Entries are only ever appended, so a handle is not given out twice. The limit keeps handles
// within 16 bits, the highest being 0xFFFE.
HMENU newMenu(const MenuTemplate* tpl, int popup) {
    auto& m = menus();
    if (m.size() >= 0xFFFF) return 0;
    Menu menu;
    menu.tpl = tpl;
    menu.popup = popup;
    m.push_back(menu);
    return HMENU(m.size() - 1);
}

// Qt's signals and the delayed close notice can arrive after the frame is gone, hence the check.
void sendMenuSelect(HWND frame, WPARAM item, WORD flags, HMENU menu) {
    if (windowOf(frame)) SendMessage(frame, WM_MENUSELECT, item, MAKELPARAM(flags, menu));
}

// Grayed and disabled look the same in Qt: either one disables the action. An id without an entry
// is enabled, and actions sharing an id change together.
void applyFlags(Menu* bar) {
    for (auto& a : bar->actions) {
        if (!a) continue;
        UINT id = a->data().toUInt();
        auto it = bar->itemFlags.find(id);
        a->setEnabled(it == bar->itemFlags.end() || !(it->second & (MF_GRAYED | MF_DISABLED)));
    }
}

}  // namespace

// Does nothing for a frame without a valid menu. The connections capture handles and ids by value,
// since neither the Window nor the Menu pointer is sure to be valid when a signal fires.
void buildMenuBar(Window* frame, QMenuBar* bar) {
    Menu* m = menuOf(frame->menu);
    if (!m || !m->tpl) return;
    styleMenuBar(bar);
    HWND h = frame->hwnd;
    HMENU barHandle = frame->menu;
    for (size_t i = 0; i < m->tpl->popups.size(); ++i) {
        const MenuPopup& popup = m->tpl->popups[i];
        HMENU popupHandle = GetSubMenu(barHandle, int(i));
        m = menuOf(barHandle);
        QMenu* qm = bar->addMenu(fromAnsi(popup.title));
        styleMenu(qm);
        qm->setAccessibleName(fromAnsi(withoutMnemonics(popup.title)));
        qm->setObjectName(QStringLiteral("popup%1").arg(i));
        QObject::connect(qm, &QMenu::aboutToShow,
                         [h, popupHandle] { sendMenuSelect(h, popupHandle, MF_POPUP | MF_HILITE, popupHandle); });
        QObject::connect(qm, &QMenu::aboutToHide, [h] {
            // Moving from one popup to the next hides one and shows the other; only when no
            // menu is left open has the menu closed.
            QTimer::singleShot(0, [h] {
                // Flags of 0xFFFF with menu 0 are Windows' sign that the menu has closed.
                if (!QApplication::activePopupWidget()) sendMenuSelect(h, 0, 0xFFFF, 0);
            });
        });
        for (const MenuItem& item : popup.items) {
            // An item with an id of 0 but with text is still a normal entry; only one lacking both
            // is a separator.
            if (item.id == 0 && (!item.text || !*item.text)) {
                qm->addSeparator();
                continue;
            }
            QAction* a = qm->addAction(fromAnsi(item.text));
            // applyFlags reads the id back from here to find the flags of the action.
            a->setData(uint(item.id));
            a->setObjectName(QStringLiteral("id%1").arg(item.id));
            WORD id = item.id;
            QObject::connect(a, &QAction::hovered,
                             [h, id, popupHandle] { sendMenuSelect(h, id, MF_HILITE, popupHandle); });
            // The command arrives through the queue once the menu has closed.
            QObject::connect(a, &QAction::triggered, [h, id] { PostMessage(h, WM_COMMAND, id, 0); });
            m->actions.push_back(a);
        }
    }
    // Brings in the states EnableMenuItem stored before there were any actions.
    applyFlags(m);
}

}  // namespace platform::qt

using namespace platform::qt;

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    const MenuTemplate* tpl = FindMenu(instance, name);
    if (!tpl) return 0;
    HMENU bar = newMenu(tpl, -1);
    for (size_t i = 0; i < tpl->popups.size(); ++i) {
        HMENU p = newMenu(tpl, int(i));
        // The bar is looked up by handle on each round, because newMenu may just have moved the
        // list.
        menus()[bar].popups.push_back(p);
    }
    return bar;
}

// Only a bar has submenus here; asking a popup gives 0, as does a position out of range.
HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = menuOf(menu);
    if (!m || m->popup >= 0 || position < 0 || size_t(position) >= m->popups.size()) return 0;
    return m->popups[size_t(position)];
}

HMENU GetMenu(HWND hwnd) {
    Window* w = windowOf(hwnd);
    // A child window has no menu: in CreateWindow the same argument carries its control id.
    return w && !(w->style & WS_CHILD) ? w->menu : 0;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = menuOf(menu);
    if (!m || !m->tpl) return -1;
    if (m->popup < 0) return int(m->tpl->popups.size());
    // Separators count as items, which keeps positions in line with GetMenuItemID.
    return int(m->tpl->popups[size_t(m->popup)].items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = menuOf(menu);
    if (!m || !m->tpl || m->popup < 0) return UINT(-1);
    const auto& items = m->tpl->popups[size_t(m->popup)].items;
    if (position < 0 || size_t(position) >= items.size()) return UINT(-1);
    return items[size_t(position)].id;
}

// item is taken as a command id, and menu may be the bar or one of its popups. Returns the flags
// in force before, MF_ENABLED if none were set, or -1 for a bad handle.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    Menu* m = menuOf(menu);
    if (!m) return -1;
    // Flags live with the menu bar, which owns the Qt actions.
    HMENU barHandle = menu;
    if (m->popup >= 0) {
        // A popup does not know its bar, so the bars are searched for the one that lists it.
        for (size_t i = 1; i < menus().size(); ++i)
            for (HMENU p : menus()[i].popups)
                if (p == menu) barHandle = HMENU(i);
    }
    Menu* bar = menuOf(barHandle);
    UINT before = bar->itemFlags.count(item) ? bar->itemFlags[item] : UINT(MF_ENABLED);
    bar->itemFlags[item] = flags & (MF_GRAYED | MF_DISABLED);
    applyFlags(bar);
    return BOOL(before);
}

BOOL DestroyMenu(HMENU menu) {
    Menu* m = menuOf(menu);
    if (!m) return FALSE;
    // The entry stays in the list, so the other handles keep their meaning. Popups of a bar are
    // entries of their own and are not marked with it.
    m->destroyed = true;
    return TRUE;
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR) { return 0; }  // the program carries no accelerator table
// Zero tells the message loop that the key was not used up, so it goes on to normal dispatch.
int TranslateAccelerator(HWND, HACCEL, MSG*) { return 0; }
BOOL TranslateMDISysAccel(HWND, MSG*) { return FALSE; }
