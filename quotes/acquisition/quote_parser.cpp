#include "quote_parser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "quotes/acquisition/exchange_pages.h"
#include "text/text.h"
#include "win/dos.h"

namespace {

constexpr int rowWidth = 40;
constexpr int markedFirstRow = 7;
constexpr int markedRowCount = 17;  // rows 7 to 23
constexpr int markedColumn = 9;
constexpr int continuedColumn = 16;  // where a price line runs on in the next record
constexpr int markedLineLength = 32;

// The umlauts count as capitals: names such as "ÖLWERKE AG" begin a name line too.
bool isCapital(char c) { return (c >= 'A' && c <= 'Z') || c == '\xC4' || c == '\xD6' || c == '\xDC'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool hasMark(const std::string& line) { return line.find('>') != std::string::npos; }

// A number as text, filled on the left with "0" to two characters.
std::string twoDigits(int32_t value) {
    std::string text = std::to_string(value);
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    return text;
}

}  // namespace

QuoteParser::QuoteParser(const PageRecord* records, int recordCount, QuoteTable& table)
    : records(records), recordCount(recordCount < 0 ? 0 : recordCount), table(table) {}

char QuoteParser::at(int record, int row, int column) const {
    const char* text = records[record].text;
    const size_t length = strnlen(text, pageRecordTextSize);
    const long position = static_cast<long>(row) * rowWidth + column;
    return position >= 0 && static_cast<size_t>(position) < length ? text[position] : '\0';
}

std::string QuoteParser::read(int record, int count, int row, int column) const {
    const char* text = records[record].text;
    const size_t length = strnlen(text, pageRecordTextSize);
    const size_t position = static_cast<size_t>(row) * rowWidth + column;
    if (position >= length) return {};
    return std::string(text + position, std::min<size_t>(count, length - position));
}

bool QuoteParser::parseQuotePages() {
    table.count = 0;
    table.dropped = 0;
    resumeRecord = -1;
    resumeRow = markedFirstRow;
    name.clear();
    priceText.clear();

    std::time_t now = dos::time(nullptr);
    const std::tm* local = dos::localtime(&now);
    const int year = local ? local->tm_year + 1900 : 0;
    std::string month, day;
    if (recordCount > 0) {
        month = twoDigits(readNumber(read(0, 2, 4, 30).c_str()));
        day = twoDigits(readNumber(read(0, 2, 4, 27).c_str()));
    } else {
        // No page at all: nothing carries a date, so the day is today's.
        month = twoDigits(local ? local->tm_mon + 1 : 0);
        day = twoDigits(local ? local->tm_mday : 0);
    }
    char yearText[12];
    std::snprintf(yearText, sizeof yearText, "%04d", year);
    const std::string date = (std::string(yearText) + month + day).substr(0, sizeof table.transferDateText - 1);
    std::memcpy(table.transferDateText, date.c_str(), date.size() + 1);

    for (currentRecord = 0; currentRecord < recordCount; ++currentRecord) {
        const std::string key(records[currentRecord].key, strnlen(records[currentRecord].key, 3));
        const ExchangePage* page = findExchangePage(readNumber(key.c_str()));
        if (!page) continue;
        marketCode = page->marketCode;
        switch (page->layout) {
        case PageLayout::markedLines: parseMarkedLines(); break;
        case PageLayout::columnLines: parseColumnLines(); break;
        case PageLayout::doubleColumns: parseDoubleColumns(); break;
        case PageLayout::rowPairs: parseRowPairs(); break;
        }
    }

    std::stable_sort(table.entries, table.entries + table.count,
                     [](const QuoteEntry& a, const QuoteEntry& b) { return nameOrder(a.text, b.text) < 0; });
    return recordCount > 0;
}

void QuoteParser::storeQuoteEntry() {
    if (!name.empty() && !priceText.empty()) {
        if (table.count >= quoteTableCapacity) {
            ++table.dropped;
        } else {
            std::string entry = name.substr(0, 20);
            entry.resize(20, ' ');
            entry += std::string(marketCode).substr(0, 5);
            if (priceText.size() < 7) entry.append(7 - priceText.size(), ' ');
            entry += priceText;
            // An absurdly long price field is cut rather than run past the slot.
            entry.resize(std::min<size_t>(entry.size(), quoteEntrySize - 1));
            std::memcpy(table.entries[table.count].text, entry.c_str(), entry.size() + 1);
            ++table.count;
        }
    }
    name.clear();
    priceText.clear();
}

void QuoteParser::takePrice(const std::string& line) {
    const size_t open = line.find('>');
    const size_t close = line.find('<');
    std::string field =
        (close == std::string::npos || close < open) ? line.substr(open + 1) : line.substr(open + 1, close - open - 1);
    while (!field.empty() && !isDigit(field.back())) field.pop_back();
    if (field.empty()) {
        priceText.clear();
        return;
    }
    const size_t comma = field.find(',');
    if (comma == std::string::npos) {
        priceText = field + "00";
        return;
    }
    const std::string cents = field.substr(comma + 1);
    priceText = field.substr(0, comma) + (cents.size() >= 2 ? cents.substr(0, 2) : cents + "0");
}

bool QuoteParser::samePage(int record, int other) const {
    return std::strncmp(records[record].key, records[other].key, 3) == 0;
}

// Looks for the price of a name line without ">" in the rows after it; a line that begins with
// a capital ends the search (that security is passed over). When the record's rows run out the
// search goes on at (7, 16) of the following records of the same page, record after record,
// still stopping at a capital in column 9. The reader of this record has then used up its
// rows, and the records the search went through are read on from the first row it left.
void QuoteParser::searchPriceLine(int& row, int& i) {
    ++row;
    ++i;
    int record = currentRecord;
    int column = markedColumn;
    int rowsLeft = markedRowCount - i + 1;
    int nextRow = markedFirstRow + markedRowCount;  // where the last record searched goes on
    for (;;) {
        if (rowsLeft <= 0) {
            if (record + 1 >= recordCount || !samePage(record + 1, currentRecord)) break;
            ++record;
            row = markedFirstRow;
            column = continuedColumn;
            rowsLeft = markedRowCount;
        }
        if (isCapital(at(record, row, markedColumn))) {
            nextRow = row;
            break;
        }
        const std::string line = read(record, markedLineLength, row, column);
        if (hasMark(line)) {
            takePrice(line);
            nextRow = row + 1;
            break;
        }
        ++row;
        ++i;
        --rowsLeft;
    }
    if (record != currentRecord) {
        i = markedRowCount + 1;
        resumeRecord = record;
        resumeRow = nextRow;
    }
}

void QuoteParser::parseMarkedLines() {
    const int record = currentRecord;
    // Rows a price search of an earlier record has read are not read again.
    if (record < resumeRecord) return;
    int row = record == resumeRecord ? resumeRow : markedFirstRow;
    for (int i = row - markedFirstRow + 1; i <= markedRowCount;) {
        const char first = at(record, row, markedColumn);
        if (first == ' ') return;
        if (isCapital(first)) {
            std::string line;
            bool search = false;
            for (;;) {
                name = read(record, 12, row, markedColumn);
                line = read(record, markedLineLength, row, markedColumn);
                if (hasMark(line)) break;
                const char next = at(record, row + 1, markedColumn);
                if (next == ' ') {
                    // A following line with a blank at column 9 still carries the price when
                    // it holds a ">"; otherwise the name list has ended.
                    if (!hasMark(read(record, markedLineLength, row + 1, markedColumn))) return;
                    search = true;
                    break;
                }
                if (isCapital(next)) {
                    ++row;  // the next name line replaces this one, without counting the row
                    continue;
                }
                search = true;
                break;
            }
            if (search) searchPriceLine(row, i);
            else takePrice(line);
        }
        storeQuoteEntry();
        ++row;
        ++i;
    }
}

void QuoteParser::parseColumnLines() {
    for (int row = 7; row <= 23; ++row) {
        if (at(currentRecord, row, 1) == ' ') return;
        name = read(currentRecord, 12, row, 1);
        priceText = read(currentRecord, 5, row, 20) + read(currentRecord, 1, row, 26) + "0";
        storeQuoteEntry();
    }
}

void QuoteParser::parseDoubleColumns() {
    for (int row = 5; row <= 23; ++row) {
        for (int column : {1, 21}) {
            if (at(currentRecord, row, column) == ' ') continue;
            name = read(currentRecord, 10, row, column);
            priceText = read(currentRecord, 5, row, column + 10) + read(currentRecord, 2, row, column + 16);
            storeQuoteEntry();
        }
    }
}

void QuoteParser::parseRowPairs() {
    for (int row = 7; row <= 21; row += 2) {
        if (at(currentRecord, row, 1) == ' ') return;
        name = read(currentRecord, 19, row, 1);
        const int32_t first = readNumber((read(currentRecord, 4, row, 22) + read(currentRecord, 4, row, 27)).c_str());
        const int32_t second =
            readNumber((read(currentRecord, 4, row + 1, 22) + read(currentRecord, 4, row + 1, 27)).c_str());
        const int32_t price = static_cast<int32_t>((static_cast<int64_t>(first) + second) / 2 / 100);
        priceText = std::to_string(price);
        storeQuoteEntry();
    }
}

bool parseQuotePages(const PageRecord* records, int recordCount, QuoteTable& table) {
    return QuoteParser(records, recordCount, table).parseQuotePages();
}
