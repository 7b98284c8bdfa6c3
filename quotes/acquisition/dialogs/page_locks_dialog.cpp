#include "page_locks_dialog.h"

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/config.h"
#include "quotes/acquisition/exchange_pages.h"
#include "win/windows.h"

PageLocksDialog::PageLocksDialog() : DialogBase(pageLocksTemplateId) {}

int16_t PageLocksDialog::InitDialog() {
    // Every page shows as used, whatever earlier uses of the dialog locked.
    for (int i = 0; i < pageCount; ++i) {
        SetDlgItemInt(hwnd, firstLabel + i, firstPage + i, FALSE);
        checkButton(hwnd, firstBox + i, true);
    }
    return 1;
}

int16_t PageLocksDialog::Command(WORD id, LPARAM lParam) {
    if (id >= firstBox && id < firstBox + pageCount) {
        if (HIWORD(lParam) != BN_CLICKED) return 1;
        int label = id - (firstBox - firstLabel);
        if (IsDlgButtonChecked(hwnd, id)) {
            EnableWindow(GetDlgItem(hwnd, label), TRUE);
            // Checked again: it is no longer the unchecked box, so unchecking it once more
            // must not check it back.
            if (label == uncheckedLabel) uncheckedLabel = 0;
            return 1;
        }
        // Only one page can be locked per use: the page unchecked before is taken back.
        if (uncheckedLabel != 0) {
            EnableWindow(GetDlgItem(hwnd, uncheckedLabel), TRUE);
            checkButton(hwnd, uncheckedLabel + (firstBox - firstLabel), true);
        }
        EnableWindow(GetDlgItem(hwnd, label), FALSE);
        uncheckedLabel = static_cast<int16_t>(label);
        return 1;
    }

    switch (id) {
    case IDOK:
        for (int i = 0; i < pageCount; ++i) {
            if (IsDlgButtonChecked(hwnd, firstBox + i)) continue;
            lockExchangePage(exchangePageTable, firstPage + i);
            break;
        }
        EndDialog(hwnd, dialogOk);
        return 1;
    case IDCANCEL: EndDialog(hwnd, dialogOk); return 1;
    case IDHELP: showHelp(pageLocksHelpContext); return 1;
    default: return 1;
    }
}
