/*
 * Thin wrappers that make the window with the focus the owner of message boxes and help calls.
 */
#include "messages.h"

int showMessage(const char* text, const char* caption, UINT flags) {
    return BWCCMessageBox(GetFocus(), text, caption, flags);
}

int showSystemMessage(const char* text, const char* caption, UINT flags) {
    return MessageBox(GetFocus(), text, caption, flags);
}

void showHelp(DWORD context) { WinHelp(GetFocus(), helpFile, HELP_CONTEXT, context); }
