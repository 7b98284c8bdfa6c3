#include "buy_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 136: the lists of the selection box, and the purchase's edits whose labels show an
// example entry; the labels are two lines high, as the example does not fit beside the word.
const DialogTemplate buyTemplate{
    buyDialogTemplateId,
    "Kauf",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    30,
    20,
    318,
    200,
    withSecurityLists({
        {"STATIC", 0xFFFF, "Datum          31.12.1995", SS_LEFT, 6, 126, 62, 16},
        {"EDIT", BuyDialog::dateField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 144, 62, 12},
        {"STATIC", 0xFFFF, "Stückzahl                 50", SS_LEFT, 72, 126, 62, 16},
        {"EDIT", BuyDialog::quantityField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 72, 144, 62, 12},
        {"STATIC", 0xFFFF, "Kaufkurs            125.50", SS_LEFT, 138, 126, 64, 16},
        {"EDIT", BuyDialog::priceField, "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 138, 144, 64, 12},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 12, 170, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 80, 170, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 148, 170, 50, 22},
    })};

}  // namespace

void registerBuyDialogTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, buyTemplate); }
