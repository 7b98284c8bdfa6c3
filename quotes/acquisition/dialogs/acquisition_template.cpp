/*
 * Describes the acquisition window as data and registers it as template 102. The control numbers
 * tie it to the code that drives it: AcquisitionDialog has the lists, radio buttons and Start as
 * constants, QuoteMerge the stage texts and area 600, so a number changed here must change there
 * too. The stage texts start disabled, and QuoteMerge enables them as its files get written.
 */
#include "acquisition_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

// LBS_NOINTEGRALHEIGHT keeps the lists at their 11 units; without it Windows cuts a list box down
// to whole lines.
constexpr DWORD oneLine = LBS_NOINTEGRALHEIGHT | WS_BORDER;
// Windows unchecks the other button of the group by itself; the group runs from 5550, which has
// WS_GROUP, to the next control that has it, 532.
constexpr DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;

// Template 102: the command lists in their frames on the left, the merge's stages and its
// progress area on the right, the transmission choice and the buttons below.
const DialogTemplate acquisitionTemplate{
    acquisitionTemplateId,
    "Börse München ",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    40,
    30,
    252,
    170,
    {
        {"BorShade", 0xFFFF, "Anfordern", BSS_GROUP, 8, 8, 104, 58},
        {"LISTBOX", 520, "", oneLine, 16, 20, 88, 11},
        {"LISTBOX", 521, "", oneLine, 16, 33, 88, 11},
        {"LISTBOX", 522, "", oneLine, 16, 46, 88, 11},
        {"BorShade", 0xFFFF, "Warten", BSS_GROUP, 8, 70, 50, 28},
        {"LISTBOX", 526, "", oneLine, 14, 82, 38, 11},
        {"BorShade", 0xFFFF, "Laden", BSS_GROUP, 62, 70, 50, 28},
        {"LISTBOX", 528, "", oneLine, 68, 82, 38, 11},
        {"BorShade", 0xFFFF, "Lauf", BSS_GROUP, 120, 8, 40, 28},
        {"LISTBOX", 530, "", oneLine, 128, 20, 24, 11},
        {"STATIC", 580, "1.Stufe", SS_LEFT | WS_DISABLED, 172, 10, 40, 8},
        {"STATIC", 582, "2.Stufe", SS_LEFT | WS_DISABLED, 172, 22, 40, 8},
        {"STATIC", 584, "3.Stufe", SS_LEFT | WS_DISABLED, 172, 34, 40, 8},
        {"BUTTON", 600, "Text", BS_OWNERDRAW, 120, 48, 124, 14},
        {"BorShade", 0xFFFF, "Übertragung", BSS_GROUP, 120, 70, 124, 28},
        {"BorRadio", 5550, "einfach", radio | WS_GROUP, 128, 82, 50, 10},
        {"BorRadio", 5552, "zweifach", radio, 184, 82, 54, 10},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 8, 108, 236, 2},
        {"BorBtn", 532, "Start", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 20, 120, 56, 24},
        {"BorBtn", IDCANCEL, "Abbruch", BS_PUSHBUTTON | WS_TABSTOP, 98, 120, 56, 24},
        {"BorBtn", IDHELP, "Help", BS_PUSHBUTTON | WS_TABSTOP, 176, 120, 56, 24},
    }};

}  // namespace

void registerAcquisitionTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, acquisitionTemplate); }
