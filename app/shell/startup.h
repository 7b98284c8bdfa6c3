// Start-up and the main loop of kq_i.
#pragma once

#include <vector>

#include "app/framework/dialog_registry.h"
#include "win/windows.h"

extern HINSTANCE previousInstance;
extern int showCommand;
extern HMENU mainMenu;
extern HMENU firstSubmenu;
extern HACCEL acceleratorTable;

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// Everything before the main loop, in this order: class, menu, status message, fonts,
// configuration and drive, last-day tables, printer, main window, timer, show.
void startUp(HINSTANCE instance, HINSTANCE previous, int show);

void registerMainClass();
void createMainWindow();

// Every dialog of the program, library by library, the about dialog first.
std::vector<DialogEntry> programDialogs();

// Registers the program's resources for `instance` (menu, strings, bitmaps, templates).
void registerProgramResources(HINSTANCE instance);

// Runs the main loop until WM_QUIT; returns its wParam.
int messageLoop();
