// The DDE conversation with Program Manager that puts the installed program into the group
// "VIDEOTEXT". The frame window is the client; its window procedure hands the DDE messages here.
#pragma once

#include "win/windows.h"

extern HWND frameWindow;

// No partner and idle, as when the frame is made.
void startConversationState();

// Initiates the conversation and sends the group commands for the program on `targetLetter`.
void registerWithProgramManager(char targetLetter);

// The frame's DDE messages and its WM_CLOSE.
void ddeAcknowledged(HWND sender, LPARAM lParam);
void ddeTerminated(HWND sender);
void closeConversation();

// The window that answered, 0 while none has.
HWND programManagerWindow();
