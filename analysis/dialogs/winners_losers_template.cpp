#include "winners_losers_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

constexpr DWORD moverList = LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;

// Template 126: the exchanges on the left, winners and losers side by side, the sort boxes below.
const DialogTemplate winnersLosersTemplate{
    winnersLosersTemplateId, "Tagesgewinner /-verlierer", "Helv", 8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 16, 356, 214,
    {
        {"BorShade", 0xFFFF, "Börsenplatz", BSS_GROUP, 6, 6, 84, 84},
        {"LISTBOX", WinnersLosersDialog::exchangeList, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
         12, 18, 72, 66},
        {"BorShade", 0xFFFF, "Wahl", BSS_GROUP, 6, 96, 84, 30},
        {"LISTBOX", WinnersLosersDialog::choiceLine, "", WS_BORDER, 12, 108, 72, 12},
        {"BorShade", 0xFFFF, "Gewinner", BSS_GROUP, 96, 6, 124, 168},
        {"LISTBOX", WinnersLosersDialog::winnersList, "", moverList, 102, 18, 112, 136},
        {"STATIC", 0xFFFF, "%", SS_RIGHT, 150, 159, 10, 8},
        {"LISTBOX", WinnersLosersDialog::winnersCount, "", WS_BORDER, 164, 157, 50, 12},
        {"BorShade", 0xFFFF, "Verlierer", BSS_GROUP, 226, 6, 124, 168},
        {"LISTBOX", WinnersLosersDialog::losersList, "", moverList, 232, 18, 112, 136},
        {"STATIC", 0xFFFF, "%", SS_RIGHT, 280, 159, 10, 8},
        {"LISTBOX", WinnersLosersDialog::losersCount, "", WS_BORDER, 294, 157, 50, 12},
        {"BorShade", 0xFFFF, "Sortierung", BSS_GROUP, 6, 132, 84, 42},
        {"BorCheck", WinnersLosersDialog::nameBox, "Name", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 14, 144, 60, 12},
        {"BorCheck", WinnersLosersDialog::valueBox, "Wert", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 158, 60, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 96, 184, 50, 24},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 164, 184, 50, 24},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 232, 184, 50, 24},
    }};

}  // namespace

void registerWinnersLosersTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, winnersLosersTemplate); }
