#pragma once

#include "win/windows.h"

// Releases what start-up created, in reverse, and makes the start drive current again.
void shutdown(HWND frame);
