#include "acquisition_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/framework/scan_peek.h"
#include "app/state/config.h"
#include "pages/convert.h"
#include "pages/page_buffers.h"
#include "quotes/acquisition/receptions.h"
#include "text/text.h"
#include "win/windows.h"

namespace {

constexpr int pageBytes = 960;
constexpr int pageTextBytes = 1100;
constexpr DWORD passPause = 2000;       // between the waits of a pass and its reads
constexpr DWORD chipPollInterval = 20;  // between two questions to the chip in a wait
constexpr const char* chipCaption = "Meldung trans_bav!";

// Reads the subpage counter "n/m" of a page: the 15 characters at (1, 29) and the 15 at
// (4, 29) of its text.
struct SubpageCounter {
    bool found = false;
    int current = 0;
    int total = 1;
};

SubpageCounter readCounter(const char* text) {
    std::string area = std::string(text + 1 * 40 + 29, 15) + std::string(text + 4 * 40 + 29, 15);
    SubpageCounter counter;
    const size_t slash = area.find('/');
    if (slash == std::string::npos) return counter;
    counter.found = true;
    counter.total = readNumber(area.substr(slash + 1, 2).c_str());
    const size_t from = slash >= 2 ? slash - 2 : 0;
    counter.current = readNumber(area.substr(from, slash - from).c_str());
    return counter;
}

void setNumber(char (&field)[20], int value) { std::snprintf(field, sizeof field, "%d", value); }

// A subpage number as 4 digits with leading "0".
std::string fourDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

int digitOf(char c) {
    const char text[2] = {c, 0};
    return readNumber(text);
}

template <class T>
std::unique_ptr<T[]> allocateOrEnd(size_t count) {
    for (;;) {
        std::unique_ptr<T[]> block(new (std::nothrow) T[count]());
        if (block) return block;
        retryAllocationOrEnd();
    }
}

}  // namespace

AcquisitionDialog::AcquisitionDialog() : DialogBase(acquisitionTemplateId) {}

AcquisitionDialog::~AcquisitionDialog() { freePageBuffers(); }

int16_t AcquisitionDialog::InitDialog() {
    nameDrawing(hwnd, progressArea, "Fortschritt");
    waiting = 0;
    cancelRequested = 0;
    while (!allocatePageBuffers()) retryAllocationOrEnd();
    CheckRadioButton(hwnd, singleButton, doubleButton, singleButton);
    return 1;
}

int16_t AcquisitionDialog::Ok() {
    freePageBuffers();
    return 1;
}

int16_t AcquisitionDialog::Command(WORD id, LPARAM) {
    switch (id) {
    case IDCANCEL:
        if (waiting == 1) {
            cancelRequested = 1;  // the waiting run notices it
            return 1;
        }
        busStop();
        Ok();
        EndDialog(hwnd, dialogOk);
        return 1;
    case startButton:
        EnableWindow(GetDlgItem(hwnd, singleButton), FALSE);
        EnableWindow(GetDlgItem(hwnd, doubleButton), FALSE);
        if (startRun() == 1) {
            freePageBuffers();
            EndDialog(hwnd, dialogOk);
            return 1;
        }
        showMessage("Abbruch\nder Übertragung", defaultCaption, MB_ICONSTOP);
        EnableWindow(GetDlgItem(hwnd, singleButton), TRUE);
        EnableWindow(GetDlgItem(hwnd, doubleButton), TRUE);
        return 1;
    case IDHELP: showHelp(acquisitionHelpContext); return 1;
    default: return 1;
    }
}

void AcquisitionDialog::insertLine(int listId, const char* text) {
    SendDlgItemMessage(hwnd, listId, LB_INSERTSTRING, 0, LPARAM(text));
    // No message loop runs during most of the run: the list shows its new line at once.
    HWND list = GetDlgItem(hwnd, listId);
    if (!list) return;
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
}

void AcquisitionDialog::emptyLists() {
    for (int id : {waitList, requestLists, requestLists + 1, requestLists + 2, readList, receptionList})
        SendDlgItemMessage(hwnd, id, LB_RESETCONTENT, 0, 0);
}

void AcquisitionDialog::freeRunBuffers() {
    workRecords.reset();
    firstReception.reset();
    secondReception.reset();
    pageText.reset();
}

int AcquisitionDialog::chapterOf(int slot) const { return digitOf(chapterTexts[slot][0]); }

int16_t AcquisitionDialog::startRun() {
    EnableWindow(GetDlgItem(hwnd, startButton), FALSE);
    showMessage("Fernseher auf\n BAYERNTEXT \neinstellen!", defaultCaption, MB_OK);

    const char* chapters[5] = {"1", "2", "3", "4", " "};
    for (int i = 0; i < 5; ++i) std::snprintf(chapterTexts[i], sizeof chapterTexts[i], "%s", chapters[i]);
    workRecords = allocateOrEnd<PageRecord>(pageRecordCapacity);
    firstReception = allocateOrEnd<PageRecord>(pageRecordCapacity);
    secondReception = allocateOrEnd<PageRecord>(pageRecordCapacity);
    pageText = allocateOrEnd<char>(pageTextBytes);
    droppedRecords = 0;

    int count = 0;
    if (receptions(count)) {
        firstReception.reset();
        secondReception.reset();
        auto table = allocateOrEnd<QuoteTable>(1);
        QuoteParser parser(workRecords.get(), count, table[0]);
        const bool received = parser.parseQuotePages();
        workRecords.reset();
        pageText.reset();
        if (!received) {
            // Merging nothing would save a day of zeros and value every depot position at 0.
            showMessage("keine Börsenseite\nempfangen!", defaultCaption, MB_ICONSTOP);
            return 1;
        }
        merge.dialog = hwnd;
        merge.mergeQuotes(table[0], droppedRecords);
        return 1;
    }
    freeRunBuffers();
    EnableWindow(GetDlgItem(hwnd, startButton), TRUE);
    emptyLists();
    return 0;
}

int16_t AcquisitionDialog::receptions(int& count) {
    busStop();
    if (!writeRegisters(0, {0x00})) {
        showMessage("Sendefehler\nin Sendeblock", chipCaption, MB_ICONSTOP);
        return 0;
    }
    if (!writeRegisters(1, {0x04})) {
        showMessage("Sendefehler\n in Recblock", chipCaption, MB_ICONSTOP);
        return 0;
    }
    if (!receivePages("1")) return 0;
    const int firstCount = std::min<int>(lastRecordIndex + 1, pageRecordCapacity);
    std::copy(workRecords.get(), workRecords.get() + firstCount, firstReception.get());
    sortByKey(firstReception.get(), firstCount);
    if (!IsDlgButtonChecked(hwnd, doubleButton)) {
        std::copy(firstReception.get(), firstReception.get() + firstCount, workRecords.get());
        count = firstCount;
        return 1;
    }
    // The second reception reads the same subpages again: those that found no room are
    // counted once.
    const int firstDropped = droppedRecords;
    droppedRecords = 0;
    if (!receivePages("2")) return 0;
    droppedRecords = std::max(droppedRecords, firstDropped);
    const int secondCount = std::min<int>(lastRecordIndex + 1, pageRecordCapacity);
    std::copy(workRecords.get(), workRecords.get() + secondCount, secondReception.get());
    sortByKey(secondReception.get(), secondCount);
    count = mergeReceptions(firstReception.get(), firstCount, secondReception.get(), secondCount, workRecords.get());
    return 1;
}

int16_t AcquisitionDialog::receivePages(const char* label) {
    for (int i = 0; i < slotCount; ++i) {
        std::memset(pageSlots[i], 0, sizeof pageSlots[i]);
        std::memcpy(pageSlots[i], exchangePageTable[i], sizeof exchangePageTable[i] - 1);
    }
    lastRecordIndex = -1;
    pagesReadInGroup = 0;
    subpageTotalInGroup = 0;
    for (auto& c : readCount) setNumber(c, 0);
    insertLine(receptionList, label);
    if (!firstPass()) return 0;
    return nextPasses();
}

void AcquisitionDialog::storeRecord(const char* key) {
    ++lastRecordIndex;
    // The tables hold 50 records; a subpage beyond them is read (so that the pages still
    // complete) but not kept.
    if (lastRecordIndex >= pageRecordCapacity) {
        ++droppedRecords;
        return;
    }
    PageRecord& record = workRecords[lastRecordIndex];
    std::snprintf(record.key, sizeof record.key, "%s", key);
    std::snprintf(record.text, sizeof record.text, "%s", pageText.get());
}

// Every pass starts with empty wait, read and request lists, the first request list next.
void AcquisitionDialog::clearPassLists() {
    requestListIndex = 0;
    for (int id : {waitList, readList, requestLists, requestLists + 1, requestLists + 2}) insertLine(id, "");
}

// Starts the search in the chapter of every slot still wanted, then gives the card the pause
// of a pass to find the pages. False when a chapter could not be started.
bool AcquisitionDialog::activateAndWait() {
    for (int i = 0; i < groupSize; ++i)
        if (!slotEmpty(i) && !executeCommand((std::string("a") + chapterTexts[i]).c_str())) return false;
    waitTicks(passPause);
    return true;
}

// Reads the page of a slot from the card into the page text.
void AcquisitionDialog::readSlot(int slot) {
    ++pagesReadInGroup;
    executeCommand((std::string("rs") + chapterTexts[slot]).c_str());
    buildPageText();
}

int16_t AcquisitionDialog::firstPass() {
    clearPassLists();
    for (int i = 0; i < groupSize; ++i)
        if (!slotEmpty(i)) executeCommand((std::string("f") + chapterTexts[i] + pageSlots[i] + "0000").c_str());
    if (!activateAndWait()) return 0;
    for (int i = 0; i < groupSize; ++i) {
        if (slotEmpty(i)) continue;
        readSlot(i);
        std::string key = pageSlots[i];
        setNumber(readCount[i], readNumber(readCount[i]) + 1);

        SubpageCounter counter = readCounter(pageText.get());
        // A counter that announces no second subpage ("1/1", "0/0") would have the run ask
        // for that page for ever: such a page is complete, like one without counter.
        if (counter.total < 1) counter.total = 1;
        if (counter.current > counter.total) counter.current = counter.total;
        setNumber(subpageTotal[i], counter.total);
        setNumber(currentSubpage[i], counter.found ? counter.current : 0);
        if (!counter.found || counter.total <= 1) pageSlots[i][0] = '\0';

        storeRecord((key + fourDigits(readNumber(currentSubpage[i]))).c_str());
        subpageTotalInGroup = int16_t(subpageTotalInGroup + counter.total);
    }
    return 1;
}

int16_t AcquisitionDialog::nextPasses() {
    int base = groupSize;
    while (pageSlots[0][0] != '*') {
        clearPassLists();
        for (int i = 0; i < groupSize; ++i) {
            if (slotEmpty(i)) continue;
            insertLine(requestLists + i, "");
            int subpage = readNumber(currentSubpage[i]);
            if (subpage == readNumber(subpageTotal[i])) subpage = 0;
            std::snprintf(currentSubpage[i], sizeof currentSubpage[i], "%s", fourDigits(subpage + 1).c_str());
            executeCommand((std::string("f") + chapterTexts[i] + pageSlots[i] + currentSubpage[i]).c_str());
        }
        if (!activateAndWait()) return 0;
        for (int i = 0; i < groupSize; ++i) {
            if (slotEmpty(i)) continue;
            readSlot(i);
            storeRecord((std::string(pageSlots[i]) + currentSubpage[i]).c_str());
            setNumber(readCount[i], readNumber(readCount[i]) + 1);
        }
        for (int i = 0; i < groupSize; ++i) {
            if (readNumber(currentSubpage[i]) == readNumber(subpageTotal[i])) currentSubpage[i][0] = '\0';
            if (readNumber(readCount[i]) >= readNumber(subpageTotal[i])) pageSlots[i][0] = '\0';
        }
        if (pagesReadInGroup >= subpageTotalInGroup) {
            for (int i = 0; i < groupSize; ++i) {
                const int from = base + i;
                if (from < slotCount) std::memcpy(pageSlots[i], pageSlots[from], sizeof pageSlots[i]);
                else std::snprintf(pageSlots[i], sizeof pageSlots[i], "***");
                setNumber(readCount[i], 0);
            }
            base += groupSize;
            pagesReadInGroup = 0;
            subpageTotalInGroup = 0;
            if (pageSlots[0][0] != '*' && !firstPass()) return 0;
        }
    }
    return 1;
}

int16_t AcquisitionDialog::executeCommand(const char* command) {
    std::snprintf(commandText, sizeof commandText, "%s", command);
    const std::string text = commandText;
    auto number = [&](size_t from, size_t count) {
        return from < text.size() ? readNumber(text.substr(from, count).c_str()) : 0;
    };
    if (text.rfind("rs", 0) == 0) {
        insertLine(readList, commandText);
        readPageMemory(WORD(number(2, 1)), 0, 0, pageBytes);
        return 1;
    }
    if (text.rfind("f", 0) == 0) {
        insertLine(requestLists + requestListIndex, commandText);
        requestPage(WORD(number(1, 1)), WORD(number(2, 3)), WORD(number(5, 4)));
        if (++requestListIndex > 3) requestListIndex = 0;
        return 1;
    }
    if (text.rfind("a", 0) == 0) {
        insertLine(waitList, commandText);
        const WORD chapter = WORD(number(1, 1));
        while (isPageReceived(chapter) != 1) {
            waiting = 1;
            drainMessages();  // the only place where "Abbruch" gets through
            if (cancelRequested == 1) {
                waiting = 0;
                break;
            }
            // A page takes a second or more to come: asking the chip every few milliseconds
            // notices it as soon, and leaves the processor alone meanwhile. A plain sleep wakes
            // the program once a poll; no clock needs reading for a pause this short.
            Sleep(chipPollInterval);
        }
        if (cancelRequested == 1) {
            cancelRequested = 0;
            return 0;
        }
        waiting = 0;
        return 1;
    }
    return 1;
}

void AcquisitionDialog::buildPageText() {
    std::memcpy(rawPage, receiveBuffer, pageBytes);
    rawPage[pageBytes] = 0;
    convertPage(rawPage, pageCells);
    for (int k = 0; k < pageCellCount; ++k) pageText[k] = char(pageCells[k].character);
    pageText[pageCellCount] = '\0';
}
