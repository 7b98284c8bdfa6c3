/*
 * Holds the layout of the price correction dialog as data and hands it to RegisterDialogTemplate
 * under the id 114. Controls that QuoteCorrectionDialog enables, fills or reads carry its ids. The
 * four split labels have ids of their own because enableSplitGroup greys them with the mode, while
 * the headings, the colon and the rulers carry 0xFFFF and keep their look.
 */
#include "quote_correction_dialog.h"

#include "win/bwcc.h"
#include "win/resources.h"

namespace {

using D = QuoteCorrectionDialog;
// Shows the picked day and takes no input: without LBS_NOTIFY and a tab stop it neither reports
// clicks nor gets the focus by Tab.
constexpr DWORD oneLine = LBS_NOINTEGRALHEIGHT | WS_BORDER;
// The two modes form one group, opened by WS_GROUP on the first and closed by the price field, so
// checking one clears the other. The dialog's own mode flags are set separately in chooseChange
// and chooseSplit.
constexpr DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// No length limit is set here; InitDialog sets it with EM_LIMITTEXT.
constexpr DWORD field = ES_LEFT | WS_BORDER | WS_TABSTOP;

// Template 114: the days with their prices on the left; the change above, the split below it
// on the right; the buttons at the bottom. The caption becomes the security's name.
const DialogTemplate quoteCorrectionTemplate{
    quoteCorrectionTemplateId,
    "Korrektur Kurse",
    "Helv",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    30,
    20,
    342,
    192,
    {
        {"STATIC", 0xFFFF, "DATUM", SS_LEFT, 12, 6, 40, 8},
        {"STATIC", 0xFFFF, "KURS", SS_LEFT, 80, 6, 36, 8},
        {"LISTBOX", D::dateList, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 8, 16, 112, 170},
        {"BorRadio", D::changeMode, "ändern", radio | WS_GROUP, 130, 8, 60, 10},
        {"BorRadio", D::splitMode, "splitten", radio, 200, 8, 60, 10},
        {"STATIC", D::dateLabel, "Datum", SS_LEFT, 130, 26, 40, 8},
        {"LISTBOX", D::chosenDate, "", oneLine, 176, 24, 80, 11},
        {"STATIC", D::priceLabel, "Kurs", SS_LEFT, 130, 42, 40, 8},
        {"EDIT", D::priceField, "", field | WS_GROUP, 176, 40, 60, 12},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 128, 58, 190, 2},
        {"STATIC", D::splitLabels[0], "SPLITTING", SS_LEFT, 130, 64, 80, 8},
        {"STATIC", D::splitLabels[1], "Verhältnis (z.B. 1:10)", SS_LEFT, 130, 76, 110, 8},
        {"EDIT", D::firstRatio, "", field | WS_GROUP, 130, 88, 24, 12},
        {"STATIC", 0xFFFF, ":", SS_CENTER, 156, 90, 8, 8},
        {"EDIT", D::secondRatio, "", field, 166, 88, 24, 12},
        {"BorBtn", D::startButton, "Start", BS_PUSHBUTTON | WS_TABSTOP, 250, 84, 56, 22},
        {"STATIC", D::splitLabels[2], "Wahl 'Datum -- Kurs'", SS_LEFT, 130, 110, 120, 8},
        {"LISTBOX", D::splitDay, "", oneLine, 130, 120, 176, 11},
        {"STATIC", D::splitLabels[3], "( letzter Tag mit altem Kurs )", SS_LEFT, 130, 134, 150, 8},
        {"BorShade", 0xFFFF, "", BSS_HDIP, 128, 150, 190, 2},
        {"BorBtn", D::lockButton, "Sperre aus", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 128, 160, 52, 22},
        {"BorBtn", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP, 182, 160, 50, 22},
        {"BorBtn", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 234, 160, 50, 22},
        {"BorBtn", IDHELP, "", BS_PUSHBUTTON | WS_TABSTOP, 286, 160, 50, 22},
    }};

}  // namespace

void registerQuoteCorrectionTemplate(HINSTANCE instance) { RegisterDialogTemplate(instance, quoteCorrectionTemplate); }
