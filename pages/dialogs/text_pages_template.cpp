/*
 * Lays out the dialog as constant data: the sorted list of stored texts on the left, the choices
 * and entry field on the right, and three buttons below. The control ids come from
 * TextPagesDialog, so layout and message handling share the same numbers. WS_GROUP on "alle" opens
 * a group that runs up to the entry field, so the two radio buttons switch each other off, while
 * the two check boxes can both be checked.
 */
#include "text_pages_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 152. The frame's caption names the list it encloses.
const DialogTemplate textPagesTemplate{
    textPagesTemplateId,
    "VIDEOTEXT",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    40,
    30,
    200,
    160,
    {
        {"BorShade", 0xFFFF, "Gespeicherte KQ-Seiten ASCII", BSS_GROUP, 6, 6, 188, 118},
        {"LISTBOX", TextPagesDialog::textList, "",
         LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 14, 20, 80, 96},
        {"BorCheck", TextPagesDialog::linkBox, "Linken", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 108, 20, 40, 12},
        {"BorCheck", TextPagesDialog::deleteBox, "Löschen", BS_AUTOCHECKBOX | WS_TABSTOP, 108, 34, 44, 12},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 104, 50, 84, 2},
        {"BorRadio", TextPagesDialog::allButton, "alle", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 108, 56, 30, 12},
        {"BorRadio", TextPagesDialog::subpagesButton, "alle U_Seiten", BS_AUTORADIOBUTTON, 108, 70, 62, 12},
        {"STATIC", 0xFFFF, "Wahl", SS_LEFT, 108, 90, 76, 8},
        {"EDIT", TextPagesDialog::choiceField, "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 108,
         100, 76, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 12, 132, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 75, 132, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 138, 132, 50, 22},
    }};

}  // namespace

// The template has static storage, so it stays valid even if the registration keeps just a
// reference.
void registerTextPagesTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, textPagesTemplate); }
