// The installer "Standard": the frame, the two drive questions, and the message loop that
// ends with the quit posted after them.
#pragma once

#include "win/windows.h"

// Registers the installer's templates and its icon.
void registerInstallerResources(HINSTANCE instance);

// The whole run; the wParam of the quit message, or 0 when a question was cancelled.
int runInstaller(HINSTANCE instance, HINSTANCE previous, int show);
