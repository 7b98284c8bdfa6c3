// What the depot file dialog (130) and the rename/copy dialog (132) share: the folder and
// extension of the file dialog mode, the directory listing with its drives and folders, and
// the full path of a chosen or typed name.
#pragma once

#include <string>

#include "app/framework/dialog_base.h"

// What a mode shows and lists.
struct FileChoiceMode {
    const char* caption;    // nullptr: the template's caption stays
    const char* directory;  // with a trailing backslash
    const char* extension;  // in capitals, with its dot
    DWORD helpContext;
};

class FileChoiceDialog : public DialogBase {
public:
    // Control ids of both templates.
    static constexpr int pathText = 2402;
    static constexpr int fileList = 2404;
    static constexpr int fileField = 2400;
    static constexpr int newField = 2420;  // rename/copy only

protected:
    FileChoiceDialog(WORD templateId, const FileChoiceMode& mode);

    // Caption, listing of directory + "*" + extension, the pattern in the name fields.
    void open(bool withNewField);
    // Lists `pattern` (a folder followed by the file pattern) and puts the file pattern into the file field.
    void list(const char* pattern);
    // Selection change (false: double click) in the list; true when a file was chosen.
    bool listChosen(bool doubleClick);
    // The path of the listing in capitals with a trailing backslash.
    std::string listedPath() const;
    // The text of an edit in capitals, completed with the extension; empty when that is no
    // plain file name (a rejection message has been shown and the field focused).
    std::string checkedName(int id, bool complete);
    // Makes the working drive current again and ends the dialog.
    void end(int result);

    FileChoiceMode mode;
    char listSpec[80] = {};  // after the first listing only its pattern is left
    char fileName[80] = {};
};

// The message a typed name gets that is not a plain file name.
constexpr const char* badFileNameMessage = "ungültiger Dateiname!";
