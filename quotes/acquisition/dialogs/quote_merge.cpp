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
constexpr int priceWidth = 7;

constexpr const char* notDeletedCaption = "kann nicht gelöscht werden!";
constexpr const char* notRenamedCaption = "kann nicht umbenannt werden!";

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

Price entryPrice(const QuoteEntry& entry) { return readNumber(entryPart(entry, priceColumn, priceWidth).c_str()); }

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

// Binary search of the sorted quote table for a security's key.
bool quoted(const QuoteTable& table, const char* key) {
    int low = 0, high = table.count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const std::string entryKey = entryPart(table.entries[middle], 0, keyLength);
        const int order = nameOrderN(key, entryKey.c_str(), keyLength);
        if (order == 0) return true;
        if (order < 0) high = middle - 1;
        else low = middle + 1;
    }
    return false;
}

// The lower 16 bits of a change as a signed number: the order key of the winners and losers.
int16_t sortKey(int32_t change) { return static_cast<int16_t>(static_cast<uint16_t>(change & 0xFFFF)); }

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

void QuoteMerge::readDataFile(const std::string& path) {
    DataFileReader reader;
    if (reader.open(path.c_str()) == ReadResult::notOpened) endForMissingFile(path);
    tables = reader.tables();
    reader.close();
}

void QuoteMerge::matchQuotes(QuoteTable& table) {
    for (int i = 0; i < table.count; ++i) {
        QuoteEntry& entry = table.entries[i];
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
            // Taken out of the later matching, so that the security counts as missing.
            entry.text[nameLength - 1] = '*';
            continue;
        }
        todaysQuotes.push_back({security.number, price});
        if (price >= security.high) {
            security.high = price;
            security.highDate = transferDate;
        }
        if (price <= security.low) {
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
        if (!quoted(table, key)) {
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
                     [](const ChangeRecord& a, const ChangeRecord& b) { return sortKey(a.change) > sortKey(b.change); });
    std::stable_sort(losers.records.begin(), losers.records.end(),
                     [](const ChangeRecord& a, const ChangeRecord& b) { return sortKey(a.change) < sortKey(b.change); });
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
        if (dos::access(dataPath.c_str(), 0) != 0) dos::rename(backupPath.c_str(), dataPath.c_str());
        break;
    case ReplaceResult::failed:
        // The half-written file was removed and the backup renamed back.
        showMessage(dataPath.c_str(), missingFileCaption, MB_OK);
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

void QuoteMerge::release() {
    tables = DataTables{};
    todaysQuotes = {};
    newNames = NewNamesFile{};
    missing = MissingFile{};
    perSecurity = {};
    winners = ChangeFile{};
    losers = ChangeFile{};
}

void QuoteMerge::mergeQuotes(QuoteTable& table) {
    release();
    const ExchangePaths paths = munichPaths();
    transferDate = readNumber(table.transferDateText);

    readDataFile(paths.dataFile);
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

    if (askToSave()) {
        saveLastDay(paths.lastDayFile);
        replaceData(paths.dataFile, paths.backupFile);
    }
    release();
}
