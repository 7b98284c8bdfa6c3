// The drive buttons of the card setup and of the installer's drive dialogs: twelve radio
// buttons, button first + n standing for the drive with letter 'A' + n.
#pragma once

#include "win/windows.h"

// The existing drives as letters, diskettes first. Drives A and B are tried only as far as
// the BIOS counts diskette drives (DOS answers for B on a machine with one); a drive exists
// when making it current sticks. The current drive is current again afterwards.
struct DriveLists {
    char floppies[3] = {};
    char others[27] = {};
    char all[29] = {};
};
DriveLists findDrives();

// Disables every drive button, enables those of the existing drives and checks the
// current drive's button.
void setUpDriveButtons(HWND dialog, int firstButton, int lastButton);

// The drive number (0 = A) of the first checked drive button, -1 when none is checked.
int checkedDrive(HWND dialog, int firstButton, int lastButton);
