// The commands of the main window. One table gives each command its place and text in the
// menu and its hint on the status line; the menu, the hints and the dispatch all read it.
#pragma once

#include <vector>

#include "win/windows.h"

namespace command {
constexpr WORD about = 99;
constexpr WORD quotes = 102;
constexpr WORD exportAscii = 104;
constexpr WORD exportArchive = 106;
constexpr WORD importArchive = 108;
constexpr WORD storedTexts = 109;
constexpr WORD quit = 110;
constexpr WORD cardClear = 200;
constexpr WORD cardSetup = 202;
constexpr WORD cardTest = 204;
constexpr WORD page = 300;
constexpr WORD acquisition = 302;
constexpr WORD pageLocks = 304;
constexpr WORD protocol = 306;
constexpr WORD dailyChart = 400;
constexpr WORD weeklyChart = 405;
constexpr WORD combinedChart = 410;
constexpr WORD averages = 415;
constexpr WORD winnersLosers = 420;
constexpr WORD depotNew = 500;
constexpr WORD depotOpen = 502;
constexpr WORD depotRename = 504;
constexpr WORD depotCopy = 506;
constexpr WORD depotDelete = 508;
constexpr WORD archiveOpen = 600;
constexpr WORD archiveRename = 601;
constexpr WORD archiveCopy = 603;
constexpr WORD archiveDelete = 605;
constexpr WORD helpIndex = 700;
}  // namespace command

// One line of a menu: a command with its text and hint, or a separator (id 0).
struct MenuCommand {
    WORD id;
    const char* text;
    UINT hint;  // the hint's number in the string table, 0 for none
    const char* hintText;
};

struct MenuCommandPopup {
    const char* title;
    std::vector<MenuCommand> lines;
};

// The menu bar, popup by popup, line by line.
extern const std::vector<MenuCommandPopup> menuCommands;

// Hints of commands that have no line in this menu (the string table keeps them).
extern const std::vector<MenuCommand> unlistedCommandHints;

// The string-table number of a command's menu hint, or 0.
UINT menuHintString(WORD command);
