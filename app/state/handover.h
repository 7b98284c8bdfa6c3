// Hand-over variables: what the dispatcher tells a dialog before it runs it, and what a
// dialog leaves for the next dialog of its chain.
#pragma once

#include <cstdint>

#include "depot/depot_files.h"            // CostSettings
#include "quotes/database/quote_types.h"  // SeriesPoint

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
extern int16_t chartMode;           // chartDaily, chartWeekly, chartCombined
extern int16_t fileDialogMode;      // what the file dialogs do: the values below
extern int16_t costDialogMode;      // newDepotMode or openedDepotMode
extern int16_t depotOpenMode;       // newDepotMode or openedDepotMode
extern char currentDepotPath[160];  // drive, directory and name in capitals
extern CostSettings currentCosts;   // buy and sale costs of the open or new depot, all zero at start
// The purchase being filled in by the buy dialog, kept for the whole run: a field the user
// leaves alone keeps its value from the previous purchase.
extern DepotPosition positionBuffer;
extern char selectedPageFile[13];  // last name picked in a stored-pages list

// Values of chartMode.
enum : int16_t { chartDaily = 0, chartWeekly = 1, chartCombined = 2 };

// Values of fileDialogMode. The one variable tells the file dialog (template 130) and the
// rename and copy dialog (template 132) what to do, each reading the same numbers its own way;
// the menu command that runs the dialog sets the value it means.
enum : int16_t {
    fileDialogIdle = 0,
    // the file dialog
    fileNewDepot = 1,
    fileOpenDepot = 2,
    fileOpenArchive = 3,
    fileExportText = 4,
    fileDeleteDepot = 5,
    fileDeleteArchive = 6,
    // the rename and copy dialog
    renameDepotFile = 1,
    copyDepotFile = 2,
    renameArchiveFile = 3,
    copyArchiveFile = 4,
};

// Values of costDialogMode and depotOpenMode.
enum : int16_t { newDepotMode = 1, openedDepotMode = 2 };

// End values with which the depot window and the depot archive window ask for another dialog;
// the dispatcher runs it and opens the window again.
constexpr int depotWindowBuys = 2002;
constexpr int depotWindowSells = 2004;
constexpr int depotWindowCosts = 2006;
constexpr int archiveWindowPrints = 2100;
constexpr int archiveWindowDeletes = 2102;
