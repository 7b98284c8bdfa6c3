#include "depot_window.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 134, in a 9-point font so that the 414 units of the table hold its 724 pixels; the
// caption becomes the depot's path. The scroll bar comes before "Drucken",
// which has the same id, so that GetDlgItem finds the scroll bar.
const DialogTemplate depotWindowTemplate{
    depotWindowTemplateId,
    "Depot",
    "Helv",
    9,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    4,
    4,
    436,
    262,
    {
        {"SCROLLBAR", DepotWindow::scrollBar, "", SBS_VERT, 4, 6, 8, 198},
        {"BUTTON", DepotWindow::positionTable, "", BS_OWNERDRAW, 14, 6, 414, 198},
        {"BUTTON", DepotWindow::totalsBox, "", BS_OWNERDRAW, 328, 208, 100, 35},
        {"BorBtn", DepotWindow::buyButton, "Kauf", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 14, 210, 50, 20},
        {"BorBtn", DepotWindow::sellButton, "Verkauf", BS_PUSHBUTTON | WS_TABSTOP, 68, 210, 50, 20},
        {"BorBtn", DepotWindow::costsButton, "Kosten", BS_PUSHBUTTON | WS_TABSTOP, 122, 210, 50, 20},
        {"BorBtn", DepotWindow::printButton, "Drucken", BS_PUSHBUTTON | WS_TABSTOP, 176, 210, 50, 20},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 14, 236, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 68, 236, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 122, 236, 50, 22},
    }};

}  // namespace

void registerDepotWindowTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, depotWindowTemplate); }
