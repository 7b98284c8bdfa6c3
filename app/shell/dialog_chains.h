// One function per dialog the dispatcher runs: each makes a fresh object of the dialog's
// class, runs it modally over the main window, destroys it and returns its end value
// (-1 when it could not be created).
#pragma once

#include "win/windows.h"

int runAbout();
int runSelectionBox();     // 112
int runQuoteCorrection();  // 114
int runArchiveExport();    // 116
int runArchiveImport();    // 118
int runTextPages();        // 152
int runCardTest();         // 108
int runCardSetup();        // 106
int runPageDialog();       // 146
int runAcquisition();      // 102
int runPageLocks();        // 104
int runProtocolReview();   // 110
int runChartWindow();      // 124
int runAverageSettings();  // 122
int runWinnersLosers();    // 126
int runCostDialog();       // 140
int runFileDialog();       // 130
int runRenameCopy();       // 132
int runDepotWindow();      // 134
int runBuyDialog();        // 136
int runSellDialog();       // 138
int runArchiveWindow();    // 141
int runArchiveDelete();    // 142
int runArchivePrint();     // 144

// The ASCII export of the chosen security's series to the file chosen in the file dialog;
// a target that cannot be written is told with its path.
void exportSeriesAscii();
