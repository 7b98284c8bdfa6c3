// "Import aus Archiv": every yearly archive of an exchange, oldest first, joined into the data
// file \kq_daten\<dir>\archiv\<xx>_daten.qxs (by way of the work file <xx>_temp.arh there).
// Rows are matched by security number; the exchange's own data file is never touched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/framework/dialog_base.h"
#include "quotes/database/archive_files.h"
#include "quotes/database/exchange_table.h"

constexpr WORD archiveImportTemplateId = 118;
constexpr DWORD archiveImportHelpContext = 263;

class ArchiveImportDialog : public DialogBase {
public:
    ArchiveImportDialog();

    int16_t InitDialog() override;
    int16_t Ok() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // Control ids of the template.
    static constexpr int exchangeList = 2500;
    static constexpr int chosenExchange = 2502;
    static constexpr int progressBar = 600;

    // For whoever follows the join (after each row and its bar), e.g. a picture of it.
    std::function<void(int done, int total)> rowWritten;

private:
    void chooseExchange(int index);
    void importArchives();
    void tellFailure(const ArchiveJoinResult& result);

    ExchangeTable exchanges;
    std::string archiveDirectory, prefix;
    std::vector<std::string> names;  // the archives of the chosen exchange, oldest year first
};

void registerArchiveImportTemplate(HINSTANCE instance);
