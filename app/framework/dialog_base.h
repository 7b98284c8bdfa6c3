// The dialog framework: every window of the program but the main window is a modal dialog
// object derived from DialogBase. One dialog procedure routes the messages the program cares
// about to the object's virtual operations; runModal shows an object and returns its end value.
#pragma once

#include <cstdint>

#include "win/windows.h"

class DialogBase {
public:
    explicit DialogBase(WORD templateId);
    // Deliberately not virtual: the dispatcher always deletes an object through its exact class.
    ~DialogBase();

    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    // The slots, in this order.
    virtual int16_t InitDialog();
    virtual int16_t Ok();
    virtual int16_t Command(WORD id, LPARAM lParam);
    virtual int16_t Timer(WORD id);
    virtual int16_t VScroll(WORD code, LPARAM lParam);
    virtual int16_t DrawItem(DRAWITEMSTRUCT* item);
    virtual int16_t RButtonDown(LPARAM lParam);

    HWND hwnd = 0;         // set by DLGPROC before InitDialog runs
    FARPROC procInstance;  // the entry through which the dialog manager reaches DLGPROC
    LPCSTR templateName;   // numeric resource id in the low word
    int16_t printing;      // set up by the dialogs that print
    int16_t printAbort;
};

// The dialog that received the latest WM_INITDIALOG; cleared when that object goes.
extern DialogBase* currentDialog;

// The program instance whose resources the dialogs come from (WinMain's instance).
extern HINSTANCE programInstance;

BOOL DLGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Shows `dialog` modally over `parent`; the value given to EndDialog, or -1 when the dialog
// cannot be created.
int runModal(HWND parent, DialogBase* dialog);

// Conventional end values; the Help button is IDHELP (998) of win/bwcc.h.
constexpr int dialogOk = 1;
constexpr int dialogCancel = 2;
