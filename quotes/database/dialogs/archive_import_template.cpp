#include "archive_import_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

using D = ArchiveImportDialog;

// Template 118: the exchanges and the chosen one side by side, each in a frame that names it;
// the progress bar across the dialog; the buttons at the bottom.
const DialogTemplate archiveImportTemplate{
    archiveImportTemplateId,
    "Import aus Archiv",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    40,
    30,
    220,
    124,
    {
        {"BorShade", 0xFFFF, "Börsenplatz", BSS_GROUP, 6, 6, 100, 70},
        {"LISTBOX", D::exchangeList, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 12, 18, 88, 52},
        {"BorShade", 0xFFFF, "Wahl", BSS_GROUP, 114, 6, 100, 28},
        {"LISTBOX", D::chosenExchange, "", LBS_NOINTEGRALHEIGHT | WS_BORDER, 120, 18, 88, 11},
        {"BUTTON", D::progressBar, "Fortschritt", BS_OWNERDRAW | WS_BORDER, 6, 82, 208, 10},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 6, 96, 208, 2},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 100, 60, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 80, 100, 60, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 150, 100, 60, 22},
    }};

}  // namespace

void registerArchiveImportTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, archiveImportTemplate); }
