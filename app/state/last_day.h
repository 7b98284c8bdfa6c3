// The last-day price tables of the exchanges "mn", "bn" and "fm", in memory for the whole run.
#pragma once

#include "quotes/database/last_day_file.h"

constexpr int lastDayTableCount = 3;
constexpr const char* lastDayPrefixes[lastDayTableCount] = {"mn", "bn", "fm"};

extern LastDayTable lastDayTables[lastDayTableCount];

// The table of a prefix ("mn", "bn", "fm", any case), or nullptr.
LastDayTable* lastDayTableFor(const char* prefix);

// Fills lastDayTables from the exchange table and each exchange's last-day file; a missing
// file is reported with its path and leaves its table empty. Returns 1.
int loadLastDayTables();
void freeLastDayTables();
