#include "security_selection_box.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

constexpr DWORD choiceList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;

// Template 112. Each frame's caption names the list it encloses.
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
    {
        {"BorShade", 0xFFFF, "Börsenplatz", BSS_GROUP, 6, 6, 90, 82},
        {"LISTBOX", SecurityLists::exchangeList, "", choiceList, 12, 18, 78, 64},
        {"BorShade", 0xFFFF, "Börsenmarkt", BSS_GROUP, 102, 6, 100, 82},
        {"LISTBOX", SecurityLists::marketList, "", choiceList, 108, 18, 88, 64},
        {"BorShade", 0xFFFF, "Wertpapier", BSS_GROUP, 208, 6, 104, 158},
        {"LISTBOX", SecurityLists::securityList, "", choiceList, 214, 18, 92, 140},
        {"BorShade", 0xFFFF, "Wahl", BSS_GROUP, 6, 94, 196, 30},
        {"LISTBOX", SecurityLists::choiceLine, "", WS_BORDER, 12, 106, 184, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 30, 138, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 122, 138, 50, 22},
    }};

}  // namespace

void registerSelectionBoxTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, selectionBoxTemplate); }
