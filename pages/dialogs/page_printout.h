// The printout of stored teletext pages: one page large on a sheet, or six pages to a sheet
// in two columns of three boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print/print_document.h"

class DialogBase;

// 0 the page in memory, 1 all stored pages, 2 all subpages of one page.
extern int16_t pagePrintMode;

class PagePrintout : public PrintDocument {
public:
    // `names`: the page files of modes 1 and 2, sorted. The owner's printAbort is handed to
    // the printer on every sheet, so that its Cancel stops the job.
    PagePrintout(const char* title, DialogBase& owner, int16_t mode, std::vector<std::string> names);

    void printPage(HDC hdc, int16_t page, SIZE pageSize, RECT band, int bandFlags) override;
    bool hasNextPage() override;

    static constexpr int pagesPerSheet = 6;
    int16_t sheets() const { return sheetCount; }

private:
    // Each gives back the font that was selected before.
    HGDIOBJ printSix(HDC hdc, int sheet);
    HGDIOBJ printOne(HDC hdc);

    DialogBase& owner;
    int16_t mode;
    std::vector<std::string> names;
    std::vector<bool> reported;  // a missing file is told once, not once per band
    int16_t sheetCount;
    int16_t lastSheet = 0;
};
