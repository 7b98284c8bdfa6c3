#include "quote_merge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "app/framework/messages.h"
#include "text/text.h"
#include "app/state/last_day.h"
#include "app/framework/scan_peek.h"
#include "quotes/database/data_file_replace.h"
#include "quotes/database/exchange_table.h"
#include "win/dos.h"

namespace {

constexpr int keyLength = 24;        // 20 characters of name, 4 of market code
constexpr int nameLength = 20;
constexpr int codeLength = 4;
constexpr int priceColumn = 25;

constexpr const char* notDeletedCaption = "kann nicht gelöscht werden!";
constexpr const char* notRenamedCaption = "kann nicht umbenannt werden!";
constexpr const char* notWholeCaption = "Datei unvollständig!";

// The 24-character key of a security: its name filled with blanks to 20 characters and the
// first 4 characters of its market code (a name or code cut short by its terminator is
// filled with blanks, as the quote pages fill theirs).
void securityKey(const SecurityEntry& security, char (&key)[keyLength + 1]) {
    std::memset(key, ' ', keyLength);
    key[keyLength] = 0;
    for (int i = 0; i < nameLength && security.name[i]; ++i) key[i] = security.name[i];
    for (int i = 0; i < codeLength && security.marketCode[i]; ++i) key[nameLength + i] = security.marketCode[i];
}

// The characters [from, from + count) of an entry, ending early at its terminator.
std::string entryPart(const QuoteEntry& entry, int from, int count) {
    const size_t length = strnlen(entry.text, quoteEntrySize);
    if (size_t(from) >= length) return {};
    return std::string(entry.text + from, std::min<size_t>(count, length - from));
}

// The price is read from the whole rest of the entry: a price field that was filled with more
// blanks than usual runs past the 7 characters of the common case.
Price entryPrice(const QuoteEntry& entry) {
    return readNumber(entryPart(entry, priceColumn, quoteEntrySize - priceColumn).c_str());
}

// Binary search of the security table (ascending by name under nameOrder) for an entry's key.
int findSecurity(const std::vector<SecurityEntry>& securities, const QuoteEntry& entry) {
    const std::string key = entryPart(entry, 0, keyLength);
    int low = 0, high = int(securities.size()) - 1;
    char securityText[keyLength + 1];
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        securityKey(securities[middle], securityText);
        const int order = nameOrderN(key.c_str(), securityText, keyLength);
        if (order == 0) return middle;
        if (order < 0) high = middle - 1;
        else low = middle + 1;
    }
    return -1;
}

// Binary search of the sorted quote table for a security's key: true when an entry with that
// key is there and was not left out of the matching. Entries of the same key stand together.
bool quoted(const QuoteTable& table, const std::vector<bool>& leftOut, const char* key) {
    auto order = [&](int i) { return nameOrderN(key, entryPart(table.entries[i], 0, keyLength).c_str(), keyLength); };
    int low = 0, high = table.count;   // first entry whose key is not below `key`
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (order(middle) > 0) low = middle + 1;
        else high = middle;
    }
    for (int i = low; i < table.count && order(i) == 0; ++i)
        if (!leftOut[i]) return true;
    return false;
}

ExchangePaths munichPaths() { return exchangePaths("muenchen", "mn"); }

}  // namespace

void endForMissingFile(const std::string& path) {
    showMessage(path.c_str(), missingFileCaption, MB_OK);
    dos::exit(mergeExitStatus);
}

int32_t QuoteMerge::changeOf(Price today, Price last) {
    if (last == 0) return 0;
    const double change = (double(today) - double(last)) / double(last) * 10000.0;
    if (change >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (change <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(change);   // truncates toward zero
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

void QuoteMerge::matchQuotes(const QuoteTable& table) {
    leftOut.assign(table.count, false);
    for (int i = 0; i < table.count; ++i) {
        const QuoteEntry& entry = table.entries[i];
        const Price price = entryPrice(entry);
        const int found = findSecurity(tables.securities, entry);
        if (found < 0) {
            NewNameRecord record;
            kq::bytes::setText(record.name, entryPart(entry, 0, nameLength).c_str());
            kq::bytes::setText(record.marketCode, entryPart(entry, nameLength, codeLength).c_str());
            record.price = price;
            newNames.records.push_back(record);
            continue;
        }
        SecurityEntry& security = tables.securities[found];
        if (price == 0) {
            // Taken out of the later matching, so that the security counts as missing; the
            // entry itself stays as it is, or the table would no longer be in order.
            leftOut[i] = true;
            continue;
        }
        todaysQuotes.push_back({security.number, price});
        if (price >= security.high) {
            security.high = price;
            security.highDate = transferDate;
        }
        // A lowest price of 0 is none yet (a security taken over from a name quoted 0).
        if (price <= security.low || security.low == 0) {
            security.low = price;
            security.lowDate = transferDate;
        }
    }
}

void QuoteMerge::findMissing(const QuoteTable& table) {
    perSecurity.reserve(tables.securities.size());
    char key[keyLength + 1];
    for (const SecurityEntry& security : tables.securities) {
        securityKey(security, key);
        if (!quoted(table, leftOut, key)) {
            MissingRecord record;
            std::memcpy(record.name, key, nameLength);
            record.name[nameLength] = 0;
            kq::bytes::setText(record.marketCode, security.marketCode);
            record.number = security.number;
            missing.records.push_back(record);
        }
        auto it = std::lower_bound(todaysQuotes.begin(), todaysQuotes.end(), security.number,
                                   [](const TodayQuote& q, int16_t n) { return q.number < n; });
        const Price price = it != todaysQuotes.end() && it->number == security.number ? it->price : 0;
        perSecurity.push_back({security.number, price});
    }
}

void QuoteMerge::computeChanges() {
    const LastDayTable* lastDay = lastDayTableFor("mn");
    for (const LastDayEntry& entry : perSecurity) {
        const LastDayEntry* last = lastDay ? lastDay->find(entry.number) : nullptr;
        if (!last) continue;
        const int32_t change = changeOf(entry.price, last->price);
        (change >= 0 ? winners : losers).records.push_back({change, entry.number});
    }
    std::stable_sort(winners.records.begin(), winners.records.end(),
                     [](const ChangeRecord& a, const ChangeRecord& b) { return a.change > b.change; });
    std::stable_sort(losers.records.begin(), losers.records.end(),
                     [](const ChangeRecord& a, const ChangeRecord& b) { return a.change < b.change; });
}

void QuoteMerge::tellLeftOut(int droppedRecords, int droppedEntries) {
    if (droppedRecords <= 0 && droppedEntries <= 0) return;
    char text[128];
    std::snprintf(text, sizeof text, "Nicht übernommen:\nUnterseiten = %d\nKurse = %d", droppedRecords, droppedEntries);
    showMessage(text, defaultCaption, MB_ICONEXCLAMATION);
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

    const int rows = int(perSecurity.size());
    const int width = client.right - client.left;
    DataFileChange change;
    change.tables = [&](DataTables& t) {
        // The backup is the file read at the start; its tables get today's highs and lows.
        if (t.securities.size() == tables.securities.size()) t.securities = tables.securities;
        t.dates.push_back(transferDate);
    };
    change.row = [&](int row, std::vector<Price>& prices, RowOutput& out) {
        prices.push_back(row < rows ? perSecurity[row].price : 0);
        if (!out.write(prices)) return false;
        Rectangle(dc, client.left, client.top, progressRight(client.left, row, rows, width), client.bottom);
        if (rowCopied) rowCopied(row);
        return true;
    };
    ReplaceHooks hooks;
    hooks.backupNotDeleted = [] { return false; };
    hooks.beforeRename = [] { drainMessages(); };
    hooks.afterRename = [&] {
        drainMessages();
        previousCursor = SetCursor(LoadCursor(0, IDC_WAIT));
        cursorSet = true;
    };

    const ReplaceResult result = replaceDataFile(dataPath.c_str(), backupPath.c_str(), change, hooks);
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
        showMessage((result == ReplaceResult::backupNotOpened ? backupPath : dataPath).c_str(), missingFileCaption, MB_OK);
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
    case ReplaceResult::ok:
        break;
    }
    if (area) {
        ShowWindow(area, SW_HIDE);   // erases the bar
        ShowWindow(area, SW_SHOW);
    }
    releaseDrawing();
    if (cursorSet) SetCursor(previousCursor);
    if (result == ReplaceResult::ok) showMessage("Kurse erfolgreich\ngespeichert", defaultCaption, MB_ICONINFORMATION);
}

void QuoteMerge::tellDataInBackup(const std::string& backupPath) {
    showMessage((backupPath + "\nenthält jetzt die Kurse!").c_str(), notRenamedCaption, MB_ICONSTOP);
}

void QuoteMerge::release() {
    tables = DataTables{};
    todaysQuotes = {};
    newNames = NewNamesFile{};
    missing = MissingFile{};
    perSecurity = {};
    winners = ChangeFile{};
    losers = ChangeFile{};
    leftOut = {};
}

void QuoteMerge::mergeQuotes(const QuoteTable& table, int droppedRecords) {
    release();
    const ExchangePaths paths = munichPaths();
    transferDate = readNumber(table.transferDateText);

    if (!readDataFile(paths.dataFile, paths.backupFile)) {
        release();
        return;
    }
    matchQuotes(table);

    newNames.transferDate = transferDate;
    if (!writeNewNamesFile(paths.newNamesFile.c_str(), newNames)) endForMissingFile(paths.newNamesFile);
    enableStage(firstStageText);

    std::stable_sort(todaysQuotes.begin(), todaysQuotes.end(),
                     [](const TodayQuote& a, const TodayQuote& b) { return a.number < b.number; });
    findMissing(table);
    if (!writeMissingFile(paths.missingFile.c_str(), missing)) endForMissingFile(paths.missingFile);
    enableStage(secondStageText);

    std::stable_sort(perSecurity.begin(), perSecurity.end(),
                     [](const LastDayEntry& a, const LastDayEntry& b) { return a.number < b.number; });
    computeChanges();
    if (!writeChangeFile(paths.winnersFile.c_str(), winners)) showMessage(paths.winnersFile.c_str(), missingFileCaption, MB_OK);
    if (!writeChangeFile(paths.losersFile.c_str(), losers)) showMessage(paths.losersFile.c_str(), missingFileCaption, MB_OK);

    tellLeftOut(droppedRecords, table.dropped);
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
