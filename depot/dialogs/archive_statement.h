// The archive statement "Depot - Archiv: <path>": the archive records the print dialog
// selected, 38 to a sheet, with the totals of the whole selection below the last row.
#pragma once

#include <vector>

#include "depot/depot_files.h"
#include "print/print_document.h"

class DialogBase;

// The sale date "dd.mm.yyyy" as the number yyyymmdd (characters 7 to 10, 4 to 5, 1 to 2).
int32_t saleDateNumber(const char* date);

// The records of `all`, in order, whose sale date lies from `from` to `to` (both included).
std::vector<ArchiveRecord> recordsSoldBetween(const std::vector<ArchiveRecord>& all, const char* from, const char* to);

class ArchiveStatement : public PrintDocument {
public:
    // The owner's printAbort stops the job at the next sheet.
    ArchiveStatement(DialogBase& owner, const std::vector<ArchiveRecord>& selection);

    void printPage(HDC hdc, int16_t page, SIZE pageSize, RECT band, int bandFlags) override;
    bool hasNextPage() override;

    int sheetCount;

private:
    DialogBase& owner;
    const std::vector<ArchiveRecord>& selection;
    int lastSheet = 0;
};

// Prints `selection` as the archive statement "Druck Depot" on the printer device, banded
// where the device bands; nothing without a printer device.
void printArchiveStatement(DialogBase& owner, const std::vector<ArchiveRecord>& selection);
