/*
 * Joins the yearly archives of a chosen exchange into one data file and reports how that went.
 * Choosing an exchange looks up its archive names and enables OK only when there are some; OK
 * hands directory, prefix and names to joinArchives and follows it with a progress bar. The names
 * list is the state that links the two steps: while it is empty, importArchives does nothing. It
 * is emptied by a new choice, after each join and on cancel.
 */
#include "archive_import_dialog.h"

#include "app/framework/messages.h"
#include "progress_bar.h"

namespace {

constexpr const char* cannotOpenCaption = "kann nicht öffnen";
constexpr const char* cannotDeleteCaption = "kann nicht löschen";
constexpr const char* cannotRenameCaption = "kann nicht umbenennen";

void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }
void emptyList(HWND dialog, int id) { SendDlgItemMessage(dialog, id, LB_RESETCONTENT, 0, 0); }
int selection(HWND dialog, int id) { return int(SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0)); }

}  // namespace

ArchiveImportDialog::ArchiveImportDialog() : DialogBase(archiveImportTemplateId) {}

// A missing exchange table leaves the dialog open with OK disabled; the user can still cancel or
// ask for help.
int16_t ArchiveImportDialog::InitDialog() {
    emptyList(hwnd, exchangeList);
    emptyList(hwnd, chosenExchange);
    enable(hwnd, IDOK, false);
    if (readExchangeTable(exchangeTablePath, exchanges) == ReadResult::notOpened) {
        showMessage(exchangeTablePath, missingFileCaption, MB_ICONSTOP);
        return 1;
    }
    for (const ExchangeEntry& entry : exchanges.entries)
        SendDlgItemMessage(hwnd, exchangeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.displayName));
    return 1;
}

// Nothing but the names needs letting go, as the dialog itself keeps no file open between
// commands. The result 1 lets IDCANCEL end the dialog.
int16_t ArchiveImportDialog::Ok() {
    names.clear();
    return 1;
}

int16_t ArchiveImportDialog::Command(WORD id, LPARAM lParam) {
    switch (id) {
    case exchangeList:
        if (HIWORD(lParam) == LBN_SELCHANGE) chooseExchange(selection(hwnd, exchangeList));
        return 1;
    case IDOK: importArchives(); return 1;
    case IDCANCEL:
        if (Ok()) EndDialog(hwnd, dialogOk);
        return 1;
    case IDHELP: showHelp(archiveImportHelpContext); return 1;
    default: return 1;
    }
}

// OK waits for an exchange that has archives: a join of none would make nothing.
void ArchiveImportDialog::chooseExchange(int index) {
    emptyList(hwnd, chosenExchange);
    enable(hwnd, IDOK, false);
    // Cleared before the index is checked, so that an invalid selection cannot leave the previous
    // exchange's archives ready for import.
    names.clear();
    if (index < 0 || index >= int(exchanges.entries.size())) return;
    const ExchangeEntry& entry = exchanges.entries[size_t(index)];
    SendDlgItemMessage(hwnd, chosenExchange, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(entry.displayName));
    archiveDirectory = exchangePaths(entry).archiveDirectory;
    prefix = entry.prefix;
    names = archiveNames(archiveDirectory, prefix.c_str());
    if (names.empty()) {
        showMessage("keine Dateien gefunden", defaultCaption, MB_ICONINFORMATION);
        return;
    }
    enable(hwnd, IDOK, true);
}

void ArchiveImportDialog::importArchives() {
    if (names.empty()) return;
    emptyList(hwnd, chosenExchange);
    enable(hwnd, IDOK, false);
    ArchiveJoinResult result;
    {
        // The bar lives for the join alone; its destructor clears the control and restores the
        // cursor before a message appears.
        ProgressBar bar(hwnd, progressBar);
        result = joinArchives(archiveDirectory, prefix.c_str(), names, [&](int done, int total) {
            bar.show(done, total);
            if (rowWritten) rowWritten(done, total);
        });
    }
    // Dropped whether the join succeeded or not: another try needs the exchange chosen again,
    // which looks up its archives afresh.
    names.clear();
    if (result.kind == ArchiveJoinResult::ok)
        showMessage("Datei\nerfolgreich importiert", defaultCaption, MB_ICONINFORMATION);
    else tellFailure(result);
}

// Shows one message for each kind of failure, naming the file in result.path where there is one.
// The switch has no default, so a new kind without a case here would pass without a message.
void ArchiveImportDialog::tellFailure(const ArchiveJoinResult& result) {
    switch (result.kind) {
    case ArchiveJoinResult::ok: return;
    case ArchiveJoinResult::noFiles: showMessage("keine Dateien gefunden", defaultCaption, MB_ICONINFORMATION); return;
    case ArchiveJoinResult::notOpened: showSystemMessage(result.path.c_str(), cannotOpenCaption, MB_ICONSTOP); return;
    case ArchiveJoinResult::notWritten: showMessage(result.path.c_str(), notWholeCaption, MB_ICONSTOP); return;
    case ArchiveJoinResult::notDeleted: showMessage(result.path.c_str(), cannotDeleteCaption, MB_ICONSTOP); return;
    case ArchiveJoinResult::notRenamed: {
        // Both names are shown, the old one from path and the new one from other.
        std::string text = "2.Altname:\n" + result.path + "\nin Neuname:\n" + result.other + "\n";
        showMessage(text.c_str(), cannotRenameCaption, MB_ICONSTOP);
        return;
    }
    }
}
