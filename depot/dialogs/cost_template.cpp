/*
 * Describes the cost dialog as five rows of label and edit inside a shaded group, with the three
 * buttons below, and registers it. The edits take their ids from CostDialog, whose field table
 * reads and fills them by those ids. Rows are 16 units apart, and an edit starts 2 units above its
 * label because it is 12 units high against 8, which centres both on one line: 18 to 30 and 20 to
 * 28 in the first row.
 */
#include "cost_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 140. Each label shows an example value in the unit of its field.
const DialogTemplate costTemplate{
    costDialogTemplateId,
    "Depot ",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    60,
    40,
    190,
    140,
    {
        {"BorShade", 0xFFFF, "Kauf- /  Verkaufkosten", BSS_GROUP, 6, 6, 178, 98},
        {"STATIC", 0xFFFF, "Provision               1.0 %", SS_LEFT, 12, 20, 110, 8},
        {"EDIT", CostDialog::provisionField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 126, 18, 50, 12},
        {"STATIC", 0xFFFF, "Provision  mind. 50.25 DM", SS_LEFT, 12, 36, 110, 8},
        {"EDIT", CostDialog::minimumField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 126, 34, 50, 12},
        {"STATIC", 0xFFFF, "Courtage              0.06 %", SS_LEFT, 12, 52, 110, 8},
        {"EDIT", CostDialog::courtageField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 126, 50, 50, 12},
        {"STATIC", 0xFFFF, "Limitgebühr         5.00 DM", SS_LEFT, 12, 68, 110, 8},
        {"EDIT", CostDialog::limitFeeField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 126, 66, 50, 12},
        {"STATIC", 0xFFFF, "Sonstiges         10.00 DM", SS_LEFT, 12, 84, 110, 8},
        {"EDIT", CostDialog::otherFeesField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 126, 82, 50, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 12, 112, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 70, 112, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 128, 112, 50, 22},
    }};

}  // namespace

// The template carries costDialogTemplateId, the id CostDialog's constructor hands to DialogBase.
void registerCostDialogTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, costTemplate); }
