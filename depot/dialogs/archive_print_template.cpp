/*
 * Describes the print dialog's window: two choices, two date edits, OK and Cancel. Both choices
 * are automatic check boxes, not radio buttons, so Windows toggles each on its own and
 * ArchivePrintDialog::Command has to clear the other one.
 */
#include "archive_print_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 144. The labels of the date edits show an example range.
const DialogTemplate archivePrintTemplate{
    archivePrintTemplateId,
    "Druck aus Archiv",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    60,
    30,
    170,
    120,
    {
        {"BorCheck", ArchivePrintDialog::allBox, "alles", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 10, 8, 60, 12},
        {"BorCheck", ArchivePrintDialog::byDateBox, "Verkaufsdatum", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 24, 70, 12},
        {"STATIC", 0xFFFF, "von         01.01.1995", SS_LEFT, 90, 8, 72, 8},
        {"EDIT", ArchivePrintDialog::fromField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 90, 18, 72, 12},
        {"STATIC", 0xFFFF, "bis          31.01.1995", SS_LEFT, 90, 40, 72, 8},
        {"EDIT", ArchivePrintDialog::toField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 90, 50, 72, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 90, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 70, 90, 50, 22},
    }};

}  // namespace

// The dialog's constructor refers to the template only by archivePrintTemplateId, so the id
// registered here must stay the one used there.
void registerArchivePrintTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, archivePrintTemplate); }
