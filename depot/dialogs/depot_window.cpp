/*
 * Loads or creates the depot at currentDepotPath, values its positions and paints them with their
 * totals into two owner-drawn buttons. InitDialog calls open(), which fills header, positions and
 * valuation; painting, scrolling and the statement then read these members, and Ok() empties
 * positions and valuation before the window ends. Both are read with the same row index, so they
 * have to be filled and cleared together. Kauf, Verkauf and Kosten end the dialog with their own
 * id as its result, and the next InitDialog reads the file anew.
 */
#include "depot_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "app/state/last_day.h"
#include "depot_statement.h"
#include "print/fonts.h"
#include "print/printer_device.h"
#include "quotes/database/data_file.h"
#include "quotes/database/exchange_table.h"
#include "table_drawing.h"
#include "text/text.h"

ExchangePrices lastDayPrices() {
    ExchangeTable exchanges;
    readExchangeTable(exchangeTablePath, exchanges);
    const LastDayTable* const tables[3] = {&lastDayTables[0], &lastDayTables[1], &lastDayTables[2]};
    return storedExchangePrices(tables, exchanges);
}

DepotWindow::DepotWindow() : DialogBase(depotWindowTemplateId) {}

// GetDlgItem returns the first child with an id, here the scroll bar. The walk over the children
// therefore looks for the other window with id 2010, and returns 0 when there is none.
HWND DepotWindow::printButtonWindow() const {
    HWND bar = GetDlgItem(hwnd, scrollBar);
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == printButton && child != bar) return child;
    return 0;
}

int16_t DepotWindow::InitDialog() {
    SetWindowText(hwnd, currentDepotPath);
    nameDrawing(hwnd, positionTable, "Positionen");
    nameDrawing(hwnd, totalsBox, "Summen");
    // Has to run before the lines below, since the number of visible rows and the scroll range are
    // taken from positions.
    open();
    firstVisibleRow = 0;
    visibleRows = std::min<int>(visibleTableRows, int(positions.size()));
    setUpScrollBar(GetDlgItem(hwnd, scrollBar), int(positions.size()));
    printing = 0;
    printAbort = 0;
    return 1;
}

void DepotWindow::open() {
    // The members start out empty because the branch for a new depot loads nothing: its window
    // then shows no rows and offers neither selling nor printing.
    header = DepotFileHeader{};
    positions.clear();
    valuation = DepotValuation{};
    bool buying = true;
    if (depotOpenMode == newDepotMode) {
        // No purchase can go into a file that is not there.
        if (!createDepot(currentDepotPath, currentCosts)) {
            showMessage(currentDepotPath, missingFileCaption, MB_OK | MB_ICONSTOP);
            buying = false;
        }
    } else {
        CostSettings fileCosts;
        // The file's costs go through a local variable, so currentCosts changes only when the load
        // succeeds. The valuation below uses currentCosts and must therefore come after this line.
        if (loadDepot(currentDepotPath, header, fileCosts, positions)) currentCosts = fileCosts;
        valuation = valueDepot(positions, currentCosts, lastDayPrices());
    }
    const bool held = !positions.empty();
    describeTable(GetDlgItem(hwnd, positionTable), positions.size());
    // Buying stops at maxPositions: with 98 positions the button is enabled, with 99 it is not. It
    // is also disabled when the new depot's file could not be created.
    EnableWindow(GetDlgItem(hwnd, buyButton), buying && positions.size() < size_t(maxPositions));
    EnableWindow(GetDlgItem(hwnd, sellButton), held);
    EnableWindow(printButtonWindow(), held);
}

int16_t DepotWindow::Ok() {
    positions.clear();
    valuation = DepotValuation{};
    return 1;
}

int16_t DepotWindow::Command(WORD id, LPARAM lParam) {
    // During a print, Cancel ends the job and not the window: it clears printing and sets
    // printAbort. Other commands are swallowed, because closing the window would clear the
    // positions the statement is still reading.
    if (printing == 1) {
        if (id == IDCANCEL) printing = 0, printAbort = 1;
        return 1;
    }
    switch (id) {
    case IDOK:
    case IDCANCEL:
    case buyButton:
    case sellButton:
    case costsButton:
        // Called directly, so that Cancel and the three buttons release the positions just as OK
        // does. The id passed to EndDialog tells the caller which button was pressed.
        Ok();
        EndDialog(hwnd, id);
        return 1;
    case printButton:
        // The scroll bar has the same id, so the id alone does not prove a click on Drucken; the
        // sender's window handle in the low word of lParam decides.
        if (HWND(LOWORD(lParam)) == printButtonWindow()) printStatement();
        return 1;
    case IDHELP: showHelp(depotWindowHelpContext); return 1;
    default: return 1;
    }
}

void DepotWindow::printStatement() {
    printing = 1;
    printAbort = 0;
    if (printerDevice) {
        // The statement holds a reference to this window and lives only in this block, so print()
        // has to be finished with it when it returns. Without a printer device nothing is printed
        // and the flags are simply reset.
        DepotStatement statement(*this);
        statement.banding = 1;
        printerDevice->print(&statement);
    }
    printing = 0;
}

int16_t DepotWindow::VScroll(WORD code, LPARAM lParam) {
    HWND bar = GetDlgItem(hwnd, scrollBar);
    const int row = scrolledRow(code, int(int16_t(LOWORD(lParam))), firstVisibleRow, int(positions.size()));
    // A scroll that leaves the first row where it was, as at either end of the list, needs no
    // repaint of the table.
    if (row == firstVisibleRow) return 1;
    firstVisibleRow = row;
    SetScrollPos(bar, SB_CTL, row, TRUE);
    InvalidateRect(GetDlgItem(hwnd, positionTable), nullptr, TRUE);
    return 1;
}

int16_t DepotWindow::DrawItem(DRAWITEMSTRUCT* item) {
    drawWholeItem(item, [this](HDC hdc, const RECT& area, int id) {
        if (id == positionTable) drawTable(hdc, area);
        if (id == totalsBox) drawTotals(hdc, area);
    });
    return 1;
}

void DepotWindow::drawTable(HDC hdc, const RECT& area) {
    fillBand(hdc, area, 0, 20, tableGreen);
    SelectObject(hdc, smallScreenFont);
    SetTextColor(hdc, RGB(0, 0, 0));
    textAt(hdc, 20, 6, "Nr.", TA_RIGHT);
    textAt(hdc, 28, 6, "Wertpapier", TA_LEFT);
    const std::pair<int, const char*> heads[] = {{188, "Stück"},     {262, "Kaufkurs"}, {339, "Kaufsumme"},
                                                 {416, "Kaufdatum"}, {479, "Kurs"},     {556, "Summe"},
                                                 {631, "Gewinn DM"}, {690, "Gewinn %"}, {720, "BP"}};
    for (auto [x, text] : heads) textAt(hdc, x, 6, text, TA_RIGHT);
    drawBands(hdc, area, 20, 20, true);
    gridLines(hdc, area, {0, 22, 149, 200, 274, 351, 428, 491, 568, 638, 697});

    SelectObject(hdc, boldScreenFont);
    for (int k = 1; k <= visibleRows; ++k) {
        // Row k of the screen shows position firstVisibleRow + k - 1: scrolled down by 3, the
        // first row shows index 3, numbered 4. The check against the size matters because Ok()
        // clears positions but leaves visibleRows as it was.
        const size_t i = size_t(firstVisibleRow + k - 1);
        if (i >= positions.size()) break;
        const DepotPosition& p = positions[i];
        // The head takes the first 20 pixels and each row another 20, with the text 6 below the
        // row's top: row 1 is written at 26, row 2 at 46.
        const int y = 6 + 20 * k;
        char text[40];
        SetTextColor(hdc, RGB(0, 0, 0));
        std::snprintf(text, sizeof text, "%d", int(i + 1));
        textAt(hdc, 20, y, text, TA_RIGHT);
        textAt(hdc, 25, y, p.name, TA_LEFT);
        std::snprintf(text, sizeof text, "%ld", long(p.quantity));
        textAt(hdc, 198, y, text, TA_RIGHT);
        numberAt(hdc, 272, y, "%7.2f", p.purchasePrice);
        numberAt(hdc, 349, y, "%7.2f", p.purchaseSum);
        textAt(hdc, 426, y, p.purchaseDate, TA_RIGHT);
        numberAt(hdc, 489, y, "%7.2f", valuation.price[i]);
        numberAt(hdc, 566, y, "%7.2f", valuation.value[i]);
        // A gain of exactly zero is drawn in the loss colour too. The colour holds for both gain
        // columns and is set back to black for the exchange.
        SetTextColor(hdc, valuation.gain[i] <= 0 ? lossRed : RGB(0, 0, 0));
        numberAt(hdc, 636, y, "%5.2f", valuation.gain[i]);
        numberAt(hdc, 695, y, "%5.2f", valuation.gainPercent[i]);
        SetTextColor(hdc, RGB(0, 0, 0));
        // Takes at most two characters of the market code and adds the terminator itself. When the
        // first is already the terminator the second is not read, and the column stays blank.
        const char exchange[3] = {p.marketCode[0], p.marketCode[0] ? p.marketCode[1] : '\0', '\0'};
        textAt(hdc, 721, y, exchange, TA_RIGHT);
    }
}

void DepotWindow::drawTotals(HDC hdc, const RECT& area) {
    drawBands(hdc, area, 0, 18, false);
    SelectObject(hdc, boldScreenFont);
    SetTextColor(hdc, RGB(0, 0, 0));
    textAt(hdc, 10, 5, "Summe", TA_LEFT);
    textAt(hdc, 10, 23, "Gewinn", TA_LEFT);
    textAt(hdc, 10, 41, "Gewinn", TA_LEFT);
    numberAt(hdc, 140, 5, "%10.2f", valuation.totalValue);
    SetTextColor(hdc, valuation.totalGain <= 0 ? lossRed : RGB(0, 0, 0));
    numberAt(hdc, 140, 23, "%10.2f", valuation.totalGain);
    numberAt(hdc, 140, 41, "%10.2f", valuation.totalGainPercent);
    SetTextColor(hdc, RGB(0, 0, 0));
    textAt(hdc, 150, 5, "DM", TA_LEFT);
    textAt(hdc, 150, 23, "DM", TA_LEFT);
    textAt(hdc, 150, 41, "%", TA_LEFT);
    gridLines(hdc, area, {65, 145});
    // Gives the totals box the same three figures as text, renewed with each painting so that they
    // match what is drawn.
    describeTotals(GetDlgItem(hwnd, totalsBox), {{"Summe", valuation.totalValue, "DM"},
                                                 {"Gewinn", valuation.totalGain, "DM"},
                                                 {"Gewinn", valuation.totalGainPercent, "%"}});
}
