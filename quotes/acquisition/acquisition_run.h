// The acquisition run: the Munich exchange's quotes fetched from the BAYERNTEXT pages 432 to
// 442 through the card, without any window. The acquisition dialog and kqtool's transfer run
// it; what it shows and asks goes through its RunHost.
//
// The run asks the chip for the unlocked pages three at a time (chapters 1, 2, 3), waits for
// each, reads it, learns its subpage count from the "n/m" counter of the page and requests the
// following subpages until every subpage has been read once; then the next three pages. Run
// twice ("zweifach"), the second reception wins wherever it has a character that differs.
//
// Every step is a short command text, shown at the top of the list of its kind and then
// executed:
//   "f" chapter page(3) subpage(4)   request ("0000": any subpage)
//   "a" chapter                      wait until the chapter has found its page, or cancelled
//   "rs" chapter                     read the chapter's 960 bytes
// Only the waits serve the user, so a cancel takes effect while the run waits for a page.
//
// The page buffers (pages/page_buffers.h) must be allocated while the run reads pages.
#pragma once

#include <cstdint>
#include <memory>

#include "card/card_device.h"
#include "quotes/acquisition/quote_parser.h"

// The lists the run writes its steps into.
enum class RunList { request0, request1, request2, wait, read, reception };

// What the run needs from whoever shows it.
class RunHost {
public:
    // A step's text (or "" to start a pass) at the top of its list.
    virtual void showStep(RunList list, const char* text) = 0;
    // A failure of the chip, told with its caption.
    virtual void tellChipFailure(const char* text, const char* caption) = 0;
    // Called again and again while a page is awaited: serves the user; false once they cancelled.
    virtual bool keepWaiting() = 0;
    // A large buffer could not be had: returns to try again (or ends the program).
    virtual void allocationFailed() = 0;

protected:
    ~RunHost() = default;
};

class AcquisitionRun {
public:
    static constexpr int slotCount = 15;
    static constexpr int groupSize = 3;
    static constexpr int pageSlotSize = 5;  // an exchange page table's text: "433", "", "***"

    AcquisitionRun(CardDevice& card, RunHost& host) : card(card), host(host) {}

    // Receives every page of `pages` (the exchange page table, locked pages empty) once, or
    // twice merged with `twice`. True with count() records in records(), sorted by key; false
    // when a chip command failed (told) or the user cancelled a wait.
    bool receive(const char (*pages)[pageSlotSize], bool twice);

    const PageRecord* records() const { return workRecords.get(); }
    int count() const { return recordCount; }
    // Subpages read beyond the 50 records a reception holds (told to the user, not kept).
    int droppedRecords = 0;

    // The state of the run, for whoever watches it.
    int16_t lastRecordIndex = -1;
    char pageSlots[slotCount][10] = {};

    // Frees the buffers of the run (the records too).
    void release();

private:
    bool receptions(const char (*pages)[pageSlotSize], bool twice);
    bool receivePages(const char (*pages)[pageSlotSize], const char* label);
    bool firstPass();
    bool nextPasses();
    bool executeCommand(const char* command);
    void buildPageText();
    void storeRecord(const char* key);
    void clearPassLists();
    bool activateAndWait();
    void readSlot(int slot);
    void showStep(RunList list, const char* text);
    int chapterOf(int slot) const;
    bool slotEmpty(int slot) const { return pageSlots[slot][0] == '\0'; }
    template <class T>
    std::unique_ptr<T[]> allocate(size_t count);

    CardDevice& card;
    RunHost& host;
    int16_t pagesReadInGroup = 0;
    int16_t subpageTotalInGroup = 0;
    int16_t requestListIndex = 0;
    char chapterTexts[5][10] = {};
    char commandText[1100] = {};
    char readCount[groupSize][20] = {};
    char currentSubpage[groupSize][20] = {};
    char subpageTotal[groupSize][20] = {};
    std::unique_ptr<char[]> pageText;
    std::unique_ptr<PageRecord[]> firstReception, secondReception, workRecords;
    int recordCount = 0;
};
