// The first question: the drive with the installation set.
#pragma once

#include "drive_dialog.h"

class SourceDriveDialog : public DriveDialog {
public:
    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;
};

// The source drive letter chosen by OK, as a one-character text.
extern char sourceDrive[2];
