// The MDI frame's look, shared by the main window and the installer's frame.
#pragma once

#include "win/windows.h"

// Fills the client area of `hwnd` with solid blue (RGB 0, 0, 255) by drawing a rectangle over it.
void fillClientBlue(HWND hwnd);
