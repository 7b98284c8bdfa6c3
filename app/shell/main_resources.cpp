/*
 * Builds the shell's menu, hint strings and pictures in memory and registers them under the
 * numbers by which they are loaded later. Menu and hints come from the command table, so a new
 * table line reaches both without a change here. The pictures are strings with one character per
 * pixel, row by row from the top; a digit is an index into the palette registered with the
 * picture, so '2' in the status line bitmaps is RGB(192, 192, 192).
 */
#include "main_resources.h"

#include <string>

#include "menu_commands.h"

namespace {

// Menu 100, built from the command table.
MenuTemplate buildMainMenu() {
    MenuTemplate menu{mainMenuId, {}};
    for (const MenuCommandPopup& popup : menuCommands) {
        MenuPopup items{popup.title, {}};
        for (const MenuCommand& line : popup.lines) items.items.push_back({line.id, line.text});
        menu.popups.push_back(items);
    }
    return menu;
}

void registerHints(HINSTANCE instance, const std::vector<MenuCommand>& lines) {
    // Separators carry hint 0 and are passed over; the string number is the hint, not the command
    // id.
    for (const MenuCommand& line : lines)
        if (line.hint != 0) RegisterStrings(instance, {{static_cast<WORD>(line.hint), line.hintText}});
}

// Palette of the status line bitmaps.
const std::vector<COLORREF> greys{RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255)};

// 64 x 20: a light grey bar, white bevel at top and left, dark grey at bottom and right.
std::string statusBarPixels() {
    std::string pixels;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 64; ++x) {
            char c = '2';
            // The first matching test wins: row 0 is dark across the full width, white starts at
            // row 1, and the corner at x 0, y 19 is white because x == 0 is tested before the
            // bottom row.
            if (y == 0) c = '1';
            else if (y == 1 || x == 0) c = '3';
            else if (y == 19 || x == 63) c = '1';
            pixels += c;
        }
    return pixels;
}

// 10 x 20: a grooved divider.
std::string separatorPixels() {
    std::string pixels;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) {
            char c = '2';
            if (y == 0) c = '1';
            else if (y == 1) c = '3';
            else if (y >= 3 && y <= 17 && x == 4) c = '1';
            else if (y >= 3 && y <= 17 && x == 5) c = '3';
            pixels += c;
        }
    return pixels;
}

// 32 x 32: a television with a rising quote line.
std::string iconPixels() {
    std::string pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            char c = 'T';
            bool frame = x >= 2 && x <= 29 && y >= 4 && y <= 25;
            bool screen = x >= 5 && x <= 26 && y >= 7 && y <= 22;
            if (frame) c = '1';
            if (screen) c = '4';
            // Integer division lets the line climb in steps from y 20 at x 5 to y 9 at x 26; x 15
            // gives 20 - 110 / 21 = 15.
            int lineY = 20 - (x - 5) * 11 / 21;
            if (screen && (y == lineY || y == lineY + 1)) c = '5';
            if (y >= 26 && y <= 28 && (x == 8 || x == 23)) c = '0';
            if (y == 29 && x >= 6 && x <= 25) c = '0';
            pixels += c;
        }
    return pixels;
}

}  // namespace

void registerShellResources(HINSTANCE instance) {
    // Static and declared before the resources below, which take a pointer into the text: it has
    // to exist first and stay in place after this function returns.
    static const std::string bar = statusBarPixels();
    static const std::string separator = separatorPixels();
    static const std::string icon = iconPixels();
    static const BitmapResource statusBar{100, 64, 20, greys, bar.c_str()};
    static const BitmapResource divider{101, 10, 20, greys, separator.c_str()};
    static const IconResource programIcon{
        programIconId,
        32,
        32,
        {RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 128), RGB(255, 255, 0)},
        icon.c_str()};

    static const MenuTemplate mainMenu = buildMainMenu();
    RegisterMenu(instance, mainMenu);
    RegisterBitmap(instance, statusBar);
    RegisterBitmap(instance, divider);
    RegisterIcon(instance, programIcon);
    for (const MenuCommandPopup& popup : menuCommands) registerHints(instance, popup.lines);
    registerHints(instance, unlistedCommandHints);
    RegisterStrings(instance, {{71, "Hilfe Information"}});
}
