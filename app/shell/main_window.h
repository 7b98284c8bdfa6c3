// The main window: an MDI frame with the menu, an empty blue MDI client and a 20-pixel
// status line with menu hints, free memory and the clock. Every menu command becomes a chain
// of modal dialogs.
#pragma once

#include <cstdint>

#include "menu_commands.h"
#include "win/windows.h"

extern HWND mainWindow;
extern HWND mdiClient;
extern HBITMAP statusBarBitmap;
extern HBITMAP separatorBitmap;
extern UINT statusMessage;   // "KQ_InsideDrawStatusLine"
extern uint16_t menuHintId;  // command whose hint the status line shows; 0 for none
extern uint16_t clockDue;    // the timer asked for the clock and memory figures
extern DWORD freeMemory;

constexpr const char* mainWindowClass = "KQ_INSID";
constexpr const char* mainWindowCaption = "Kurslupe  V1.2";
constexpr UINT statusTimerId = 1;
constexpr int statusLineHeight = 20;
constexpr int mainWindowWidth = 800;  // the frame's size when it is created
constexpr int mainWindowHeight = 600;

LRESULT FRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the chain of dialogs of one menu command; returns 0.
LRESULT dispatchCommand(HWND hwnd, WORD command, LPARAM lParam);

// Deletes the file currentDepotPath and reports the outcome (commands 508 and 605).
void deleteCurrentDepotFile();

// Redraws the status line: background, the hint of menuHintId, and when clockDue the
// memory figure and the clock.
void drawStatusLine();
