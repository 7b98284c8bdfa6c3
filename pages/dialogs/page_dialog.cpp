#include "page_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/framework/scan_peek.h"
#include "app/state/handover.h"
#include "draw_page.h"
#include "page_printout.h"
#include "pages/page_buffers.h"
#include "print/fonts.h"
#include "print/printer_device.h"
#include "text/text.h"
#include "win/dos.h"
#include "win/windows.h"

namespace {

constexpr const char* noAnswer = "KQ Karte antwortet nicht!";
constexpr const char* pageRange = "Nur Zahlen\n von 100 bis 999\nzulässig!";
constexpr const char* subpageRange = "Nur Zahlen\n von 0 bis 999\nzulässig!";
constexpr const char* transferCancelled = "Abbruch \nder Übertragung";
constexpr const char* cannotWrite = "kann Datei nicht\nschreiben!";
constexpr const char* printTitle = "KQ-Seiten";

// The chip's page memory as the card delivers it: 24 rows of 40 characters.
constexpr WORD pageBytes = 960;
// Every request goes to chapter 0.
constexpr char chapter = '0';
// While the chip searches it is asked every searchPause ms; in between the dialog sleeps until
// input comes, so that Cancel is answered at once.
constexpr DWORD searchPause = 140;

bool isChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) != 0; }
void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

// The value of `count` characters of `text` read as a number.
int32_t numberOf(const char* text, size_t count) {
    char part[16] = {};
    copyText(part, std::string_view(text, strnlen(text, count)));
    return readNumber(part);
}

// `text` left-padded with "0" to `width` characters.
std::string zeroPadded(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

// The subpage counter of a received page, "n/m", looked for in the top right corner (columns
// 33 to 39 of rows 1 to 8) and in the bottom row. A slash that is followed by 0 or by blanks
// is no counter; the search goes on behind it.
void subpageCounter(const char* page, std::string& total, std::string& current) {
    std::string corner;
    for (int row : {1, 2, 3, 4, 5, 6, 7, 8, 23}) corner.append(page + row * 40 + 33, 7);
    total = "1";
    current = "0";
    for (size_t at = corner.find('/'); at != std::string::npos; at = corner.find('/', at + 3)) {
        const std::string after = corner.substr(at + 1, 2);
        const int32_t value = readNumber(after.c_str());
        if (value == 0) continue;
        total = std::to_string(value);
        // The two characters before the slash; a blank or other non-digit in front leaves one.
        const char first = at >= 2 ? corner[at - 2] : ' ';
        const char second = at >= 1 ? corner[at - 1] : ' ';
        current = first >= '0' && first <= '9' ? std::string{first, second} : std::string{second};
        return;
    }
}

}  // namespace

PageDialog::PageDialog() : DialogBase(pageDialogTemplateId) {}

// ---- opening and closing -------------------------------------------------------------------

int16_t PageDialog::InitDialog() {
    nameDrawing(hwnd, display, "Videotextseite");
    busStop();
    if (!writeRegisters(0, {0x00})) showMessage(noAnswer, defaultCaption, MB_OK);
    if (!writeRegisters(1, {0x04})) showMessage(noAnswer, defaultCaption, MB_OK);

    if (!allocatePageBuffers()) {
        showMessage("kann Speicher nicht belegen!", defaultCaption, MB_ICONSTOP);
        EndDialog(hwnd, dialogCancel);
        return 1;
    }

    std::snprintf(listSpec, sizeof listSpec, "%s*.pag", pageFileFolder);
    dos::ffblk block;
    firstStoredName[0] = '\0';
    if (dos::findfirst(listSpec, &block, 0) == 0) {
        copyText(firstStoredName, block.ff_name);
    }

    // The listing makes kq_seite the current directory and leaves only the pattern here.
    DlgDirList(hwnd, listSpec, storedList, 0, DDL_READWRITE);
    SetDlgItemText(hwnd, choiceField, listSpec);

    if (firstStoredName[0]) {
        char path[80];
        std::snprintf(path, sizeof path, "%s%s", pageFileFolder, firstStoredName);
        if (!readPageFile(path, pageHeader, pageCells)) showMessage(path, missingFileCaption, MB_ICONSTOP);
    }

    for (int id : {int(IDOK), startButton, allButton, subpagesButton}) enable(hwnd, id, false);
    // The fields take no more characters than the request reads of them.
    SendDlgItemMessage(hwnd, pageField, EM_LIMITTEXT, 3, 0);
    SendDlgItemMessage(hwnd, subpageField, EM_LIMITTEXT, 3, 0);
    pageChecked = false;
    subpageChecked = true;
    checkButton(hwnd, showBox, true);
    checkButton(hwnd, storedShowBox, true);
    waiting = 0;
    cancelRequested = 0;
    printing = 0;
    printAbort = 0;
    return 1;
}

int16_t PageDialog::Ok() {
    freePageBuffers();
    return 1;
}

int16_t PageDialog::DrawItem(DRAWITEMSTRUCT* item) {
    // The display repaints itself only when a stored page existed at opening; otherwise it
    // shows a page only when one is drawn explicitly.
    if (item && item->itemAction == ODA_DRAWENTIRE && int(item->CtlID) == displayId &&
        std::strlen(firstStoredName) > 5 && pageCells)
        drawPage(GetDlgItem(hwnd, displayId), pageCells, fixedScreenFont);
    return 1;
}

// ---- commands --------------------------------------------------------------------------------

int16_t PageDialog::Command(WORD id, LPARAM lParam) {
    const WORD code = HIWORD(lParam);
    if (id == IDCANCEL) {
        if (waiting == 1) {
            cancelRequested = 1;
        } else if (printing == 1) {
            printing = 0;
            printAbort = 1;
        } else if (busy == 0) {
            cardCommand("f01000000");  // chapter 0 goes back to page 100
            Ok();
            EndDialog(hwnd, dialogCancel);
        }
        // Otherwise a fetch or a print is still winding down: closing now would pull the page
        // buffers from under it, so the dialog stays until it is idle again.
        return 1;
    }
    // While a page is awaited or a print runs, the queue is drained and every input arrives
    // here; only Cancel may act then. Once closed, with the page buffers gone, nothing acts.
    if (busy || !pageCells) return 1;

    switch (id) {
    case pageField:
    case subpageField:
        if (code == EN_KILLFOCUS) checkField(id);
        return 1;
    case showBox:
    case storeBox:
    case textBox: requestBoxClicked(id); return 1;
    case startButton:
        ++busy;
        start();
        --busy;
        return 1;
    case storedList:
        if (code == LBN_SELCHANGE) storedSelected();
        return 1;
    case storedShowBox:
    case storedPrintBox:
    case storedDeleteBox:
    case allButton:
    case subpagesButton: storedBoxClicked(id); return 1;
    case IDOK:
        ++busy;
        enable(hwnd, IDOK, false);
        if (isChecked(hwnd, storedShowBox)) drawPage(GetDlgItem(hwnd, displayId), pageCells, fixedScreenFont);
        if (isChecked(hwnd, storedPrintBox)) {
            printing = 1;
            print();
            printing = 0;
        }
        if (isChecked(hwnd, storedDeleteBox)) erase();
        SetDlgItemText(hwnd, choiceField, listSpec);
        --busy;
        return 1;
    case IDHELP: showHelp(pageDialogHelpContext); return 1;
    default: return 1;
    }
}

void PageDialog::checkField(WORD id) {
    HWND field = GetDlgItem(hwnd, id);
    if (!changedFieldLeft(hwnd, field)) return;
    const bool isPage = id == pageField;
    const char* defaultText = isPage ? "100" : "0";
    const char* message = isPage ? pageRange : subpageRange;
    char text[10] = {};
    GetDlgItemText(hwnd, id, text, sizeof text);
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9') {
            SetDlgItemText(hwnd, id, defaultText);
            showMessage(message, rejectCaption, MB_ICONSTOP);
            break;
        }
    // The value of the text as it was typed (its leading digits).
    const int32_t value = readNumber(text);
    bool bad = value == 0;
    if (isPage && value < 100) {
        SetDlgItemText(hwnd, id, defaultText);
        showMessage(message, rejectCaption, MB_ICONSTOP);
        bad = true;
    }
    if (bad) focusField(hwnd, id);
    (isPage ? pageChecked : subpageChecked) = !bad;
    enable(hwnd, startButton, pageChecked && subpageChecked);
}

void PageDialog::requestBoxClicked(WORD id) {
    // At least one thing happens with a received page: showing or storing it.
    if (isChecked(hwnd, id)) return;
    checkButton(hwnd, id == showBox ? storeBox : showBox, true);
}

void PageDialog::storedBoxClicked(WORD id) {
    const bool on = isChecked(hwnd, id);
    auto set = [this](std::initializer_list<int> ids, bool checked) {
        for (int i : ids) checkButton(hwnd, i, checked);
    };
    auto radios = [this](bool enabled) {
        enable(hwnd, allButton, enabled);
        enable(hwnd, subpagesButton, enabled);
    };
    switch (id) {
    case storedShowBox:
        if (on) {
            set({storedDeleteBox, storedPrintBox, allButton, subpagesButton}, false);
            radios(false);
        } else {
            set({storedPrintBox}, true);
            radios(true);
        }
        break;
    case storedPrintBox:
    case storedDeleteBox:
        if (on) {
            set({id == storedPrintBox ? storedDeleteBox : storedPrintBox, storedShowBox}, false);
            radios(true);
        } else {
            set({storedShowBox}, true);
            radios(false);
        }
        break;
    case allButton:
        if (on) set({subpagesButton, storedShowBox}, false);
        break;
    case subpagesButton:
        if (on) set({allButton, storedShowBox}, false);
        break;
    }
}

// ---- the card --------------------------------------------------------------------------------

bool PageDialog::cardCommand(const char* command) {
    HWND list = GetDlgItem(hwnd, statusList);
    SendMessage(list, LB_INSERTSTRING, 0, LPARAM(command));
    // The line shows before the card works on it, however long that takes.
    UpdateWindow(list);
    switch (command[0]) {
    case 'f': {
        const WORD page = WORD(numberOf(command + 2, 3));
        const WORD subpage = WORD(numberOf(command + 5, 4));
        requestPage(WORD(command[1] - '0'), page, subpage);
        return true;
    }
    case 'a': return awaitPage(WORD(command[1] - '0'));
    case 'r':
        if (command[1] != 's') return true;
        readPageMemory(WORD(command[2] - '0'), 0, 0, pageBytes);
        UpdateWindow(list);
        return true;
    default: return true;
    }
}

bool PageDialog::awaitPage(WORD chapterNumber) {
    HWND search = GetDlgItem(hwnd, searchList);
    bool cancelled = false;
    DWORD now = elapsedMilliseconds();
    while (!isPageReceived(chapterNumber)) {
        waiting = 1;
        // The page numbers passing in the header while the chip searches.
        std::strcpy(receiveBuffer, "***");
        readPageMemory(chapterNumber, 0, 8, 3);
        SendMessage(search, LB_INSERTSTRING, 0, LPARAM(receiveBuffer));
        // The pause drains the queue whenever input comes, and at its end.
        now = pauseTakingInput(searchPause, now);
        if (cancelRequested == 1) {
            waiting = 0;
            cancelled = true;
            break;
        }
    }
    SendMessage(search, LB_RESETCONTENT, 0, 0);
    if (cancelled) {
        cancelRequested = 0;
        return false;
    }
    waiting = 0;
    return true;
}

DWORD PageDialog::pauseTakingInput(DWORD milliseconds, DWORD since) {
    // Asleep until input comes or the pause is over: a pause without input wakes the program
    // once and reads the clock once, as the reading that ended the pause before starts it.
    DWORD now = since;
    for (DWORD waited = 0; waited < milliseconds && cancelRequested != 1; waited = now - since) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - waited, QS_ALLINPUT);
        drainMessages();
        now = elapsedMilliseconds();
    }
    return now;
}

bool PageDialog::fetchPage(const char* pageAndSubpage, std::string& total, std::string& current) {
    char command[16];
    std::snprintf(command, sizeof command, "f%c%.7s", chapter, pageAndSubpage);
    cardCommand(command);
    waitTicks(1000);
    std::snprintf(command, sizeof command, "a%c", chapter);
    if (!cardCommand(command)) return false;
    waitTicks(1000);
    std::snprintf(command, sizeof command, "rs%c", chapter);
    cardCommand(command);
    subpageCounter(receiveBuffer, total, current);
    std::memcpy(rawPage, receiveBuffer, pageBytes);
    rawPage[pageBytes] = 0;
    return true;
}

void PageDialog::enableRequest(bool on) {
    for (int id : {pageField, subpageField, showBox, storeBox, textBox, allSubpagesBox}) enable(hwnd, id, on);
}

void PageDialog::finishStatus() {
    HWND list = GetDlgItem(hwnd, statusList);
    SendMessage(list, LB_INSERTSTRING, 0, LPARAM(""));
    UpdateWindow(list);
}

void PageDialog::start() {
    enable(hwnd, startButton, false);
    enableRequest(false);

    char pageText[4] = {}, subpageText[4] = {};
    GetDlgItemText(hwnd, pageField, pageText, sizeof pageText);
    GetDlgItemText(hwnd, subpageField, subpageText, sizeof subpageText);
    const std::string request = pageText + zeroPadded(subpageText, 4);

    std::string total, current;
    if (!fetchPage(request.c_str(), total, current)) {
        showMessage(transferCancelled, defaultCaption, MB_ICONSTOP);
        enableRequest(true);
        SetDlgItemText(hwnd, pageField, "");
        SetDlgItemText(hwnd, subpageField, "");
        finishStatus();
        return;
    }

    convertPage(rawPage, pageCells);
    const int currentNumber = readNumber(current.c_str());
    const int totalNumber = readNumber(total.c_str());
    keepPage(pageText + zeroPadded(current, 4), readNumber(pageText), currentNumber, cannotWrite);
    if (isChecked(hwnd, allSubpagesBox) && totalNumber > 1) fetchOtherSubpages(pageText, currentNumber, totalNumber);

    SetDlgItemText(hwnd, pageField, "");
    SetDlgItemText(hwnd, subpageField, "");
    finishStatus();
    enableRequest(true);
    focusField(hwnd, pageField);
}

void PageDialog::keepPage(const std::string& name, int page, int subpage, const char* fileCaption) {
    if (isChecked(hwnd, showBox)) drawPage(GetDlgItem(hwnd, displayId), pageCells, fixedScreenFont);
    if (isChecked(hwnd, storeBox)) {
        pageHeader = PageFileHeader{int16_t(page), int16_t(subpage), 0, 0};
        const std::string path = pageFilePath(name);
        if (!writePageFile(path.c_str(), pageHeader, pageCells)) showMessage(path.c_str(), fileCaption, MB_ICONSTOP);
        relist();
    }
    if (isChecked(hwnd, textBox)) {
        const std::string path = pageTextPath(name);
        if (!writePageText(path.c_str(), pageCells)) showMessage(path.c_str(), cannotWrite, MB_ICONSTOP);
    }
}

void PageDialog::fetchOtherSubpages(const char* pageText, int current, int total) {
    int next = current + 1;
    for (int i = 1; i < total; ++i) {
        if (next > total) next = 1;
        const std::string name = pageText + zeroPadded(std::to_string(next), 4);
        char command[16];
        std::snprintf(command, sizeof command, "f%c%s", chapter, name.c_str());
        cardCommand(command);
        waitTicks(1000);
        std::snprintf(command, sizeof command, "a%c", chapter);
        if (!cardCommand(command)) return;
        waitTicks(1000);
        std::snprintf(command, sizeof command, "rs%c", chapter);
        cardCommand(command);
        convertPage(reinterpret_cast<const uint8_t*>(receiveBuffer), pageCells);
        keepPage(name, readNumber(pageText), next, missingFileCaption);
        ++next;
    }
}

// ---- stored pages ----------------------------------------------------------------------------

void PageDialog::relist() {
    DlgDirList(hwnd, listSpec, storedList, 0, DDL_READWRITE);
    SetDlgItemText(hwnd, choiceField, listSpec);
}

void PageDialog::storedSelected() {
    if (SendDlgItemMessage(hwnd, storedList, LB_GETCURSEL, 0, 0) == LB_ERR) return;
    DlgDirSelect(hwnd, selectedName, storedList);
    copyText(selectedPageFile, selectedName);
    SetDlgItemText(hwnd, choiceField, selectedName);
    std::snprintf(pagePath, sizeof pagePath, "%s%.60s", pageFileFolder, selectedName);
    enable(hwnd, IDOK, true);
    if (isChecked(hwnd, storedShowBox) || isChecked(hwnd, storedPrintBox))
        if (!readPageFile(pagePath, pageHeader, pageCells)) showMessage(pagePath, missingFileCaption, MB_ICONSTOP);
}

bool PageDialog::checkedList(std::vector<Name>& names) const {
    char pattern[80];
    if (isChecked(hwnd, allButton)) std::snprintf(pattern, sizeof pattern, "%s*.pag", pageFileFolder);
    else if (isChecked(hwnd, subpagesButton))
        std::snprintf(pattern, sizeof pattern, "%s%.3s*.pag", pageFileFolder, selectedPageFile);
    else return false;
    names = listedNames(pattern);
    return true;
}

void PageDialog::erase() {
    std::vector<Name> names;
    if (checkedList(names)) deleteListed(pageFileFolder, names);
    else deleteTelling(pagePath);
    relist();
    enable(hwnd, IDOK, false);
}

void PageDialog::print() {
    std::vector<Name> names;
    pagePrintMode = 0;
    if (checkedList(names)) pagePrintMode = isChecked(hwnd, allButton) ? 1 : 2;
    // A Cancel of an earlier print must not stop this one.
    printAbort = 0;
    if (!printerDevice) return;
    std::vector<std::string> files;
    for (const Name& name : names) files.emplace_back(name.text);
    PagePrintout printout(printTitle, *this, pagePrintMode, std::move(files));
    printout.banding = 1;
    printerDevice->print(&printout);
}
