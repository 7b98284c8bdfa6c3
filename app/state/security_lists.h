// The three selection lists of a security — exchange (list 100), market (102) and security
// (104) — with the choice line (106), as the selection box and the buy dialog show them. One
// object per open dialog holds the chosen exchange's tables and its open data file; the choice
// itself, its quote series and the last-choice indices go to `currentSecurity`, so that every
// later dialog with these lists opens on the last choice.
//
// The dialog calls start() from InitDialog, command() from Command for its list notifications,
// and release() from its Ok slot. The lists disable the dialog's OK button until a security is
// chosen; the dialog enables it again when command() reports a chosen security.
#pragma once

#include <cstdint>
#include <vector>

#include "quotes/database/data_file.h"
#include "quotes/database/exchange_table.h"
#include "win/resources.h"
#include "win/windows.h"

class SecurityLists {
public:
    static constexpr int exchangeList = 100;
    static constexpr int marketList = 102;
    static constexpr int securityList = 104;
    static constexpr int choiceLine = 106;

    // What the lists hold: nothing, the exchange table, or also one exchange's data.
    enum class Loaded { nothing, exchanges, exchangeData };

    // Frees the series of an earlier choice, reads \kq_daten\bp_daten.qxs into list 100 and
    // opens on the last choice when `currentSecurity.restoreChoice` is set (highlighting the
    // security without choosing it), else on the first exchange and market. False when the
    // exchange table cannot be read: the message is shown and the caller ends the program.
    bool start(HWND dialog);

    // A notification of one of the lists (only "selection changed" acts). True when `id` is
    // one of the three lists.
    bool command(WORD id, WORD code);

    // True once a security was chosen in this dialog (and not emptied by a later change).
    bool securityChosen() const { return chosen; }

    Loaded loaded() const { return state; }

    // Frees the tables and closes the data file; the series stays with currentSecurity.
    void release();

private:
    void releaseExchange();
    void loadExchange();
    void fillSecurities();
    void chooseSecurity();
    void enableOk(bool enable);

    struct Shown {
        char name[21];
        char marketCode[5];
        int16_t number;
    };

    HWND dialog = 0;
    Loaded state = Loaded::nothing;
    bool chosen = false;
    ExchangeTable exchanges;
    DataFileReader file;
    DataTables tables;
    std::vector<Shown> shown;
    std::vector<Price> row;
};

// Frees the quote series of currentSecurity (the next selection replaces it; the program's end
// frees the last one).
void freeCurrentSeries();

// The quote series of a price row: every day with keepEmptyDays, else only the days with a
// price, oldest first. `points` has room for dates.size() points; the count is returned, or -1
// (and nothing) when a date of the table is damaged: negative, or a year beyond four digits.
int buildSeries(const std::vector<PackedDate>& dates, const std::vector<Price>& prices, bool keepEmptyDays,
                SeriesPoint* points);

// The frames and lists of a dialog template with the selection lists (the exchange and market
// lists in the upper left, the security list down the right side of a dialog 318 units wide),
// followed by the dialog's own `items`: one layout for every dialog
// that offers them.
std::vector<DialogItem> withSecurityLists(std::vector<DialogItem> items);
