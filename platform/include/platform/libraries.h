// The built-in libraries that LoadLibrary finds (the printer drivers), and the counter of
// live procedure instances.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "win/types.h"

namespace platform {

// Registers (or replaces) a library under its file name, e.g. "PDF.DRV". LoadLibrary finds it
// case-insensitively, with or without a path in front, and with or without extension.
void registerLibrary(const std::string& fileName, const std::vector<std::pair<std::string, FARPROC>>& entries);
void unregisterLibrary(const std::string& fileName);

// Procedure instances made by MakeProcInstance and not yet freed.
int liveProcInstances();

// Libraries loaded and not yet freed (all load counts together).
int loadedLibraryCount();

}  // namespace platform
