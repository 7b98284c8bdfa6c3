// Draining the queue inside long operations (page waits, saving quotes, printing).
#pragma once

#include "win/windows.h"

// Takes every waiting message of the program, translates and dispatches it. FALSE once the
// printer's user-abort flag is set, TRUE otherwise. Also the abort procedure of print jobs.
BOOL SCANPEEKMSG(HDC hdc, int code);

// The callable instance made at start-up; the program's own callers ignore its result.
extern FARPROC scanPeekInstance;

// Calls the queue drain through scanPeekInstance.
BOOL drainMessages();
