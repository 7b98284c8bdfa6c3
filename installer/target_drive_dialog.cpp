/*
 * Asks for the target drive and, on OK, installs before the dialog closes; Program Manager is
 * addressed only when copyStage returns true.
 */
#include "target_drive_dialog.h"

#include "app/framework/messages.h"
#include "installation.h"
#include "progman_conversation.h"
#include "win/dos.h"

int16_t TargetDriveDialog::Command(WORD id, LPARAM) {
    switch (id) {
    case IDOK: install(); return 1;
    case IDCANCEL: EndDialog(hwnd, dialogCancel); return 1;
    default: return 1;
    }
}

void TargetDriveDialog::install() {
    int target = checkedDriveNumber();
    dos::setdisk(target);
    SetCursor(LoadCursor(0, IDC_WAIT));
    bool copied = copyStage(target);
    if (copied) registerWithProgramManager(static_cast<char>('A' + target));
    // copyStage changes the current drive too, so the one from the opening is restored only after
    // it.
    dos::setdisk(openedOnDrive);
    // The result is dialogOk even after a failed copy, since copyStage has already told the
    // problem.
    EndDialog(hwnd, dialogOk);
    // The wait is over: the arrow comes back before the last word.
    SetCursor(LoadCursor(0, IDC_ARROW));
    if (copied)
        showMessage("Installation\n von Kurslupe\n V1.2\nbeendet!\nViel Spaß!", defaultCaption, MB_ICONEXCLAMATION);
}
