/*
 * Describes the page lock window as data and registers it as template 104. PageLocksDialog finds
 * its controls by arithmetic, so the numbers must stay gapless: page 432 + i has label 400 + i and
 * box 420 + i, for example page 436 has 404 and 424. InitDialog writes the label texts again from
 * its own constants, so a page number changed only here would not show.
 */
#include "page_locks_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// Windows flips an automatic check box before it sends BN_CLICKED, so PageLocksDialog::Command
// already reads the new state there.
constexpr DWORD box = BS_AUTOCHECKBOX | WS_TABSTOP;

// Template 104: three columns and four rows of pages inside a frame, rules between the rows.
const DialogTemplate pageLocksTemplate{
    pageLocksTemplateId,
    "Seiten Sperren",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    50,
    40,
    182,
    128,
    {
        {"BorShade", 0xFFFF, "", BSS_GROUP, 8, 12, 166, 78},
        {"STATIC", 400, "432", SS_RIGHT, 18, 24, 20, 8},
        {"BorCheck", 420, "", box | WS_GROUP, 42, 23, 12, 10},
        {"STATIC", 401, "433", SS_RIGHT, 72, 24, 20, 8},
        {"BorCheck", 421, "", box, 96, 23, 12, 10},
        {"STATIC", 402, "434", SS_RIGHT, 126, 24, 20, 8},
        {"BorCheck", 422, "", box, 150, 23, 12, 10},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 12, 36, 158, 2},
        {"STATIC", 403, "435", SS_RIGHT, 18, 42, 20, 8},
        {"BorCheck", 423, "", box, 42, 41, 12, 10},
        {"STATIC", 404, "436", SS_RIGHT, 72, 42, 20, 8},
        {"BorCheck", 424, "", box, 96, 41, 12, 10},
        {"STATIC", 405, "437", SS_RIGHT, 126, 42, 20, 8},
        {"BorCheck", 425, "", box, 150, 41, 12, 10},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 12, 54, 158, 2},
        {"STATIC", 406, "438", SS_RIGHT, 18, 60, 20, 8},
        {"BorCheck", 426, "", box, 42, 59, 12, 10},
        {"STATIC", 407, "439", SS_RIGHT, 72, 60, 20, 8},
        {"BorCheck", 427, "", box, 96, 59, 12, 10},
        {"STATIC", 408, "440", SS_RIGHT, 126, 60, 20, 8},
        {"BorCheck", 428, "", box, 150, 59, 12, 10},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 12, 72, 158, 2},
        {"STATIC", 409, "441", SS_RIGHT, 18, 78, 20, 8},
        {"BorCheck", 429, "", box, 42, 77, 12, 10},
        {"STATIC", 410, "442", SS_RIGHT, 72, 78, 20, 8},
        {"BorCheck", 430, "", box, 96, 77, 12, 10},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 8, 100, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 66, 100, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 124, 100, 50, 22},
    }};

}  // namespace

// The grid steps 54 units per column and 18 per row; a label or box moved alone leaves its pair.
void registerPageLocksTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, pageLocksTemplate); }
