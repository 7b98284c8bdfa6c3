#include "dialog_base.h"

DialogBase* currentDialog = nullptr;
HINSTANCE programInstance = 0;

// programInstance must be set before a dialog object is built, since the callable entry is bound
// to it here.
DialogBase::DialogBase(WORD templateId)
    : procInstance(MakeProcInstance(reinterpret_cast<FARPROC>(&DLGPROC), programInstance)),
      templateName(MAKEINTRESOURCE(templateId)) {}

DialogBase::~DialogBase() {
    FreeProcInstance(procInstance);
    // A destroyed dialog must never be reached through the routing again.
    if (currentDialog == this) currentDialog = nullptr;
}

int16_t DialogBase::InitDialog() { return 1; }

int16_t DialogBase::Ok() { return 1; }

int16_t DialogBase::Command(WORD id, LPARAM) {
    switch (id) {
    case IDOK:
        // A zero from Ok keeps the dialog open, so an override can reject the input.
        if (Ok()) EndDialog(hwnd, dialogOk);
        return 1;
    // Cancel bypasses Ok here; a class that must release something on Cancel has to override
    // Command.
    case IDCANCEL: EndDialog(hwnd, dialogCancel); return 1;
    case IDHELP: return 0;
    default: return 1;
    }
}

int16_t DialogBase::Timer(WORD) { return 1; }

int16_t DialogBase::VScroll(WORD, LPARAM) { return 1; }

int16_t DialogBase::DrawItem(DRAWITEMSTRUCT*) { return 1; }

int16_t DialogBase::RButtonDown(LPARAM) { return 1; }

BOOL DLGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        currentDialog = reinterpret_cast<DialogBase*>(lParam);
        currentDialog->hwnd = hwnd;
        return currentDialog->InitDialog();
    }
    // Every other routed message goes to the one open dialog, whatever hwnd says.
    if (!currentDialog) return 0;
    switch (message) {
    case WM_COMMAND: return currentDialog->Command(wParam, lParam);
    case WM_TIMER: return currentDialog->Timer(wParam);
    case WM_VSCROLL: return currentDialog->VScroll(wParam, lParam);
    case WM_DRAWITEM: return currentDialog->DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_RBUTTONDOWN: return currentDialog->RButtonDown(lParam);
    // The context-menu key and Shift+F10 do what the right button does; there is no point (-1).
    case WM_CONTEXTMENU: return currentDialog->RButtonDown(lParam);
    default: return 0;
    }
}

int runModal(HWND parent, DialogBase* dialog) {
    return BWCCDialogBox(programInstance, dialog->templateName, parent, dialog->procInstance,
                         reinterpret_cast<LPARAM>(dialog));
}
