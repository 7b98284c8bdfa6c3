#include "quote_merge.h"

#include <cstdio>

#include "app/framework/messages.h"
#include "app/framework/scan_peek.h"
#include "app/state/last_day.h"
#include "quotes/database/data_file_replace.h"
#include "quotes/database/exchange_table.h"
#include "text/text.h"
#include "win/dos.h"

namespace {

ExchangePaths munichPaths() { return exchangePaths("muenchen", "mn"); }

}  // namespace

void endForMissingFile(const std::string& path) {
    showMessage(path.c_str(), missingFileCaption, MB_OK);
    dos::exit(mergeExitStatus);
}

int QuoteMerge::progressRight(int left, int row, int rows, int width) {
    if (rows <= 0) return left + 2;
    return left + static_cast<int>(double(row) * double(width) / double(rows)) + 2;
}

void QuoteMerge::enableStage(int id) {
    if (dialog) EnableWindow(GetDlgItem(dialog, id), TRUE);
}

// A data file that is missing or not whole (a save cut off by a crash) is never merged into:
// the backup then holds the only complete copy. When the backup is whole the user may have it
// copied back and the merge goes on with it.
bool QuoteMerge::readDataFile(const std::string& path, const std::string& backupPath) {
    const ReadResult state = checkDataFile(path.c_str());
    if (state != ReadResult::ok) {
        if (checkDataFile(backupPath.c_str()) != ReadResult::ok) {
            if (state == ReadResult::notOpened) endForMissingFile(path);
            showMessage(path.c_str(), notWholeCaption, MB_ICONSTOP);
            return false;
        }
        const std::string question = path + (state == ReadResult::notOpened ? "\nfehlt." : "\nist unvollständig.") +
                                     "\n\nVollständige Sicherung\n" + backupPath + "\nzurückholen?";
        if (showMessage(question.c_str(), notWholeCaption, MB_ICONSTOP | MB_YESNO) != IDYES) {
            if (state == ReadResult::notOpened) dos::exit(mergeExitStatus);
            return false;
        }
        if (!restoreFromBackup(path.c_str(), backupPath.c_str())) {
            showMessage(path.c_str(), missingFileCaption, MB_OK);
            return false;
        }
    }
    DataFileReader reader;
    if (reader.open(path.c_str()) != ReadResult::ok) {
        showMessage(path.c_str(), missingFileCaption, MB_OK);
        return false;
    }
    tables = reader.tables();
    reader.close();
    return true;
}

void QuoteMerge::tellLeftOut(int droppedRecords, int droppedEntries) {
    if (droppedRecords <= 0 && droppedEntries <= 0) return;
    char text[128];
    std::snprintf(text, sizeof text, "Nicht übernommen:\nUnterseiten = %d\nKurse = %d", droppedRecords, droppedEntries);
    showMessage(text, defaultCaption, MB_ICONEXCLAMATION);
}

void QuoteMerge::tellSameDay() {
    char text[128];
    std::snprintf(text, sizeof text, "Kurse vom %02d.%02d.%04d\nsind schon gespeichert:\nSpeichern ersetzt sie.",
                  dateDay(transferDate), dateMonth(transferDate), dateYear(transferDate));
    showMessage(text, defaultCaption, MB_ICONINFORMATION);
}

bool QuoteMerge::askToSave() {
    char question[128];
    std::snprintf(question, sizeof question, "Anzahl:\nNewcommer = %d\nFehlbestand = %d\n\nKurse Speichern ?",
                  int(newNames.records.size()), int(missing.records.size()));
    return showMessage(question, defaultCaption, MB_ICONSTOP | MB_YESNO) == IDYES;
}

void QuoteMerge::saveLastDay(const std::string& path) {
    LastDayTable written;
    written.entries = perSecurity;
    if (!writeLastDayFile(path.c_str(), written)) endForMissingFile(path);
    // The depot valuation sees today's prices from now on; a table the start-up found no
    // file for is created here.
    if (LastDayTable* table = lastDayTableFor("mn")) table->entries = perSecurity;
    enableStage(thirdStageText);
}

void QuoteMerge::replaceData(const std::string& dataPath, const std::string& backupPath) {
    HWND area = dialog ? GetDlgItem(dialog, progressArea) : 0;
    HDC dc = GetDC(area);
    RECT client{};
    GetClientRect(area, &client);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    HGDIOBJ previousBrush = SelectObject(dc, green);
    HCURSOR previousCursor = 0;
    bool cursorSet = false;

    const int width = client.right - client.left;
    SaveProgress progress;
    progress.rowCopied = [&](int row, int rows) {
        Rectangle(dc, client.left, client.top, progressRight(client.left, row, rows, width), client.bottom);
        if (rowCopied) rowCopied(row);
    };
    progress.beforeRename = [] { drainMessages(); };
    progress.afterRename = [&] {
        drainMessages();
        previousCursor = SetCursor(LoadCursor(0, IDC_WAIT));
        cursorSet = true;
    };

    const ReplaceResult result = saveDay(dataPath.c_str(), backupPath.c_str(), *this, progress);
    auto releaseDrawing = [&] {
        SelectObject(dc, previousBrush);
        DeleteObject(green);
        ReleaseDC(area, dc);
    };
    switch (result) {
    case ReplaceResult::dataNotWhole:
        showMessage(dataPath.c_str(), notWholeCaption, MB_ICONSTOP);
        releaseDrawing();
        return;
    case ReplaceResult::backupNotDeleted:
        showMessage(backupPath.c_str(), notDeletedCaption, MB_OK);
        releaseDrawing();
        return;
    case ReplaceResult::notRenamed:
        showMessage(dataPath.c_str(), notRenamedCaption, MB_OK);
        releaseDrawing();
        return;
    case ReplaceResult::backupNotOpened:
    case ReplaceResult::notCreated:
        showMessage((result == ReplaceResult::backupNotOpened ? backupPath : dataPath).c_str(), missingFileCaption,
                    MB_OK);
        // Rather than leave the program without a data file at its next start, the previous
        // data goes back under its own name.
        if (!renameBackupBack(dataPath.c_str(), backupPath.c_str())) tellDataInBackup(backupPath);
        break;
    case ReplaceResult::failed:
        // The half-written file was removed and the backup renamed back.
        showMessage(dataPath.c_str(), missingFileCaption, MB_OK);
        break;
    case ReplaceResult::notRestored:
        showMessage(dataPath.c_str(), missingFileCaption, MB_OK);
        tellDataInBackup(backupPath);
        break;
    case ReplaceResult::ok: break;
    }
    if (area) {
        ShowWindow(area, SW_HIDE);  // erases the bar
        ShowWindow(area, SW_SHOW);
    }
    releaseDrawing();
    if (cursorSet) SetCursor(previousCursor);
    if (result == ReplaceResult::ok) showMessage("Kurse erfolgreich\ngespeichert", defaultCaption, MB_ICONINFORMATION);
}

void QuoteMerge::tellDataInBackup(const std::string& backupPath) {
    showMessage((backupPath + "\nenthält jetzt die Kurse!").c_str(), notRenamedCaption, MB_ICONSTOP);
}

void QuoteMerge::release() { static_cast<DayMerge&>(*this) = DayMerge{}; }

void QuoteMerge::mergeQuotes(const QuoteTable& table, int droppedRecords) {
    release();
    const ExchangePaths paths = munichPaths();
    transferDate = readNumber(table.transferDateText);

    if (!readDataFile(paths.dataFile, paths.backupFile)) {
        release();
        return;
    }
    LastDayTable previousDay;
    const bool sameDay = takeOutSameDay(paths.dataFile.c_str(), *this, previousDay);
    matchQuotes(table, *this);

    newNames.transferDate = transferDate;
    if (!writeNewNamesFile(paths.newNamesFile.c_str(), newNames)) endForMissingFile(paths.newNamesFile);
    enableStage(firstStageText);

    findMissing(table, *this);
    if (!writeMissingFile(paths.missingFile.c_str(), missing)) endForMissingFile(paths.missingFile);
    enableStage(secondStageText);

    computeChanges(sameDay ? &previousDay : lastDayTableFor("mn"), *this);
    if (!writeChangeFile(paths.winnersFile.c_str(), winners))
        showMessage(paths.winnersFile.c_str(), missingFileCaption, MB_OK);
    if (!writeChangeFile(paths.losersFile.c_str(), losers))
        showMessage(paths.losersFile.c_str(), missingFileCaption, MB_OK);

    tellLeftOut(droppedRecords, table.dropped);
    if (sameDay) tellSameDay();
    if (askToSave()) {
        // Nothing of the day is written unless the data file can take it.
        if (checkDataFile(paths.dataFile.c_str()) != ReadResult::ok) {
            showMessage(paths.dataFile.c_str(), notWholeCaption, MB_ICONSTOP);
        } else {
            saveLastDay(paths.lastDayFile);
            replaceData(paths.dataFile, paths.backupFile);
        }
    }
    release();
}
