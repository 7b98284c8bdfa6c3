/*
 * Describes the controls of the file dialog as a table and registers it under the id that the
 * FileDialog constructor hands to its base. The path, edit and list ids come from
 * FileChoiceDialog, so the dialog code and this table must use the same constants. LBS_NOTIFY
 * makes the list send the selection and double-click codes that Command waits for.
 */
#include "file_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 130; the caption is the mode's.
const DialogTemplate fileDialogTemplate{
    fileDialogTemplateId,
    "Datei öffnen ...",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    60,
    40,
    176,
    154,
    {
        {"STATIC", 0xFFFF, " Pfad :", SS_LEFT, 8, 8, 30, 8},
        {"STATIC", FileChoiceDialog::pathText, "", SS_LEFT | SS_NOPREFIX, 40, 8, 128, 8},
        {"STATIC", 0xFFFF, " Datei :", SS_LEFT, 8, 24, 30, 8},
        {"EDIT", FileChoiceDialog::fileField, "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 40, 22,
         96, 12},
        {"LISTBOX", FileChoiceDialog::fileList, "",
         LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 8, 40, 128, 80},
        {"BorBtn", IDOK, "&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 8, 126, 48, 22},
        {"BorBtn", IDCANCEL, "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 64, 126, 48, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 120, 126, 48, 22},
    }};

}  // namespace

// The table has static storage, so it stays valid after this call.
void registerFileDialogTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, fileDialogTemplate); }
