// The main program's own resources: menu 100, the string table, the status line bitmaps and
// the program icon.
#pragma once

#include "win/windows.h"

constexpr WORD mainMenuId = 100;
constexpr WORD programIconId = 2500;

void registerShellResources(HINSTANCE instance);
