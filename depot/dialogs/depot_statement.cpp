/*
 * Prints the positions of an open depot window as a numbered series of sheets. The constructor
 * fixes the number of sheets, hasNextPage() compares it with the last sheet drawn, and printPage()
 * draws the heading, its share of the rows and, on the last sheet, the totals. Positions and
 * valuation are read from the window by reference, so they must stay unchanged until printing
 * ends.
 */
#include "depot_statement.h"

#include <cstdio>
#include <string>

#include "app/state/handover.h"
#include "depot_window.h"
#include "print/printer_device.h"
#include "statement_sheet.h"

namespace {

constexpr const char* statementTitle = "Druck Depot";

}  // namespace

// The count is taken from w, not from window, because sheetCount is declared first and so is
// initialised before that reference.
DepotStatement::DepotStatement(DepotWindow& w)
    : PrintDocument(statementTitle), sheetCount(sheetCountOf(int(w.positions.size()))), window(w) {}

bool DepotStatement::hasNextPage() { return lastSheet < sheetCount; }

void DepotStatement::printPage(HDC hdc, int16_t page, SIZE pageSize, RECT, int) {
    // Hands a Cancel pressed in the window on to the printer device; this happens once per call of
    // printPage().
    if (printerDevice) printerDevice->userAbort = window.printAbort;
    // Set from page rather than counted up, so drawing the same sheet again does not skip one.
    lastSheet = page;
    StatementSheet sheet(hdc, pageSize);
    char text[200];
    sheet.head("Wertpapierdepot: %s", currentDepotPath, "Blatt %2d von %2d", page, sheetCount, 1650);

    sheet.verticals(-200, -145, {210, 530, 650, 830, 1025, 1235, 1410, 1610, 1820});
    sheet.text(200, -160, "Nr", TA_RIGHT | TA_TOP);
    sheet.text(230, -160, "Wertpapier", TA_LEFT | TA_TOP);
    const std::pair<int, const char*> heads[] = {{640, "Stück"},      {820, "Kaufkurs"}, {1020, "Kaufsumme"},
                                                 {1220, "Kaufdatum"}, {1400, "Kurs"},    {1600, "Summe"},
                                                 {1810, "Gew.DM"},    {1960, "Gew.%"}};
    for (auto [x, head] : heads) sheet.text(x, -160, head, TA_RIGHT | TA_TOP);

    const int n = int(window.positions.size());
    const DepotValuation& v = window.valuation;
    // y falls towards the foot of the sheet, 60 per row. With three positions the rows stand at
    // -260, -320 and -380, and the loop leaves y at -440.
    int y = -260;
    for (int i = firstRowOf(page); i < endRowOf(page, n); ++i, y -= 60) {
        const DepotPosition& p = window.positions[size_t(i)];
        sheet.verticals(y, y + 60, {150, 210, 530, 650, 830, 1025, 1235, 1410, 1610, 1820, 1970});
        std::snprintf(text, sizeof text, "%d", i + 1);
        sheet.text(200, y, text, TA_RIGHT | TA_BOTTOM);
        sheet.text(220, y, std::string(p.name).substr(0, 14).c_str(), TA_LEFT | TA_BOTTOM);
        std::snprintf(text, sizeof text, "%ld", long(p.quantity));
        sheet.text(645, y, text, TA_RIGHT | TA_BOTTOM);
        sheet.number(825, y, "%7.2f", p.purchasePrice);
        sheet.number(1020, y, "%7.2f", p.purchaseSum);
        sheet.text(1230, y, p.purchaseDate, TA_RIGHT | TA_BOTTOM);
        sheet.number(1405, y, "%7.2f", v.price[size_t(i)]);
        sheet.number(1605, y, "%7.2f", v.value[size_t(i)]);
        sheet.number(1815, y, "%5.2f", v.gain[size_t(i)]);
        sheet.number(1965, y, "%5.2f", v.gainPercent[size_t(i)]);
        sheet.line(150, y - 5, 1970, y - 5);
    }
    if (page != sheetCount) return;

    // Adds one blank row closed by a double line, then places the totals 80 apart: after three
    // positions at -520, -600 and -680.
    sheet.verticals(y, y + 60, {150, 210, 530, 650, 830, 1025, 1235, 1410, 1610, 1820, 1970});
    sheet.line(150, y - 5, 1970, y - 5);
    sheet.line(150, y - 10, 1970, y - 10);
    y -= 80;
    const std::pair<const char*, double> totals[] = {
        {"Summe :", v.totalValue}, {"Gewinn :", v.totalGain}, {"Gewinn :", v.totalGainPercent}};
    const char* units[] = {"DM", "DM", "%"};
    for (int k = 0; k < 3; ++k) {
        sheet.text(1660, y - 80 * k, totals[k].first, TA_RIGHT | TA_BOTTOM);
        sheet.number(1890, y - 80 * k, "%7.2f", totals[k].second);
        sheet.text(1910, y - 80 * k, units[k], TA_LEFT | TA_BOTTOM);
    }
    sheet.closingBox(y);
}
