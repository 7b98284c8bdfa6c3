#include "day_merge.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "text/text.h"

namespace {

constexpr int keyLength = 24;  // 20 characters of name, 4 of market code
constexpr int nameLength = 20;
constexpr int codeLength = 4;
constexpr int priceColumn = 25;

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

// Binary search of the security table (ascending by name under nameOrder) for the first entry
// of the entry's name, then the entries of that name for its market code: their order among
// themselves is not relied on (a table written before equal names were kept in market code
// order has them in the order they were added).
int findSecurity(const std::vector<SecurityEntry>& securities, const QuoteEntry& entry) {
    std::string key = entryPart(entry, 0, keyLength);
    key.resize(keyLength, '\0');  // an entry cut short by its terminator matches no blank-filled key
    char securityText[keyLength + 1];
    auto nameOrderOf = [&](int i) {
        securityKey(securities[size_t(i)], securityText);
        return nameOrderN(securityText, key.c_str(), nameLength);
    };
    int low = 0, high = int(securities.size());  // the first entry whose name is not below the key's
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (nameOrderOf(middle) < 0) low = middle + 1;
        else high = middle;
    }
    for (int i = low; i < int(securities.size()) && nameOrderOf(i) == 0; ++i)
        if (nameOrderN(securityText + nameLength, key.c_str() + nameLength, codeLength) == 0) return i;
    return -1;
}

// Binary search of the sorted quote table for a security's key: true when an entry with that
// key is there and was not left out of the matching. Entries of the same key stand together.
bool quoted(const QuoteTable& table, const std::vector<bool>& leftOut, const char* key) {
    auto order = [&](int i) { return nameOrderN(key, entryPart(table.entries[i], 0, keyLength).c_str(), keyLength); };
    int low = 0, high = table.count;  // first entry whose key is not below `key`
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (order(middle) > 0) low = middle + 1;
        else high = middle;
    }
    for (int i = low; i < table.count && order(i) == 0; ++i)
        if (!leftOut[i]) return true;
    return false;
}

}  // namespace

namespace {

// The highest and lowest price other than 0 of prices[0, count) with their dates, the later
// day winning among equal prices, as the merge moves them day by day.
void extremesOf(const std::vector<Price>& prices, size_t count, const std::vector<PackedDate>& dates,
                SecurityEntry& security) {
    security.high = security.low = 0;
    security.highDate = security.lowDate = 0;
    for (size_t k = 0; k < count; ++k) {
        if (prices[k] == 0) continue;
        if (prices[k] >= security.high) security.high = prices[k], security.highDate = dates[k];
        if (prices[k] <= security.low || security.low == 0) security.low = prices[k], security.lowDate = dates[k];
    }
}

}  // namespace

bool takeOutSameDay(const char* dataPath, DayMerge& merge, LastDayTable& previousDay) {
    std::vector<PackedDate>& dates = merge.tables.dates;
    if (dates.empty() || dates.back() != merge.transferDate) return false;
    merge.replacesLatest = true;
    previousDay.entries.clear();
    DataFileReader reader;
    if (reader.open(dataPath) != ReadResult::ok) return true;
    const size_t earlier = dates.size() - 1;
    std::vector<Price> prices;
    for (SecurityEntry& security : merge.tables.securities) {
        const int row = reader.tables().rowOf(security.number);
        if (row < 0 || !reader.readRow(row, prices) || prices.size() != dates.size()) continue;
        SecurityEntry before;
        extremesOf(prices, earlier, dates, before);
        if (security.highDate == merge.transferDate) security.high = before.high, security.highDate = before.highDate;
        if (security.lowDate == merge.transferDate) security.low = before.low, security.lowDate = before.lowDate;
        if (earlier > 0) previousDay.entries.push_back({security.number, prices[earlier - 1]});
    }
    reader.close();
    std::sort(previousDay.entries.begin(), previousDay.entries.end(),
              [](const LastDayEntry& a, const LastDayEntry& b) { return a.number < b.number; });
    return true;
}

void matchQuotes(const QuoteTable& table, DayMerge& merge) {
    std::vector<bool>& leftOut = merge.leftOut;
    std::vector<SecurityEntry>& securities = merge.tables.securities;
    leftOut.assign(table.count, false);
    for (int i = 0; i < table.count; ++i) {
        const QuoteEntry& entry = table.entries[i];
        const Price price = entryPrice(entry);
        const int found = findSecurity(securities, entry);
        if (found < 0) {
            NewNameRecord record;
            kq::bytes::setText(record.name, entryPart(entry, 0, nameLength).c_str());
            kq::bytes::setText(record.marketCode, entryPart(entry, nameLength, codeLength).c_str());
            record.price = price;
            merge.newNames.records.push_back(record);
            continue;
        }
        SecurityEntry& security = securities[found];
        if (price == 0) {
            // Taken out of the later matching, so that the security counts as missing; the
            // entry itself stays as it is, or the table would no longer be in order.
            leftOut[i] = true;
            continue;
        }
        merge.todaysQuotes.push_back({security.number, price});
        if (price >= security.high) {
            security.high = price;
            security.highDate = merge.transferDate;
        }
        // A lowest price of 0 is none yet (a security taken over from a name quoted 0).
        if (price <= security.low || security.low == 0) {
            security.low = price;
            security.lowDate = merge.transferDate;
        }
    }
}

void findMissing(const QuoteTable& table, DayMerge& merge) {
    std::vector<TodayQuote>& todaysQuotes = merge.todaysQuotes;
    std::vector<LastDayEntry>& perSecurity = merge.perSecurity;
    std::stable_sort(todaysQuotes.begin(), todaysQuotes.end(),
                     [](const TodayQuote& a, const TodayQuote& b) { return a.number < b.number; });
    perSecurity.reserve(merge.tables.securities.size());
    char key[keyLength + 1];
    for (const SecurityEntry& security : merge.tables.securities) {
        securityKey(security, key);
        if (!quoted(table, merge.leftOut, key)) {
            MissingRecord record;
            std::memcpy(record.name, key, nameLength);
            record.name[nameLength] = 0;
            kq::bytes::setText(record.marketCode, security.marketCode);
            record.number = security.number;
            merge.missing.records.push_back(record);
        }
        auto it = std::lower_bound(todaysQuotes.begin(), todaysQuotes.end(), security.number,
                                   [](const TodayQuote& q, int16_t n) { return q.number < n; });
        const Price price = it != todaysQuotes.end() && it->number == security.number ? it->price : 0;
        perSecurity.push_back({security.number, price});
    }
}

void computeChanges(const LastDayTable* lastDay, DayMerge& merge) {
    std::vector<LastDayEntry>& perSecurity = merge.perSecurity;
    std::stable_sort(perSecurity.begin(), perSecurity.end(),
                     [](const LastDayEntry& a, const LastDayEntry& b) { return a.number < b.number; });
    for (const LastDayEntry& entry : perSecurity) {
        const LastDayEntry* last = lastDay ? lastDay->find(entry.number) : nullptr;
        // Without a price on one of the two days there is no change to tell, not a loss of 100 %.
        if (!last || last->price == 0 || entry.price == 0) continue;
        const int32_t change = changeOf(entry.price, last->price);
        (change >= 0 ? merge.winners : merge.losers).records.push_back({change, entry.number});
    }
    std::stable_sort(merge.winners.records.begin(), merge.winners.records.end(),
                     [](const ChangeRecord& a, const ChangeRecord& b) { return a.change > b.change; });
    std::stable_sort(merge.losers.records.begin(), merge.losers.records.end(),
                     [](const ChangeRecord& a, const ChangeRecord& b) { return a.change < b.change; });
}

int32_t changeOf(Price today, Price last) {
    if (last == 0) return 0;
    const double change = (double(today) - double(last)) / double(last) * 10000.0;
    if (change >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (change <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(change);  // truncates toward zero
}

ReplaceResult saveDay(const char* dataPath, const char* backupPath, const DayMerge& merge,
                      const SaveProgress& progress) {
    const int rows = int(merge.perSecurity.size());
    DataFileChange change;
    change.tables = [&](DataTables& t) {
        // The backup is the file read at the start; its tables get today's highs and lows.
        if (t.securities.size() == merge.tables.securities.size()) t.securities = merge.tables.securities;
        if (!merge.replacesLatest) t.dates.push_back(merge.transferDate);
    };
    change.row = [&](int row, std::vector<Price>& prices, RowOutput& out) {
        // The rows are in security-number order, like perSecurity.
        const Price today = row < rows ? merge.perSecurity[row].price : 0;
        if (merge.replacesLatest && !prices.empty()) prices.back() = today;
        else prices.push_back(today);
        if (!out.write(prices)) return false;
        if (progress.rowCopied) progress.rowCopied(row, rows);
        return true;
    };
    ReplaceHooks hooks;
    hooks.backupNotDeleted = [] { return false; };
    hooks.beforeRename = progress.beforeRename;
    hooks.afterRename = progress.afterRename;
    return replaceDataFile(dataPath, backupPath, change, hooks);
}
