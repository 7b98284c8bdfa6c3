#include "card_setup_dialog.h"

#include <cstdio>
#include <cstring>

#include "app/framework/dialog_idioms.h"
#include "app/framework/drive_buttons.h"
#include "app/framework/messages.h"
#include "app/state/config.h"
#include "text/text.h"
#include "win/dos.h"
#include "win/windows.h"

namespace {

constexpr const char* addressRejected = "Nur folgende Adressen\nsind gültig:\n 100\n1F0\n200\n220\n300\n3E0\n";
constexpr const char* waitRejected = "Nur Zahlen von 0 bis 999\nzulässig!";
constexpr int usedCharacters = 3;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CardSetupDialog::CardSetupDialog() : DialogBase(cardSetupTemplateId) {}

int16_t CardSetupDialog::InitDialog() {
    setUpDriveButtons(hwnd, firstDriveButton, lastDriveButton);
    SetDlgItemText(hwnd, addressField, addressText);
    SetDlgItemInt(hwnd, waitField, static_cast<UINT>(waitCount), FALSE);
    // The fields take no more characters than are stored of them.
    SendDlgItemMessage(hwnd, addressField, EM_LIMITTEXT, usedCharacters, 0);
    SendDlgItemMessage(hwnd, waitField, EM_LIMITTEXT, usedCharacters, 0);
    return 1;
}

bool CardSetupDialog::changed(int id) const { return SendDlgItemMessage(hwnd, id, EM_GETMODIFY, 0, 0) != 0; }

bool CardSetupDialog::checkAddress() {
    char text[usedCharacters + 1];
    GetDlgItemText(hwnd, addressField, text, sizeof text);
    if (portForAddress(text) == 0) {
        SetDlgItemText(hwnd, addressField, "300");
        showMessage(addressRejected, rejectCaption, MB_OK);
        focusField(hwnd, addressField);
        return false;
    }
    std::strcpy(addressText, text);
    return true;
}

bool CardSetupDialog::checkWait() {
    char text[usedCharacters + 1];
    GetDlgItemText(hwnd, waitField, text, sizeof text);
    // An empty field is no number either: stored as it is, the next start would not find it.
    bool digits = text[0] != '\0';
    for (const char* c = text; *c; ++c) digits = digits && isDigit(*c);
    if (digits) return true;
    SetDlgItemText(hwnd, waitField, "0");
    showMessage(waitRejected, rejectCaption, MB_OK);
    return false;
}

int16_t CardSetupDialog::Command(WORD id, LPARAM lParam) {
    if (isFieldLeft(lParam)) {
        if (!changedFieldLeft(hwnd, LOWORD(lParam))) return 1;
        if (id == addressField) {
            checkAddress();
        } else if (id == waitField) {
            char text[usedCharacters + 1];
            GetDlgItemText(hwnd, waitField, text, sizeof text);
            checkWait();
            if (readNumber(text) == 0) focusField(hwnd, waitField);
        }
        return 1;
    }

    switch (id) {
    case IDOK: {
        // Enter stores without leaving a field; a field the user changed gets the same check
        // then, so that no value typed here that the program refuses reaches the file. What
        // came from the configuration is stored back as it was.
        if (changed(addressField) && !checkAddress()) return 1;
        if (changed(waitField) && !checkWait()) return 1;
        int n = checkedDrive(hwnd, firstDriveButton, lastDriveButton);
        if (n < 0) n = dos::getdisk();
        chosenDrive = static_cast<int16_t>(n);
        dos::setdisk(chosenDrive);
        workDrive = chosenDrive;

        char waitText[usedCharacters + 1];
        GetDlgItemText(hwnd, addressField, addressText, usedCharacters + 1);
        GetDlgItemText(hwnd, waitField, waitText, sizeof waitText);
        driveText[0] = static_cast<char>('A' + chosenDrive);
        driveText[1] = '\0';
        waitCount = static_cast<decltype(waitCount)>(readNumber(waitText));

        // The one configuration file, on the start drive, where the next start-up reads it.
        WritePrivateProfileString("kq_card", "Adresse", addressText, configFilePath());
        WritePrivateProfileString("kq_card", "Warten", waitText, configFilePath());
        WritePrivateProfileString("kq_card", "Laufwerk", driveText, configFilePath());
        EndDialog(hwnd, dialogOk);
        return 1;
    }
    case IDCANCEL: EndDialog(hwnd, dialogOk); return 1;
    default: return 1;
    }
}
