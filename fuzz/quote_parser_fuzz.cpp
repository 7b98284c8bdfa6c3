// The quote page parser on any received pages: the input is cut into page records (key and
// text, as the acquisition stores them), up to a reception's 50.
//
// Properties: the table holds at most 700 entries, each a terminated text within its slot
// with the name in 20 characters, then its page's market code and the price; the table is in
// name order; the transfer date is a terminated text of at most 8 characters. (The price is
// what the page's price columns hold: on a damaged page that need not be digits.)
#include <cstring>
#include <memory>

#include "fuzz_support.h"
#include "quotes/acquisition/quote_parser.h"
#include "text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t recordBytes = sizeof(PageRecord);
    kqfuzz::scratchFolder();  // the virtual clock
    int count = int(std::min<size_t>(pageRecordCapacity, (size + recordBytes - 1) / recordBytes));
    auto records = std::make_unique<PageRecord[]>(pageRecordCapacity);
    std::memset(records.get(), 0, sizeof(PageRecord) * pageRecordCapacity);
    std::memcpy(records.get(), data, std::min(size, recordBytes * pageRecordCapacity));
    auto table = std::make_unique<QuoteTable>();
    bool any = parseQuotePages(records.get(), count, *table);
    KQ_FUZZ_CHECK(any == (count > 0));
    KQ_FUZZ_CHECK(table->count >= 0 && table->count <= quoteTableCapacity);
    KQ_FUZZ_CHECK(table->dropped >= 0);
    KQ_FUZZ_CHECK(strnlen(table->transferDateText, sizeof table->transferDateText) < sizeof table->transferDateText);
    for (int i = 0; i < table->count; ++i) {
        const char* text = table->entries[i].text;
        size_t length = strnlen(text, quoteEntrySize);
        KQ_FUZZ_CHECK(length < size_t(quoteEntrySize));
        KQ_FUZZ_CHECK(length > 25);
        // The market code of the page the entry came from ("MNVI1" ...) follows the name.
        KQ_FUZZ_CHECK(text[20] == 'M' && text[21] == 'N');
        if (i > 0) KQ_FUZZ_CHECK(nameOrder(table->entries[i - 1].text, text) <= 0);
    }
    return 0;
}
