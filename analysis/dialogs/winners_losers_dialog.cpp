/*
 * Lists the securities of one exchange that gained or lost, sorted by name or by value. Choosing
 * an exchange starts a chain: old data is dropped, the securities are read, then the winners and
 * losers are matched against them, and at last both lists are sorted and shown. Three flags record
 * how far the chain got, and a click on a sort box re-sorts only when all three are set. The
 * exchange table itself is read once, in InitDialog.
 */
#include "winners_losers_dialog.h"

#include <string>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"

namespace {

// Goes in at index 0, ahead of entries already in the box.
void insertNumber(HWND dialog, int id, int value) {
    const std::string text = std::to_string(value);
    SendDlgItemMessage(dialog, id, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Emptied first, because sortAndShow fills the same list again after each change of order.
void fill(HWND dialog, int id, const std::vector<analysis::Mover>& list) {
    SendDlgItemMessage(dialog, id, LB_RESETCONTENT, 0, 0);
    for (const analysis::Mover& m : list) {
        const std::string line = analysis::moverLine(m);
        SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

}  // namespace

WinnersLosersDialog::WinnersLosersDialog() : DialogBase(winnersLosersTemplateId) {}

int16_t WinnersLosersDialog::InitDialog() {
    tablesLoaded = winnersLoaded = losersLoaded = false;
    checkButton(hwnd, nameBox, false);
    // Sorting by value is the starting order; sortAndShow reads it from this box.
    checkButton(hwnd, valueBox, true);
    if (readExchangeTable(exchangeTablePath, exchanges) == ReadResult::notOpened) {
        showMessage(exchangeTablePath, missingFileCaption, MB_OK | MB_ICONSTOP);
    } else {
        for (const ExchangeEntry& e : exchanges.entries)
            SendDlgItemMessage(hwnd, exchangeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.displayName));
    }
    int16_t tabStop = 40;
    for (int list : {winnersList, losersList})
        SendDlgItemMessage(hwnd, list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    return 1;
}

// Drops the loaded data and clears the flags. It serves both as the reset before another exchange
// is read and as the step before closing, where its result of 1 lets Command end the dialog.
int16_t WinnersLosersDialog::Ok() {
    securities.clear();
    winners.clear();
    losers.clear();
    tablesLoaded = winnersLoaded = losersLoaded = false;
    return 1;
}

// Reads a protocol file of changes into `list` and shows its count; false (with the message)
// when the file cannot be opened.
bool WinnersLosersDialog::loadChanges(const std::string& path, std::vector<analysis::Mover>& list, int countLine) {
    ChangeFile changes;
    if (readChangeFile(path.c_str(), changes) == ReadResult::notOpened) {
        showMessage(path.c_str(), missingFileCaption, MB_OK);
        return false;
    }
    // Needs securities to be filled already, so chooseExchange reads the data file before it calls
    // this.
    list = analysis::movers(securities, changes);
    insertNumber(hwnd, countLine, int(list.size()));
    return true;
}

void WinnersLosersDialog::chooseExchange() {
    // Resets before the first possible return, so that after a failed load the flags cannot vouch
    // for data of the previous exchange.
    Ok();
    const LRESULT index = SendDlgItemMessage(hwnd, exchangeList, LB_GETCURSEL, 0, 0);
    // Without a selection LB_GETCURSEL gives LB_ERR, which is -1; the sign is tested before the
    // cast to an unsigned size.
    if (index < 0 || size_t(index) >= exchanges.entries.size()) return;
    const ExchangeEntry& exchange = exchanges.entries[size_t(index)];
    SendDlgItemMessage(hwnd, choiceLine, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(exchange.displayName));
    const ExchangePaths paths = exchangePaths(exchange);
    DataFileReader file;
    if (file.open(paths.dataFile.c_str()) == ReadResult::notOpened) {
        showMessage(paths.dataFile.c_str(), missingFileCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    // The tables are taken while the file is still open, and loadChanges below matches against
    // them.
    securities = analysis::byNumber(file.takeTables().securities);
    file.close();
    tablesLoaded = true;
    winnersLoaded = loadChanges(paths.winnersFile, winners, winnersCount);
    // A missing winners file ends the chain here: the losers are not read, and losersLoaded stays
    // false from the reset.
    if (!winnersLoaded) return;
    losersLoaded = loadChanges(paths.losersFile, losers, losersCount);
    if (!losersLoaded) return;
    sortAndShow();
}

void WinnersLosersDialog::sortAndShow() {
    // Only the value box is asked, so the order is by name whenever it is off, even if both boxes
    // are.
    const analysis::MoverOrder order =
        IsDlgButtonChecked(hwnd, valueBox) ? analysis::MoverOrder::value : analysis::MoverOrder::name;
    analysis::sortMovers(winners, order, true);
    analysis::sortMovers(losers, order, false);
    fill(hwnd, winnersList, winners);
    fill(hwnd, losersList, losers);
}

// The clicked box has toggled itself; the other one goes off.
void WinnersLosersDialog::clickSortBox(int, int other) {
    checkButton(hwnd, other, false);
    // Before a complete load there is nothing to sort; the boxes still change, and the next
    // sortAndShow reads them.
    if (tablesLoaded && winnersLoaded && losersLoaded) sortAndShow();
}

int16_t WinnersLosersDialog::Command(WORD id, LPARAM lParam) {
    switch (id) {
    case exchangeList:
        // The notification code is in the high word of lParam; other notifications from the list
        // are ignored.
        if (HIWORD(lParam) == LBN_SELCHANGE) chooseExchange();
        return 1;
    case nameBox:
        if (HIWORD(lParam) == BN_CLICKED) clickSortBox(nameBox, valueBox);
        return 1;
    case valueBox:
        if (HIWORD(lParam) == BN_CLICKED) clickSortBox(valueBox, nameBox);
        return 1;
    case IDOK:
        if (Ok()) EndDialog(hwnd, dialogOk);
        return 1;
    case IDCANCEL:
        if (Ok()) EndDialog(hwnd, dialogCancel);
        return 1;
    case IDHELP: showHelp(winnersLosersHelpContext); return 1;
    default: return 1;
    }
}
