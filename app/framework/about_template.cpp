/*
 * Holds the layout of the about box and runs it modally, the two joined only by template id 100:
 * runAboutDialog gives DialogBase the id and not the layout, so registerAboutDialog has to run
 * first.
 */
#include "about_dialog.h"

#include "dialog_base.h"

// Template 100: the about box.
static const DialogTemplate aboutTemplate{
    aboutTemplateId,
    "VIDEOTEXT",
    "Arial",
    9,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    60,
    40,
    156,
    150,
    {
        {"BorShade", 0xFFFF, "", 1, 8, 6, 140, 108},
        {"STATIC", 0xFFFF, "Programm zur Videotextkarte ", SS_CENTER, 12, 14, 132, 10},
        {"STATIC", 0xFFFF, "Videotext", SS_CENTER, 12, 28, 132, 10},
        {"STATIC", 0xFFFF, "Börsenkurse", SS_CENTER, 12, 40, 132, 10},
        {"STATIC", 0xFFFF, "Analyse", SS_CENTER, 12, 52, 132, 10},
        {"STATIC", 0xFFFF, "Depotverwaltung", SS_CENTER, 12, 64, 132, 10},
        {"STATIC", 0xFFFF, "Version 1.2", SS_CENTER, 12, 80, 132, 10},
        {"STATIC", 0xFFFF, "", SS_CENTER, 12, 94, 132, 10},
        {"BorShade", 0xFFFF, "", 2, 8, 118, 140, 2},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP, 58, 124, 40, 20},
    }};

void registerAboutDialog(HINSTANCE instance) { RegisterDialogTemplate(instance, aboutTemplate); }

int runAboutDialog(HWND owner) {
    // A local object is enough, since runModal comes back with the end value only after the dialog
    // has closed.
    DialogBase about(aboutTemplateId);
    return runModal(owner, &about);
}
