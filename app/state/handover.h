// Hand-over variables: what the dispatcher tells a dialog before it runs it, and what a
// dialog leaves for the next dialog of its chain.
#pragma once

#include <cstdint>

#include "depot/depot_files.h"           // CostSettings
#include "quotes/database/quote_types.h"   // SeriesPoint

// The security chosen in the selection box, with its quote series.
struct CurrentSecurity {
    char name[21];
    int16_t number;
    char marketCode[5];
    char dataFilePath[81];
    int32_t rowOffset;
    SeriesPoint* series;
    int16_t seriesCount;
    int32_t highestPrice, lowestPrice, lastPrice;
    int32_t highestDate, lowestDate, lastDate;
    int16_t lastExchangeIndex, lastMarketIndex, lastSecurityIndex;
    int16_t restoreChoice;
    int16_t keepEmptyDays;
};

extern CurrentSecurity currentSecurity;
extern int16_t chartMode;          // 0 daily, 1 weekly, 2 combined
extern int16_t fileDialogMode;     // what the file dialogs do
extern int16_t costDialogMode;     // 1 new depot, 2 opened depot
extern int16_t depotOpenMode;      // 1 new depot, 2 opened depot
extern char currentDepotPath[160]; // drive, directory and name in capitals
extern CostSettings currentCosts;  // buy and sale costs of the open or new depot, all zero at start
extern char selectedPageFile[13];  // last name picked in a stored-pages list
