// What every dialog does the same way: a field checked when it loses the focus after a
// change, a field given the focus with its text selected, a drawing named for assistive
// technology, a check box set from a flag, and the question after a failed allocation of a
// large array.
#pragma once

#include "win/windows.h"

// True for the EN_KILLFOCUS notification of a control (lParam of WM_COMMAND: the control in the
// low word, the code in the high word).
bool isFieldLeft(LPARAM lParam);

// After EN_KILLFOCUS of `field`: true when the user changed its text and the focus went to
// another control of `dialog`, not to a message box or another program. Only then is a field
// checked, so a message about it cannot bring on a second one.
bool changedFieldLeft(HWND dialog, HWND field);

// Gives the field `id` the focus and selects its whole text, for typing it anew.
void focusField(HWND dialog, int id);

// Names the owner-drawn control `id` for assistive technology by what its drawing is ("Chart",
// "Videotextseite"); the window's own text is never shown.
void nameDrawing(HWND dialog, int id, const char* name);

// Checks or unchecks the button `id`.
void checkButton(HWND dialog, int id, bool checked);

// After a failed allocation: asks "kann Speicher nicht belegen!\nnoch ein Versuch?" (Yes/No,
// stop icon) and returns for Yes, so the caller tries again; No ends the program.
void retryAllocationOrEnd();

// The status with which the program ends after No to the question above.
constexpr int outOfMemoryExitStatus = 1;
