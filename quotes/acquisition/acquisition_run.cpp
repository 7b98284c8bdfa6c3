#include "acquisition_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "pages/convert.h"
#include "pages/page_buffers.h"
#include "quotes/acquisition/receptions.h"
#include "text/text.h"
#include "win/kernel.h"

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

RunList requestList(int index) { return RunList(int(RunList::request0) + index); }

}  // namespace

template <class T>
std::unique_ptr<T[]> AcquisitionRun::allocate(size_t count) {
    for (;;) {
        std::unique_ptr<T[]> block(new (std::nothrow) T[count]());
        if (block) return block;
        host.allocationFailed();
    }
}

void AcquisitionRun::release() {
    workRecords.reset();
    firstReception.reset();
    secondReception.reset();
    pageText.reset();
    recordCount = 0;
}

void AcquisitionRun::showStep(RunList list, const char* text) { host.showStep(list, text); }

int AcquisitionRun::chapterOf(int slot) const { return digitOf(chapterTexts[slot][0]); }

bool AcquisitionRun::receive(const char (*pages)[pageSlotSize], bool twice) {
    const char* chapters[5] = {"1", "2", "3", "4", " "};
    for (int i = 0; i < 5; ++i) std::snprintf(chapterTexts[i], sizeof chapterTexts[i], "%s", chapters[i]);
    workRecords = allocate<PageRecord>(pageRecordCapacity);
    firstReception = allocate<PageRecord>(pageRecordCapacity);
    secondReception = allocate<PageRecord>(pageRecordCapacity);
    pageText = allocate<char>(pageTextBytes);
    droppedRecords = 0;
    recordCount = 0;
    const bool received = receptions(pages, twice);
    firstReception.reset();
    secondReception.reset();
    pageText.reset();
    if (!received) release();
    return received;
}

bool AcquisitionRun::receptions(const char (*pages)[pageSlotSize], bool twice) {
    card.busStop();
    if (!card.writeRegisters(0, {0x00})) {
        host.tellChipFailure("Sendefehler\nin Sendeblock", chipCaption);
        return false;
    }
    if (!card.writeRegisters(1, {0x04})) {
        host.tellChipFailure("Sendefehler\n in Recblock", chipCaption);
        return false;
    }
    if (!receivePages(pages, "1")) return false;
    const int firstCount = std::min<int>(lastRecordIndex + 1, pageRecordCapacity);
    std::copy(workRecords.get(), workRecords.get() + firstCount, firstReception.get());
    sortByKey(firstReception.get(), firstCount);
    if (!twice) {
        std::copy(firstReception.get(), firstReception.get() + firstCount, workRecords.get());
        recordCount = firstCount;
        return true;
    }
    // The second reception reads the same subpages again: those that found no room are
    // counted once.
    const int firstDropped = droppedRecords;
    droppedRecords = 0;
    if (!receivePages(pages, "2")) return false;
    droppedRecords = std::max(droppedRecords, firstDropped);
    const int secondCount = std::min<int>(lastRecordIndex + 1, pageRecordCapacity);
    std::copy(workRecords.get(), workRecords.get() + secondCount, secondReception.get());
    sortByKey(secondReception.get(), secondCount);
    recordCount =
        mergeReceptions(firstReception.get(), firstCount, secondReception.get(), secondCount, workRecords.get());
    return true;
}

bool AcquisitionRun::receivePages(const char (*pages)[pageSlotSize], const char* label) {
    for (int i = 0; i < slotCount; ++i) {
        std::memset(pageSlots[i], 0, sizeof pageSlots[i]);
        std::memcpy(pageSlots[i], pages[i], pageSlotSize - 1);
    }
    lastRecordIndex = -1;
    pagesReadInGroup = 0;
    subpageTotalInGroup = 0;
    for (auto& c : readCount) setNumber(c, 0);
    showStep(RunList::reception, label);
    if (!firstPass()) return false;
    return nextPasses();
}

void AcquisitionRun::storeRecord(const char* key) {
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
void AcquisitionRun::clearPassLists() {
    requestListIndex = 0;
    for (RunList list : {RunList::wait, RunList::read, RunList::request0, RunList::request1, RunList::request2})
        showStep(list, "");
}

// Starts the search in the chapter of every slot still wanted, then gives the card the pause
// of a pass to find the pages. False when a chapter could not be started.
bool AcquisitionRun::activateAndWait() {
    for (int i = 0; i < groupSize; ++i)
        if (!slotEmpty(i) && !executeCommand((std::string("a") + chapterTexts[i]).c_str())) return false;
    waitTicks(passPause);
    return true;
}

// Reads the page of a slot from the card into the page text.
void AcquisitionRun::readSlot(int slot) {
    ++pagesReadInGroup;
    executeCommand((std::string("rs") + chapterTexts[slot]).c_str());
    buildPageText();
}

bool AcquisitionRun::firstPass() {
    clearPassLists();
    for (int i = 0; i < groupSize; ++i)
        if (!slotEmpty(i)) executeCommand((std::string("f") + chapterTexts[i] + pageSlots[i] + "0000").c_str());
    if (!activateAndWait()) return false;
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
    return true;
}

bool AcquisitionRun::nextPasses() {
    int base = groupSize;
    while (pageSlots[0][0] != '*') {
        clearPassLists();
        for (int i = 0; i < groupSize; ++i) {
            if (slotEmpty(i)) continue;
            showStep(requestList(i), "");
            int subpage = readNumber(currentSubpage[i]);
            if (subpage == readNumber(subpageTotal[i])) subpage = 0;
            std::snprintf(currentSubpage[i], sizeof currentSubpage[i], "%s", fourDigits(subpage + 1).c_str());
            executeCommand((std::string("f") + chapterTexts[i] + pageSlots[i] + currentSubpage[i]).c_str());
        }
        if (!activateAndWait()) return false;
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
            if (pageSlots[0][0] != '*' && !firstPass()) return false;
        }
    }
    return true;
}

bool AcquisitionRun::executeCommand(const char* command) {
    std::snprintf(commandText, sizeof commandText, "%s", command);
    const std::string text = commandText;
    auto number = [&](size_t from, size_t count) {
        return from < text.size() ? readNumber(text.substr(from, count).c_str()) : 0;
    };
    if (text.rfind("rs", 0) == 0) {
        showStep(RunList::read, commandText);
        card.readPageMemory(WORD(number(2, 1)), 0, 0, pageBytes);
        return true;
    }
    if (text.rfind("f", 0) == 0) {
        // The request lists take turns; a fourth turn writes into no list, as it always did.
        if (requestListIndex < groupSize) showStep(requestList(requestListIndex), commandText);
        card.requestPage(WORD(number(1, 1)), WORD(number(2, 3)), WORD(number(5, 4)));
        if (++requestListIndex > 3) requestListIndex = 0;
        return true;
    }
    if (text.rfind("a", 0) == 0) {
        showStep(RunList::wait, commandText);
        const WORD chapter = WORD(number(1, 1));
        while (card.isPageReceived(chapter) != 1) {
            if (!host.keepWaiting()) return false;  // the only place where a cancel gets through
            // A page takes a second or more to come: asking the chip every few milliseconds
            // notices it as soon, and leaves the processor alone meanwhile. A plain sleep wakes
            // the program once a poll; no clock needs reading for a pause this short.
            Sleep(chipPollInterval);
        }
        return true;
    }
    return true;
}

void AcquisitionRun::buildPageText() {
    std::memcpy(rawPage, card.receiveBuffer, pageBytes);
    rawPage[pageBytes] = 0;
    convertPage(rawPage, pageCells);
    for (int k = 0; k < pageCellCount; ++k) pageText[k] = char(pageCells[k].character);
    pageText[pageCellCount] = '\0';
}
