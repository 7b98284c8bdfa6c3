/*
 * Builds six global GDI fonts from one stock face and releases them again. The three print fonts
 * come first, because the description of the title font is the base of the three screen fonts.
 * createFonts overwrites the handles without releasing them, so deleteFonts belongs between two
 * calls.
 */
#include "fonts.h"

#include <cstring>

#include "app/framework/messages.h"
#include "printer_profile.h"

HFONT smallScreenFont;
HFONT boldScreenFont;
HFONT fixedScreenFont;
HFONT printTextFont;
HFONT printLargeFont;
HFONT printTitleFont;

namespace {

// A context for the default printer, or 0 after the message when there is none.
HDC defaultPrinterContext() {
    PrinterNames names = readDefaultPrinter(",,,", 80, false);
    // Incomplete names skip CreateDC, so both failures end in the same message.
    HDC dc = names.complete() ? CreateDC(names.driver.c_str(), names.device.c_str(), names.port.c_str(), nullptr) : 0;
    if (!dc) showMessage("Kein Druckertreiber gefunden!", defaultCaption, MB_ICONSTOP);
    return dc;
}

// The sizes are logical units, scaled by the map mode of the context the font is selected into:
// under MM_LOMETRIC, 35 units of 0.1 mm give 3.5 mm.
HFONT printFont(LOGFONT description, int height, int width) {
    description.lfHeight = static_cast<decltype(description.lfHeight)>(height);
    description.lfWidth = static_cast<decltype(description.lfWidth)>(width);
    description.lfQuality = DRAFT_QUALITY;
    return CreateFontIndirect(&description);
}

// What is not set here, such as the character set, carries over from the description. Width 0 lets
// GDI pick one to suit the height; otherwise the title font's 30 would stay.
HFONT screenFont(LOGFONT description, const char* face, int height, int weight, int pitchAndFamily) {
    std::memset(description.lfFaceName, 0, sizeof description.lfFaceName);
    std::strncpy(description.lfFaceName, face, sizeof description.lfFaceName - 1);
    description.lfHeight = static_cast<decltype(description.lfHeight)>(height);
    description.lfWidth = 0;
    description.lfWeight = static_cast<decltype(description.lfWeight)>(weight);
    description.lfQuality = PROOF_QUALITY;
    description.lfPitchAndFamily = static_cast<decltype(description.lfPitchAndFamily)>(pitchAndFamily);
    return CreateFontIndirect(&description);
}

}  // namespace

void createFonts() {
    HDC printer = defaultPrinterContext();
    int saved = printer ? SaveDC(printer) : 0;
    if (printer) SetMapMode(printer, MM_LOMETRIC);

    // If the stock font is missing, the screen fonts are still made from these zeros plus their
    // own face, height and weight.
    LOGFONT base;
    std::memset(&base, 0, sizeof base);
    HGDIOBJ fixed = GetStockObject(ANSI_FIXED_FONT);
    if (!fixed) {
        showMessage("Kein ANSI_FIXED_FONT gefunden!", defaultCaption, MB_ICONSTOP);
    } else {
        LOGFONT description;
        GetObject(fixed, sizeof description, &description);
        printTextFont = printFont(description, 35, 20);
        GetObject(fixed, sizeof description, &description);
        printLargeFont = printFont(description, 80, 40);
        GetObject(fixed, sizeof description, &description);
        printTitleFont = printFont(description, 50, 30);
        GetObject(printTitleFont, sizeof base, &base);
    }

    if (printer) RestoreDC(printer, saved);
    smallScreenFont = screenFont(base, "Helv", 6, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    boldScreenFont = screenFont(base, "Helv", 12, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    fixedScreenFont = screenFont(base, "Courier", 16, 500, FIXED_PITCH | FF_MODERN);
    if (printer) DeleteDC(printer);
}

void deleteFonts() {
    // A print font that was never made is still 0 and is skipped. Zeroing each handle makes a
    // repeated call harmless.
    for (HFONT* font :
         {&smallScreenFont, &boldScreenFont, &fixedScreenFont, &printTextFont, &printLargeFont, &printTitleFont}) {
        if (*font) DeleteObject(*font);
        *font = 0;
    }
}
