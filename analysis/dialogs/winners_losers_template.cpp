/*
 * Holds the layout of the winners and losers dialog as constant data and hands it to
 * RegisterDialogTemplate under id 126. Registration has to come before the dialog is run, because
 * runModal identifies a dialog by its numeric template id alone. The control ids are constants of
 * WinnersLosersDialog, so layout and dialog code cannot drift apart; frames and percent signs
 * carry 0xFFFF instead, as controls that are not addressed by id.
 */
#include "winners_losers_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// LBS_USETABSTOPS makes a list box expand the tab that moverLine puts between name and percentage;
// without it the two would not stand in columns. LBS_NOTIFY is absent, so these lists report no
// selections to the dialog.
constexpr DWORD moverList = LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;

// Template 126: the exchanges on the left, winners and losers side by side, the sort boxes below.
const DialogTemplate winnersLosersTemplate{
    winnersLosersTemplateId,
    "Tagesgewinner /-verlierer",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    12,
    12,
    420,
    214,
    {
        {"BorShade", 0xFFFF, "Börsenplatz", BSS_GROUP, 6, 6, 84, 84},
        {"LISTBOX", WinnersLosersDialog::exchangeList, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
         12, 18, 72, 66},
        {"BorShade", 0xFFFF, "Wahl", BSS_GROUP, 6, 96, 84, 30},
        {"LISTBOX", WinnersLosersDialog::choiceLine, "", WS_BORDER, 12, 108, 72, 12},
        {"BorShade", 0xFFFF, "Gewinner", BSS_GROUP, 96, 6, 156, 168},
        {"LISTBOX", WinnersLosersDialog::winnersList, "", moverList, 102, 18, 144, 136},
        {"STATIC", 0xFFFF, "%", SS_RIGHT, 182, 159, 10, 8},
        {"LISTBOX", WinnersLosersDialog::winnersCount, "", WS_BORDER, 196, 157, 50, 12},
        {"BorShade", 0xFFFF, "Verlierer", BSS_GROUP, 258, 6, 156, 168},
        {"LISTBOX", WinnersLosersDialog::losersList, "", moverList, 264, 18, 144, 136},
        {"STATIC", 0xFFFF, "%", SS_RIGHT, 344, 159, 10, 8},
        {"LISTBOX", WinnersLosersDialog::losersCount, "", WS_BORDER, 358, 157, 50, 12},
        {"BorShade", 0xFFFF, "Sortierung", BSS_GROUP, 6, 132, 84, 42},
        {"BorCheck", WinnersLosersDialog::nameBox, "Name", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 14, 144, 60, 12},
        {"BorCheck", WinnersLosersDialog::valueBox, "Wert", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 158, 60, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 130, 184, 50, 24},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 210, 184, 50, 24},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 290, 184, 50, 24},
    }};

}  // namespace

// The template is local to this file, so other code reaches it through this function.
void registerWinnersLosersTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, winnersLosersTemplate); }
