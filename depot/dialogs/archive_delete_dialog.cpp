/*
 * Lists the archive's records by number and name, copies the picked one into a second list and
 * deletes it on OK. A row of the list serves directly as the index into `records` and into the
 * archive, so all three must keep the same order. fill() renews list and vector from the file at
 * the start and after a removal, and OK is enabled only while a record is chosen.
 */
#include "archive_delete_dialog.h"

#include <cstdio>

#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "depot/trading.h"

namespace {

// "001\tNAME": the record's number with leading zeros, a tab, its name.
void recordLine(char* line, size_t size, int index, const ArchiveRecord& r) {
    // The longest line takes 27 bytes (five digits for 32767, a tab, 20 characters of name, the
    // closing zero), so the callers' 40 suffice.
    std::snprintf(line, size, "%03d\t%s", index + 1, r.bought.name);
}

}  // namespace

ArchiveDeleteDialog::ArchiveDeleteDialog() : DialogBase(archiveDeleteTemplateId) {}

int16_t ArchiveDeleteDialog::InitDialog() {
    EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
    int16_t tabStop = 30;
    SendDlgItemMessage(hwnd, recordList, LB_SETTABSTOPS, 1, LPARAM(&tabStop));
    fill();
    return 1;
}

void ArchiveDeleteDialog::fill() {
    loadArchive(currentDepotPath, header, records);
    SendDlgItemMessage(hwnd, recordList, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < records.size(); ++i) {
        char line[40];
        recordLine(line, sizeof line, int(i), records[i]);
        SendDlgItemMessage(hwnd, recordList, LB_INSERTSTRING, WPARAM(-1), LPARAM(line));
    }
}

int16_t ArchiveDeleteDialog::Command(WORD id, LPARAM lParam) {
    switch (id) {
    case recordList:
        if (HIWORD(lParam) == LBN_SELCHANGE) choose();
        return 1;
    case IDOK: remove(); return 1;
    case IDCANCEL:
        records.clear();
        EndDialog(hwnd, 1);
        return 1;
    case IDHELP: showHelp(archiveDeleteHelpContext); return 1;
    default: return 1;
    }
}

void ArchiveDeleteDialog::choose() {
    const LRESULT index = SendDlgItemMessage(hwnd, recordList, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR || size_t(index) >= records.size()) return;
    chosen = int(index);
    char line[40];
    recordLine(line, sizeof line, chosen, records[size_t(chosen)]);
    SendDlgItemMessage(hwnd, choiceList, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(hwnd, choiceList, LB_INSERTSTRING, WPARAM(-1), LPARAM(line));
    EnableWindow(GetDlgItem(hwnd, IDOK), TRUE);
}

void ArchiveDeleteDialog::remove() {
    SendDlgItemMessage(hwnd, choiceList, LB_RESETCONTENT, 0, 0);
    EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
    if (chosen >= 0) removeArchiveRecord(currentDepotPath, chosen);
    // The old index would now mean another record: with index 4 removed, the former number 6
    // stands there.
    chosen = -1;
    fill();
}
