/*
 * Loads the last-day files of the exchanges named in the exchange table and hands out a table by
 * prefix. The loader goes through the same prefix lookup as its callers, which decides whether a
 * file is read into memory or only tested for presence.
 */
#include "last_day.h"

#include "app/framework/messages.h"
#include "quotes/database/exchange_table.h"
#include "text/text.h"
#include "win/dos.h"
#include "win/windows.h"

LastDayTable lastDayTables[lastDayTableCount];

namespace {

void reportMissing(const std::string& path) { showSystemMessage(path.c_str(), defaultCaption, MB_ICONSTOP); }

bool canOpen(const std::string& path) {
    dos::FILE* file = dos::fopen(path.c_str(), "rb");
    if (file) dos::fclose(file);
    return file != nullptr;
}

}  // namespace

// A prefix and its table share one index, so "fm" gives lastDayTables[2]; both arrays must keep
// the same order.
LastDayTable* lastDayTableFor(const char* prefix) {
    for (int i = 0; i < lastDayTableCount; ++i)
        if (nameOrder(prefix, lastDayPrefixes[i]) == 0) return &lastDayTables[i];
    return nullptr;
}

int loadLastDayTables() {
    ExchangeTable exchanges;
    if (readExchangeTable(exchangeTablePath, exchanges) == ReadResult::notOpened) {
        reportMissing(exchangeTablePath);
        return 1;
    }
    for (const ExchangeEntry& exchange : exchanges.entries) {
        std::string path = exchangePaths(exchange).lastDayFile;
        LastDayTable* table = lastDayTableFor(exchange.prefix);
        if (!table) {
            // Exchanges without an in-memory table are only looked for.
            if (!canOpen(path)) reportMissing(path);
            continue;
        }
        // Read into a local first: the table is replaced only once its file has opened.
        LastDayTable loaded;
        if (readLastDayFile(path.c_str(), loaded) == ReadResult::notOpened) {
            reportMissing(path);
            continue;
        }
        *table = std::move(loaded);
    }
    return 1;
}

void freeLastDayTables() {
    for (LastDayTable& table : lastDayTables) table = LastDayTable{};
}
