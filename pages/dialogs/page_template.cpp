/*
 * Lays out the page dialog as constant data and registers it under the template number that
 * PageDialog's constructor passes to DialogBase. Controls the dialog addresses take their ids from
 * PageDialog, while labels and frames share 0xFFFF. Several styles carry behaviour the handlers
 * count on: the owner-drawn display leads to DrawItem, LBS_NOTIFY on the stored list brings the
 * selection message that loads a page, and the automatic check boxes have already toggled when
 * their click is handled, so the handlers read the new state. The display's size here is
 * provisional, as InitDialog fits it to the font.
 */
#include "page_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 146: the page display on the left; on the right the request group above the
// stored pages, the three buttons below them.
const DialogTemplate pageTemplate{
    pageDialogTemplateId,
    "VIDEOTEXT",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    20,
    16,
    470,
    298,
    {
        {"BUTTON", PageDialog::display, "", BS_OWNERDRAW, 6, 6, 272, 286},

        {"BorShade", 0xFFFF, "", BSS_GROUP, 284, 4, 180, 118},
        {"STATIC", 0xFFFF, "Seite ", SS_LEFT, 290, 12, 30, 8},
        {"EDIT", PageDialog::pageField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 322, 10, 30, 12},
        {"STATIC", 0xFFFF, "U-Seite ", SS_LEFT, 290, 28, 30, 8},
        {"EDIT", PageDialog::subpageField, "", ES_LEFT | WS_BORDER | WS_TABSTOP, 322, 26, 30, 12},
        {"BorCheck", PageDialog::allSubpagesBox, "alle ", BS_AUTOCHECKBOX | WS_TABSTOP, 358, 26, 30, 12},
        {"STATIC", 0xFFFF, "Status", SS_LEFT, 290, 44, 60, 8},
        {"LISTBOX", PageDialog::statusList, "", WS_VSCROLL | WS_BORDER, 290, 54, 60, 62},
        {"STATIC", 0xFFFF, "Suchen", SS_LEFT, 356, 44, 40, 8},
        {"LISTBOX", PageDialog::searchList, "", WS_VSCROLL | WS_BORDER, 356, 54, 40, 62},
        {"BorCheck", PageDialog::showBox, "Anzeigen", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 404, 10, 50, 12},
        {"BorCheck", PageDialog::storeBox, "Speichern", BS_AUTOCHECKBOX | WS_TABSTOP, 404, 24, 54, 12},
        {"BorCheck", PageDialog::textBox, "Text", BS_AUTOCHECKBOX | WS_TABSTOP, 404, 38, 30, 12},
        {"BUTTON", PageDialog::startButton, "Start", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 404, 98, 56, 18},

        {"BorShade", 0xFFFF, "Gespeicherte Seiten", BSS_GROUP, 284, 126, 180, 140},
        {"LISTBOX", PageDialog::storedList, "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
         290, 140, 70, 120},
        {"BorCheck", PageDialog::storedShowBox, "Anzeigen", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 366, 140, 50, 12},
        {"BorCheck", PageDialog::storedPrintBox, "Drucken", BS_AUTOCHECKBOX | WS_TABSTOP, 366, 153, 46, 12},
        {"BorCheck", PageDialog::storedDeleteBox, "Löschen", BS_AUTOCHECKBOX | WS_TABSTOP, 366, 166, 46, 12},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 366, 181, 92, 2},
        {"BorRadio", PageDialog::allButton, "alle", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 366, 186, 30, 12},
        {"BorRadio", PageDialog::subpagesButton, "alle U_Seiten", BS_AUTORADIOBUTTON, 366, 199, 62, 12},
        {"STATIC", 0xFFFF, "Wahl", SS_LEFT, 366, 234, 92, 8},
        {"EDIT", PageDialog::choiceField, "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 366, 244,
         92, 12},

        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 286, 271, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 346, 271, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 406, 271, 50, 22},
    }};

}  // namespace

// The template is visible only inside this file, so this function is the one way to it. It has
// static lifetime and stays valid after the call returns. Both it and the dialog take their number
// from pageDialogTemplateId, so changing that constant keeps them matched.
void registerPageDialogTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, pageTemplate); }
