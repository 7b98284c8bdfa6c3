/*
 * Drives three dependent lists: picking an exchange loads its tables and opens its data file,
 * picking a market filters the securities, and picking a security reads its price row and turns it
 * into the series in currentSecurity. Each step empties the lists below it, and `state` gates the
 * last two until an exchange has loaded. List positions serve directly as indices into the vectors
 * behind them, so list and vector must be filled in the same order. The series array belongs to
 * currentSecurity and outlives the object, while the tables and the open file do not.
 */
#include "security_lists.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "data_file_rewrite.h"
#include "handover.h"
#include "text/text.h"
#include "win/bwcc.h"

namespace {

LRESULT send(HWND dialog, int list, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessage(dialog, list, message, wParam, lParam);
}

void add(HWND dialog, int list, const char* text) {
    send(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// LB_ERR is -1 and survives the narrowing, so callers test for a negative index when nothing is
// selected.
int16_t selection(HWND dialog, int list) { return int16_t(send(dialog, list, LB_GETCURSEL)); }

// A series array for `count` points; a failed allocation asks whether to try again, and No
// ends the program.
SeriesPoint* allocateSeries(size_t count) {
    for (;;) {
        // The trailing parentheses zero the points.
        if (SeriesPoint* points = new (std::nothrow) SeriesPoint[count]()) return points;
        retryAllocationOrEnd();
    }
}

}  // namespace

void freeCurrentSeries() {
    // Deleting a null pointer does nothing, and pointer and count are reset together, so calling
    // this twice is harmless.
    delete[] currentSecurity.series;
    currentSecurity.series = nullptr;
    currentSecurity.seriesCount = 0;
}

int buildSeries(const std::vector<PackedDate>& dates, const std::vector<Price>& prices, bool keepEmptyDays,
                SeriesPoint* points) {
    // The year of a packed date has four digits; more (or a sign) would be cut to another year.
    if (std::any_of(dates.begin(), dates.end(), [](PackedDate d) { return d < 0 || dateYear(d) > 9999; })) return -1;
    int count = 0;
    for (size_t k = 0; k < dates.size() && k < prices.size(); ++k) {
        // With prices {0, 410, 0} this leaves one point, or three with keepEmptyDays; the dates of
        // skipped days are dropped with them.
        if (!keepEmptyDays && prices[k] == 0) continue;
        points[count++] = {int16_t(dateYear(dates[k])), int16_t(dateMonth(dates[k])), int16_t(dateDay(dates[k])),
                           prices[k]};
    }
    return count;
}

bool SecurityLists::start(HWND dialogWindow) {
    dialog = dialogWindow;
    enableOk(false);
    freeCurrentSeries();
    state = Loaded::exchanges;
    if (readExchangeTable(exchangeTablePath, exchanges) == ReadResult::notOpened) {
        showMessage(exchangeTablePath, missingFileCaption, MB_OK | MB_ICONSTOP);
        return false;
    }
    for (const ExchangeEntry& e : exchanges.entries) add(dialog, exchangeList, e.displayName);
    const bool restore = currentSecurity.restoreChoice == 1;
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the loading steps are called directly after it.
    send(dialog, exchangeList, LB_SETCURSEL, restore ? currentSecurity.lastExchangeIndex : 0);
    loadExchange();
    // Must follow loadExchange(), which fills this list and leaves lastMarketIndex untouched;
    // fillSecurities() then reads the selection back from the list.
    send(dialog, marketList, LB_SETCURSEL, restore ? currentSecurity.lastMarketIndex : 0);
    fillSecurities();
    // Only highlighted: the security is chosen when the user selects it again.
    if (restore) send(dialog, securityList, LB_SETCURSEL, currentSecurity.lastSecurityIndex);
    return true;
}

bool SecurityLists::command(WORD id, WORD code) {
    if (id != exchangeList && id != marketList && id != securityList) return false;
    if (code != LBN_SELCHANGE) return true;
    if (id == exchangeList) loadExchange();
    else if (id == marketList) fillSecurities();
    else chooseSecurity();
    return true;
}

void SecurityLists::enableOk(bool enable) {
    chosen = enable;
    EnableWindow(GetDlgItem(dialog, IDOK), enable ? TRUE : FALSE);
}

void SecurityLists::loadExchange() {
    enableOk(false);
    for (int list : {marketList, securityList, choiceLine}) send(dialog, list, LB_RESETCONTENT);
    currentSecurity.lastExchangeIndex = selection(dialog, exchangeList);
    // Closes the previous exchange's file before another is opened with the same reader, and drops
    // the state so that an early return below leaves no old data in use.
    releaseExchange();
    const int index = currentSecurity.lastExchangeIndex;
    if (index < 0 || size_t(index) >= exchanges.entries.size()) return;
    const ExchangePaths paths = exchangePaths(exchanges.entries[size_t(index)]);
    const std::string& path = paths.dataFile;
    // Kept for later use: chooseSecurity() names this path when it reports a damaged date.
    copyText(currentSecurity.dataFilePath, sizeof currentSecurity.dataFilePath, path.c_str());
    // A rewrite cut off by a crash leaves the data file missing or not whole and its backup whole.
    offeredBackupBack(path, paths.backupFile);
    // Whatever came of the backup offer, this open decides. On failure `state` stays at exchanges,
    // so fillSecurities() and chooseSecurity() return early.
    if (file.open(path.c_str()) == ReadResult::notOpened) {
        showMessage(path.c_str(), missingFileCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    tables = file.takeTables();
    for (const MarketEntry& m : tables.markets) add(dialog, marketList, m.name);
    freeCurrentSeries();
    // One array serves every security of the exchange, since buildSeries() writes at most one
    // point per date: 2500 dates give 2520 elements, of which at most 2500 are filled.
    currentSecurity.series = allocateSeries(tables.dates.size() + 20);
    shown.reserve(tables.securities.size() + 1);
    // Set last, once file, tables and series array are all ready for the other two steps.
    state = Loaded::exchangeData;
}

void SecurityLists::fillSecurities() {
    enableOk(false);
    for (int list : {securityList, choiceLine}) send(dialog, list, LB_RESETCONTENT);
    currentSecurity.lastMarketIndex = selection(dialog, marketList);
    // `shown` runs parallel to the security list: line k of the list is shown[k], so both are
    // emptied and filled together.
    shown.clear();
    const int index = currentSecurity.lastMarketIndex;
    if (state != Loaded::exchangeData || index < 0 || size_t(index) >= tables.markets.size()) return;
    const char* code = tables.markets[size_t(index)].code;
    for (const SecurityEntry& s : tables.securities) {
        // A substring test, not equality: market code "A" also lists a security whose code is
        // "AB".
        if (!std::strstr(s.marketCode, code)) continue;  // an empty code is in every code
        add(dialog, securityList, s.name);
        Shown line{};
        copyText(line.name, sizeof line.name, s.name);
        copyText(line.marketCode, sizeof line.marketCode, s.marketCode);
        line.number = s.number;
        shown.push_back(line);
    }
}

void SecurityLists::chooseSecurity() {
    currentSecurity.lastSecurityIndex = selection(dialog, securityList);
    const int index = currentSecurity.lastSecurityIndex;
    if (state != Loaded::exchangeData || index < 0 || size_t(index) >= shown.size()) return;
    const Shown& line = shown[size_t(index)];
    char text[64] = {};
    // LB_GETTEXT takes no buffer size, so `text` must be longer than the longest line in the list.
    send(dialog, securityList, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));

    const int rowIndex = tables.rowOf(line.number);
    row.assign(tables.dates.size(), 0);
    // A security without a row, or whose row cannot be read, counts as having price 0 on every
    // date. The second assign discards anything a failed read left behind.
    if (rowIndex >= 0 && !file.readRow(rowIndex, row)) row.assign(tables.dates.size(), 0);
    // Offset 0 stands for "no row".
    currentSecurity.rowOffset = rowIndex >= 0 ? int32_t(tables.rowOffset(rowIndex)) : 0;
    const int count = buildSeries(tables.dates, row, currentSecurity.keepEmptyDays == 1, currentSecurity.series);
    if (count < 0) {
        // The array may still hold points of an earlier choice; a count of 0 keeps them from being
        // taken for this one.
        currentSecurity.seriesCount = 0;
        showMessage(currentSecurity.dataFilePath, damagedCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    currentSecurity.seriesCount = int16_t(count);

    // Inserted at the top, so the newest choice shows in the one-line box; earlier ones move down
    // until the list is reset.
    send(dialog, choiceLine, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text));
    enableOk(true);
    copyText(currentSecurity.name, sizeof currentSecurity.name, line.name);
    currentSecurity.number = line.number;
    copyText(currentSecurity.marketCode, sizeof currentSecurity.marketCode, line.marketCode);

    // The binary search needs tables.securities sorted by nameOrder and lands on the first entry
    // of the name. If a name is listed under "A" and then "B" and the chosen line has "B", the
    // loop below moves one entry on.
    auto entry = std::lower_bound(tables.securities.begin(), tables.securities.end(), line.name,
                                  [](const SecurityEntry& s, const char* name) { return nameOrder(s.name, name) < 0; });
    // A name listed in several markets: the entry of the chosen line's market code.
    while (entry != tables.securities.end() && nameOrder(entry->name, line.name) == 0 &&
           nameOrder(entry->marketCode, line.marketCode) != 0)
        ++entry;
    // Also reached when the name exists but no entry has the market code, as the loop then stops
    // behind the last entry of that name. The extremes become 0 and the choice stands.
    if (entry == tables.securities.end() || nameOrder(entry->name, line.name) != 0) {
        showMessage(line.name, "Name nicht gefunden!", MB_YESNO | MB_ICONSTOP);
        currentSecurity.highestPrice = currentSecurity.lowestPrice = 0;
        currentSecurity.highestDate = currentSecurity.lowestDate = 0;
    } else {
        currentSecurity.highestPrice = entry->high;
        currentSecurity.highestDate = entry->highDate;
        currentSecurity.lowestPrice = entry->low;
        currentSecurity.lowestDate = entry->lowDate;
    }
    // Taken from the full row, not from the series: with prices {410, 0} and empty days left out,
    // the series ends at 410 but lastPrice is 0. It thus belongs to the same day as lastDate.
    currentSecurity.lastPrice = row.empty() ? 0 : row.back();
    currentSecurity.lastDate = tables.dates.empty() ? 0 : tables.dates.back();
}

void SecurityLists::releaseExchange() {
    // The file is open only in this state, so start() can come through here before any exchange
    // was loaded.
    if (state == Loaded::exchangeData) file.close();
    tables = DataTables{};
    shown.clear();
    row.clear();
    state = Loaded::exchanges;
}

void SecurityLists::release() {
    // Goes first because it sets `state` to exchanges, which the last line then lowers to nothing.
    releaseExchange();
    exchanges = ExchangeTable{};
    state = Loaded::nothing;
}

std::vector<DialogItem> withSecurityLists(std::vector<DialogItem> items) {
    // LBS_NOTIFY is what makes the lists report LBN_SELCHANGE. LBS_SORT must stay out: sorted
    // lines would no longer match the indices into exchanges, markets and `shown`.
    constexpr DWORD choiceList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
    // Each frame's caption names the list it encloses.
    std::vector<DialogItem> lists = {
        {"BorShade", 0xFFFF, "Börsenplatz", BSS_GROUP, 6, 6, 90, 82},
        {"LISTBOX", SecurityLists::exchangeList, "", choiceList, 12, 18, 78, 64},
        {"BorShade", 0xFFFF, "Börsenmarkt", BSS_GROUP, 102, 6, 100, 82},
        {"LISTBOX", SecurityLists::marketList, "", choiceList, 108, 18, 88, 64},
        {"BorShade", 0xFFFF, "Wertpapier", BSS_GROUP, 208, 6, 104, 158},
        {"LISTBOX", SecurityLists::securityList, "", choiceList, 214, 18, 92, 140},
        {"BorShade", 0xFFFF, "Wahl", BSS_GROUP, 6, 94, 196, 30},
        {"LISTBOX", SecurityLists::choiceLine, "", WS_BORDER, 12, 106, 184, 12},
    };
    // Template order is also tab order, so the selection lists come before the dialog's own
    // controls.
    lists.insert(lists.end(), items.begin(), items.end());
    return lists;
}
