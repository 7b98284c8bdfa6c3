/*
 * Describes the window of the delete dialog. The record list has no LBS_SORT, so its rows keep the
 * order of insertion, on which the dialog's use of the row as record index rests; the choice list
 * has no LBS_NOTIFY and therefore reports no selections.
 */
#include "archive_delete_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 142; it has no Help button (F1 opens the topic).
const DialogTemplate archiveDeleteTemplate{
    archiveDeleteTemplateId,
    "Löschen im Archiv",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    60,
    30,
    200,
    160,
    {
        {"STATIC", 0xFFFF, "Nr.        Wertpapier", SS_LEFT, 8, 6, 110, 8},
        {"LISTBOX", ArchiveDeleteDialog::recordList, "",
         LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 8, 16, 110, 112},
        {"STATIC", 0xFFFF, "Wahl", SS_LEFT, 126, 6, 66, 8},
        {"LISTBOX", ArchiveDeleteDialog::choiceList, "", LBS_USETABSTOPS | WS_BORDER, 126, 16, 66, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 8, 134, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 68, 134, 50, 22},
    }};

}  // namespace

// Registers the template under the id that the dialog's constructor passes to DialogBase.
void registerArchiveDeleteTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, archiveDeleteTemplate); }
