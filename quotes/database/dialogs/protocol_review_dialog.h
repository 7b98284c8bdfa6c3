// "Ü-Protokoll": the transfer protocol of one exchange, its missing securities ("Fehlbestand")
// and the names the database does not know ("Neuzugang"), settled one entry at a time: a new
// name added as a security, a missing security deleted, or a missing security renamed to a new
// name (its depot positions follow). Every action is on disk when OK returns; the dialog stays
// open for the next entry.
#pragma once

#include <cstdint>
#include <string>

#include "app/framework/dialog_base.h"
#include "quotes/database/data_file_replace.h"
#include "quotes/database/exchange_table.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"

constexpr WORD protocolReviewTemplateId = 110;
constexpr DWORD protocolReviewHelpContext = 292;

class ProtocolReviewDialog : public DialogBase {
public:
    ProtocolReviewDialog();

    int16_t InitDialog() override;
    int16_t Ok() override;  // releases the protocol tables, for OK and Cancel alike
    int16_t Command(WORD id, LPARAM lParam) override;

    // Control ids of the template.
    static constexpr int newList = 2100;
    static constexpr int missingList = 2102;
    static constexpr int newAction = 2110;
    static constexpr int renameAction = 2112;
    static constexpr int deleteAction = 2114;
    static constexpr int lockButton = 2116;
    static constexpr int chosenMissing = 2120;
    static constexpr int chosenNew = 2122;
    static constexpr int chosenMissingLabel = 2126;
    static constexpr int chosenNewLabel = 2128;
    static constexpr int exchangeList = 2130;
    static constexpr int exchangeLine = 2132;

private:
    enum class Action { none, add, remove, rename };

    void chooseExchange(int index);
    void toggleLock();
    void chooseAction(Action chosen);
    void chooseNewEntry(int index);
    void chooseMissingEntry(int index);
    void perform();
    void addChosen();
    void deleteChosen();
    void renameChosen();
    void tellStale();
    bool rewritten(ReplaceResult result);
    void settleNew();
    void settleMissing();
    void fillNewList();
    void fillMissingList();
    void updateOk();

    ExchangeTable exchanges;
    ExchangePaths paths;
    bool unlocked = false;
    bool loaded = false;
    Action action = Action::none;
    bool missingChosen = false, newChosen = false;
    int16_t currentPosition = 0;
    MissingFile missing;
    NewNamesFile newNames;
    MissingRecord chosenMissingRecord;
    NewNameRecord chosenNewRecord;
};

void registerProtocolReviewTemplate(HINSTANCE instance);
