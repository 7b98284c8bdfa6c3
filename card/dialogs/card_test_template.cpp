/*
 * Describes the test dialog as a table of controls and registers it under number 108, which the
 * CardTestDialog constructor names. The buttons carry the class's own ids and Command picks the
 * action by them, so a button with an id Command does not know would do nothing.
 */
#include "card_test_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Template 108: one row per test, its label left of its button.
const DialogTemplate cardTestTemplate{
    cardTestTemplateId,
    "KQ TEST",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    50,
    40,
    150,
    118,
    {
        {"BorShade", 0xFFFF, "", BSS_GROUP, 8, 8, 134, 72},
        {"STATIC", 0xFFFF, "Videosignal ", SS_LEFT, 16, 19, 60, 8},
        {"BorBtn", CardTestDialog::videoTestButton, "Test", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 86, 15, 48, 16},
        {"STATIC", 0xFFFF, "Textsignal ", SS_LEFT, 16, 41, 60, 8},
        {"BorBtn", CardTestDialog::textTestButton, "Test", BS_PUSHBUTTON | WS_TABSTOP, 86, 37, 48, 16},
        {"STATIC", 0xFFFF, "RAM", SS_LEFT, 16, 63, 60, 8},
        {"BorBtn", CardTestDialog::clearButton, "Löschen", BS_PUSHBUTTON | WS_TABSTOP, 86, 59, 48, 16},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP, 18, 88, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 82, 88, 50, 22},
    }};

}  // namespace

// The table has static duration, so it outlives this call and every dialog opened later.
void registerCardTestTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, cardTestTemplate); }
