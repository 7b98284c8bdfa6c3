#include "archive_export_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

using D = ArchiveExportDialog;
constexpr DWORD choiceList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// Template 116: the exchanges, their data file's years and the chosen year side by side, each
// in a frame that names it; the progress bar across the dialog; the buttons at the bottom.
const DialogTemplate archiveExportTemplate{
    archiveExportTemplateId,
    "Export in Archiv",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    40,
    30,
    220,
    124,
    {
        {"BorShade", 0xFFFF, "Börsenplatz", BSS_GROUP, 6, 6, 82, 70},
        {"LISTBOX", D::exchangeList, "", choiceList | WS_GROUP, 12, 18, 70, 52},
        {"BorShade", 0xFFFF, "Jahr", BSS_GROUP, 94, 6, 60, 70},
        {"LISTBOX", D::yearList, "", choiceList | LBS_SORT | WS_GROUP, 100, 18, 48, 52},
        {"BorShade", 0xFFFF, "Wahl", BSS_GROUP, 160, 6, 54, 28},
        {"LISTBOX", D::chosenYear, "", LBS_NOINTEGRALHEIGHT | WS_BORDER, 166, 18, 42, 11},
        {"BUTTON", D::progressBar, "Fortschritt", BS_OWNERDRAW | WS_BORDER, 6, 82, 208, 10},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 6, 96, 208, 2},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 100, 60, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 80, 100, 60, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 150, 100, 60, 22},
    }};

}  // namespace

void registerArchiveExportTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, archiveExportTemplate); }
