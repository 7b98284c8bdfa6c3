/*
 * Describes the drive dialog as constant data and registers it under its number. The prompt and
 * role texts have identifiers of their own so that a dialog can replace them after opening.
 */
#include "drive_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Clicking an automatic radio button clears the others of its group. The group runs from the
// control with WS_GROUP, drive A, up to the next one that has it, the OK button, so the order of
// the entries matters.
constexpr DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;

// Template 200: the prompt above the group of twelve drive buttons in two rows of six.
const DialogTemplate driveDialogTemplate{
    driveDialogTemplateId,
    "Laufwerk",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    60,
    40,
    200,
    124,
    {
        {"STATIC", DriveDialog::promptText, "Auf welches Laufwerk soll installiert werden?", SS_CENTER, 6, 8, 188, 10},
        {"STATIC", DriveDialog::roleText, "( Ziel )", SS_CENTER, 6, 20, 188, 10},
        {"BUTTON", 0xFFFF, "Vorhandene Laufwerke", BS_GROUPBOX, 12, 34, 176, 50},
        {"BorRadio", 5000, "A", radio | WS_GROUP, 20, 48, 24, 10},
        {"BorRadio", 5001, "B", radio, 48, 48, 24, 10},
        {"BorRadio", 5002, "C", radio, 76, 48, 24, 10},
        {"BorRadio", 5003, "D", radio, 104, 48, 24, 10},
        {"BorRadio", 5004, "E", radio, 132, 48, 24, 10},
        {"BorRadio", 5005, "F", radio, 160, 48, 24, 10},
        {"BorRadio", 5006, "G", radio, 20, 66, 24, 10},
        {"BorRadio", 5007, "H", radio, 48, 66, 24, 10},
        {"BorRadio", 5008, "I", radio, 76, 66, 24, 10},
        {"BorRadio", 5009, "J", radio, 104, 66, 24, 10},
        {"BorRadio", 5010, "K", radio, 132, 66, 24, 10},
        {"BorRadio", 5011, "L", radio, 160, 66, 24, 10},
        {"BorBtn", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 38, 94, 50, 22},
        {"BorBtn", IDCANCEL, "Abbrechen", BS_PUSHBUTTON | WS_TABSTOP, 112, 94, 50, 22},
    }};

}  // namespace

// DriveDialog hands its base only the template number, so this has to run before a drive dialog
// opens.
void registerDriveDialogTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, driveDialogTemplate); }
