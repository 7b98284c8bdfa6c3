/*
 * Lets the user choose or type one file name and leaves its full path in currentDepotPath for
 * whoever opened the dialog. The mode is read from fileDialogMode once, on construction, and fixes
 * caption, folder, extension and help topic. Choices in the list and changes of the field control
 * the OK button; a double click on a file and OK both end in ok(), which checks the name before
 * the path is handed over.
 */
#include "file_dialog.h"

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "depot/depot_files.h"
#include "depot/file_names.h"
#include "text/text.h"
#include "win/dos.h"

namespace {

constexpr const char* depotFolder = "\\kq_daten\\depot\\";

FileChoiceMode modeOf(int16_t m) {
    switch (m) {
    case fileNewDepot: return {"Speichern unter ...", depotFolder, ".QXD", 274};
    case fileOpenDepot: return {"Datei öffnen ...", depotFolder, ".QXD", 275};
    case fileOpenArchive: return {"Datei öffnen ...", depotFolder, ".QXA", 275};
    case fileExportText: return {"Speichern unter ...", "\\kq_daten\\kq_text\\", ".TXT", 297};
    case fileDeleteDepot: return {"Depotdatei löschen ...", depotFolder, ".QXD", 278};
    case fileDeleteArchive: return {"Archivdatei löschen ...", depotFolder, ".QXA", 278};
    default: return {nullptr, depotFolder, ".QXD", 275};
    }
}

// Save-as modes take a typed name; the others only a file chosen in the list.
bool savesAs(int16_t m) { return m == fileNewDepot || m == fileExportText; }

}  // namespace

FileDialog::FileDialog() : FileChoiceDialog(fileDialogTemplateId, modeOf(fileDialogMode)), dialogMode(fileDialogMode) {}

int16_t FileDialog::InitDialog() {
    open(false);
    return 1;
}

int16_t FileDialog::Command(WORD id, LPARAM lParam) {
    const WORD code = HIWORD(lParam);
    switch (id) {
    case fileList:
        if (code == LBN_SELCHANGE) listChosen(false);
        else if (code == LBN_DBLCLK && listChosen(true)) ok();
        return 1;
    case fileField:
        if (code == EN_CHANGE) {
            char text[80] = {};
            GetDlgItemText(hwnd, fileField, text, sizeof text);
            // In the modes that open or delete, a change of the field disables OK, and only
            // listChosen() enables it again after writing the chosen name. A typed name thus
            // cannot be confirmed there, while the save modes need just a non-empty field.
            EnableWindow(GetDlgItem(hwnd, IDOK), savesAs(dialogMode) && text[0] != '\0');
        }
        return 1;
    case IDOK: ok(); return 1;
    case IDCANCEL: end(dialogCancel); return 1;
    case IDHELP: showHelp(mode.helpContext); return 1;
    default: return 1;
    }
}

void FileDialog::ok() {
    const std::string name = checkedName(fileField, true);
    if (name.empty()) return;
    const std::string path = listedPath() + name;
    // A new depot never replaces one: the user is told, as a rename onto it is, and names another.
    if (dialogMode == fileNewDepot && (!settleDepotFiles(path.c_str()) || dos::access(path.c_str(), 0) == 0)) {
        // Reached when the files of that name could not be settled as well as when the name is
        // taken; access with mode 0 asks only whether the file exists. currentDepotPath is still
        // untouched here.
        showSystemMessage(newDepotExistsMessage, defaultCaption, MB_OK | MB_ICONINFORMATION);
        focusField(hwnd, fileField);
        return;
    }
    copyText(currentDepotPath, sizeof currentDepotPath, path);
    end(dialogOk);
}
