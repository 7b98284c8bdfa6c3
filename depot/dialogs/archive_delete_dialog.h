// The dialog "Löschen im Archiv" (template 142): removes single records from the archive at
// currentDepotPath; the numbers of the records after one removed move up by one.
#pragma once

#include <vector>

#include "app/framework/dialog_base.h"
#include "depot/depot_files.h"

constexpr WORD archiveDeleteTemplateId = 142;
constexpr DWORD archiveDeleteHelpContext = 278;

class ArchiveDeleteDialog : public DialogBase {
public:
    ArchiveDeleteDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // Control ids of the template.
    static constexpr int recordList = 2000;
    static constexpr int choiceList = 106;

    DepotFileHeader header;
    std::vector<ArchiveRecord> records;
    int chosen = -1;

private:
    void fill();
    void choose();
    void remove();
};

void registerArchiveDeleteTemplate(HINSTANCE instance);
