/*
 * Generates a large data file from computed names and prices, so each run gets the same bytes. The
 * tables are written first, then the rows in the order of the row table.
 */
#include "large_data_file.h"

#include <cstdio>
#include <cstdlib>

#include "quotes/database/data_file.h"

void writeLargeDataFile(const char* path, int securities, const std::vector<PackedDate>& dates) {
    DataTables t;
    t.markets.resize(6);
    t.freeNumbers = {int16_t(securities)};
    for (int s = 0; s < securities; ++s) {
        SecurityEntry e;
        std::snprintf(e.name, sizeof e.name, "WERT %05d          ", s);
        e.number = int16_t(s);
        t.securities.push_back(e);
        t.rowNumbers.push_back(int16_t(s));
    }
    t.dates = dates;
    DataFileWriter w;
    w.create(path);
    w.writeTables(t);
    std::vector<Price> row(dates.size());
    for (int s = 0; s < securities; ++s) {
        // Prices stay between 1000 and 1499: security 2 on date index 3 gets 1000 + 17 = 1017.
        for (size_t k = 0; k < row.size(); ++k) row[k] = Price(1000 + (s * 7 + int(k)) % 500);
        w.writeRow(row);
    }
    if (!w.finish()) std::abort();
}
