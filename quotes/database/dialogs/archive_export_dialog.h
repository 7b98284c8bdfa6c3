// "Export in Archiv": one calendar year of an exchange's data file copied into that year's
// archive \kq_daten\<dir>\archiv\<xx>_<yyyy>.arh, with the tables of the day whole. The data
// file of the chosen exchange stays open from its choice until another exchange is chosen or
// the dialog closes, so several years can be exported one after the other.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/framework/dialog_base.h"
#include "quotes/database/archive_files.h"
#include "quotes/database/exchange_table.h"

constexpr WORD archiveExportTemplateId = 116;
constexpr DWORD archiveExportHelpContext = 262;

// The program ends with this status when the exchange table is missing.
constexpr int archiveExportExitStatus = 0;

class ArchiveExportDialog : public DialogBase {
public:
    ArchiveExportDialog();

    int16_t InitDialog() override;
    int16_t Ok() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // Control ids of the template.
    static constexpr int exchangeList = 2000;
    static constexpr int yearList = 2002;
    static constexpr int chosenYear = 2004;
    static constexpr int progressBar = 600;

    // For whoever follows the export (after each row and its bar), e.g. a picture of it.
    std::function<void(int done, int total)> rowWritten;

private:
    void chooseExchange(int index);
    void chooseYear(int line);
    void exportYear();

    ExchangeTable exchanges;
    DataFileReader data;
    bool dataOpen = false;
    std::vector<YearRange> years;
    int chosen = -1;  // index into years
    std::string archivePrefix, archivePath;
};

void registerArchiveExportTemplate(HINSTANCE instance);
