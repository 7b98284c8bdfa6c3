// The depot statement "Wertpapierdepot: <path>": the depot window's positions with their
// values, 38 to a sheet, the totals below the last row. It reads the open depot window, which
// accepts only Cancel while it prints.
#pragma once

#include "print/print_document.h"

class DepotWindow;

class DepotStatement : public PrintDocument {
public:
    explicit DepotStatement(DepotWindow& window);

    void printPage(HDC hdc, int16_t page, SIZE pageSize, RECT band, int bandFlags) override;
    bool hasNextPage() override;

    int sheetCount;

private:
    DepotWindow& window;
    int lastSheet = 0;
};
