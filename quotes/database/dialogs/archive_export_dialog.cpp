/*
 * Copies one calendar year of an exchange's data file into an archive, steered by two list choices
 * and the OK button. Choosing an exchange opens its data file and lists the years found in its
 * dates; choosing a year fixes the archive path and enables OK, which runs the copy under a
 * progress bar. The open reader, years and chosen carry the state between these steps. Ok() is the
 * release step, run on cancel and before another file is opened; the OK button calls exportYear
 * instead.
 */
#include "archive_export_dialog.h"

#include "app/framework/messages.h"
#include "progress_bar.h"
#include "win/dos.h"

namespace {

void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }
void emptyList(HWND dialog, int id) { SendDlgItemMessage(dialog, id, LB_RESETCONTENT, 0, 0); }
int selection(HWND dialog, int id) { return int(SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0)); }

}  // namespace

ArchiveExportDialog::ArchiveExportDialog() : DialogBase(archiveExportTemplateId) {}

// Without the exchange table there is nothing to choose from, so the program ends after the
// message.
int16_t ArchiveExportDialog::InitDialog() {
    enable(hwnd, IDOK, false);
    if (readExchangeTable(exchangeTablePath, exchanges) == ReadResult::notOpened) {
        showMessage(exchangeTablePath, missingFileCaption, MB_ICONSTOP);
        dos::exit(archiveExportExitStatus);
    }
    for (const ExchangeEntry& entry : exchanges.entries)
        SendDlgItemMessage(hwnd, exchangeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.displayName));
    return 1;
}

// dataOpen guards the close, so a second call in a row closes nothing. With chosen back at -1,
// exportYear returns at once.
int16_t ArchiveExportDialog::Ok() {
    if (dataOpen) data.close();
    dataOpen = false;
    data.takeTables();
    years.clear();
    chosen = -1;
    return 1;
}

int16_t ArchiveExportDialog::Command(WORD id, LPARAM lParam) {
    const bool changed = HIWORD(lParam) == LBN_SELCHANGE;
    switch (id) {
    case exchangeList:
        if (changed) chooseExchange(selection(hwnd, exchangeList));
        return 1;
    case yearList:
        if (changed) chooseYear(selection(hwnd, yearList));
        return 1;
    case IDOK: exportYear(); return 1;
    case IDCANCEL:
        if (Ok()) EndDialog(hwnd, dialogOk);
        return 1;
    case IDHELP: showHelp(archiveExportHelpContext); return 1;
    default: return 1;
    }
}

// The years of the exchange's data file, all of them, each line knowing its range.
void ArchiveExportDialog::chooseExchange(int index) {
    emptyList(hwnd, yearList);
    emptyList(hwnd, chosenYear);
    enable(hwnd, IDOK, false);
    if (index < 0 || index >= int(exchanges.entries.size())) return;
    const ExchangePaths paths = exchangePaths(exchanges.entries[size_t(index)]);
    archivePrefix = paths.archiveDirectory + exchanges.entries[size_t(index)].prefix + "_";
    // Has to come before the open: the reader may still hold the previous exchange's file, and the
    // old chosen index would not fit the new years.
    Ok();
    if (data.open(paths.dataFile.c_str()) == ReadResult::notOpened) {
        showMessage(paths.dataFile.c_str(), missingFileCaption, MB_ICONSTOP);
        return;
    }
    dataOpen = true;
    years = yearRanges(data.tables().dates);
    for (size_t i = 0; i < years.size(); ++i) {
        const std::string text = years[i].text();
        const LRESULT line =
            SendDlgItemMessage(hwnd, yearList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The list sorts its lines, so a line number need not be the index into years; the item
        // data carries that index to chooseYear.
        SendDlgItemMessage(hwnd, yearList, LB_SETITEMDATA, WPARAM(line), LPARAM(i));
    }
}

void ArchiveExportDialog::chooseYear(int line) {
    emptyList(hwnd, chosenYear);
    if (line < 0) return;
    const int range = int(SendDlgItemMessage(hwnd, yearList, LB_GETITEMDATA, WPARAM(line), 0));
    if (range < 0 || range >= int(years.size())) return;
    chosen = range;
    const std::string text = years[size_t(chosen)].text();
    // archivePrefix already ends in an underscore: prefix ab and text 1997 give ab_1997.arh.
    archivePath = archivePrefix + text + ".arh";
    SendDlgItemMessage(hwnd, chosenYear, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    enable(hwnd, IDOK, true);
}

void ArchiveExportDialog::exportYear() {
    if (!dataOpen || chosen < 0) return;
    enable(hwnd, IDOK, false);
    emptyList(hwnd, chosenYear);
    ArchiveExportResult result;
    {
        // The bar's block ends before the message, so the control is cleared and the cursor
        // restored when the user reads the outcome.
        ProgressBar bar(hwnd, progressBar);
        result = exportArchiveYear(data, years[size_t(chosen)], archivePath.c_str(), [&](int done, int total) {
            bar.show(done, total);
            if (rowWritten) rowWritten(done, total);
        });
    }
    // Reset after the copy, which still needs the index; a further export needs a new choice of
    // year.
    chosen = -1;
    // Not created or not written whole: either way the new archive of that year is not there.
    if (result != ArchiveExportResult::ok) showMessage(archivePath.c_str(), missingFileCaption, MB_ICONINFORMATION);
    else showMessage("Datei\nerfolgreich exportiert", defaultCaption, MB_ICONINFORMATION);
}
