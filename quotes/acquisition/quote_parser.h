// The quote page parser: cuts the texts of the received exchange pages into security names and
// prices, tagged with each page's market code, and finds the transfer date.
//
// PageRecord (one received subpage):
//   key    10 bytes    7 characters: page (3 digits) and subpage (4 digits), e.g. "4320002"
//   text   1000 bytes  960 characters: 24 rows of 40 display characters, row after row
// A position (r, c) is character 40 * r + c of the text; reading n characters at (r, c) runs on
// into the next row and stops early at the end of the text.
//
// QuoteEntry (text in a 40-byte slot, 32 characters in the usual case):
//   0 to 19    the name as read from the page, filled with blanks to 20 characters
//   20 to 24   the page's market code
//   25 on      the price in hundredths as decimal digits, filled on the left with blanks to at
//              least 7 characters
#pragma once

#include <cstdint>
#include <string>

constexpr int pageRecordKeySize = 10;
constexpr int pageRecordTextSize = 1000;
constexpr int pageRecordCapacity = 50;  // records of one reception
constexpr int quoteEntrySize = 40;
constexpr int quoteTableCapacity = 700;

struct PageRecord {
    char key[pageRecordKeySize];
    char text[pageRecordTextSize];
};

struct QuoteEntry {
    char text[quoteEntrySize];
};

struct QuoteTable {
    QuoteEntry entries[quoteTableCapacity];
    int count = 0;
    // Securities that found the table full and were left out; the caller tells the user.
    int dropped = 0;
    char transferDateText[9] = {};  // YYYYMMDD
};

class QuoteParser {
public:
    QuoteParser(const PageRecord* records, int recordCount, QuoteTable& table);

    // Fills the table from every record of the pages 432 to 442 (other pages are passed over)
    // and sorts it with nameOrder. The transfer date takes its year from the clock and month
    // and day from the first record. Returns false when there was no record at all (every
    // page locked): the table is then empty, the transfer date is today's, and there is
    // nothing to merge.
    bool parseQuotePages();

    // The layout readers, each on the record `currentRecord` with `marketCode` set.
    void parseMarkedLines();
    void parseColumnLines();
    void parseDoubleColumns();
    void parseRowPairs();

    // Appends an entry from `name` and `priceText` when both are there; empties both.
    void storeQuoteEntry();

    int currentRecord = 0;
    const char* marketCode = "";
    std::string name;
    std::string priceText;

private:
    char at(int record, int row, int column) const;
    std::string read(int record, int count, int row, int column) const;
    void takePrice(const std::string& line);
    void searchPriceLine(int& row, int& i);
    bool samePage(int record, int other) const;

    const PageRecord* records;
    int recordCount;
    QuoteTable& table;
    // Where the marked-lines reader goes on after a price search ran on into later records:
    // records before resumeRecord were read whole, resumeRecord from resumeRow.
    int resumeRecord = -1;
    int resumeRow = 0;
};

// The whole parse in one call (see QuoteParser::parseQuotePages).
bool parseQuotePages(const PageRecord* records, int recordCount, QuoteTable& table);
