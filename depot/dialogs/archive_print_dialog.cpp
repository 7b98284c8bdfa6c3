/*
 * Lets the user choose between the whole archive and a range of sale dates, and prints the choice
 * on OK. Choosing one box clears the other, and only the date choice enables the two edits.
 * `printing` tells Command whether Cancel stops a running job or closes the dialog; the statement
 * reads printAbort as it draws.
 */
#include "archive_print_dialog.h"

#include "app/framework/dialog_idioms.h"
#include "app/state/handover.h"
#include "archive_statement.h"

ArchivePrintDialog::ArchivePrintDialog() : DialogBase(archivePrintTemplateId) {}

int16_t ArchivePrintDialog::InitDialog() {
    checkButton(hwnd, allBox, true);
    showDates(false);
    printing = 0;
    printAbort = 0;
    return 1;
}

void ArchivePrintDialog::showDates(bool enabled) {
    EnableWindow(GetDlgItem(hwnd, fromField), enabled);
    EnableWindow(GetDlgItem(hwnd, toField), enabled);
}

int16_t ArchivePrintDialog::Command(WORD id, LPARAM) {
    switch (id) {
    case byDateBox:
        checkButton(hwnd, allBox, false);
        showDates(true);
        return 1;
    case allBox:
        checkButton(hwnd, byDateBox, false);
        showDates(false);
        SetDlgItemText(hwnd, fromField, "");
        SetDlgItemText(hwnd, toField, "");
        return 1;
    case IDOK:
        if (printing == 0) print();
        return 1;
    case IDCANCEL:
        if (printing == 1) printing = 0, printAbort = 1;
        else EndDialog(hwnd, 2);
        return 1;
    default: return 1;
    }
}

void ArchivePrintDialog::print() {
    // The disabled button keeps a second print out even after Cancel has put `printing` back to 0
    // while this one still runs; the statement refers to `selection`, which must not change
    // meanwhile.
    EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
    printAbort = 0;
    DepotFileHeader header;
    std::vector<ArchiveRecord> all;
    loadArchive(currentDepotPath, header, all);
    if (IsDlgButtonChecked(hwnd, allBox)) {
        selection = all;
    } else {
        // Ten characters and the closing zero, the length of dd.mm.yyyy.
        char from[11] = {}, to[11] = {};
        GetDlgItemText(hwnd, fromField, from, sizeof from);
        GetDlgItemText(hwnd, toField, to, sizeof to);
        selection = recordsSoldBetween(all, from, to);
    }
    printing = 1;
    printArchiveStatement(*this, selection);
    printing = 0;
    selection.clear();
    EnableWindow(GetDlgItem(hwnd, IDOK), TRUE);
    SetDlgItemText(hwnd, fromField, "");
    SetDlgItemText(hwnd, toField, "");
}
