// The process-wide configuration of the run, read once at start-up from \kq_syst\kq_card.ini.
#pragma once

#include <cstdint>

#include "card/card_config.h"  // portBase, waitCount: the card's own settings
#include "quotes/acquisition/exchange_pages.h"

constexpr const char* configFile = "\\kq_syst\\kq_card.ini";

extern char addressText[10];  // "Adresse": the card's base address as hexadecimal text
extern char driveText[2];     // "Laufwerk": the working drive letter
extern int16_t startDrive;    // drive current when the program started (0 = A)
extern int16_t workDrive;     // working drive: letter minus 'A'
extern int16_t averageDaysX;  // "x_Tage": first moving average
extern int16_t averageDaysY;  // "y_Tage": second moving average

// Fifteen page-number texts of up to four characters; a lock empties a slot.
constexpr int exchangePageSlots = pageTableSlots;
extern char exchangePageTable[exchangePageSlots][5];

// Fills the values above, makes the working drive current and fills exchangePageTable.
void readConfiguration();

// The configuration file on the drive the program started from, "C:\kq_syst\kq_card.ini":
// every reader and writer uses this one file, whichever drive is the working drive by then.
const char* configFilePath();

// The base port of a valid address text ("100", "1F0", "200", "220", "300", "3E0", any case),
// or 0.
uint16_t portForAddress(const char* text);
