// The installer's frame window "KQ_INSTALL": an MDI frame of the main program's construction,
// of which only the blue frame is used; it is the client of the DDE conversation.
#pragma once

#include "win/windows.h"

constexpr const char* frameClass = "MDIFrame";
constexpr WORD installerIconId = 8000;

extern HWND installerMdiClient;

LRESULT installerFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void registerFrameClass(HINSTANCE instance);
HWND createFrameWindow(HINSTANCE instance);
