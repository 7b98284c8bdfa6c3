#include "archive_statement.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/framework/dialog_base.h"
#include "app/state/handover.h"
#include "archive_window.h"
#include "depot/depot_costs.h"
#include "print/printer_device.h"
#include "statement_sheet.h"
#include "text/text.h"

// Cuts the pieces from fixed positions and joins them, year first, so that dates compare as
// numbers: "17.06.2024" gives "2024", "06" and "17", thus 20240617. Pieces beyond the end of a
// short text come out empty; day and month need two digits each to stand in their places.
int32_t saleDateNumber(const char* date) {
    const size_t n = strnlen(date, 10);
    auto piece = [&](size_t from, size_t to) { return std::string(date + std::min(from, n), date + std::min(to, n)); };
    return readNumber((piece(6, 10) + piece(3, 5) + piece(0, 2)).c_str());
}

// A range whose start is later than its end selects nothing.
std::vector<ArchiveRecord> recordsSoldBetween(const std::vector<ArchiveRecord>& all, const char* from, const char* to) {
    const int32_t first = saleDateNumber(from), last = saleDateNumber(to);
    std::vector<ArchiveRecord> chosen;
    for (const ArchiveRecord& r : all) {
        const int32_t sold = saleDateNumber(r.saleDate);
        if (sold >= first && sold <= last) chosen.push_back(r);
    }
    return chosen;
}

ArchiveStatement::ArchiveStatement(DialogBase& o, const std::vector<ArchiveRecord>& s)
    : PrintDocument("Druck Depot"), sheetCount(sheetCountOf(int(s.size()))), owner(o), selection(s) {}

bool ArchiveStatement::hasNextPage() { return lastSheet < sheetCount; }

void ArchiveStatement::printPage(HDC hdc, int16_t page, SIZE pageSize, RECT, int) {
    if (printerDevice) printerDevice->userAbort = owner.printAbort;
    lastSheet = page;
    StatementSheet sheet(hdc, pageSize);
    char text[200];
    sheet.head("Depot - Archiv: %s", currentDepotPath, "Blatt %d von %d", page, sheetCount, 1690);

    sheet.verticals(-200, -145, {230, 500, 660, 860, 1070, 1280, 1450, 1650, 1840});
    sheet.text(220, -160, "Nr", TA_RIGHT | TA_TOP);
    const std::pair<int, const char*> leftHeads[] = {
        {240, "Wertpapier"}, {502, "Kaufkurs"}, {670, "Kaufsumme"}, {870, "Kaufdatum"}};
    for (auto [x, head] : leftHeads) sheet.text(x, -160, head, TA_LEFT | TA_TOP);
    const std::pair<int, const char*> rightHeads[] = {
        {1275, "Verk.Datum"}, {1440, "Kurs"}, {1640, "Summe"}, {1830, "Gew.DM"}, {1960, "Gew.%"}};
    for (auto [x, head] : rightHeads) sheet.text(x, -160, head, TA_RIGHT | TA_TOP);

    const int n = int(selection.size());
    int y = -260;
    for (int i = firstRowOf(page); i < endRowOf(page, n); ++i, y -= 60) {
        const ArchiveRecord& r = selection[size_t(i)];
        sheet.verticals(y, y + 60, {150, 230, 500, 660, 860, 1070, 1280, 1450, 1650, 1840, 1970});
        std::snprintf(text, sizeof text, "%d", i + 1);
        sheet.text(220, y, text, TA_RIGHT | TA_BOTTOM);
        sheet.text(240, y, std::string(r.bought.name).substr(0, 13).c_str(), TA_LEFT | TA_BOTTOM);
        sheet.number(655, y, "%7.2f", r.bought.purchasePrice);
        sheet.number(855, y, "%7.2f", r.bought.purchaseSum);
        sheet.text(1065, y, r.bought.purchaseDate, TA_RIGHT | TA_BOTTOM);
        sheet.text(1275, y, r.saleDate, TA_RIGHT | TA_BOTTOM);
        sheet.number(1445, y, "%7.2f", r.salePrice);
        sheet.number(1645, y, "%7.2f", r.saleProceeds);
        sheet.number(1835, y, "%5.2f", saleGain(r));
        sheet.number(1965, y, "%5.1f", saleGainPercent(r));
        sheet.line(150, y - 5, 1970, y - 5);
    }
    if (page != sheetCount) return;

    const ArchiveTotals totals = archiveTotals(selection);
    sheet.verticals(y, y + 55, {150, 230, 500, 660, 860, 1070, 1280, 1450, 1650, 1840, 1970});
    sheet.line(150, y - 5, 1970, y - 5);
    sheet.line(150, y - 10, 1970, y - 10);
    y -= 80;
    sheet.text(1660, y, "Umsatz :", TA_RIGHT | TA_BOTTOM);
    sheet.text(1660, y - 80, "Gewinn :", TA_RIGHT | TA_BOTTOM);
    sheet.number(1890, y, "%10.2f", totals.proceeds);
    sheet.number(1890, y - 80, "%10.2f", totals.gain);
    sheet.text(1910, y, "DM", TA_LEFT | TA_BOTTOM);
    sheet.text(1910, y - 80, "DM", TA_LEFT | TA_BOTTOM);
    sheet.closingBox(y);
}

void printArchiveStatement(DialogBase& owner, const std::vector<ArchiveRecord>& selection) {
    if (!printerDevice) return;
    ArchiveStatement statement(owner, selection);
    statement.banding = 1;
    printerDevice->print(&statement);
}
