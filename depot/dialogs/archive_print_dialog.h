// The dialog "Druck aus Archiv" (template 144): prints the archive statement of every record
// of the archive at currentDepotPath, or of those sold within a date range. It stays open
// after each print.
#pragma once

#include <vector>

#include "app/framework/dialog_base.h"
#include "depot/depot_files.h"

constexpr WORD archivePrintTemplateId = 144;

class ArchivePrintDialog : public DialogBase {
public:
    ArchivePrintDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // Control ids of the template.
    static constexpr int allBox = 2040;
    static constexpr int byDateBox = 2000;
    static constexpr int fromField = 2010;
    static constexpr int toField = 2020;

    std::vector<ArchiveRecord> selection;

private:
    void showDates(bool enabled);
    void print();
};

void registerArchivePrintTemplate(HINSTANCE instance);
