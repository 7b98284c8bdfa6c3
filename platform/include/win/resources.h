// Resources of a program: dialog templates, menus, string tables, bitmaps and icons, kept
// as plain C++ tables next to the code that uses them and registered with the platform at
// start-up (the old programs carried them in their executable's resource section).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "types.h"

// One control of a dialog template. Coordinates are dialog units of the dialog's font.
struct DialogItem {
    const char*
        className;  // "BorBtn", "BorShade", "BorCheck", "BorRadio", "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", ...
    WORD id;
    const char* text;
    DWORD style;  // WS_* | class styles (ES_*, LBS_*, BS_*, SS_*, SBS_*)
    short x, y, cx, cy;
};

struct DialogTemplate {
    WORD id;
    const char* caption;
    const char* fontName;  // "Arial", "Helv", ...
    short pointSize;
    DWORD style;  // WS_* | DS_*
    short x, y, cx, cy;
    std::vector<DialogItem> items;
    const char* className = "BorDlg";
};

// A menu: popups with items; an item with id 0 and no text is a separator.
struct MenuItem {
    WORD id;
    const char* text;
};
struct MenuPopup {
    const char* title;
    std::vector<MenuItem> items;
};
struct MenuTemplate {
    WORD id;
    std::vector<MenuPopup> popups;
};

struct StringEntry {
    WORD id;
    const char* text;
};

// A palette bitmap: `pixels` holds height rows of width characters, each a hexadecimal index
// into `palette` (at most 16 colours), top row first.
struct BitmapResource {
    WORD id;
    int width, height;
    std::vector<COLORREF> palette;
    const char* pixels;
};

struct IconResource {
    WORD id;
    int width, height;
    std::vector<COLORREF> palette;
    const char* pixels;  // as for bitmaps; index 'T' marks a transparent pixel
};

// Registers resources for a program instance; later registrations of the same id replace
// earlier ones. The tables must outlive the program's use of them.
void RegisterDialogTemplate(HINSTANCE instance, const DialogTemplate& dialog);
void RegisterMenu(HINSTANCE instance, const MenuTemplate& menu);
void RegisterStrings(HINSTANCE instance, std::initializer_list<StringEntry> strings);
void RegisterBitmap(HINSTANCE instance, const BitmapResource& bitmap);
void RegisterIcon(HINSTANCE instance, const IconResource& icon);

// Lookup for the platform's own use (LoadBitmap, DialogBoxParam, LoadMenu, LoadString).
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name);
const MenuTemplate* FindMenu(HINSTANCE instance, LPCSTR name);
const char* FindString(HINSTANCE instance, UINT id);
const BitmapResource* FindBitmap(HINSTANCE instance, LPCSTR name);
const IconResource* FindIcon(HINSTANCE instance, LPCSTR name);
