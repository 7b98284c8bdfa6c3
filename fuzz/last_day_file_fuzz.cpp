// The last-day file on any bytes: bounded read, read -> write -> read equal, and the binary
// search finds every entry of an ascending table.
#include "quotes/database/last_day_file.h"
#include "record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kqfuzz;
    checkCountedFile<LastDayTable>(
        bytesOf(data, size), LastDayTable::headerSize, readLastDayFile, writeLastDayFile,
        [](LastDayTable & t) -> auto& { return t.entries; });
    LastDayTable table;
    readLastDayFile("\\kq_daten\\datei.dat", table);
    bool ascending = true;
    for (size_t i = 1; i < table.entries.size(); ++i)
        ascending = ascending && table.entries[i - 1].number < table.entries[i].number;
    if (ascending)
        for (const LastDayEntry& e : table.entries) {
            KQ_FUZZ_CHECK(table.find(e.number) && table.find(e.number)->number == e.number);
            KQ_FUZZ_CHECK(table.priceOf(e.number) == e.price);
        }
    return 0;
}
