/*
 * Describes the controls of the sell dialog as a table and registers it under the id that
 * SellDialog passes to its base. The left column runs from 8 to 108 and the right one from 118 to
 * 218, which leaves a margin of 8 in the width of 226. The position list must stay without
 * LBS_SORT, because SellDialog uses its index directly as an index into the positions. The choice
 * list has no LBS_NOTIFY and no tab stop, as it only displays the chosen name.
 */
#include "sell_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 138. The labels of the edits show an example entry.
const DialogTemplate sellTemplate{
    sellDialogTemplateId,
    "Verkauf",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    60,
    30,
    226,
    170,
    {
        {"STATIC", 0xFFFF, "Wertpapier", SS_LEFT, 8, 6, 100, 8},
        {"LISTBOX", SellDialog::positionList, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 8, 16,
         100, 112},
        {"STATIC", 0xFFFF, "Wahl", SS_LEFT, 118, 6, 100, 8},
        {"LISTBOX", SellDialog::choiceList, "", WS_BORDER, 118, 16, 100, 12},
        {"STATIC", 0xFFFF, "Datum          01.01.1995", SS_LEFT, 118, 36, 100, 8},
        {"EDIT", SellDialog::dateField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 118, 46, 100, 12},
        {"STATIC", 0xFFFF, "Stückzahl               100", SS_LEFT, 118, 64, 100, 8},
        {"EDIT", SellDialog::quantityField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 118, 74, 100, 12},
        {"STATIC", 0xFFFF, "Kurs                  125.00", SS_LEFT, 118, 92, 100, 8},
        {"EDIT", SellDialog::priceField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 118, 102, 100, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 8, 140, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 88, 140, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 168, 140, 50, 22},
    }};

}  // namespace

// The id in the table is the one the dialog is opened by, so both sides share
// sellDialogTemplateId.
void registerSellDialogTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, sellTemplate); }
