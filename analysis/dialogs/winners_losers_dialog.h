// "Tagesgewinner /-verlierer": the securities of one exchange whose price rose or fell with the
// latest transfer, with their change in percent, sorted by name or by value.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/winners_losers.h"
#include "app/framework/dialog_base.h"
#include "quotes/database/exchange_table.h"

constexpr WORD winnersLosersTemplateId = 126;
constexpr DWORD winnersLosersHelpContext = 293;

class WinnersLosersDialog : public DialogBase {
public:
    WinnersLosersDialog();

    int16_t InitDialog() override;
    int16_t Ok() override;  // releases the loaded tables, for OK and Cancel alike
    int16_t Command(WORD id, LPARAM lParam) override;

    static constexpr int exchangeList = 100;
    static constexpr int choiceLine = 106;
    static constexpr int winnersList = 1000, losersList = 1002;
    static constexpr int winnersCount = 6000, losersCount = 6002;
    static constexpr int nameBox = 1500, valueBox = 1502;

private:
    void chooseExchange();
    bool loadChanges(const std::string& path, std::vector<analysis::Mover>& list, int countLine);
    void sortAndShow();
    void clickSortBox(int clicked, int other);

    ExchangeTable exchanges;
    std::vector<SecurityEntry> securities;  // by number
    std::vector<analysis::Mover> winners, losers;
    bool tablesLoaded = false, winnersLoaded = false, losersLoaded = false;
};

void registerWinnersLosersTemplate(HINSTANCE instance);
