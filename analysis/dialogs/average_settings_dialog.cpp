#include "average_settings_dialog.h"

#include <cctype>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/config.h"
#include "text/text.h"

AverageSettingsDialog::AverageSettingsDialog() : DialogBase(averageSettingsTemplateId) {}

int16_t AverageSettingsDialog::InitDialog() {
    SetDlgItemInt(hwnd, firstDaysField, averageDaysX, TRUE);
    SetDlgItemInt(hwnd, secondDaysField, averageDaysY, TRUE);
    return 1;
}

// Only digits: anything else turns the field into "0", selected, with a message.
bool AverageSettingsDialog::checkField(int id) {
    char text[64] = {};
    GetDlgItemText(hwnd, id, text, sizeof text);
    for (const char* c = text; *c; ++c) {
        if (std::isdigit(static_cast<unsigned char>(*c))) continue;
        SetDlgItemText(hwnd, id, "0");
        focusField(hwnd, id);
        showMessage("Nur Zahlen von 0 bis 999 zulässig !", rejectCaption, MB_OK | MB_ICONSTOP);
        focusField(hwnd, id);  // the message box took the focus, and with it the selection
        return false;
    }
    return true;
}

// Return stores without leaving a field: a field the user changed gets its check here.
bool AverageSettingsDialog::changedFieldsPass() {
    for (int id : {firstDaysField, secondDaysField})
        if (SendDlgItemMessage(hwnd, id, EM_GETMODIFY, 0, 0) && !checkField(id)) return false;
    return true;
}

// The field's first three characters as the day count, and as they stand into the profile.
int16_t AverageSettingsDialog::store(int id, const char* key) {
    char text[4] = {};
    GetDlgItemText(hwnd, id, text, sizeof text);
    WritePrivateProfileString("grafik", key, text, configFilePath());
    return static_cast<int16_t>(readNumber(text));
}

int16_t AverageSettingsDialog::Command(WORD id, LPARAM lParam) {
    if (isFieldLeft(lParam)) {
        if ((id == firstDaysField || id == secondDaysField) && changedFieldLeft(hwnd, LOWORD(lParam))) checkField(id);
        return 1;
    }
    switch (id) {
    case IDOK:
        if (!changedFieldsPass()) return 1;
        averageDaysX = store(firstDaysField, "x_Tage");
        averageDaysY = store(secondDaysField, "y_Tage");
        EndDialog(hwnd, dialogOk);
        return 1;
    case IDCANCEL:
        EndDialog(hwnd, dialogOk);  // nothing changed, but the chain goes on as after OK
        return 1;
    default: return 1;
    }
}
