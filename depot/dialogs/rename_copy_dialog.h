// The rename/copy dialog (template 132): picks a depot or archive file and a new name, then
// renames (fileDialogMode 1 and 3) or copies (2 and 4) it, with a message either way. A
// rename never replaces an existing file, and a copy onto itself is refused.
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

// Copies `source` byte for byte to `target` (created or truncated); false when either cannot
// be opened, the copy fails half way (the incomplete target is deleted), or both are one file.
bool copyFile(const char* source, const char* target);

void registerRenameCopyTemplate(HINSTANCE instance);
