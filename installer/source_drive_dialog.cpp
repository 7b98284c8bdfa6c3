/*
 * Asks for the source drive and leaves its letter in sourceDrive, which the copy stage puts in
 * front of each source path.
 */
#include "source_drive_dialog.h"

char sourceDrive[2];

int16_t SourceDriveDialog::InitDialog() {
    DriveDialog::InitDialog();
    // The template's own texts ask for the target, so both are replaced.
    SetDlgItemText(hwnd, promptText, "Von welchem Laufwerk soll installiert werden?");
    SetDlgItemText(hwnd, roleText, "( Quelle )");
    return 1;
}

int16_t SourceDriveDialog::Command(WORD id, LPARAM) {
    switch (id) {
    case IDOK:
        sourceDrive[0] = static_cast<char>('A' + checkedDriveNumber());
        sourceDrive[1] = '\0';
        EndDialog(hwnd, dialogOk);
        return 1;
    case IDCANCEL: EndDialog(hwnd, dialogCancel); return 1;
    default: return 1;
    }
}
