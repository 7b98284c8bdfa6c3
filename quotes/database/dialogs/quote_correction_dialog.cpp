/*
 * Corrects the price series of currentSecurity, in memory first and then on disk. toggleLock makes
 * the two modes available, chooseChange or chooseSplit picks one, and chooseLine turns a list line
 * into chosenPoint, the index that changePrice and split work on. Both lead to save, which
 * rewrites the data file through its backup, then brings the last-day table up to date and refills
 * the list; split gets there by way of splitWithDepots. The modes exclude each other, so choosing
 * one switches off the other's flag, fields and button.
 */
#include "quote_correction_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/data_file_rewrite.h"
#include "app/state/handover.h"
#include "app/state/last_day.h"
#include "depot/security_positions.h"
#include "quotes/database/quote_correction.h"
#include "text/text.h"
#include "win/dos.h"

namespace {

constexpr const char* depotFolder = "\\kq_daten\\depot\\";
constexpr const char* badPriceMessage = "Nur Zahlen von 0.00 bis n.nn\nzulässig!";
constexpr const char* badRatioMessage = "Nur Zahlen von 1 bis n\nzulässig!";
// Most characters a field takes: 12345678.90 just fills the price field, 999 a ratio field.
constexpr int priceLength = 11, ratioLength = 3;
// Where the previous prices are left only in the backup the program cannot go on.
constexpr int correctionExitStatus = 1;

void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }
void emptyList(HWND dialog, int id) { SendDlgItemMessage(dialog, id, LB_RESETCONTENT, 0, 0); }
void putOnTop(HWND dialog, int id, const char* line) {
    SendDlgItemMessage(dialog, id, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(line));
}

std::string dateText(const SeriesPoint& p) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%d", p.day, p.month, p.year);
    return text;
}

// Prices are whole hundredths: 12345 gives "123.45", and 0, a day without a price, gives "0.00".
std::string priceText(Price price) {
    char text[24];
    std::snprintf(text, sizeof text, "%0.2f", price / 100.0);
    return text;
}

std::string fieldText(HWND dialog, int id, int length) {
    char text[32] = {};
    GetDlgItemText(dialog, id, text, length + 1);
    return text;
}

bool digitsAndPoints(const std::string& text) { return text.find_first_not_of("0123456789.") == std::string::npos; }

// The last-day file beside the data file: "...\mn_daten.qxs" gives "...\mn_lday.qld".
std::string lastDayPathOf(const std::string& dataPath) {
    // Cuts off the nine characters of "daten.qxs" and keeps the prefix with its underscore; a path
    // shorter than that gives an empty one.
    return dataPath.size() < 9 ? std::string() : dataPath.substr(0, dataPath.size() - 9) + "lday.qld";
}

// The backup beside the data file: "...\mn_daten.qxs" gives "...\mn_daten.baq".
std::string backupPathOf(const std::string& dataPath) {
    return dataPath.size() < 3 ? dataPath : dataPath.substr(0, dataPath.size() - 3) + "baq";
}

// True when the data file is the one of the exchange with this prefix ("mn_daten.qxs").
bool dataFileOf(const std::string& dataPath, const char* prefix) {
    const size_t slash = dataPath.find_last_of('\\');
    // A path without a backslash is taken whole as the file name. Three characters are compared,
    // so a prefix has to be two characters long to match together with its underscore.
    const std::string file = dataPath.substr(slash == std::string::npos ? 0 : slash + 1);
    return nameOrder(file.substr(0, 3).c_str(), (std::string(prefix) + "_").c_str()) == 0;
}

}  // namespace

QuoteCorrectionDialog::QuoteCorrectionDialog() : DialogBase(quoteCorrectionTemplateId) {}

// Starts locked and without a mode. The limits set on the fields are the lengths fieldText reads
// later, so nothing the user could type is cut off.
int16_t QuoteCorrectionDialog::InitDialog() {
    unlocked = changing = splitting = false;
    for (int id : {changeMode, int(IDOK), dateLabel, priceLabel, chosenDate, priceField, firstRatio, secondRatio,
                   splitMode, startButton})
        enable(hwnd, id, false);
    enableSplitGroup(false);
    SendDlgItemMessage(hwnd, priceField, EM_LIMITTEXT, priceLength, 0);
    SendDlgItemMessage(hwnd, firstRatio, EM_LIMITTEXT, ratioLength, 0);
    SendDlgItemMessage(hwnd, secondRatio, EM_LIMITTEXT, ratioLength, 0);
    SetWindowText(hwnd, currentSecurity.name);
    fillDateList();
    return 1;
}

int16_t QuoteCorrectionDialog::Command(WORD id, LPARAM lParam) {
    // Notifications come in the 16-bit form, with the control's window in the low word of lParam
    // and the code in the high word. A field that is left is dealt with here and does not reach
    // the switch.
    if (isFieldLeft(lParam)) {
        if ((id == priceField || id == firstRatio || id == secondRatio) && changedFieldLeft(hwnd, LOWORD(lParam)))
            checkField(id);
        return 1;
    }
    switch (id) {
    case dateList:
        if (HIWORD(lParam) == LBN_SELCHANGE) chooseLine();
        return 1;
    case lockButton: toggleLock(); return 1;
    case changeMode: chooseChange(); return 1;
    case splitMode: chooseSplit(); return 1;
    case IDOK: changePrice(); return 1;
    case startButton: split(); return 1;
    case IDCANCEL: EndDialog(hwnd, dialogCancel); return 1;
    case IDHELP: showHelp(quoteCorrectionHelpContext); return 1;
    default: return 1;
    }
}

// From the first day with a price on, every day of the series, also those without one.
void QuoteCorrectionDialog::fillDateList() {
    emptyList(hwnd, dateList);
    // Without a series the count is 0 and the list stays empty; the same happens when every price
    // is 0, as first then runs up to count.
    const int count = currentSecurity.series ? currentSecurity.seriesCount : 0;
    int first = 0;
    while (first < count && currentSecurity.series[first].price == 0) ++first;
    firstListed = int16_t(first);
    for (int i = first; i < count; ++i) {
        const SeriesPoint& p = currentSecurity.series[i];
        char line[48];
        std::snprintf(line, sizeof line, "%02d.%02d.%d%10.2f", p.day, p.month, p.year, p.price / 100.0);
        SendDlgItemMessage(hwnd, dateList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
}

void QuoteCorrectionDialog::enableSplitGroup(bool on) {
    for (int label : splitLabels) enable(hwnd, label, on);
}

// Unlocking only opens the two mode buttons; the fields follow with the mode, OK and the start
// button with a picked day. Locking takes all of that back and empties the texts and lists, so no
// half-made entry is left for the next unlocking.
void QuoteCorrectionDialog::toggleLock() {
    unlocked = !unlocked;
    SetDlgItemText(hwnd, lockButton, unlocked ? "Sperre ein" : "Sperre aus");
    changing = splitting = false;
    if (unlocked) {
        enable(hwnd, changeMode, true);
        enable(hwnd, splitMode, true);
        return;
    }
    for (int radio : {changeMode, splitMode}) {
        checkButton(hwnd, radio, false);
        enable(hwnd, radio, false);
    }
    for (int id : {int(IDOK), dateLabel, priceLabel, chosenDate, priceField, firstRatio, secondRatio, startButton})
        enable(hwnd, id, false);
    SetDlgItemText(hwnd, priceField, "");
    SetDlgItemText(hwnd, firstRatio, "");
    SetDlgItemText(hwnd, secondRatio, "");
    emptyList(hwnd, chosenDate);
    emptyList(hwnd, splitDay);
    enableSplitGroup(false);
}

void QuoteCorrectionDialog::chooseChange() {
    changing = true;
    splitting = false;
    for (int id : {dateLabel, priceLabel, priceField, chosenDate}) enable(hwnd, id, true);
    SetDlgItemText(hwnd, firstRatio, "");
    SetDlgItemText(hwnd, secondRatio, "");
    for (int id : {firstRatio, secondRatio, startButton}) enable(hwnd, id, false);
    enableSplitGroup(false);
    emptyList(hwnd, splitDay);
}

// Both ratios start at 1, the smallest value ratioOf accepts. The start button is left to
// chooseLine, which enables it once there is a day for the split to run up to.
void QuoteCorrectionDialog::chooseSplit() {
    splitting = true;
    changing = false;
    emptyList(hwnd, chosenDate);
    for (int id : {int(IDOK), dateLabel, priceLabel, priceField, chosenDate}) enable(hwnd, id, false);
    SetDlgItemText(hwnd, priceField, "");
    enable(hwnd, firstRatio, true);
    enable(hwnd, secondRatio, true);
    enableSplitGroup(true);
    SetDlgItemText(hwnd, firstRatio, "1");
    SetDlgItemText(hwnd, secondRatio, "1");
}

// Without a mode a click is only browsing, and LB_GETCURSEL gives -1 when no line is selected. The
// picked day goes in at the top of its display list, above those picked before.
void QuoteCorrectionDialog::chooseLine() {
    const int line = int(SendDlgItemMessage(hwnd, dateList, LB_GETCURSEL, 0, 0));
    if (line < 0 || (!changing && !splitting)) return;
    chosenPoint = int16_t(line + firstListed);
    if (chosenPoint >= currentSecurity.seriesCount) return;
    const SeriesPoint& p = currentSecurity.series[chosenPoint];
    if (changing) {
        enable(hwnd, IDOK, true);
        SetDlgItemText(hwnd, priceField, priceText(p.price).c_str());
        putOnTop(hwnd, chosenDate, dateText(p).c_str());
    } else {
        putOnTop(hwnd, splitDay, (dateText(p) + "  --  " + priceText(p.price)).c_str());
        enable(hwnd, startButton, true);
    }
}

// Puts a rejected text back to a valid default yet still returns false, so that changePrice does
// not go on to store that default.
bool QuoteCorrectionDialog::checkField(int id) {
    const bool price = id == priceField;
    std::string text = fieldText(hwnd, id, price ? priceLength : ratioLength);
    // A price beyond the largest the files hold is as wrong as a letter.
    const bool digits = digitsAndPoints(text) && (!price || typedPrice(text.c_str()));
    if (!digits) {
        text = price ? "0.00" : "1";
        SetDlgItemText(hwnd, id, text.c_str());
        showMessage(price ? badPriceMessage : badRatioMessage, rejectCaption, MB_OK | MB_ICONSTOP);
    }
    // Judges the text as it stands now: a rejected price has become 0.00 and gets the focus back,
    // a rejected ratio has become 1 and does not.
    if (readNumber(text.c_str()) == 0) focusField(hwnd, id);
    return digits;
}

// Setting an edit control's text clears its modify flag, so a price that chooseLine filled in and
// nobody touched skips checkField.
void QuoteCorrectionDialog::changePrice() {
    if (!changing || chosenPoint >= currentSecurity.seriesCount) return;
    // Return changes the price without leaving the field: a price typed there gets its check here.
    if (SendDlgItemMessage(hwnd, priceField, EM_GETMODIFY, 0, 0) && !checkField(priceField)) return;
    const std::optional<Price> typed = typedPrice(fieldText(hwnd, priceField, priceLength).c_str());
    if (!typed) return;  // the check above refused it
    currentSecurity.series[chosenPoint].price = *typed;
    save();
}

// An empty or 0 ratio is refused before anything is written: a split must never divide by 0.
bool QuoteCorrectionDialog::ratioOf(int id, int& value) {
    value = readNumber(fieldText(hwnd, id, ratioLength).c_str());
    if (value >= 1) return true;
    showMessage(badRatioMessage, rejectCaption, MB_OK | MB_ICONSTOP);
    focusField(hwnd, id);
    return false;
}

void QuoteCorrectionDialog::split() {
    int first = 0, second = 0;
    if (!splitting || chosenPoint >= currentSecurity.seriesCount) return;
    // No price is changed until both ratios are good; when the first is refused the second is not
    // read, so only one message appears.
    if (!ratioOf(firstRatio, first) || !ratioOf(secondRatio, second)) return;
    splitPrices(currentSecurity.series, chosenPoint, first, second);
    std::vector<Price> splitRow;
    for (int i = 0; i < currentSecurity.seriesCount; ++i) splitRow.push_back(currentSecurity.series[i].price);
    // The depots follow only prices that are on the disk; a depot that cannot be read or written
    // keeps its quantities, the others are adjusted.
    splitWithDepots(depotFolder, currentSecurity.name, currentSecurity.marketCode, currentSecurity.number, first,
                    second, currentSecurity.dataFilePath, splitRow, [this] { return save(); });
    // The mode ends whatever came of the save: with splitting off and the start button disabled, a
    // second click cannot apply the same split twice. A further split begins with splitMode and a
    // newly picked day.
    splitting = false;
    checkButton(hwnd, splitMode, false);
    SetDlgItemText(hwnd, firstRatio, "");
    SetDlgItemText(hwnd, secondRatio, "");
    for (int id : {firstRatio, secondRatio, startButton}) enable(hwnd, id, false);
    enableSplitGroup(false);
    emptyList(hwnd, splitDay);
}

bool QuoteCorrectionDialog::save() {
    const std::string data = currentSecurity.dataFilePath, backup = backupPathOf(data);
    // Without its data file (and a whole backup taken back) the change stays in memory only.
    if (dos::access(data.c_str(), 0) != 0 && !offeredBackupBack(data, backup)) {
        showMessage(data.c_str(), missingFileCaption, MB_OK | MB_ICONSTOP);
        return false;
    }
    const ReplaceResult result =
        saveSeries(data.c_str(), backup.c_str(), currentSecurity.name, currentSecurity.marketCode,
                   currentSecurity.number, currentSecurity.series, currentSecurity.seriesCount, backupHooks(backup));
    if (!toldRewrite(result, data, backup, correctionExitStatus)) return false;
    updateLastDay();
    // Built anew because the first day with a price may have moved: when that price is set to 0,
    // the day drops out and firstListed shifts.
    fillDateList();
    enable(hwnd, IDOK, false);
    SetDlgItemText(hwnd, priceField, "");
    emptyList(hwnd, chosenDate);
    return true;
}

// The last-day table of the data file's own exchange takes the security's latest price, which a
// change of an older day or a split of older days leaves as it was.
void QuoteCorrectionDialog::updateLastDay() {
    const std::string dataPath = currentSecurity.dataFilePath;
    const int count = currentSecurity.seriesCount;
    if (count <= 0) return;
    const Price latest = currentSecurity.series[count - 1].price;
    for (int i = 0; i < lastDayTableCount; ++i) {
        const std::string prefix = upperAscii(lastDayPrefixes[i]);
        // Both have to hold: the market code contains the prefix in capitals, and the data file's
        // name begins with it. Tables of other exchanges are passed over.
        if (!std::strstr(currentSecurity.marketCode, prefix.c_str()) || !dataFileOf(dataPath, lastDayPrefixes[i]))
            continue;
        for (LastDayEntry& entry : lastDayTables[i].entries)
            if (entry.number == currentSecurity.number) entry.price = latest;
        const std::string path = lastDayPathOf(dataPath);
        // The table is written back even when no entry has this number. A failed write is told but
        // undoes nothing: save still returns true, as the data file is already rewritten.
        if (!writeLastDayFile(path.c_str(), lastDayTables[i]))
            showMessage(path.c_str(), missingFileCaption, MB_OK | MB_ICONSTOP);
    }
}
