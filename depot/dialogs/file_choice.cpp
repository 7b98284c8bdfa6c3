/*
 * Runs the directory listing that the file dialog and the rename/copy dialog build on. open()
 * composes the pattern from the mode and lists it, listChosen() follows the user through folders
 * and drives or puts a file into the field, and listedPath() with checkedName() give the parts of
 * the final path. The listing itself remembers the current folder; listSpec holds only the file
 * pattern.
 */
#include "file_choice.h"

#include <cstring>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/config.h"
#include "depot/depot_files.h"
#include "depot/file_names.h"
#include "text/text.h"
#include "win/dos.h"

namespace {

constexpr UINT listing = DDL_READWRITE | DDL_DIRECTORY | DDL_DRIVES;

}  // namespace

FileChoiceDialog::FileChoiceDialog(WORD templateId, const FileChoiceMode& m) : DialogBase(templateId), mode(m) {}

void FileChoiceDialog::open(bool withNewField) {
    if (mode.caption) SetWindowText(hwnd, mode.caption);
    copyText(listSpec, sizeof listSpec, std::string(mode.directory) + "*" + mode.extension);
    // A depot or archive that a crash left beside its name is listed under it again.
    if (std::strcmp(mode.extension, ".QXD") == 0 || std::strcmp(mode.extension, ".QXA") == 0)
        settleDepotFolder(mode.directory);
    list(listSpec);
    if (withNewField) SetDlgItemText(hwnd, newField, listSpec);
    // Last, since putting the pattern into the field counts as a change of it.
    EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
}

void FileChoiceDialog::list(const char* pattern) {
    char buffer[80];
    // DlgDirList writes into its argument and strips the folder from it, so it gets a copy. From
    // "\kq_daten\depot\*.QXD" only "*.QXD" is left for listSpec.
    copyText(buffer, sizeof buffer, pattern);
    DlgDirList(hwnd, buffer, fileList, pathText, listing);
    copyText(listSpec, sizeof listSpec, buffer);
    SetDlgItemText(hwnd, fileField, listSpec);
}

bool FileChoiceDialog::listChosen(bool doubleClick) {
    if (SendDlgItemMessage(hwnd, fileList, LB_GETCURSEL, 0, 0) == LB_ERR) return false;
    char chosen[80] = {};
    const bool folder = DlgDirSelect(hwnd, chosen, fileList) != 0;
    if (folder && doubleClick) {
        // DlgDirSelect returns a folder with its trailing backslash, so the pattern can be
        // appended directly: "ALT\" becomes "ALT\*.QXD".
        list((std::string(chosen) + listSpec).c_str());
        return false;
    }
    SetDlgItemText(hwnd, fileField, folder ? (std::string(chosen) + listSpec).c_str() : chosen);
    // Must follow the change of the field, since both dialogs react to that change and may disable
    // OK.
    EnableWindow(GetDlgItem(hwnd, IDOK), TRUE);
    return !folder;
}

std::string FileChoiceDialog::listedPath() const {
    char path[80] = {};
    GetDlgItemText(hwnd, pathText, path, sizeof path);
    std::string text = upperAscii(path);
    // The root of a drive already ends in a backslash, as "C:\" does; other folders get one here.
    if (text.empty() || text.back() != '\\') text += '\\';
    return text;
}

std::string FileChoiceDialog::checkedName(int id, bool complete) {
    char typed[80] = {};
    GetDlgItemText(hwnd, id, typed, sizeof typed);
    std::string name = complete ? completedFileName(typed, mode.extension) : upperAscii(typed);
    if (isPlainFileName(name)) return name;
    showMessage(badFileNameMessage, rejectCaption, MB_OK | MB_ICONEXCLAMATION);
    focusField(hwnd, id);
    return {};
}

void FileChoiceDialog::end(int result) {
    // Listing another drive makes that drive the current one, which would otherwise outlast the
    // dialog.
    dos::setdisk(workDrive);
    EndDialog(hwnd, result);
}
