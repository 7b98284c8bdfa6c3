/*
 * Holds the layout of the protocol dialog as data and hands it to RegisterDialogTemplate under the
 * id 110. Positions and sizes are in dialog units, which scale with the font, and the order of the
 * controls is also their tab order. Frames and the ruler carry 0xFFFF instead of an id of their
 * own; the other controls use the ids of ProtocolReviewDialog or the standard button ids.
 */
#include "protocol_review_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// LBS_NOTIFY makes the list report a selection to the dialog; without it a click would go
// unnoticed.
constexpr DWORD choiceList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// For display only: no notification and no tab stop. LBS_NOINTEGRALHEIGHT keeps the given height,
// which Windows would otherwise cut down to whole lines.
constexpr DWORD oneLine = LBS_NOINTEGRALHEIGHT | WS_BORDER;
// Checking one button clears the others of its group. WS_GROUP therefore stands on the first of
// the three actions only, and the next control with WS_GROUP ends the group.
constexpr DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;

// Template 110: the exchanges on the left with the action below them, the two protocol lists
// side by side, each with its chosen entry underneath, the buttons at the bottom. Each frame's
// caption names the list it encloses.
const DialogTemplate protocolReviewTemplate{
    protocolReviewTemplateId,
    "Ü-Protokoll",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    30,
    20,
    334,
    196,
    {
        {"BorShade", 0xFFFF, "Börsenplatz", BSS_GROUP, 6, 6, 90, 64},
        {"LISTBOX", ProtocolReviewDialog::exchangeList, "", choiceList | WS_GROUP, 12, 18, 78, 46},
        {"BorShade", 0xFFFF, "Wahl", BSS_GROUP, 6, 74, 90, 28},
        {"LISTBOX", ProtocolReviewDialog::exchangeLine, "", oneLine, 12, 86, 78, 11},
        {"BorShade", 0xFFFF, "Aktion", BSS_GROUP, 6, 106, 90, 50},
        {"BorRadio", ProtocolReviewDialog::renameAction, "ändern", radio | WS_GROUP, 14, 118, 70, 10},
        {"BorRadio", ProtocolReviewDialog::newAction, "neu", radio, 14, 130, 70, 10},
        {"BorRadio", ProtocolReviewDialog::deleteAction, "löschen", radio, 14, 142, 70, 10},
        {"BorShade", 0xFFFF, "Fehlbestand", BSS_GROUP, 102, 6, 110, 110},
        {"LISTBOX", ProtocolReviewDialog::missingList, "", choiceList | WS_GROUP, 108, 18, 98, 92},
        {"BorShade", 0xFFFF, "Neuzugang", BSS_GROUP, 218, 6, 110, 110},
        {"LISTBOX", ProtocolReviewDialog::newList, "", choiceList | WS_GROUP, 224, 18, 98, 92},
        {"STATIC", ProtocolReviewDialog::chosenMissingLabel, "Löschen", SS_LEFT, 104, 122, 60, 8},
        {"LISTBOX", ProtocolReviewDialog::chosenMissing, "", oneLine, 102, 132, 110, 11},
        {"STATIC", ProtocolReviewDialog::chosenNewLabel, "Neu", SS_LEFT, 220, 122, 60, 8},
        {"LISTBOX", ProtocolReviewDialog::chosenNew, "", oneLine, 218, 132, 110, 11},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 6, 162, 322, 2},
        {"BorBtn", ProtocolReviewDialog::lockButton, "Sperre aus", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 20, 168, 60,
         22},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP, 110, 168, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 180, 168, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 250, 168, 50, 22},
    }};

}  // namespace

void registerProtocolReviewTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, protocolReviewTemplate); }
