// The merge of a day's quote table into an exchange's quote database, without any window:
// matching the parsed quotes against the data file's securities, the missing securities, the
// winners and losers against the last-day prices, and the save of the day as one more date
// column of the data file. The acquisition dialog's QuoteMerge runs these steps in order,
// writes the protocol files between them and shows their progress and messages.
//
// Terms: a quote entry is found when the data file has a security with the same 20-character
// name and the same first 4 characters of the market code; an entry not found is a new name
// ("Newcommer"); a security of the data file without an entry quoted other than 0 is missing
// ("Fehlbestand").
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "quotes/acquisition/quote_parser.h"
#include "quotes/database/change_file.h"
#include "quotes/database/data_file.h"
#include "quotes/database/data_file_replace.h"
#include "quotes/database/last_day_file.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"

// One of today's quotes of a security found in the data file.
struct TodayQuote {
    int16_t number = 0;
    Price price = 0;
};

// Working data of one merge, in the order the steps build it.
struct DayMerge {
    DataTables tables;  // of the data file; matching sets highs and lows
    PackedDate transferDate = 0;
    std::vector<TodayQuote> todaysQuotes;  // found and quoted other than 0
    NewNamesFile newNames;
    MissingFile missing;
    std::vector<LastDayEntry> perSecurity;  // every security with today's price or 0
    ChangeFile winners;
    ChangeFile losers;
    // Entries of the quote table taken out of the matching (found, but quoted 0).
    std::vector<bool> leftOut;
    // The transfer date is the data file's latest date already: the save replaces that column.
    bool replacesLatest = false;
};

// Before step 1, for a transfer on the day of the data file's latest date (a second transfer
// that day): sets merge.replacesLatest and takes that day out of the tables the merge starts
// from, reading the file's rows: a highest or lowest price dated that day is found again among
// the earlier days (0 when there is none), and `previousDay` gets every security's price of the
// date before (empty when there is none), against which the changes are computed instead of
// the last-day table. False, with nothing changed, for any other transfer.
bool takeOutSameDay(const char* dataPath, DayMerge& merge, LastDayTable& previousDay);

// Step 1: matches every entry of the table (in table order) against merge.tables, which must
// hold the data file's tables, with merge.transferDate set. Fills newNames and todaysQuotes,
// raises highs and lowers lows (a lowest price of 0 is none yet) with their dates.
void matchQuotes(const QuoteTable& table, DayMerge& merge);

// Step 2: sorts today's quotes by security number; every security not quoted goes to the
// missing list, and every security gets its price of today (or 0) in perSecurity.
void findMissing(const QuoteTable& table, DayMerge& merge);

// Step 3: sorts perSecurity by number and lists every security with a price other than 0 both
// today and in its last-day entry among the winners (change >= 0, descending) or losers
// (ascending), on the whole change.
void computeChanges(const LastDayTable* lastDay, DayMerge& merge);

// Change in hundredths of a percent from `last` to `today`, truncated toward zero; 0 when
// last is 0. Values beyond 32 bits are held at the 32-bit limits.
int32_t changeOf(Price today, Price last);

// What the save reports while it runs.
struct SaveProgress {
    std::function<void()> beforeRename;
    std::function<void()> afterRename;
    std::function<void(int row, int rows)> rowCopied;  // after each price row
};

// Step 4: the day as one more date column (the transfer date, each row's price of
// perSecurity), or in place of the latest column when merge.replacesLatest, and the tables
// with today's highs and lows, through the backup.
ReplaceResult saveDay(const char* dataPath, const char* backupPath, const DayMerge& merge,
                      const SaveProgress& progress = {});
