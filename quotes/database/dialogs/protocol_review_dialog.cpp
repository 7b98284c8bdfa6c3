/*
 * Settles the entries of an exchange's transfer protocol against its data file. Picking an
 * exchange loads its missing and new entries into two lists; once the lock is off and an action is
 * chosen, each pick copies a record into the dialog and updateOk decides whether OK may be
 * pressed. perform then has the data file rewritten through its backup, and only when that
 * succeeds does a settle step drop the entry and write the protocol file. The action and the picks
 * are shared state, so a change of action, lock or exchange drops the picks.
 */
#include "protocol_review_dialog.h"

#include <cstdio>
#include <cstring>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/data_file_rewrite.h"
#include "app/state/handover.h"
#include "depot/security_positions.h"
#include "quotes/database/protocol_review.h"
#include "records/byte_order.h"
#include "win/dos.h"

namespace {

// Without the exchange table or a protocol file the review cannot go on.
constexpr int protocolReviewExitStatus = 1;
constexpr const char* depotFolder = "\\kq_daten\\depot\\";

// Does not come back, so the code after a call may count on the file having been read or written.
[[noreturn]] void endWithMissingFile(const std::string& path) {
    showMessage(path.c_str(), missingFileCaption, MB_OK);
    dos::exit(protocolReviewExitStatus);
}

void emptyList(HWND dialog, int id) { SendDlgItemMessage(dialog, id, LB_RESETCONTENT, 0, 0); }

void showAlone(HWND dialog, int id, const char* line) {
    emptyList(dialog, id);
    SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
}

void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

// LB_GETCURSEL gives LB_ERR, which is -1, when no line is selected; the choose methods turn such
// an index away before they use it.
int selection(HWND dialog, int id) { return int(SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0)); }

}  // namespace

ProtocolReviewDialog::ProtocolReviewDialog() : DialogBase(protocolReviewTemplateId) {}

// Starts locked: the three actions stay disabled until toggleLock, and OK until updateOk finds a
// complete choice.
int16_t ProtocolReviewDialog::InitDialog() {
    for (int id : {int(IDOK), newAction, renameAction, deleteAction, chosenMissingLabel, chosenNewLabel})
        enable(hwnd, id, false);
    unlocked = loaded = missingChosen = newChosen = false;
    action = Action::none;
    if (readExchangeTable(exchangeTablePath, exchanges) == ReadResult::notOpened) {
        showMessage("1.Datei kann nicht geöffnet werden!", defaultCaption, MB_OK | MB_ICONSTOP);
        dos::exit(protocolReviewExitStatus);
    }
    // The lines have to keep the table's order because chooseExchange takes the line number as the
    // index into entries; a sorted list box would pick the wrong exchange.
    for (const ExchangeEntry& entry : exchanges.entries)
        SendDlgItemMessage(hwnd, exchangeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.displayName));
    return 1;
}

// Empties both tables, before the next exchange is loaded and before Cancel closes; the constant 1
// lets Cancel go on to EndDialog.
int16_t ProtocolReviewDialog::Ok() {
    missing = MissingFile{};
    newNames = NewNamesFile{};
    loaded = false;
    return 1;
}

int16_t ProtocolReviewDialog::Command(WORD id, LPARAM lParam) {
    const WORD code = HIWORD(lParam);
    switch (id) {
    case exchangeList:
        if (code == LBN_SELCHANGE) chooseExchange(selection(hwnd, exchangeList));
        return 1;
    case newList:
        if (code == LBN_SELCHANGE && unlocked) chooseNewEntry(selection(hwnd, newList));
        return 1;
    case missingList:
        if (code == LBN_SELCHANGE && unlocked) chooseMissingEntry(selection(hwnd, missingList));
        return 1;
    case newAction: chooseAction(Action::add); return 1;
    case renameAction: chooseAction(Action::rename); return 1;
    case deleteAction: chooseAction(Action::remove); return 1;
    case lockButton: toggleLock(); return 1;
    case IDOK: perform(); return 1;
    case IDCANCEL:
        if (Ok()) EndDialog(hwnd, dialogOk);
        return 1;
    case IDHELP: showHelp(protocolReviewHelpContext); return 1;
    default: return 1;
    }
}

void ProtocolReviewDialog::chooseExchange(int index) {
    if (index < 0 || index >= int(exchanges.entries.size())) return;
    const ExchangeEntry& entry = exchanges.entries[size_t(index)];
    SendDlgItemMessage(hwnd, exchangeLine, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(entry.displayName));
    emptyList(hwnd, missingList);
    emptyList(hwnd, newList);
    // Has to run before loaded is set, because Ok clears that flag along with the old tables.
    Ok();
    loaded = true;
    // A choice made in another exchange's protocol must not act on this one's data file.
    missingChosen = newChosen = false;
    emptyList(hwnd, chosenMissing);
    emptyList(hwnd, chosenNew);
    enable(hwnd, IDOK, false);
    paths = exchangePaths(entry);
    if (readMissingFile(paths.missingFile.c_str(), missing) == ReadResult::notOpened)
        endWithMissingFile(paths.missingFile);
    if (readNewNamesFile(paths.newNamesFile.c_str(), newNames) == ReadResult::notOpened)
        endWithMissingFile(paths.newNamesFile);
    fillMissingList();
    fillNewList();
}

// The line number later serves as the index into missing.records, so the list has to be refilled
// whenever that table changes, as settleMissing does.
void ProtocolReviewDialog::fillMissingList() {
    emptyList(hwnd, missingList);
    for (const MissingRecord& record : missing.records)
        SendDlgItemMessage(hwnd, missingList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record.name));
}

void ProtocolReviewDialog::fillNewList() {
    emptyList(hwnd, newList);
    for (const NewNameRecord& record : newNames.records)
        SendDlgItemMessage(hwnd, newList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record.name));
}

// Unlocking only makes the three actions available; an action and its entries are still to be
// chosen. Locking again also forgets the action and unchecks its button.
void ProtocolReviewDialog::toggleLock() {
    unlocked = !unlocked;
    SetDlgItemText(hwnd, lockButton, unlocked ? "Sperre ein" : "Sperre aus");
    if (!unlocked) {
        action = Action::none;
        missingChosen = newChosen = false;
        for (int radio : {newAction, renameAction, deleteAction}) checkButton(hwnd, radio, false);
        enable(hwnd, chosenMissingLabel, false);
        enable(hwnd, chosenNewLabel, false);
    }
    for (int radio : {newAction, renameAction, deleteAction}) enable(hwnd, radio, unlocked);
    emptyList(hwnd, chosenMissing);
    emptyList(hwnd, chosenNew);
    // chooseAction may have disabled one of the lists; both come back so that they can be browsed
    // without an action.
    enable(hwnd, missingList, true);
    enable(hwnd, newList, true);
    enable(hwnd, IDOK, false);
}

// Opens the lists the action draws on: add uses only the new names, remove only the missing
// securities, rename both. Earlier picks are dropped, so one made for a rename cannot carry over
// into a delete.
void ProtocolReviewDialog::chooseAction(Action chosen) {
    action = chosen;
    const bool missingSide = chosen != Action::add, newSide = chosen != Action::remove;
    enable(hwnd, missingList, missingSide);
    enable(hwnd, chosenMissingLabel, missingSide);
    enable(hwnd, newList, newSide);
    enable(hwnd, chosenNewLabel, newSide);
    missingChosen = newChosen = false;
    enable(hwnd, IDOK, false);
    emptyList(hwnd, chosenMissing);
    emptyList(hwnd, chosenNew);
}

// Keeps a copy of the record, so the choice stays valid when settling removes entries and refills
// the list. The action is checked as well because both lists are enabled after unlocking, before
// any action is chosen.
void ProtocolReviewDialog::chooseNewEntry(int index) {
    if (action != Action::add && action != Action::rename) return;
    if (index < 0 || index >= int(newNames.records.size())) return;
    currentPosition = int16_t(index);
    chosenNewRecord = newNames.records[size_t(index)];
    showAlone(hwnd, chosenNew, chosenNewRecord.name);
    newChosen = true;
    updateOk();
}

void ProtocolReviewDialog::chooseMissingEntry(int index) {
    if (action != Action::remove && action != Action::rename) return;
    if (index < 0 || index >= int(missing.records.size())) return;
    currentPosition = int16_t(index);
    chosenMissingRecord = missing.records[size_t(index)];
    showAlone(hwnd, chosenMissing, chosenMissingRecord.name);
    missingChosen = true;
    updateOk();
}

void ProtocolReviewDialog::updateOk() {
    const bool ready = (action == Action::add && newChosen) || (action == Action::remove && missingChosen) ||
                       (action == Action::rename && newChosen && missingChosen);
    enable(hwnd, IDOK, ready);
}

// Runs the chosen action once. OK is disabled first and the picks are dropped afterwards whether
// or not the action succeeded, so each further rewrite needs a new pick; an entry that was not
// settled is still in its list for that.
void ProtocolReviewDialog::perform() {
    if (!loaded || action == Action::none) return;
    enable(hwnd, IDOK, false);
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    switch (action) {
    case Action::add:
        if (newChosen) addChosen();
        newChosen = false;
        emptyList(hwnd, chosenNew);
        break;
    case Action::remove:
        if (missingChosen) deleteChosen();
        emptyList(hwnd, chosenMissing);
        missingChosen = false;
        break;
    case Action::rename:
        if (newChosen && missingChosen) renameChosen();
        emptyList(hwnd, chosenMissing);
        emptyList(hwnd, chosenNew);
        missingChosen = newChosen = false;
        break;
    case Action::none: break;
    }
    SetCursor(previous);
}

// Tells the outcome of a rewrite through the backup; true when the data file was rewritten.
bool ProtocolReviewDialog::rewritten(ReplaceResult result) {
    return toldRewrite(result, paths.dataFile, paths.backupFile, protocolReviewExitStatus);
}

// refused is looked at before result: it means that no number was free, which gets its own
// message. The name leaves the protocol only when the data file was rewritten, so after a failure
// it can be picked again.
void ProtocolReviewDialog::addChosen() {
    bool refused = false;
    const ReplaceResult result = addSecurity(paths.dataFile.c_str(), paths.backupFile.c_str(), chosenNewRecord,
                                             newNames.transferDate, backupHooks(paths.backupFile), &refused);
    if (refused) {
        showMessage("Keine Wertpapiernummer mehr frei!", defaultCaption, MB_ICONSTOP);
        return;
    }
    if (rewritten(result)) settleNew();
}

// A missing record whose security holds another number now is older than the data file:
// settling it would act on another security's prices.
void ProtocolReviewDialog::tellStale() {
    char text[96];
    std::snprintf(text, sizeof text, "%s\nhat die Nummer %d, nicht %d:\nnicht geändert!", chosenMissingRecord.name,
                  numberHeldBy(paths.dataFile.c_str(), chosenMissingRecord), int(chosenMissingRecord.number));
    showMessage(text, defaultCaption, MB_ICONSTOP);
}

void ProtocolReviewDialog::deleteChosen() {
    bool refused = false;
    const ReplaceResult result = deleteSecurity(paths.dataFile.c_str(), paths.backupFile.c_str(), chosenMissingRecord,
                                                backupHooks(paths.backupFile), &refused);
    if (refused) tellStale();
    else if (rewritten(result)) settleMissing();
}

void ProtocolReviewDialog::renameChosen() {
    RenamedSecurity renamed;
    bool refused = false;
    const ReplaceResult result =
        renameSecurity(paths.dataFile.c_str(), paths.backupFile.c_str(), chosenMissingRecord, chosenNewRecord,
                       newNames.transferDate, backupHooks(paths.backupFile), &renamed, &refused);
    if (refused) {
        tellStale();
        return;
    }
    if (!rewritten(result)) return;
    // The depots still hold the old name, so currentSecurity takes that one, with the market code
    // and number that renameSecurity handed back; the new name goes along as the last argument.
    kq::bytes::setText(currentSecurity.name, chosenMissingRecord.name);
    kq::bytes::setText(currentSecurity.marketCode, renamed.marketCode);
    currentSecurity.number = renamed.number;
    // A depot that cannot be read or written keeps its old names; the rest stay renamed. The
    // depots come before the protocol lets go of the entries, so that after a crash in between
    // the user can settle them again and the depots left are renamed then.
    renameDepotPositions(depotFolder, currentSecurity.name, currentSecurity.marketCode, currentSecurity.number,
                         chosenNewRecord.name);
    settleMissing();
    settleNew();
}

// Removes the entry by name, refills the list from the shortened table and writes that table back.
// By now the data file is already changed; a protocol file that cannot be written ends the
// program.
void ProtocolReviewDialog::settleNew() {
    removeSettled(newNames.records, chosenNewRecord.name);
    fillNewList();
    if (!writeNewNamesFile(paths.newNamesFile.c_str(), newNames)) endWithMissingFile(paths.newNamesFile);
}

void ProtocolReviewDialog::settleMissing() {
    removeSettled(missing.records, chosenMissingRecord.name);
    fillMissingList();
    if (!writeMissingFile(paths.missingFile.c_str(), missing)) endWithMissingFile(paths.missingFile);
}
