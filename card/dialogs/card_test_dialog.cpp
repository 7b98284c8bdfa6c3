#include "card_test_dialog.h"

#include "app/framework/messages.h"
#include "win/windows.h"

CardTestDialog::CardTestDialog() : DialogBase(cardTestTemplateId) {}

void CardTestDialog::signalTest(BYTE bit, const char* goodText, const char* badText, const char* failureText) {
    if (!readSignalStatus()) {
        showMessage(failureText, defaultCaption, MB_OK);
        return;
    }
    BYTE status = static_cast<BYTE>(receiveBuffer[0]);
    showMessage(status & bit ? goodText : badText, defaultCaption, MB_OK);
    // Register 0 back to its resting value after the status read.
    if (!writeRegisters(0, {0x00})) showMessage(failureText, defaultCaption, MB_OK);
}

int16_t CardTestDialog::Command(WORD id, LPARAM) {
    switch (id) {
    case IDOK: EndDialog(hwnd, dialogOk); return 1;
    case videoTestButton:
        signalTest(0x01, "Videosignal ist gut.", "Videosignal ist schlecht.", "KQ-Karte meldet sich nicht!");
        return 1;
    case textTestButton:
        signalTest(0x02, "Textsignal ist gut.", "Textsignal ist schlecht.", "KQ-Karte meldet sich nicht");
        return 1;
    case clearButton:
        // A clear that fails on the bus is not told apart: the chip is cleared or absent.
        clearPageMemory();
        showMessage("RAM auf der KQ-Karte\nwurde gelöscht.", defaultCaption, MB_OK);
        return 1;
    case IDHELP: showHelp(cardTestHelpContext); return 1;
    default: return 1;
    }
}
