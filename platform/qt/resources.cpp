// The resource registry: tables registered per program instance, looked up by numeric id or
// by name (a name is compared without regard to case, as resource names are on Windows).
#include "win/resources.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "text/text.h"

namespace {

struct Key {
    HINSTANCE instance;
    WORD id;             // numeric names
    std::string name;    // text names in capitals; empty for numeric
    bool operator<(const Key& o) const {
        if (instance != o.instance) return instance < o.instance;
        if (id != o.id) return id < o.id;
        return name < o.name;
    }
};

Key keyOf(HINSTANCE instance, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return {instance, WORD(uintptr_t(name)), {}};
    std::string upper = upperAscii(name);
    // "#100" names the numeric resource 100, as on Windows.
    if (upper.size() > 1 && upper[0] == '#') return {instance, WORD(std::strtoul(upper.c_str() + 1, nullptr, 10)), {}};
    return {instance, 0, upper};
}

template <class T>
std::map<Key, const T*>& table() {
    static std::map<Key, const T*> entries;
    return entries;
}

template <class T>
const T* find(HINSTANCE instance, LPCSTR name) {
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
    table<DialogTemplate>()[{instance, dialog.id, {}}] = &dialog;
}
void RegisterMenu(HINSTANCE instance, const MenuTemplate& menu) { table<MenuTemplate>()[{instance, menu.id, {}}] = &menu; }
void RegisterStrings(HINSTANCE instance, std::initializer_list<StringEntry> list) {
    for (const StringEntry& s : list) strings()[{instance, s.id}] = s.text;
}
void RegisterBitmap(HINSTANCE instance, const BitmapResource& bitmap) {
    table<BitmapResource>()[{instance, bitmap.id, {}}] = &bitmap;
}
void RegisterIcon(HINSTANCE instance, const IconResource& icon) { table<IconResource>()[{instance, icon.id, {}}] = &icon; }

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name) { return find<DialogTemplate>(instance, name); }
const MenuTemplate* FindMenu(HINSTANCE instance, LPCSTR name) { return find<MenuTemplate>(instance, name); }
const BitmapResource* FindBitmap(HINSTANCE instance, LPCSTR name) { return find<BitmapResource>(instance, name); }
const IconResource* FindIcon(HINSTANCE instance, LPCSTR name) { return find<IconResource>(instance, name); }
const char* FindString(HINSTANCE instance, UINT id) {
    auto it = strings().find({instance, id});
    return it == strings().end() ? nullptr : it->second;
}
