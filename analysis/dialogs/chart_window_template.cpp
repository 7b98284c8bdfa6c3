/*
 * Supplies the resources of the chart window: the dialog template and a small picture that
 * explains the colours of the two averages. The picture is not loaded but computed, one character
 * per pixel, and registered together with a palette. The control numbers come from ChartWindow,
 * which fills, draws and answers the controls by them.
 */
#include "chart_window.h"

#include <cmath>
#include <string>

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// A plain bordered list box used as a display; without WS_TABSTOP the Tab key passes it by.
constexpr DWORD valueLine = WS_BORDER;

// Template 124: the chart above, the values and the legend of the averages below it.
const DialogTemplate chartWindowTemplate{
    chartWindowTemplateId,
    "Firmenname",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    8,
    8,
    442,
    290,
    {
        {"BUTTON", ChartWindow::chartControl, "", BS_OWNERDRAW | WS_BORDER, 6, 6, 430, 212},
        {"STATIC", 0xFFFF, "Max.Kurs", SS_LEFT, 8, 228, 36, 8},
        {"LISTBOX", ChartWindow::highestField, "", valueLine, 46, 226, 50, 12},
        {"STATIC", 0xFFFF, "am", SS_LEFT, 100, 228, 12, 8},
        {"LISTBOX", ChartWindow::highestDateField, "", valueLine, 114, 226, 52, 12},
        {"STATIC", 0xFFFF, "Min.Kurs", SS_LEFT, 8, 246, 36, 8},
        {"LISTBOX", ChartWindow::lowestField, "", valueLine, 46, 244, 50, 12},
        {"STATIC", 0xFFFF, "am", SS_LEFT, 100, 246, 12, 8},
        {"LISTBOX", ChartWindow::lowestDateField, "", valueLine, 114, 244, 52, 12},
        {"STATIC", 0xFFFF, "Akt.Kurs", SS_LEFT, 8, 264, 36, 8},
        {"LISTBOX", ChartWindow::lastField, "", valueLine, 46, 262, 50, 12},
        {"STATIC", 0xFFFF, "am", SS_LEFT, 100, 264, 12, 8},
        {"LISTBOX", ChartWindow::lastDateField, "", valueLine, 114, 262, 52, 12},
        {"STATIC", 0xFFFF, "Gleitende Durchschnitte", SS_LEFT, 170, 228, 86, 8},
        {"LISTBOX", ChartWindow::firstDaysField, "", valueLine, 258, 226, 22, 12},
        // The picture button's text is not drawn; it says what the picture means.
        {"BorBtn", ChartWindow::legendButton, "Legende der gleitenden Durchschnitte", BS_PUSHBUTTON | BBS_BITMAP, 170,
         242, 20, 16},
        {"STATIC", 0xFFFF, "Tage", SS_RIGHT, 230, 246, 24, 8},
        {"LISTBOX", ChartWindow::secondDaysField, "", valueLine, 258, 244, 22, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 282, 238, 50, 24},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 334, 238, 50, 24},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 386, 238, 50, 24},
    }};

// Bitmap 1110, 30 by 25: on white a magenta wave in the upper half and a red one in the lower.
std::string legendPixels() {
    constexpr int width = 30, height = 25;
    // Row after row, one character per pixel, with '0' as the background.
    std::string pixels(width * height, '0');
    for (int x = 2; x < width - 2; ++x) {
        // The sine repeats every 13 pixels, so the 26 columns from 2 to 27 hold two full waves.
        // Rounded, it swings from -2 to 2 rows.
        const int wave = int(std::lround(2.0 * std::sin((x - 2) * 3.14159265358979 / 6.5)));
        // Two rows make the line two pixels thick. The first wave covers rows 4 to 9 and the
        // second rows 16 to 21, so both stay inside the 25 rows and never meet.
        for (int dy : {0, 1}) {
            pixels[(6 + wave + dy) * width + x] = '1';
            pixels[(18 + wave + dy) * width + x] = '2';
        }
    }
    return pixels;
}

}  // namespace

void registerChartWindowTemplate(HINSTANCE instance) {
    RegisterDialogTemplate(instance, chartWindowTemplate);
    // Static, because the bitmap description below keeps only a pointer to these characters; the
    // string must be built before it and live as long.
    static const std::string pixels = legendPixels();
    // Width and height must match those in legendPixels. The colours stand in the order of the
    // digits '0', '1' and '2', and the last two equal firstAverageColour and secondAverageColour
    // of the chart drawing, so a change there belongs here too.
    static const BitmapResource legend{ChartWindow::legendButton + 1000,
                                       30,
                                       25,
                                       {RGB(255, 255, 255), RGB(255, 0, 255), RGB(255, 0, 0)},
                                       pixels.c_str()};
    RegisterBitmap(instance, legend);
}
