// The six fonts shared by the screen tables, the page display and every printout; they live
// from start-up to shutdown.
#pragma once

#include "win/windows.h"

extern HFONT smallScreenFont;  // "Helv" 6: table heads, status line, charts
extern HFONT boldScreenFont;   // "Helv" 12 bold: table rows and totals
extern HFONT fixedScreenFont;  // "Courier" 16: the teletext page
extern HFONT printTextFont;    // stock ANSI fixed face, 3.5 mm: statement tables, sheet numbers
extern HFONT printLargeFont;   // 8 mm: large print
extern HFONT printTitleFont;   // 5 mm: statement titles

void createFonts();
void deleteFonts();
