// The installer's two questions, both on the drive dialog "Laufwerk" (template 200): from
// which drive to install, and onto which.
#pragma once

#include <cstdint>

#include "app/framework/dialog_base.h"

constexpr WORD driveDialogTemplateId = 200;

// What both dialogs do on opening: only existing drives can be chosen, the current one is checked.
class DriveDialog : public DialogBase {
public:
    DriveDialog();

    int16_t InitDialog() override;

    static constexpr int promptText = 2000;
    static constexpr int roleText = 3000;
    static constexpr int firstDriveButton = 5000;  // button 5000 + n is drive n (0 = A)
    static constexpr int lastDriveButton = 5011;

protected:
    int checkedDriveNumber() const;  // 0 = A; the current drive when none is checked
    int16_t openedOnDrive = 0;       // the drive current when the dialog opened
};

void registerDriveDialogTemplate(HINSTANCE instance);
