/*
 * Lays out the archive window as a scroll bar, two owner-drawn buttons and five push buttons, and
 * registers that layout under its id. The record table and the totals box are buttons only in
 * name: BS_OWNERDRAW makes Windows ask the dialog to paint them, which is what
 * ArchiveWindow::DrawItem answers. Control ids come from ArchiveWindow, so the layout and the
 * handlers cannot drift apart.
 */
#include "archive_window.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 141, in a 9-point font so that the table holds its 700 pixels; the caption becomes
// the archive's path.
const DialogTemplate archiveWindowTemplate{
    archiveWindowTemplateId,
    "Depot - Archiv",
    "Helv",
    9,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    4,
    4,
    422,
    262,
    {
        {"SCROLLBAR", ArchiveWindow::scrollBar, "", SBS_VERT, 4, 6, 8, 198},
        {"BUTTON", ArchiveWindow::recordTable, "", BS_OWNERDRAW, 14, 6, 400, 198},
        {"BUTTON", ArchiveWindow::totalsBox, "", BS_OWNERDRAW, 314, 208, 100, 35},
        {"BorBtn", ArchiveWindow::printButton, "Drucken", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 14, 210, 50, 20},
        {"BorBtn", ArchiveWindow::deleteButton, "Löschen", BS_PUSHBUTTON | WS_TABSTOP, 68, 210, 50, 20},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 14, 236, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 68, 236, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 122, 236, 50, 22},
    }};

}  // namespace

void registerArchiveWindowTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, archiveWindowTemplate); }
