// The resource registry: tables registered per program instance, looked up by numeric id or
// by name (a name is compared without regard to case, as resource names are on Windows); and
// what is loaded from it outside dialogs and menus: strings, cursors, icons and the pictures
// of bitmaps and icons.
#include "win/resources.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "palette_image.h"
#include "system_icons.h"
#include "text/text.h"
#include "user_control.h"
#include "window_core.h"

namespace {

// Keeps maps from program instance and resource id or name to the registered objects, and turns
// what they hold into strings, handles and pixmaps. The Register functions fill the maps and the
// Find functions read them, so registration has to come first. Only addresses are stored, so
// whatever is registered must outlive its use. LoadIcon adds a second step: it turns a found icon
// into an index in a list, and iconPixmap decodes the picture from that index. SetCursor keeps the
// current cursor id, which it needs for its return value and which currentCursorId reports.
struct Key {
    HINSTANCE instance;
    WORD id;           // numeric names
    std::string name;  // text names in capitals; empty for numeric
    bool operator<(const Key& o) const {
        if (instance != o.instance) return instance < o.instance;
        if (id != o.id) return id < o.id;
        return name < o.name;
    }
};

// MAKEINTRESOURCE(100) and "#100" both give {instance, 100, ""}, while "Main" gives {instance, 0,
// "MAIN"}. A lone "#" stays a text name.
Key keyOf(HINSTANCE instance, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return {instance, WORD(uintptr_t(name)), {}};
    std::string upper = upperAscii(name);
    // "#100" names the numeric resource 100, as on Windows.
    if (upper.size() > 1 && upper[0] == '#') return {instance, WORD(std::strtoul(upper.c_str() + 1, nullptr, 10)), {}};
    return {instance, 0, upper};
}

template <class T>
std::map<Key, const T*>& table() {
    // A static inside the function is built on first use, so a registration that runs during
    // static initialisation already finds the map.
    static std::map<Key, const T*> entries;
    return entries;
}

template <class T>
const T* find(HINSTANCE instance, LPCSTR name) {
    // Null has to go first: it would pass as a numeric name and be looked up as id 0.
    if (!name) return nullptr;
    auto& t = table<T>();
    auto it = t.find(keyOf(instance, name));
    return it == t.end() ? nullptr : it->second;
}

std::map<std::pair<HINSTANCE, UINT>, const char*>& strings() {
    static std::map<std::pair<HINSTANCE, UINT>, const char*> entries;
    return entries;
}

}  // namespace

void RegisterDialogTemplate(HINSTANCE instance, const DialogTemplate& dialog) {
    // Registering the same id again for an instance replaces the earlier entry.
    table<DialogTemplate>()[{instance, dialog.id, {}}] = &dialog;
}
void RegisterMenu(HINSTANCE instance, const MenuTemplate& menu) {
    table<MenuTemplate>()[{instance, menu.id, {}}] = &menu;
}
void RegisterStrings(HINSTANCE instance, std::initializer_list<StringEntry> list) {
    // The list ends with the call, but the text pointers are kept, so the characters must live on.
    for (const StringEntry& s : list) strings()[{instance, s.id}] = s.text;
}
void RegisterBitmap(HINSTANCE instance, const BitmapResource& bitmap) {
    table<BitmapResource>()[{instance, bitmap.id, {}}] = &bitmap;
}
void RegisterIcon(HINSTANCE instance, const IconResource& icon) {
    table<IconResource>()[{instance, icon.id, {}}] = &icon;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
    return find<DialogTemplate>(instance, name);
}
const MenuTemplate* FindMenu(HINSTANCE instance, LPCSTR name) { return find<MenuTemplate>(instance, name); }
const BitmapResource* FindBitmap(HINSTANCE instance, LPCSTR name) { return find<BitmapResource>(instance, name); }
const IconResource* FindIcon(HINSTANCE instance, LPCSTR name) { return find<IconResource>(instance, name); }
const char* FindString(HINSTANCE instance, UINT id) {
    auto it = strings().find({instance, id});
    return it == strings().end() ? nullptr : it->second;
}

namespace platform::qt {
namespace {

// An entry is either a registered icon with system 0, or a system icon with a null icon pointer;
// iconPixmap tells them apart by that pointer.
struct IconEntry {
    HINSTANCE instance;
    const IconResource* icon;
    WORD system;
};
std::vector<IconEntry>& icons() {
    // The list starts with one unused entry, so that index 0 can mean "no icon".
    static std::vector<IconEntry> list(1);
    return list;
}

int cursorId = 32512;

}  // namespace

QPixmap iconPixmap(HICON icon) {
    auto& list = icons();
    if (icon == 0 || icon >= list.size()) return QPixmap();
    if (!list[icon].icon) return QPixmap::fromImage(systemIconImage(list[icon].system));
    const IconResource* r = list[icon].icon;
    return QPixmap::fromImage(decodePaletteImage(r->width, r->height, r->palette, r->pixels, Qt::transparent));
}

QPixmap bitmapPixmap(HINSTANCE instance, int id) {
    const BitmapResource* b = FindBitmap(instance, MAKEINTRESOURCE(id));
    if (!b || !b->pixels) return QPixmap();
    return QPixmap::fromImage(decodePaletteImage(b->width, b->height, b->palette, b->pixels, Qt::white));
}

}  // namespace platform::qt

using namespace platform::qt;

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Emptied before the lookup, so an unknown id leaves an empty string in the buffer.
    buffer[0] = 0;
    const char* text = FindString(instance, id);
    if (!text) return 0;
    // One byte is reserved for the closing zero: "Hello" with size 5 gives n = 4, the buffer holds
    // "Hell" and 4 is returned.
    size_t n = std::min(std::strlen(text), size_t(size - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return int(n);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (instance == 0 && IS_INTRESOURCE(name)) {
        WORD id = WORD(uintptr_t(name));
        // The handle is the id itself, which is why SetCursor can switch on these numbers.
        if (id >= 32512 && id <= 32515) return HCURSOR(id);
    }
    return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    ensureApplication();
    HCURSOR before = HCURSOR(cursorId);
    int next = cursor ? cursor : 0;
    // Setting the same cursor again leaves Qt's override stack alone.
    if (next == cursorId) return before;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // The stack is empty here, so at most one override is ever pushed. The arrow pushes none and
    // the widgets show their own cursor; 0 hides the cursor.
    switch (next) {
    case 32514: QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); break;
    case 32513: QApplication::setOverrideCursor(QCursor(Qt::IBeamCursor)); break;
    case 32515: QApplication::setOverrideCursor(QCursor(Qt::CrossCursor)); break;
    case 0: QApplication::setOverrideCursor(QCursor(Qt::BlankCursor)); break;
    default: break;  // the arrow
    }
    cursorId = next;
    return before;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    auto& list = icons();
    if (instance == 0) {
        if (!IS_INTRESOURCE(name)) return 0;
        WORD id = WORD(uintptr_t(name));
        if (id < 32512 || id > 32516) return 0;
        // A second load of the same icon returns the first handle. Entries are never removed, so a
        // handle stays valid.
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i].system == id) return HICON(i);
        list.push_back(IconEntry{0, nullptr, id});
        return HICON(list.size() - 1);
    }
    const IconResource* r = FindIcon(instance, name);
    if (!r) return 0;
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].icon == r) return HICON(i);
    list.push_back(IconEntry{instance, r, 0});
    return HICON(list.size() - 1);
}

namespace platform {
int currentCursorId() { return platform::qt::cursorId; }
}  // namespace platform
