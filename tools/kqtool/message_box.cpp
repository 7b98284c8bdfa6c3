// kqtool has no window system: the few message boxes of the engines below it (the card's
// "Timer erfolglos!") become a line on standard error.
#include <cstdio>

#include "win/windows.h"

HWND GetFocus() { return 0; }

int MessageBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "kqtool: %s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}
