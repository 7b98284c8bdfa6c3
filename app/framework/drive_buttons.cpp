/*
 * Finds the existing drives by making each one current, then enables and checks the matching radio
 * buttons; checkedDrive turns the user's choice back into a number. The probe changes the current
 * drive, so it is restored before the buttons are set.
 */
#include "drive_buttons.h"

#include <cstdio>
#include <cstring>

#include "win/dos.h"

namespace {

void appendLetter(char* letters, char letter) {
    size_t length = std::strlen(letters);
    letters[length] = letter;
    letters[length + 1] = '\0';
}

}  // namespace

DriveLists findDrives() {
    DriveLists drives;
    int remembered = dos::getdisk();
    // Bits 6 and 7 of the BIOS equipment word hold the diskette drive count minus one, so 0 means
    // one drive.
    int floppyCount = ((dos::biosequip() >> 6) & 3) + 1;
    int letters = dos::setdisk(remembered);
    // Keeps the letters within the 27 bytes of `others`, terminator included.
    if (letters > 26) letters = 26;
    // Letter numbers count from 1 (A).
    for (int j = 1; j <= letters; ++j) {
        // With one diskette drive, j = 2 (B) is skipped while j = 3 (C) is still tried.
        if (j > floppyCount && j < 3) continue;
        dos::setdisk(j - 1);
        if (dos::getdisk() != j - 1) continue;
        appendLetter(j <= 2 ? drives.floppies : drives.others, static_cast<char>('A' + j - 1));
    }
    dos::setdisk(remembered);
    std::snprintf(drives.all, sizeof drives.all, "%s%s", drives.floppies, drives.others);
    return drives;
}

void setUpDriveButtons(HWND dialog, int firstButton, int lastButton) {
    for (int id = firstButton; id <= lastButton; ++id) EnableWindow(GetDlgItem(dialog, id), FALSE);
    DriveLists drives = findDrives();
    for (const char* letter = drives.all; *letter; ++letter) {
        int button = firstButton + (*letter - 'A');
        // With twelve buttons a drive M has none and is passed over.
        if (button <= lastButton) EnableWindow(GetDlgItem(dialog, button), TRUE);
    }
    int current = dos::getdisk();
    if (firstButton + current <= lastButton) CheckRadioButton(dialog, firstButton, lastButton, firstButton + current);
}

int checkedDrive(HWND dialog, int firstButton, int lastButton) {
    for (int button = firstButton; button <= lastButton; ++button)
        if (IsDlgButtonChecked(dialog, button)) return button - firstButton;
    return -1;
}
