/*
 * Describes the setup dialog as a table of controls and registers it under number 106, the one the
 * CardSetupDialog constructor passes to its base. The control ids are shared with the class:
 * InitDialog hands 5000 to 5011 to the drive helpers as one range, so these ids must stay
 * consecutive and in drive order.
 */
#include "card_setup_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// WS_GROUP is added for button A alone and next appears at the address field, so A to L form one
// group and checking one clears the rest.
constexpr DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// The address field adds ES_UPPERCASE, so a typed 3e0 arrives as 3E0.
constexpr DWORD field = ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;

// Template 106. The drive buttons sit in two rows of six inside the group box.
const DialogTemplate cardSetupTemplate{
    cardSetupTemplateId,
    "KQ_Setup",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    40,
    30,
    200,
    152,
    {
        {"BorShade", CardSetupDialog::workDriveFrame, "Arbeitslaufwerk einstellen", BSS_GROUP, 6, 6, 188, 64},
        {"BUTTON", 0xFFFF, "Installierte Laufwerke", BS_GROUPBOX, 12, 18, 176, 46},
        {"BorRadio", 5000, "A", radio | WS_GROUP, 20, 30, 24, 10},
        {"BorRadio", 5001, "B", radio, 48, 30, 24, 10},
        {"BorRadio", 5002, "C", radio, 76, 30, 24, 10},
        {"BorRadio", 5003, "D", radio, 104, 30, 24, 10},
        {"BorRadio", 5004, "E", radio, 132, 30, 24, 10},
        {"BorRadio", 5005, "F", radio, 160, 30, 24, 10},
        {"BorRadio", 5006, "G", radio, 20, 46, 24, 10},
        {"BorRadio", 5007, "H", radio, 48, 46, 24, 10},
        {"BorRadio", 5008, "I", radio, 76, 46, 24, 10},
        {"BorRadio", 5009, "J", radio, 104, 46, 24, 10},
        {"BorRadio", 5010, "K", radio, 132, 46, 24, 10},
        {"BorRadio", 5011, "L", radio, 160, 46, 24, 10},
        {"BorShade", 0xFFFF, "KQ Karte", BSS_GROUP, 6, 76, 188, 42},
        {"STATIC", 0xFFFF, "Adresse :", SS_LEFT, 14, 96, 38, 8},
        {"EDIT", CardSetupDialog::addressField, "", field | ES_UPPERCASE, 54, 94, 32, 12},
        {"STATIC", 0xFFFF, "Warten :", SS_LEFT, 104, 96, 34, 8},
        {"EDIT", CardSetupDialog::waitField, "", field, 140, 94, 32, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 38, 124, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 112, 124, 50, 22},
    }};

}  // namespace

void registerCardSetupTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, cardSetupTemplate); }
