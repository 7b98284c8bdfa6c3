// The rename/copy dialog (template 132): picks a depot or archive file and a new name, then
// renames (fileDialogMode 1 and 3) or copies (2 and 4) it, with a message either way. Neither
// replaces an existing file (depot_file_management.h), so a copy onto itself is refused too.
#pragma once

#include "file_choice.h"

constexpr WORD renameCopyTemplateId = 132;

class RenameCopyDialog : public FileChoiceDialog {
public:
    RenameCopyDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

private:
    void ok();
    bool renames;
};

void registerRenameCopyTemplate(HINSTANCE instance);
