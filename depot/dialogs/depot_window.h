// The depot window (template 134): the positions of the depot at currentDepotPath valued at
// the last-day prices, with the totals below. It ends with the button pressed ("Kauf" 2002,
// "Verkauf" 2004, "Kosten" 2006) so that the dispatcher runs that dialog and opens the window
// again; "Drucken" prints the depot statement while the window stays open.
#pragma once

#include <vector>

#include "app/framework/dialog_base.h"
#include "depot/depot_costs.h"
#include "depot/depot_files.h"

constexpr WORD depotWindowTemplateId = 134;
constexpr DWORD depotWindowHelpContext = 275;

class DepotWindow : public DialogBase {
public:
    DepotWindow();

    int16_t InitDialog() override;
    int16_t Ok() override;
    int16_t Command(WORD id, LPARAM lParam) override;
    int16_t VScroll(WORD code, LPARAM lParam) override;
    int16_t DrawItem(DRAWITEMSTRUCT* item) override;

    // Control ids of the template; the scroll bar and "Drucken" share 2010.
    static constexpr int positionTable = 2020;
    static constexpr int totalsBox = 2022;
    static constexpr int scrollBar = 2010;
    static constexpr int buyButton = 2002;
    static constexpr int sellButton = 2004;
    static constexpr int costsButton = 2006;
    static constexpr int printButton = 2010;
    static constexpr int maxPositions = 99;

    // The button "Drucken", which GetDlgItem cannot tell from the scroll bar.
    HWND printButtonWindow() const;

    DepotFileHeader header;
    std::vector<DepotPosition> positions;
    DepotValuation valuation;
    int firstVisibleRow = 0;
    int visibleRows = 0;

private:
    void open();
    void drawTable(HDC hdc, const RECT& area);
    void drawTotals(HDC hdc, const RECT& area);
    void printStatement();
};

// The last-day tables of the run, for the valuation, with the exchanges' data files for the
// securities the latest transfer had no price for.
ExchangePrices lastDayPrices();

void registerDepotWindowTemplate(HINSTANCE instance);
