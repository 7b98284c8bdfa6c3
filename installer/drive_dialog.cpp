/*
 * Sets up the drive buttons when a drive question opens and reads the choice back as a drive
 * number.
 */
#include "drive_dialog.h"

#include "app/framework/drive_buttons.h"
#include "win/dos.h"

DriveDialog::DriveDialog() : DialogBase(driveDialogTemplateId) {}

int16_t DriveDialog::InitDialog() {
    setUpDriveButtons(hwnd, firstDriveButton, lastDriveButton);
    openedOnDrive = static_cast<int16_t>(dos::getdisk());
    return 1;
}

int DriveDialog::checkedDriveNumber() const {
    int drive = checkedDrive(hwnd, firstDriveButton, lastDriveButton);
    // A negative number means no button is checked; the fallback is the drive current now, not
    // openedOnDrive.
    return drive < 0 ? dos::getdisk() : drive;
}
