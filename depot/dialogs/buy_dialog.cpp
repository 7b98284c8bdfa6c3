#include "buy_dialog.h"

#include <cstring>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "depot/file_names.h"
#include "depot/trading.h"
#include "text/text.h"

namespace {

constexpr const char* badQuantityMessage = "Nur Stückzahlen von 1 bis 999999\nzulässig!";

}  // namespace

BuyDialog::BuyDialog() : DialogBase(buyDialogTemplateId) {}

int16_t BuyDialog::InitDialog() {
    // From now on the depot window reads the file, even when this purchase is cancelled.
    depotOpenMode = openedDepotMode;
    lists.start(hwnd);  // a missing exchange table has been told; the lists stay empty
    return 1;
}

int16_t BuyDialog::Ok() {
    lists.release();
    return 1;
}

// The high word of lParam is the notification code and the low word the control's window. Field
// and list notifications are dealt with first, so the switch sees just the buttons.
int16_t BuyDialog::Command(WORD id, LPARAM lParam) {
    const WORD code = HIWORD(lParam);
    if (isFieldLeft(lParam)) {
        if (changedFieldLeft(hwnd, HWND(LOWORD(lParam)))) take(id);
        return 1;
    }
    if (lists.command(id, code)) {
        if (id == SecurityLists::securityList && code == LBN_SELCHANGE && lists.securityChosen()) {
            copyText(positionBuffer.name, sizeof positionBuffer.name, currentSecurity.name);
            copyText(positionBuffer.marketCode, sizeof positionBuffer.marketCode, currentSecurity.marketCode);
            positionBuffer.securityNumber = currentSecurity.number;
        }
        return 1;
    }
    switch (id) {
    case IDOK: buy(); return 1;
    case IDCANCEL:
        Ok();
        EndDialog(hwnd, dialogCancel);
        GlobalCompact(static_cast<DWORD>(-1));
        return 1;
    case IDHELP: showHelp(buyDialogHelpContext); return 1;
    default: return 1;
    }
}

// The lengths passed to GetDlgItemText include the terminating zero: 11 leaves ten characters,
// just enough for "31.12.1995", 7 leaves six for the quantity and 10 leaves nine for the price.
void BuyDialog::take(int id) {
    char text[16] = {};
    if (id == dateField) {
        GetDlgItemText(hwnd, dateField, text, 11);
        copyText(positionBuffer.purchaseDate, sizeof positionBuffer.purchaseDate, text);
    } else if (id == quantityField) {
        GetDlgItemText(hwnd, quantityField, text, 7);
        positionBuffer.quantity = readNumber(text);
    } else if (id == priceField) {
        GetDlgItemText(hwnd, priceField, text, 10);
        positionBuffer.purchasePrice = readDecimal(text);
    }
}

// Return does not move the focus, so the field typed last is taken here; a field the user left
// alone keeps the previous purchase's value.
void BuyDialog::buy() {
    for (int id : {dateField, quantityField, priceField})
        if (SendDlgItemMessage(hwnd, id, EM_GETMODIFY, 0, 0)) take(id);
    // A position of no pieces could never be sold.
    if (positionBuffer.quantity < 1) {
        showMessage(badQuantityMessage, rejectCaption, MB_OK | MB_ICONSTOP);
        focusField(hwnd, quantityField);
        return;
    }
    if (appendPosition(currentDepotPath, positionBuffer) != BuyResult::bought)
        showMessage(currentDepotPath, missingFileCaption, MB_OK | MB_ICONSTOP);
    currentSecurity.restoreChoice = 1;
    Ok();
    EndDialog(hwnd, dialogOk);
}
