/*
 * Stateless helpers that reach controls through window messages; a WM_COMMAND handler first asks
 * isFieldLeft about the raw lParam, then changedFieldLeft about the field's window.
 */
#include "dialog_idioms.h"

#include "messages.h"
#include "win/dos.h"

// Menu commands and accelerators carry 0 in the low word, so they are never taken for a control's
// notification.
bool isFieldLeft(LPARAM lParam) { return LOWORD(lParam) != 0 && HIWORD(lParam) == EN_KILLFOCUS; }

bool changedFieldLeft(HWND dialog, HWND field) {
    return SendMessage(field, EM_GETMODIFY, 0, 0) && GetFocus() != field && GetActiveWindow() == dialog;
}

void focusField(HWND dialog, int id) {
    // WM_NEXTDLGCTL, unlike a bare SetFocus, lets the dialog manager keep the default button in
    // step.
    SendMessage(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
    SendDlgItemMessage(dialog, id, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

void nameDrawing(HWND dialog, int id, const char* name) {
    SetHwndPropStr(GetDlgItem(dialog, id), OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, name);
}

void checkButton(HWND dialog, int id, bool checked) {
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void retryAllocationOrEnd() {
    if (showMessage("kann Speicher nicht belegen!\nnoch ein Versuch?", defaultCaption, MB_ICONSTOP | MB_YESNO) != IDYES)
        dos::exit(outOfMemoryExitStatus);
}
