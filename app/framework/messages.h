// The message-box convention: owner is the window with the focus, German text with "\n"
// line breaks, caption "Meldung" unless a dialog names another.
#pragma once

#include "win/windows.h"

constexpr const char* defaultCaption = "Meldung";
constexpr const char* rejectCaption = "Meldung!";
constexpr const char* missingFileCaption = "wo ist die Datei?";
// The captions of a file step that failed, with the file's path as the text.
constexpr const char* notDeletedCaption = "kann nicht gelöscht werden!";
constexpr const char* notRenamedCaption = "kann nicht umbenannt werden!";
constexpr const char* notWholeCaption = "Datei unvollständig!";
constexpr const char* damagedCaption = "Datei beschädigt!";

// Through the custom-controls message box.
int showMessage(const char* text, const char* caption = defaultCaption, UINT flags = MB_OK);
// Through the system's plain message box.
int showSystemMessage(const char* text, const char* caption = defaultCaption, UINT flags = MB_OK);

// Opens the help file at a dialog's context number (the Help button, id 998, and F1).
constexpr const char* helpFile = "KQ_HELP.HLP";
void showHelp(DWORD context);
