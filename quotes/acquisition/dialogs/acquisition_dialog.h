// "Börse München ": fetches the Munich exchange's quotes from the BAYERNTEXT pages 432 to 442.
//
// "Start" asks the chip for the unlocked pages three at a time (chapters 1, 2, 3), waits for
// each, reads it, learns its subpage count from the "n/m" counter of the page and requests the
// following subpages until every subpage has been read once; then the next three pages. With
// "zweifach" the whole reception runs twice and the second one wins wherever it has a
// character that differs. The records go to the parser and the quotes to the merge; when the
// merge returns, the dialog closes.
//
// Every step is a short command text, written at the top of the one-line list of its kind
// (requests 520 to 522, wait 526, read 528, reception 530) and then executed:
//   "f" chapter page(3) subpage(4)   request ("0000": any subpage)
//   "a" chapter                      wait until the chapter has found its page, or "Abbruch"
//   "rs" chapter                     read the chapter's 960 bytes
// Only the waits take messages, so "Abbruch" cancels while the run waits for a page.
#pragma once

#include <cstdint>
#include <memory>

#include "app/framework/dialog_base.h"
#include "card/card_device.h"
#include "quote_merge.h"
#include "quotes/acquisition/quote_parser.h"

constexpr WORD acquisitionTemplateId = 102;
constexpr DWORD acquisitionHelpContext = 290;

class AcquisitionDialog : public CardDevice, public DialogBase {
public:
    AcquisitionDialog();
    // The page buffers go with the dialog, however it was closed.
    ~AcquisitionDialog();

    int16_t InitDialog() override;
    int16_t Ok() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // Controls of template 102.
    static constexpr int requestLists = 520;  // 520, 521, 522
    static constexpr int waitList = 526;
    static constexpr int readList = 528;
    static constexpr int receptionList = 530;
    static constexpr int singleButton = 5550;  // "einfach"
    static constexpr int doubleButton = 5552;  // "zweifach"
    static constexpr int startButton = 532;

    static constexpr int slotCount = 15;
    static constexpr int groupSize = 3;

    // The run.
    int16_t startRun();
    int16_t receivePages(const char* label);
    int16_t firstPass();
    int16_t nextPasses();
    int16_t executeCommand(const char* command);
    void buildPageText();

    // Fields of the dialog, in this order.
    int16_t waiting = 0;
    int16_t cancelRequested = 0;
    int16_t pagesReadInGroup = 0;
    int16_t subpageTotalInGroup = 0;
    int16_t currentRecord = 0;
    int16_t lastRecordIndex = -1;
    int16_t requestListIndex = 0;
    char pageSlots[slotCount][10] = {};
    char chapterTexts[5][10] = {};
    char commandText[1100] = {};
    char readCount[groupSize][20] = {};
    char currentSubpage[groupSize][20] = {};
    char subpageTotal[groupSize][20] = {};
    std::unique_ptr<char[]> pageText;
    std::unique_ptr<PageRecord[]> firstReception, secondReception, workRecords;

    // Records of the receptions that found their table full (the page was read, its text
    // could not be kept).
    int droppedRecords = 0;

    QuoteMerge merge;

private:
    int16_t receptions(int& count);
    void storeRecord(const char* key);
    void clearPassLists();
    bool activateAndWait();
    void readSlot(int slot);
    void insertLine(int listId, const char* text);
    void emptyLists();
    void freeRunBuffers();
    int chapterOf(int slot) const;
    bool slotEmpty(int slot) const { return pageSlots[slot][0] == '\0'; }
};

void registerAcquisitionTemplate(HINSTANCE instance);
