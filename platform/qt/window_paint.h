// Painting seam for GDI's BeginPaint: the window manager keeps each window's invalid area.
#pragma once

#include "win/types.h"

namespace platform::qt {

// The area waiting to be painted (client coordinates; the whole client area when the window
// was invalidated as a whole) and whether the background is to be erased first. Validates the
// window. FALSE when nothing was invalid (the area is then empty).
BOOL takeUpdateRegion(HWND hwnd, RECT* area, BOOL* erase);

}  // namespace platform::qt
