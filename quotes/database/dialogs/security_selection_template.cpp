/*
 * Holds the layout of the selection box as data, with withSecurityLists building the full set of
 * controls around the two buttons given here, and hands it to RegisterDialogTemplate under the id
 * 112.
 */
#include "security_selection_box.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 112: the selection lists and the two buttons.
const DialogTemplate selectionBoxTemplate{
    selectionBoxTemplateId,
    "Wahl Box",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    30,
    20,
    318,
    170,
    withSecurityLists({
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 30, 138, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 122, 138, 50, 22},
    })};

}  // namespace

void registerSelectionBoxTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, selectionBoxTemplate); }
