// The depot archive window (template 141): the sales recorded in the archive at
// currentDepotPath with purchase and sale data and the gain of each, and the totals. It ends
// with "Drucken" (2100) or "Löschen" (2102) so that the dispatcher runs that dialog and opens
// the window again.
#pragma once

#include <vector>

#include "app/framework/dialog_base.h"
#include "depot/depot_costs.h"
#include "depot/depot_files.h"

constexpr WORD archiveWindowTemplateId = 141;
constexpr DWORD archiveWindowHelpContext = 296;

class ArchiveWindow : public DialogBase {
public:
    ArchiveWindow();

    int16_t InitDialog() override;
    int16_t Ok() override;
    int16_t Command(WORD id, LPARAM lParam) override;
    int16_t VScroll(WORD code, LPARAM lParam) override;
    int16_t DrawItem(DRAWITEMSTRUCT* item) override;

    // Control ids of the template.
    static constexpr int recordTable = 2020;
    static constexpr int totalsBox = 2022;
    static constexpr int scrollBar = 2010;
    static constexpr int printButton = 2100;
    static constexpr int deleteButton = 2102;

    DepotFileHeader header;
    std::vector<ArchiveRecord> records;
    ArchiveTotals totals;
    int firstVisibleRow = 0;
    int visibleRows = 0;

private:
    void drawTable(HDC hdc, const RECT& area);
    void drawTotals(HDC hdc, const RECT& area);
};

void registerArchiveWindowTemplate(HINSTANCE instance);
