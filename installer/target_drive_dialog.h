// The second question: the drive to install onto. OK runs the whole installation.
#pragma once

#include "drive_dialog.h"

class TargetDriveDialog : public DriveDialog {
public:
    int16_t Command(WORD id, LPARAM lParam) override;

private:
    void install();
};
