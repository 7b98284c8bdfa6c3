// The print job's texts in the string table.
#pragma once

#include "win/windows.h"

enum : UINT {
    printAbortedText = 32513,  // "'%s' Druck abgebrochen."
    printOutOfMemoryText = 32514,
    printOutOfDiskText = 32515,
    printAppAbortText = 32516,
    printUserAbortText = 32517,
    printErrorText = 32518,
    printErrorCaption = 32519,  // "Fehler Druck "
};

void registerPrintStrings(HINSTANCE instance);
// The instance the texts were registered with (0 before).
HINSTANCE printStringsInstance();
