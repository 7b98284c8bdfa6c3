#include "archive_window.h"

#include <algorithm>
#include <cstdio>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "depot/depot_costs.h"
#include "print/fonts.h"
#include "table_drawing.h"

ArchiveWindow::ArchiveWindow() : DialogBase(archiveWindowTemplateId) {}

int16_t ArchiveWindow::InitDialog() {
    SetWindowText(hwnd, currentDepotPath);
    nameDrawing(hwnd, recordTable, "Verkaufte Positionen");
    nameDrawing(hwnd, totalsBox, "Summen");
    loadArchive(currentDepotPath, header, records);
    firstVisibleRow = 0;
    visibleRows = std::min<int>(visibleTableRows, int(records.size()));
    setUpScrollBar(GetDlgItem(hwnd, scrollBar), int(records.size()));
    describeTable(GetDlgItem(hwnd, recordTable), records.size());
    return 1;
}

int16_t ArchiveWindow::Ok() {
    records.clear();
    return 1;
}

int16_t ArchiveWindow::Command(WORD id, LPARAM) {
    switch (id) {
    case IDOK:
    case IDCANCEL:
    case printButton:
    case deleteButton:
        Ok();
        // The id becomes the dialog's result, by which the caller can tell printing and deleting
        // from plain closing.
        EndDialog(hwnd, id);
        return 1;
    case IDHELP: showHelp(archiveWindowHelpContext); return 1;
    default: return 1;
    }
}

int16_t ArchiveWindow::VScroll(WORD code, LPARAM lParam) {
    const int row = scrolledRow(code, int(int16_t(LOWORD(lParam))), firstVisibleRow, int(records.size()));
    // Without a change of row there is nothing to repaint.
    if (row == firstVisibleRow) return 1;
    firstVisibleRow = row;
    SetScrollPos(GetDlgItem(hwnd, scrollBar), SB_CTL, row, TRUE);
    InvalidateRect(GetDlgItem(hwnd, recordTable), nullptr, TRUE);
    return 1;
}

int16_t ArchiveWindow::DrawItem(DRAWITEMSTRUCT* item) {
    drawWholeItem(item, [this](HDC hdc, const RECT& area, int id) {
        if (id == recordTable) drawTable(hdc, area);
        if (id == totalsBox) drawTotals(hdc, area);
    });
    return 1;
}

void ArchiveWindow::drawTable(HDC hdc, const RECT& area) {
    totals = archiveTotals(records);
    fillBand(hdc, area, 0, 20, tableGreen);
    SelectObject(hdc, smallScreenFont);
    SetTextColor(hdc, RGB(0, 0, 0));
    textAt(hdc, 25, 6, "Nr.", TA_RIGHT);
    textAt(hdc, 30, 6, "Wertpapier", TA_LEFT);
    const std::pair<int, const char*> heads[] = {{210, "Kaufkurs"},     {277, "Kaufsumme"},   {354, "Kaufdatum"},
                                                 {432, "Verkaufdatum"}, {498, "Verkaufkurs"}, {560, "Summe"},
                                                 {631, "Gewinn DM"},    {690, "Gewinn %"}};
    for (auto [x, text] : heads) textAt(hdc, x, 6, text, TA_RIGHT);
    drawBands(hdc, area, 20, 20, true);
    gridLines(hdc, area, {0, 27, 164, 215, 284, 361, 438, 500, 568, 638, 697});

    SelectObject(hdc, boldScreenFont);
    for (int k = 1; k <= visibleRows; ++k) {
        const size_t i = size_t(firstVisibleRow + k - 1);
        if (i >= records.size()) break;
        const ArchiveRecord& r = records[i];
        const int y = 6 + 20 * k;
        const double gain = saleGain(r);
        char text[40];
        SetTextColor(hdc, RGB(0, 0, 0));
        std::snprintf(text, sizeof text, "%3d", int(i + 1));
        textAt(hdc, 25, y, text, TA_RIGHT);
        textAt(hdc, 32, y, r.bought.name, TA_LEFT);
        numberAt(hdc, 213, y, "%5.2f", r.bought.purchasePrice);
        numberAt(hdc, 282, y, "%7.2f", r.bought.purchaseSum);
        textAt(hdc, 359, y, r.bought.purchaseDate, TA_RIGHT);
        textAt(hdc, 436, y, r.saleDate, TA_RIGHT);
        numberAt(hdc, 498, y, "%5.2f", r.salePrice);
        numberAt(hdc, 566, y, "%7.2f", r.saleProceeds);
        SetTextColor(hdc, gain <= 0 ? lossRed : RGB(0, 0, 0));
        numberAt(hdc, 636, y, "%5.2f", gain);
        numberAt(hdc, 695, y, "%5.2f", saleGainPercent(r));
    }
}

void ArchiveWindow::drawTotals(HDC hdc, const RECT& area) {
    totals = archiveTotals(records);
    drawBands(hdc, area, 0, 18, false);
    SelectObject(hdc, boldScreenFont);
    SetTextColor(hdc, RGB(0, 0, 0));
    textAt(hdc, 10, 5, "Umsatz", TA_LEFT);
    textAt(hdc, 10, 23, "Gewinn", TA_LEFT);
    numberAt(hdc, 140, 5, "%10.2f", totals.proceeds);
    SetTextColor(hdc, totals.gain <= 0 ? lossRed : RGB(0, 0, 0));
    numberAt(hdc, 140, 23, "%10.2f", totals.gain);
    SetTextColor(hdc, RGB(0, 0, 0));
    textAt(hdc, 150, 5, "DM", TA_LEFT);
    textAt(hdc, 150, 23, "DM", TA_LEFT);
    gridLines(hdc, area, {65, 145});
    describeTotals(GetDlgItem(hwnd, totalsBox), {{"Umsatz", totals.proceeds, "DM"}, {"Gewinn", totals.gain, "DM"}});
}
