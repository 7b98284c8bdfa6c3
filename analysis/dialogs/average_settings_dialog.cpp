#include "average_settings_dialog.h"

#include <cctype>

#include "app/framework/messages.h"
#include "app/state/config.h"
#include "text/text.h"

AverageSettingsDialog::AverageSettingsDialog() : DialogBase(averageSettingsTemplateId) {}

int16_t AverageSettingsDialog::InitDialog() {
    SetDlgItemInt(hwnd, firstDaysField, averageDaysX, TRUE);
    SetDlgItemInt(hwnd, secondDaysField, averageDaysY, TRUE);
    return 1;
}

void AverageSettingsDialog::focusAndSelect(int id) {
    SendMessage(hwnd, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(hwnd, id)), TRUE);
    SendDlgItemMessage(hwnd, id, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

// Only digits: anything else turns the field into "0", selected, with a message.
void AverageSettingsDialog::checkField(int id) {
    char text[64] = {};
    GetDlgItemText(hwnd, id, text, sizeof text);
    for (const char* c = text; *c; ++c) {
        if (std::isdigit(static_cast<unsigned char>(*c))) continue;
        SetDlgItemText(hwnd, id, "0");
        focusAndSelect(id);
        showMessage("Nur Zahlen von 0 bis 999 zulässig !", rejectCaption, MB_OK | MB_ICONSTOP);
        focusAndSelect(id);   // the message box took the focus, and with it the selection
        return;
    }
}

// The field's first three characters as the day count, and as they stand into the profile.
int16_t AverageSettingsDialog::store(int id, const char* key) {
    char text[4] = {};
    GetDlgItemText(hwnd, id, text, sizeof text);
    WritePrivateProfileString("grafik", key, text, configFilePath());
    return static_cast<int16_t>(readNumber(text));
}

int16_t AverageSettingsDialog::Command(WORD id, LPARAM lParam) {
    HWND control = LOWORD(lParam);
    if (control != 0 && HIWORD(lParam) == EN_KILLFOCUS) {
        // Only a change counts, and only once the focus went to another control of this
        // dialog: not while a message box or another program took it.
        if (!SendMessage(control, EM_GETMODIFY, 0, 0)) return 1;
        if (GetFocus() == control || GetActiveWindow() != hwnd) return 1;
        if (id == firstDaysField || id == secondDaysField) checkField(id);
        return 1;
    }
    switch (id) {
    case IDOK:
        averageDaysX = store(firstDaysField, "x_Tage");
        averageDaysY = store(secondDaysField, "y_Tage");
        EndDialog(hwnd, dialogOk);
        return 1;
    case IDCANCEL:
        EndDialog(hwnd, dialogOk);   // nothing changed, but the chain goes on as after OK
        return 1;
    default:
        return 1;
    }
}
