/*
 * Sells all or part of one position of the depot at currentDepotPath. InitDialog loads the depot
 * and lists the names, choose() starts an order with the whole holding, and take() carries date,
 * quantity and price from the fields into it. sell() collects what is still pending, checks the
 * quantity and passes the order with the loaded depot to sellPosition. OK stays disabled until a
 * position is chosen.
 */
#include "sell_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "text/text.h"

SellDialog::SellDialog() : DialogBase(sellDialogTemplateId) {}

int16_t SellDialog::InitDialog() {
    EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
    if (!loadDepot(currentDepotPath, header, fileCosts, positions))
        showMessage(currentDepotPath, missingFileCaption, MB_OK | MB_ICONINFORMATION);
    // Inserting at -1 appends without sorting, so a name's place in the list equals its index in
    // positions. choose() relies on this.
    for (const DepotPosition& p : positions)
        SendDlgItemMessage(hwnd, positionList, LB_INSERTSTRING, WPARAM(-1), LPARAM(p.name));
    return 1;
}

int16_t SellDialog::Command(WORD id, LPARAM lParam) {
    const WORD code = HIWORD(lParam);
    if (isFieldLeft(lParam)) {
        if (changedFieldLeft(hwnd, HWND(LOWORD(lParam)))) take(id);
        return 1;
    }
    switch (id) {
    case positionList:
        if (code == LBN_SELCHANGE) choose();
        return 1;
    case IDOK: sell(); return 1;
    case IDCANCEL: EndDialog(hwnd, dialogCancel); return 1;
    case IDHELP: showHelp(sellDialogHelpContext); return 1;
    default: return 1;
    }
}

void SellDialog::choose() {
    const LRESULT index = SendDlgItemMessage(hwnd, positionList, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR || size_t(index) >= positions.size()) return;
    order.index = int(index);
    const DepotPosition& p = positions[size_t(index)];
    SendDlgItemMessage(hwnd, choiceList, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(hwnd, choiceList, LB_INSERTSTRING, WPARAM(-1), LPARAM(p.name));
    char text[16];
    std::snprintf(text, sizeof text, "%ld", long(p.quantity));
    SetDlgItemText(hwnd, quantityField, text);
    // Text set by the program does not pass through take(), so the order gets the full holding
    // here as well.
    order.quantity = p.quantity;
    EnableWindow(GetDlgItem(hwnd, IDOK), TRUE);
}

// From one piece to the whole holding; anything else is told and typed anew.
bool SellDialog::quantityHeld() {
    // A negative index turns into a huge size_t and fails the same test as one past the end.
    if (size_t(order.index) >= positions.size()) return false;
    const int32_t held = positions[size_t(order.index)].quantity;
    // With 50 pieces held, 1 and 50 pass, while 0 and 51 bring the message and leave the dialog
    // open.
    if (order.quantity >= 1 && order.quantity <= held) return true;
    char text[64];
    std::snprintf(text, sizeof text, "Nur Stückzahlen von 1 bis %ld\nzulässig!", long(held));
    showMessage(text, rejectCaption, MB_OK | MB_ICONSTOP);
    focusField(hwnd, quantityField);
    return false;
}

void SellDialog::take(int id) {
    char text[16] = {};
    if (id == dateField) {
        // The length includes the terminator: 11 leaves room for ten characters such as
        // "31.12.1995", and the 7 and 10 below for six and nine. The buffer starts zeroed, so a
        // shorter date is followed by zeros.
        GetDlgItemText(hwnd, dateField, text, 11);
        std::memcpy(order.saleDate, text, sizeof order.saleDate);
    } else if (id == quantityField) {
        GetDlgItemText(hwnd, quantityField, text, 7);
        order.quantity = readNumber(text);
    } else if (id == priceField) {
        GetDlgItemText(hwnd, priceField, text, 10);
        order.salePrice = readDecimal(text);
    }
}

// Return does not move the focus, so the field typed last is taken here.
void SellDialog::sell() {
    // Only fields whose modify flag is set are read again, so an untouched quantity keeps the
    // value choose() gave it.
    for (int id : {dateField, quantityField, priceField})
        if (SendDlgItemMessage(hwnd, id, EM_GETMODIFY, 0, 0)) take(id);
    if (!quantityHeld()) return;
    const std::string archivePath = archivePathOf(currentDepotPath);
    // A full archive, a failed archive and a failed depot each get a message of their own; the
    // other two results pass silently. The dialog closes after each of them.
    switch (sellPosition(currentDepotPath, header, fileCosts, positions, order)) {
    case SaleResult::archiveFull:
        showMessage((archivePath + "\nist voll: kein weiterer Verkauf").c_str(), defaultCaption,
                    MB_OK | MB_ICONINFORMATION);
        break;
    case SaleResult::archiveFailed:
        showMessage(archivePath.c_str(), missingFileCaption, MB_OK | MB_ICONINFORMATION);
        break;
    case SaleResult::depotFailed: showMessage(currentDepotPath, missingFileCaption, MB_OK | MB_ICONINFORMATION); break;
    case SaleResult::sold:
    case SaleResult::nothingSold: break;
    }
    EndDialog(hwnd, dialogOk);
}
