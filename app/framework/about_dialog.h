// The about dialog has no class of its own: it is a plain DialogBase on template 100.
#pragma once

#include "win/windows.h"

constexpr WORD aboutTemplateId = 100;

void registerAboutDialog(HINSTANCE instance);

// Runs the about dialog over `owner`; its end value.
int runAboutDialog(HWND owner);
