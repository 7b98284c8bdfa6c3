// The exchange table on any bytes: bounded read, read -> write -> read equal with the rest of
// the header kept, and the paths of every entry begin in the quote database's folder.
#include "quotes/database/exchange_table.h"
#include "record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kqfuzz;
    checkCountedFile<ExchangeTable>(
        bytesOf(data, size), ExchangeTable::headerSize, readExchangeTable, writeExchangeTable,
        [](ExchangeTable & t) -> auto& { return t.entries; });
    ExchangeTable table;
    readExchangeTable("\\kq_daten\\datei.dat", table);
    ExchangeTable again;
    readExchangeTable("\\kq_daten\\kopie.dat", again);
    KQ_FUZZ_CHECK(again.rest == table.rest);
    for (const ExchangeEntry& e : table.entries) {
        ExchangePaths paths = exchangePaths(e);
        KQ_FUZZ_CHECK(paths.dataFile.rfind("\\kq_daten\\", 0) == 0);
    }
    return 0;
}
