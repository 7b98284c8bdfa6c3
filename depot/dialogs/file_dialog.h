// The depot file dialog (template 130): picks a depot, archive or export file from a listing
// or takes a typed name, and leaves its full path in currentDepotPath. fileDialogMode decides
// caption, folder, extension, the rule of the OK button and the help context:
//   1 new depot, 2 open depot, 3 open archive, 4 export text, 5 delete depot, 6 delete archive.
// A new depot's name must be free: a depot of that name is refused with a message and the
// dialog stays open for another name.
#pragma once

#include "file_choice.h"

constexpr WORD fileDialogTemplateId = 130;

class FileDialog : public FileChoiceDialog {
public:
    FileDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

private:
    void ok();
    int16_t dialogMode;
};

// The message to a new depot's name that a depot has already.
constexpr const char* newDepotExistsMessage = "Datei kann nicht angelegt werden!";

void registerFileDialogTemplate(HINSTANCE instance);
