// Draining the queue inside long operations (page waits, saving quotes, printing), so that a
// click on Cancel reaches the open dialog.
#pragma once

#include "win/windows.h"

// Takes every waiting message of the program, translates and dispatches it. FALSE once the
// user-abort check says the running print job was aborted, TRUE otherwise. Also the abort
// procedure of print jobs.
BOOL SCANPEEKMSG(HDC hdc, int code);

// The callable instance made at start-up; the program's own callers ignore its result.
extern FARPROC scanPeekInstance;

// Calls the queue drain through scanPeekInstance.
BOOL drainMessages();

// The hook through which the printer tells SCANPEEKMSG that the user aborted its job
// (none: never aborted).
using UserAbortCheck = bool (*)();
void setUserAbortCheck(UserAbortCheck check);
