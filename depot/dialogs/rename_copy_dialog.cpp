/*
 * Takes a source file from the list and a new name from a second field, then renames or copies the
 * file and reports the outcome. Whether it renames is settled on construction from fileDialogMode,
 * as are caption, extension and help topic. ok() checks both names before it touches a file, and
 * currentDepotPath receives the path of the source.
 */
#include "rename_copy_dialog.h"

#include <string>

#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "depot/depot_file_management.h"
#include "depot/file_names.h"
#include "text/text.h"
#include "win/dos.h"

namespace {

constexpr const char* depotFolder = "\\kq_daten\\depot\\";

FileChoiceMode modeOf(int16_t m) {
    switch (m) {
    case renameDepotFile: return {"Depot umbenennen ...", depotFolder, ".QXD", 276};
    case copyDepotFile: return {"Depot kopieren ...", depotFolder, ".QXD", 277};
    case renameArchiveFile: return {"Depotarchiv umbenennen ...", depotFolder, ".QXA", 276};
    case copyArchiveFile: return {"Depotarchiv kopieren ...", depotFolder, ".QXA", 277};
    default: return {nullptr, depotFolder, ".QXD", 276};
    }
}

void tell(const std::string& text) { showSystemMessage(text.c_str(), defaultCaption, MB_OK | MB_ICONINFORMATION); }

}  // namespace

RenameCopyDialog::RenameCopyDialog()
    : FileChoiceDialog(renameCopyTemplateId, modeOf(fileDialogMode)),
      renames(fileDialogMode == renameDepotFile || fileDialogMode == renameArchiveFile) {}

int16_t RenameCopyDialog::InitDialog() {
    open(true);
    return 1;
}

int16_t RenameCopyDialog::Command(WORD id, LPARAM lParam) {
    const WORD code = HIWORD(lParam);
    switch (id) {
    // A double click on a file only fills the field, since the new name may still have to be
    // typed; on a folder it opens that folder.
    case fileList:
        if (code == LBN_SELCHANGE) listChosen(false);
        else if (code == LBN_DBLCLK) listChosen(true);
        return 1;
    case fileField:
        // A change of the source field disables OK, and listChosen() enables it after its own
        // entry. The source therefore has to be picked from the list.
        if (code == EN_CHANGE) EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
        return 1;
    case IDOK: ok(); return 1;
    case IDCANCEL: end(dialogCancel); return 1;
    case IDHELP: showHelp(mode.helpContext); return 1;
    default: return 1;
    }
}

void RenameCopyDialog::ok() {
    const std::string sourceName = checkedName(fileField, false);
    if (sourceName.empty()) return;
    // Only the new name is completed with the extension; the source keeps the name the list gave
    // it. An empty result means that the user has been told, and the dialog stays open.
    const std::string targetName = checkedName(newField, true);
    if (targetName.empty()) return;
    // Both names are joined to the one listed folder, so a file is renamed or copied within its
    // folder.
    const std::string path = listedPath(), source = path + sourceName, target = path + targetName;
    copyText(currentDepotPath, sizeof currentDepotPath, source);
    const std::string pair = "Datei\n" + source + "\nin\n" + target;
    if (renames)
        tell(renameDepotOrArchive(source.c_str(), target.c_str()) ? pair + "\n umbenannt"
                                                                  : "Datei kann nicht umbenannt werden!");
    else
        tell(copyDepotOrArchive(source.c_str(), target.c_str()) ? pair + "\nkopiert"
                                                                : "Datei kann nicht kopiert werden!");
    // The dialog closes after a failed attempt too, once its message has been shown.
    end(dialogOk);
}
