/*
 * Writes price histories, depot positions and archived sales as CSV records to a stream the caller
 * opens and closes. Each export loads and checks its source first, then writes the heading record
 * and one record per item, and returns a problem text or "" for success. Quote files are found
 * through the exchange table, depot files through a typed name that is checked before it becomes a
 * path. The files are read on the current drive, so the caller must set that drive first.
 */
#include "exports.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

#include "csv.h"
#include "depot/depot_costs.h"
#include "depot/depot_files.h"
#include "depot/file_names.h"
#include "platform/cp1252.h"
#include "quotes/database/data_file.h"
#include "quotes/database/exchange_table.h"
#include "quotes/database/last_day_file.h"
#include "records/calendar.h"
#include "text/text.h"

namespace kqtool {

namespace {

constexpr const char* depotFolder = "\\kq_daten\\depot\\";

// Compares byte by byte. In the C locale tolower changes ASCII letters alone, so "MÜNCHEN" does
// not match "München" in UTF-8, while "münchen" does. The casts are needed because tolower is
// undefined for negative char values.
bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The first entry whose prefix or display name matches wins. The result points into the table, so
// the table must outlive it and stay unchanged; null means no match.
const ExchangeEntry* findExchange(const ExchangeTable& table, const std::string& wanted) {
    for (const ExchangeEntry& e : table.entries)
        if (sameTextIgnoringCase(e.prefix, wanted) ||
            sameTextIgnoringCase(csv::utf8(csv::trimmedField(e.displayName, sizeof e.displayName)), wanted))
            return &e;
    return nullptr;
}

bool isNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A text made of digits alone is compared with the security number and not with names. A name can
// match several entries, one for each market, so the caller goes through the whole table.
bool selected(const SecurityEntry& s, const std::string& wanted) {
    if (wanted.empty()) return true;
    if (isNumber(wanted)) return s.number == readNumber(wanted.c_str());
    return sameTextIgnoringCase(csv::utf8(csv::trimmedField(s.name, sizeof s.name)), wanted);
}

// "17.06.2024" as "2024-06-17"; any other text as typed.
std::string typedDate(const char* field, size_t size) {
    const std::string text = csv::trimmedField(field, size);
    int day = 0, month = 0, year = 0;
    char end = 0;
    // The fourth conversion catches anything left after the year: "17.06.2024" yields exactly 3,
    // while "1.6.2024xx", also ten characters long, yields 4 and is passed on as typed. Impossible
    // days such as 31.02.2024 fail isValidDate and are passed on too.
    if (text.size() == 10 && std::sscanf(text.c_str(), "%2d.%2d.%4d%c", &day, &month, &year, &end) == 3 &&
        calendar::isValidDate(year, month, day))
        return csv::isoDate(packDate(year, month, day));
    return csv::utf8(text);
}

// The depot's file in the depot folder from a name typed in UTF-8; empty when that is no plain
// DOS file name of the program's character set (no path can be reached through it).
std::string depotPath(const std::string& typed, const char* extension) {
    const std::optional<std::string> name = platform::cp1252::fromUtf8(typed);
    if (!name) return "";
    // The name is completed before it is checked, so the check covers the very name that is
    // appended to the folder.
    const std::string file = completedFileName(name->c_str(), extension);
    return isPlainFileName(file) ? std::string(depotFolder) + file : "";
}

// The positions' own fields, shared by both depot exports.
struct PositionFields {
    std::string name, market, number, quantity, purchaseDate, purchasePrice, purchaseValue;
};

// The initialisers follow the order of the members of PositionFields; as all of them are strings,
// a swapped pair would compile and put values in the wrong columns.
PositionFields fieldsOf(const DepotPosition& p) {
    return {csv::utf8(csv::trimmedField(p.name, sizeof p.name)),
            csv::utf8(csv::trimmedField(p.marketCode, sizeof p.marketCode)),
            std::to_string(p.securityNumber),
            std::to_string(p.quantity),
            typedDate(p.purchaseDate, sizeof p.purchaseDate),
            csv::amountText(p.purchasePrice),
            csv::amountText(p.purchaseSum)};
}

}  // namespace

std::string exportPrices(const PriceSelection& selection, std::FILE* out) {
    ExchangeTable exchanges;
    // Main tells a refusal from a failed write by searching the returned text for "could not be
    // written", so messages about a missing or damaged source must not contain these words.
    if (readExchangeTable(exchangeTablePath, exchanges) != ReadResult::ok)
        return std::string("no quote database: ") + exchangeTablePath + " is missing or not whole";
    const ExchangeEntry* exchange = findExchange(exchanges, selection.exchange);
    if (!exchange) return "no exchange \"" + selection.exchange + "\" in " + exchangeTablePath;
    const std::string dataPath = exchangePaths(*exchange).dataFile;
    DataFileReader data;
    if (data.open(dataPath.c_str()) != ReadResult::ok) return dataPath + " is missing or not whole";
    const DataTables& tables = data.tables();
    const std::string exchangeName = csv::utf8(csv::trimmedField(exchange->displayName, sizeof exchange->displayName));

    csv::writeRecord(out, {"Date", "Exchange", "Market", "Name", "Number", "Price"});
    // Counts matching securities, not records, so a security without a date in the chosen range
    // still counts as found.
    int found = 0;
    std::vector<Price> prices;
    for (const SecurityEntry& s : tables.securities) {
        if (!selected(s, selection.security)) continue;
        ++found;
        const int row = tables.rowOf(s.number);
        // The row is tested first, so readRow never gets the negative number that stands for a
        // missing row. A message from here can follow records already written; the caller has to
        // discard the output, as main does with a named file.
        if (row < 0 || !data.readRow(row, prices))
            return dataPath + ": no row for security " + std::to_string(s.number);
        const std::string name = csv::utf8(csv::trimmedField(s.name, sizeof s.name));
        const std::string market = csv::utf8(csv::trimmedField(s.marketCode, sizeof s.marketCode));
        const std::string number = std::to_string(s.number);
        for (size_t k = 0; k < tables.dates.size(); ++k) {
            const PackedDate date = tables.dates[k];
            // Both ends belong to the range, and the defaults 0 and 99999999 serve as open ends. A
            // price is found by the position of its date: prices[k] belongs to tables.dates[k].
            if (date < selection.since || date > selection.until) continue;
            csv::writeRecord(out, {csv::isoDate(date), exchangeName, market, name, number, csv::priceText(prices[k])});
        }
    }
    // With no security asked for, an empty table is no error and gives the heading alone.
    if (found == 0 && !selection.security.empty()) return "no security \"" + selection.security + "\" in " + dataPath;
    // The stream's error mark stays set once a write has failed, so one test here covers the
    // records above. Text still in the buffer can fail later, which is why the caller also checks
    // its flush or close.
    return std::ferror(out) ? "the export could not be written" : "";
}

std::string exportDepot(const std::string& depotName, std::FILE* out) {
    const std::string path = depotPath(depotName, ".QXD");
    if (path.empty()) return "\"" + depotName + "\" is no depot name (a plain DOS file name)";
    DepotFileHeader header;
    CostSettings costs;
    std::vector<DepotPosition> positions;
    if (!loadDepot(path.c_str(), header, costs, positions)) return path + " is missing or not whole";

    ExchangeTable exchanges;
    // The result is not checked, because the depot's own fields can be exported without the
    // exchange table.
    readExchangeTable(exchangeTablePath, exchanges);
    LastDayTable lastDays[3];
    const char* prefixes[3] = {"mn", "bn", "fm"};
    // Fills slot i with the last day of the exchange whose prefix is prefixes[i]. An exchange
    // missing from the table leaves its slot as constructed, and an unreadable last-day file does
    // not stop the export.
    for (int i = 0; i < 3; ++i)
        for (const ExchangeEntry& e : exchanges.entries)
            if (nameOrder(e.prefix, prefixes[i]) == 0)
                readLastDayFile(exchangePaths(e).lastDayFile.c_str(), lastDays[i]);
    // These are pointers to the local tables above, which must stay alive until the valuation is
    // done.
    const LastDayTable* const tables[3] = {&lastDays[0], &lastDays[1], &lastDays[2]};
    const DepotValuation valuation = valueDepot(positions, costs, storedExchangePrices(tables, exchanges));

    csv::writeRecord(out, {"Name", "Market", "Number", "Quantity", "Purchase date", "Purchase price", "Purchase value",
                           "Current price", "Current value", "Gain", "Gain %"});
    for (size_t i = 0; i < positions.size(); ++i) {
        const PositionFields f = fieldsOf(positions[i]);
        // The valuation's lists run parallel to positions, so index i must mean the same position
        // in both; do not sort or filter one of them alone.
        csv::writeRecord(out, {f.name, f.market, f.number, f.quantity, f.purchaseDate, f.purchasePrice, f.purchaseValue,
                               csv::amountText(valuation.price[i]), csv::amountText(valuation.value[i]),
                               csv::amountText(valuation.gain[i]), csv::amountText(valuation.gainPercent[i])});
    }
    return std::ferror(out) ? "the export could not be written" : "";
}

// Needs no quote files: gain and gain per cent are worked out from each archive record, which
// holds both the purchase and the sale.
std::string exportSales(const std::string& depotName, std::FILE* out) {
    const std::string path = depotPath(depotName, ".QXA");
    if (path.empty()) return "\"" + depotName + "\" is no depot name (a plain DOS file name)";
    DepotFileHeader header;
    std::vector<ArchiveRecord> records;
    if (!loadArchive(path.c_str(), header, records)) return path + " is missing or not whole";

    csv::writeRecord(out, {"Name", "Market", "Number", "Quantity", "Purchase date", "Purchase price", "Purchase value",
                           "Sale date", "Sale price", "Proceeds", "Gain", "Gain %"});
    for (const ArchiveRecord& r : records) {
        const PositionFields f = fieldsOf(r.bought);
        csv::writeRecord(
            out, {f.name, f.market, f.number, f.quantity, f.purchaseDate, f.purchasePrice, f.purchaseValue,
                  typedDate(r.saleDate, sizeof r.saleDate), csv::amountText(r.salePrice),
                  csv::amountText(r.saleProceeds), csv::amountText(saleGain(r)), csv::amountText(saleGainPercent(r))});
    }
    return std::ferror(out) ? "the export could not be written" : "";
}

}  // namespace kqtool
