/*
 * Holds the fixed table of exchange pages and the start order of their requests, and finds or
 * locks a page by its number. A lock works on the caller's table, so startPageTable keeps its
 * texts and a new fill unlocks every page.
 */
#include "exchange_pages.h"

#include <cstdio>
#include <cstring>

const ExchangePage exchangePages[exchangePageCount] = {
    {432, "MNVI1", PageLayout::markedLines},   {433, "MNVI1", PageLayout::markedLines},
    {434, "MNVI1", PageLayout::markedLines},   {435, "MNVA2", PageLayout::markedLines},
    {436, "MNKM3", PageLayout::columnLines},   {437, "MNKM3", PageLayout::columnLines},
    {438, "MNKM3", PageLayout::columnLines},   {439, "MNGM4", PageLayout::columnLines},
    {440, "MNFA5", PageLayout::doubleColumns}, {441, "MNOA6", PageLayout::markedLines},
    {442, "MNDA7", PageLayout::rowPairs},
};

const char* const startPageTable[pageTableSlots] = {
    "433", "436", "441", "432", "440", "442", "435", "437", "439", "438", "434", "", "***", "***", "***",
};

void startPageTableInto(char (*table)[5]) {
    for (int slot = 0; slot < pageTableSlots; ++slot) std::strcpy(table[slot], startPageTable[slot]);
}

// The page number gives the index directly, 435 being entry 3, so exchangePages must stay
// ascending and without gaps.
const ExchangePage* findExchangePage(int page) {
    if (page < firstExchangePage || page > lastExchangePage) return nullptr;
    return &exchangePages[page - firstExchangePage];
}

bool lockExchangePage(char (*table)[5], int page) {
    char text[12];
    std::snprintf(text, sizeof text, "%d", page);
    // Slots 11 to 14 are the spare slot and the end marker; a lock never touches them.
    for (int slot = 0; slot <= 10; ++slot) {
        if (std::strcmp(table[slot], text) == 0) {
            // Locking 436 in a fresh table empties slot 1; a second call finds no match and
            // returns false.
            table[slot][0] = '\0';
            return true;
        }
    }
    return false;
}
