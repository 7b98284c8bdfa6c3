// The eleven BAYERNTEXT pages 432 to 442 of the Munich exchange: each carries one market with
// one of four line layouts. The page-number table orders the acquisition and holds the locks:
// each run starts from startPageTable (the shell keeps its copy, exchangePageTable, in its
// configuration; kqtool fills its own).
#pragma once

enum class PageLayout {
    markedLines,    // name at column 9, price between ">" and "<"
    columnLines,    // one security per row, price in fixed columns
    doubleColumns,  // two securities per row
    rowPairs,       // one security in two rows, the price their mean
};

struct ExchangePage {
    int page;
    const char* marketCode;  // 5 characters: "MN", the market, a digit
    PageLayout layout;
};

constexpr int firstExchangePage = 432;
constexpr int lastExchangePage = 442;
constexpr int exchangePageCount = lastExchangePage - firstExchangePage + 1;

extern const ExchangePage exchangePages[exchangePageCount];

// The page's entry, or nullptr for a page outside 432 to 442 (such pages are not parsed).
const ExchangePage* findExchangePage(int page);

// The page table's fifteen slots of up to four characters: the eleven pages in the order they
// are asked for, a spare slot and the end marker "***".
constexpr int pageTableSlots = 15;
extern const char* const startPageTable[pageTableSlots];

// Fills `table` with the start values: every page unlocked.
void startPageTableInto(char (*table)[5]);

// Locks `page` for the rest of the run: the first of slots 0 to 10 whose text is the page's
// decimal text is emptied. Returns false when no slot holds it (already locked, or not an
// exchange page). `table` is a table of page-number texts of 5 bytes each (15 slots).
bool lockExchangePage(char (*table)[5], int page);
