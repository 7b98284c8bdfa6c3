// Program icons as image files, for the desktop entries of an installed program.
#pragma once

#include "win/windows.h"

namespace platform::icons {

// Writes the icon as a size x size PNG file, scaled without smoothing so that it keeps its
// 16-colour pixels; false when the icon is unknown or the file cannot be written.
bool writePng(HICON icon, int size, const char* hostPath);

}  // namespace platform::icons
