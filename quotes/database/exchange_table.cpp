/*
 * Reads and writes the exchange table through the shared record functions and builds the file
 * paths of an exchange from its directory and prefix.
 */
#include "exchange_table.h"

#include <algorithm>

#include "records/record_file.h"

using namespace kq::bytes;

ReadResult readExchangeTable(const char* path, ExchangeTable& table) {
    std::vector<uint8_t> header;
    ReadResult result = readRecords(path, ExchangeTable::headerSize, 0, header, table.entries);
    // Skips the two count bytes; the other twelve are kept so that writing can put them back
    // unchanged.
    std::copy(header.begin() + 2, header.end(), table.rest.begin());
    return result;
}

bool writeExchangeTable(const char* path, const ExchangeTable& table) {
    // Bytes 0 and 1 stay zero here, as the count belongs at offset 0, which writeRecords is given.
    std::vector<uint8_t> header(ExchangeTable::headerSize, 0);
    std::copy(table.rest.begin(), table.rest.end(), header.begin() + 2);
    return writeRecords(path, header, 0, table.entries);
}

ExchangePaths exchangePaths(const char* directory, const char* prefix) {
    ExchangePaths p;
    p.directory = std::string("\\kq_daten\\") + directory;
    // With "muenchen" and "mn" the data file becomes "\kq_daten\muenchen\mn_daten.qxs".
    std::string base = p.directory + "\\" + prefix;
    std::string protocol = p.directory + "\\protokol\\" + prefix;
    p.archiveDirectory = p.directory + "\\archiv\\";
    p.dataFile = base + "_daten.qxs";
    p.backupFile = base + "_daten.baq";
    p.lastDayFile = base + "_lday.qld";
    p.newNamesFile = protocol + "_new.qxs";
    p.missingFile = protocol + "_miss.qxs";
    p.winnersFile = protocol + "_gew.qxs";
    p.losersFile = protocol + "_verl.qxs";
    return p;
}

ExchangePaths exchangePaths(const ExchangeEntry& entry) { return exchangePaths(entry.directory, entry.prefix); }
