/*
 * Describes the small dialog with two day-count fields, OK and Cancel as a constant template, and
 * registers it under the number that the AverageSettingsDialog constructor passes to its base
 * class.
 */
#include "average_settings_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// WS_GROUP makes each field open a group of its own, and WS_TABSTOP lets the Tab key reach it.
constexpr DWORD daysField = ES_RIGHT | WS_BORDER | WS_TABSTOP | WS_GROUP;

// Template 122: each field between its number and "Tage".
const DialogTemplate averageSettingsTemplate{
    averageSettingsTemplateId,
    "Gleitende Durchschnitte",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    60,
    40,
    150,
    96,
    {
        {"BorShade", 0xFFFF, "", BSS_GROUP, 8, 8, 134, 50},
        {"STATIC", 0xFFFF, "1.", SS_RIGHT, 20, 20, 14, 8},
        {"EDIT", AverageSettingsDialog::firstDaysField, "", daysField, 40, 18, 30, 12},
        {"STATIC", 0xFFFF, "Tage", SS_LEFT, 76, 20, 30, 8},
        {"STATIC", 0xFFFF, "2.", SS_RIGHT, 20, 38, 14, 8},
        {"EDIT", AverageSettingsDialog::secondDaysField, "", daysField, 40, 36, 30, 12},
        {"STATIC", 0xFFFF, "Tage", SS_LEFT, 76, 38, 30, 8},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 16, 66, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 84, 66, 50, 22},
    }};

}  // namespace

// The field numbers in the template are the constants of AverageSettingsDialog, which reads and
// fills the fields by them, so a changed number has to be changed there.
void registerAverageSettingsTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, averageSettingsTemplate); }
