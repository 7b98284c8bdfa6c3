#include "protocol_review.h"

#include <algorithm>
#include <cstring>

#include "records/byte_order.h"
#include "text/text.h"

namespace {

constexpr const char* handAddedText = "***********";

SecurityEntry newSecurityEntry(const NewNameRecord& record, int16_t number, PackedDate transferDate) {
    SecurityEntry entry;
    kq::bytes::setText(entry.name, record.name);
    kq::bytes::setText(entry.text, handAddedText);
    kq::bytes::setText(entry.marketCode, record.marketCode);  // the field keeps 4 characters
    entry.number = number;
    entry.highDate = entry.lowDate = entry.created = transferDate;
    entry.high = entry.low = record.price;
    kq::bytes::setText(entry.currency, "DM ");
    return entry;
}

// Index before the first element that compares greater, or the end.
template <class Range, class Greater>
size_t insertionPoint(const Range& range, Greater greater) {
    auto at = std::find_if(range.begin(), range.end(), greater);
    return static_cast<size_t>(at - range.begin());
}

template <class Record>
bool removeFirstNamed(std::vector<Record>& records, const char* name) {
    auto at =
        std::find_if(records.begin(), records.end(), [&](const Record& r) { return nameOrder(r.name, name) == 0; });
    if (at == records.end()) return false;
    records.erase(at);
    return true;
}

// A price of 0 is no price: it never becomes the highest or lowest. A lowest price of 0 is none
// yet, so the first real price becomes it.
void moveExtremes(SecurityEntry& entry, Price price, PackedDate date) {
    if (price == 0) return;
    if (price >= entry.high) {
        entry.high = price;
        entry.highDate = date;
    }
    if (price <= entry.low || entry.low == 0) {
        entry.low = price;
        entry.lowDate = date;
    }
}

}  // namespace

enum class Addition { possible, noNumberLeft, alreadyHeld };

// Whether the data file takes the record as one more security: a security number left, a
// security count below the 16-bit limit, and no security of its name and market code yet (a
// "neu" cut off before its protocol file was written is not added twice). A data file that
// cannot be read whole (a crash may have cut off the new one) is left to the rewrite, which
// reports it.
Addition additionOf(const char* dataPath, const NewNameRecord& record) {
    DataFileReader reader;
    if (reader.open(dataPath) != ReadResult::ok) return Addition::possible;
    const DataTables& tables = reader.tables();
    const SecurityEntry entry = newSecurityEntry(record, 0, 0);
    const bool held = std::any_of(tables.securities.begin(), tables.securities.end(), [&](const SecurityEntry& e) {
        return nameOrder(e.name, entry.name) == 0 && nameOrder(e.marketCode, entry.marketCode) == 0;
    });
    std::vector<int16_t> numbers = tables.freeNumbers;
    const bool room = tables.securities.size() < size_t(INT16_MAX) && allocateNumber(numbers) >= 0;
    reader.close();
    return held ? Addition::alreadyHeld : room ? Addition::possible : Addition::noNumberLeft;
}

namespace {

bool sameSecurity(const SecurityEntry& entry, const MissingRecord& record) {
    return nameOrder(entry.name, record.name) == 0 && nameOrder(entry.marketCode, record.marketCode) == 0;
}

// Whether a missing record may be settled on the data file as it is now: the entry of its name
// and market code holds its number, or (a settling cut off by a crash, done already) there is
// no such entry and the number is not another security's. `renamedTo` is the name the record's
// security gets by "ändern", which it holds when that was done already. A data file that cannot
// be read whole is left to the rewrite, which reports it.
bool settles(const char* dataPath, const MissingRecord& record, const char* renamedTo = nullptr) {
    DataFileReader reader;
    if (reader.open(dataPath) != ReadResult::ok) return true;
    const std::vector<SecurityEntry>& securities = reader.tables().securities;
    auto entry = std::find_if(securities.begin(), securities.end(),
                              [&](const SecurityEntry& e) { return sameSecurity(e, record); });
    bool ok = true;
    if (entry != securities.end()) ok = entry->number == record.number;
    else if (renamedTo) {
        auto holder = std::find_if(securities.begin(), securities.end(),
                                   [&](const SecurityEntry& e) { return e.number == record.number; });
        ok = holder == securities.end() || nameOrder(holder->name, renamedTo) == 0;
    }
    reader.close();
    return ok;
}

}  // namespace

int numberHeldBy(const char* dataPath, const MissingRecord& record) {
    DataFileReader reader;
    if (reader.open(dataPath) != ReadResult::ok) return -1;
    const std::vector<SecurityEntry>& securities = reader.tables().securities;
    auto entry = std::find_if(securities.begin(), securities.end(),
                              [&](const SecurityEntry& e) { return sameSecurity(e, record); });
    const int number = entry == securities.end() ? -1 : entry->number;
    reader.close();
    return number;
}

ReplaceResult addSecurity(const char* dataPath, const char* backupPath, const NewNameRecord& record,
                          PackedDate transferDate, const ReplaceHooks& hooks, bool* refused) {
    const Addition addition = additionOf(dataPath, record);
    if (refused) *refused = addition == Addition::noNumberLeft;
    if (addition != Addition::possible) return ReplaceResult::ok;
    int newRow = -1;
    bool newRowWritten = false;
    std::vector<Price> newPrices;
    DataFileChange change;
    change.tables = [&](DataTables& tables) {
        const int16_t number = allocateNumber(tables.freeNumbers);
        if (number < 0) return;  // checked above; the row callbacks then fail the rewrite
        const SecurityEntry entry = newSecurityEntry(record, number, transferDate);
        const size_t at =
            insertionPoint(tables.securities, [&](const SecurityEntry& e) { return securityOrder(e, entry) > 0; });
        tables.securities.insert(tables.securities.begin() + long(at), entry);
        const size_t row = insertionPoint(tables.rowNumbers, [&](int16_t n) { return n > number; });
        tables.rowNumbers.insert(tables.rowNumbers.begin() + long(row), number);
        newRow = int(row);
        newPrices.assign(tables.dates.size(), 0);
        if (!newPrices.empty()) newPrices.back() = record.price;
    };
    auto writeNewRow = [&](RowOutput& out) {
        newRowWritten = true;
        return out.write(newPrices);
    };
    change.row = [&](int row, std::vector<Price>& prices, RowOutput& out) {
        if (newRow < 0) return false;
        if (row == newRow && !writeNewRow(out)) return false;
        return out.write(prices);
    };
    change.end = [&](RowOutput& out) { return newRow >= 0 && (newRowWritten || writeNewRow(out)); };
    return replaceDataFile(dataPath, backupPath, change, hooks);
}

ReplaceResult deleteSecurity(const char* dataPath, const char* backupPath, const MissingRecord& record,
                             const ReplaceHooks& hooks, bool* refused) {
    const bool settled = settles(dataPath, record);
    if (refused) *refused = !settled;
    if (!settled) return ReplaceResult::ok;
    int removedRow = -1;
    DataFileChange change;
    change.tables = [&](DataTables& tables) {
        auto entry = std::find_if(tables.securities.begin(), tables.securities.end(),
                                  [&](const SecurityEntry& e) { return sameSecurity(e, record); });
        // Without its entry the number may belong to a security renamed since: its row stays.
        // The row and the number are those of the entry found, never only the record's.
        if (entry == tables.securities.end() || entry->number != record.number) return;
        const int16_t number = entry->number;
        tables.securities.erase(entry);
        removedRow = tables.rowOf(number);
        if (removedRow < 0) return;
        tables.rowNumbers.erase(tables.rowNumbers.begin() + removedRow);
        releaseNumber(tables.freeNumbers, number);
    };
    change.row = [&](int row, std::vector<Price>& prices, RowOutput& out) {
        return row == removedRow || out.write(prices);
    };
    return replaceDataFile(dataPath, backupPath, change, hooks);
}

ReplaceResult renameSecurity(const char* dataPath, const char* backupPath, const MissingRecord& missing,
                             const NewNameRecord& fresh, PackedDate transferDate, const ReplaceHooks& hooks,
                             RenamedSecurity* renamed, bool* refused) {
    const bool settled = settles(dataPath, missing, fresh.name);
    if (refused) *refused = !settled;
    if (!settled) return ReplaceResult::ok;
    RenamedSecurity result;
    result.number = missing.number;
    kq::bytes::setText(result.marketCode, missing.marketCode);
    int renamedRow = -1;
    DataFileChange change;
    change.tables = [&](DataTables& tables) {
        for (SecurityEntry& entry : tables.securities) {
            if (nameOrder(entry.name, missing.name) != 0) continue;
            kq::bytes::setText(entry.name, fresh.name);
            kq::bytes::setText(entry.marketCode, fresh.marketCode);
            std::memcpy(result.marketCode, entry.marketCode, sizeof result.marketCode);
            moveExtremes(entry, fresh.price, transferDate);
        }
        std::stable_sort(tables.securities.begin(), tables.securities.end(),
                         [](const SecurityEntry& a, const SecurityEntry& b) { return securityOrder(a, b) < 0; });
        renamedRow = tables.rowOf(missing.number);
    };
    change.row = [&](int row, std::vector<Price>& prices, RowOutput& out) {
        if (row == renamedRow && !prices.empty()) prices.back() = fresh.price;
        return out.write(prices);
    };
    const ReplaceResult outcome = replaceDataFile(dataPath, backupPath, change, hooks);
    if (renamed) *renamed = result;
    return outcome;
}

bool removeSettled(std::vector<NewNameRecord>& records, const char* name) { return removeFirstNamed(records, name); }
bool removeSettled(std::vector<MissingRecord>& records, const char* name) { return removeFirstNamed(records, name); }
