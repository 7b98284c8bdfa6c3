// The settling of the transfer protocol ("neu", "löschen", "ändern") on any data file and any
// protocol tables: the input builds the data file (sound, damaged or as raw bytes), the new
// names and the missing records (most taken from the file's own securities, some stale or
// made up), then picks the actions one after the other, as the review dialog does them; an
// action may be done again, as after a crash before its protocol file was written.
//
// Properties after every action: a data file not whole (its length not the one its header's
// counts give) stays byte for byte, refused (dataNotWhole) or with nothing to do; otherwise the action succeeds (or, on tables
// that disagree already, fails with the file as it was), the file reads whole and keeps what held of
// it (tables that agree, every row a security's and every security one row, the table order,
// no number both in use and free); no other security's entry or prices change: "neu" adds one
// security of the record's key (or nothing when the key is there, or when no number is left)
// with a row of 0 but the day's price on the last date, "löschen" takes exactly the record's
// security with its row and releases its number (or nothing when the record does not settle),
// "ändern" changes names, market codes and extremes only of the securities of the record's
// name and at most the last price of the record's number; no security number changes hands.
#include <map>

#include "engine_input.h"
#include "quotes/database/protocol_review.h"

namespace {

using namespace kqfuzz;

constexpr PackedDate transferDate = 19970102;

std::string entryBytes(const SecurityEntry& e) {
    std::string bytes(SecurityEntry::size, '\0');
    e.encode(reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

std::map<int16_t, SecurityEntry> entriesByNumber(const DataTables& t) {
    std::map<int16_t, SecurityEntry> entries;
    for (const SecurityEntry& e : t.securities) entries[e.number] = e;
    return entries;
}

bool sameKey(const SecurityEntry& e, const char* name, const char* marketCode) {
    return nameOrder(e.name, name) == 0 && nameOrder(e.marketCode, marketCode) == 0;
}

// The protocol tables of the transfer: new names and missing securities.
struct Protocol {
    std::vector<NewNameRecord> newNames;
    std::vector<MissingRecord> missing;
};

Protocol protocolFrom(Input& in, const DataFile& file, bool whole) {
    Protocol p;
    for (int n = in.below(5); n > 0; --n) {
        NewNameRecord r;
        kq::bytes::setText(r.name, nameFrom(in).c_str());
        kq::bytes::setText(r.marketCode, marketCodeFrom(in).c_str());
        r.price = in.price();
        p.newNames.push_back(r);
    }
    for (int n = in.below(5); n > 0; --n) {
        MissingRecord r;
        const auto& securities = file.tables.securities;
        if (whole && !securities.empty() && in.below(4) != 0) {
            const SecurityEntry& e = securities[size_t(in.below(int(securities.size())))];
            std::memcpy(r.name, e.name, sizeof r.name);
            std::memcpy(r.marketCode, e.marketCode, sizeof r.marketCode);
            r.number = in.flag() ? e.number : int16_t(in.below(40));  // the file's, or a stale one
        } else {
            kq::bytes::setText(r.name, nameFrom(in).c_str());
            kq::bytes::setText(r.marketCode, marketCodeFrom(in).c_str());
            r.number = int16_t(in.below(40));
        }
        p.missing.push_back(r);
    }
    return p;
}

// Every number but `except` keeps its entry (unless `entriesToo` is false) and its prices.
void othersUnchanged(const DataFile& before, const DataFile& after, std::initializer_list<int16_t> except,
                     bool entriesToo = true) {
    const auto pricesBefore = pricesByNumber(before), pricesAfter = pricesByNumber(after);
    const auto entriesBefore = entriesByNumber(before.tables), entriesAfter = entriesByNumber(after.tables);
    for (const auto& [number, prices] : pricesBefore) {
        if (std::find(except.begin(), except.end(), number) != except.end()) continue;
        KQ_FUZZ_CHECK(pricesAfter.count(number) && pricesAfter.at(number) == prices);
        if (entriesToo)
            KQ_FUZZ_CHECK(entriesAfter.count(number) &&
                          entryBytes(entriesAfter.at(number)) == entryBytes(entriesBefore.at(number)));
    }
}

void checkAdded(const DataFile& before, const DataFile& after, const NewNameRecord& record) {
    const auto held = [&](const DataFile& f) {
        return std::count_if(f.tables.securities.begin(), f.tables.securities.end(),
                             [&](const SecurityEntry& e) { return sameKey(e, record.name, record.marketCode); });
    };
    othersUnchanged(before, after, {});
    KQ_FUZZ_CHECK(after.tables.dates == before.tables.dates);
    const size_t added = after.tables.securities.size() - before.tables.securities.size();
    if (held(before) > 0 || added == 0) {
        KQ_FUZZ_CHECK(added == 0 && held(after) == held(before));
        return;
    }
    KQ_FUZZ_CHECK(added == 1 && held(after) == 1);
    const auto entriesBefore = entriesByNumber(before.tables);
    for (size_t r = 0; r < after.tables.rowNumbers.size(); ++r) {
        const int16_t number = after.tables.rowNumbers[r];
        if (entriesBefore.count(number)) continue;
        std::vector<Price> expected(after.tables.dates.size(), 0);
        if (!expected.empty()) expected.back() = record.price;
        KQ_FUZZ_CHECK(after.rows[r] == expected);
    }
}

void checkDeleted(const DataFile& before, const DataFile& after, const MissingRecord& record) {
    const auto& s = before.tables.securities;
    const auto entry = std::find_if(s.begin(), s.end(),
                                    [&](const SecurityEntry& e) { return sameKey(e, record.name, record.marketCode); });
    const bool settles = entry != s.end() && entry->number == record.number;
    othersUnchanged(before, after, {settles ? record.number : int16_t(-1)});
    KQ_FUZZ_CHECK(after.tables.securities.size() == s.size() - (settles ? 1 : 0));
    if (!settles) return;
    KQ_FUZZ_CHECK(after.tables.rowOf(record.number) < 0);
    const auto& freed = after.tables.freeNumbers;
    KQ_FUZZ_CHECK(std::find(freed.begin() + (freed.empty() ? 0 : 1), freed.end(), record.number) != freed.end());
}

void checkRenamed(const DataFile& before, const DataFile& after, const MissingRecord& missing,
                  const NewNameRecord& fresh) {
    // The entries of the missing name change, and the last price of the record's number.
    const auto entriesBefore = entriesByNumber(before.tables), entriesAfter = entriesByNumber(after.tables);
    KQ_FUZZ_CHECK(entriesBefore.size() == entriesAfter.size());
    for (const auto& [number, entry] : entriesBefore) {
        KQ_FUZZ_CHECK(entriesAfter.count(number));
        const SecurityEntry& now = entriesAfter.at(number);
        if (nameOrder(entry.name, missing.name) == 0) {
            KQ_FUZZ_CHECK(sameKey(now, fresh.name, fresh.marketCode));
            KQ_FUZZ_CHECK(now.high == entry.high || now.high == fresh.price);
            KQ_FUZZ_CHECK(now.low == entry.low || now.low == fresh.price);
        } else {
            KQ_FUZZ_CHECK(entryBytes(now) == entryBytes(entry));
        }
    }
    othersUnchanged(before, after, {missing.number}, false);
    const auto pricesBefore = pricesByNumber(before), pricesAfter = pricesByNumber(after);
    if (pricesBefore.count(missing.number)) {
        std::vector<Price> was = pricesBefore.at(missing.number), now = pricesAfter.at(missing.number);
        KQ_FUZZ_CHECK(was.size() == now.size());
        if (!was.empty()) {
            KQ_FUZZ_CHECK(now.back() == was.back() || now.back() == fresh.price);
            was.pop_back(), now.pop_back();
        }
        KQ_FUZZ_CHECK(was == now);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    freshMunichDataFile(in);
    DataFile file;
    const bool whole = readDataFile(dataPath, file) == ReadResult::ok;
    Protocol protocol = protocolFrom(in, file, whole);

    for (int step = 0; step < 12 && !in.done(); ++step) {
        const std::string bytesBefore = hostFileBytes(dataHost);
        // Whole as the rewrite judges it: the length that the header's counts give.
        const bool wholeBefore = checkDataFile(dataPath) == ReadResult::ok;
        DataFile before;
        KQ_FUZZ_CHECK((readDataFile(dataPath, before) == ReadResult::ok) >= wholeBefore);
        const Soundness soundBefore = soundnessOf(before.tables);
        const int action = in.below(3);
        const bool settledAgainLater = in.below(4) == 0;  // a crash before the protocol file was written
        ReplaceResult result = ReplaceResult::ok;
        bool refused = false;
        std::function<void(const DataFile&)> check;
        if (action == 0 && !protocol.newNames.empty()) {
            const size_t i = size_t(in.below(int(protocol.newNames.size())));
            const NewNameRecord record = protocol.newNames[i];
            result = addSecurity(dataPath, backupPath, record, transferDate, {}, &refused);
            check = [&, record](const DataFile& after) { checkAdded(before, after, record); };
            if (result == ReplaceResult::ok && !settledAgainLater) removeSettled(protocol.newNames, record.name);
        } else if (action == 1 && !protocol.missing.empty()) {
            const size_t i = size_t(in.below(int(protocol.missing.size())));
            const MissingRecord record = protocol.missing[i];
            result = deleteSecurity(dataPath, backupPath, record, {}, &refused);
            check = [&, record](const DataFile& after) { checkDeleted(before, after, record); };
            if (result == ReplaceResult::ok && !settledAgainLater) removeSettled(protocol.missing, record.name);
        } else if (action == 2 && !protocol.missing.empty() && !protocol.newNames.empty()) {
            const MissingRecord missing = protocol.missing[size_t(in.below(int(protocol.missing.size())))];
            const NewNameRecord fresh = protocol.newNames[size_t(in.below(int(protocol.newNames.size())))];
            RenamedSecurity renamed;
            result = renameSecurity(dataPath, backupPath, missing, fresh, transferDate, {}, &renamed, &refused);
            check = [&, missing, fresh](const DataFile& after) { checkRenamed(before, after, missing, fresh); };
            if (result == ReplaceResult::ok && !settledAgainLater) {
                removeSettled(protocol.missing, missing.name);
                removeSettled(protocol.newNames, fresh.name);
            }
        } else {
            continue;
        }
        if (!wholeBefore) {
            // Refused, or nothing to do (a record the reader finds settled already).
            KQ_FUZZ_CHECK(result == ReplaceResult::dataNotWhole || result == ReplaceResult::ok);
            KQ_FUZZ_CHECK(hostFileBytes(dataHost) == bytesBefore);
            continue;
        }
        // Tables that disagree already may make the change disagree: then the file stays as it was.
        if (result == ReplaceResult::failed && !soundBefore.wellFormed) {
            KQ_FUZZ_CHECK(hostFileBytes(dataHost) == bytesBefore);
            continue;
        }
        KQ_FUZZ_CHECK(result == ReplaceResult::ok);
        DataFile after;
        KQ_FUZZ_CHECK(readDataFile(dataPath, after) == ReadResult::ok);
        if (refused) {
            KQ_FUZZ_CHECK(hostFileBytes(dataHost) == bytesBefore);
            continue;
        }
        const Soundness soundAfter = soundnessOf(after.tables);
        // Of a damaged file the numbers in use and the free ones depend on each other.
        KQ_FUZZ_CHECK(!soundBefore.ordered || soundAfter.ordered);
        if (!soundBefore.wellFormed || !soundBefore.numbersApart) continue;
        KQ_FUZZ_CHECK(soundAfter.wellFormed && soundAfter.numbersApart);
        check(after);
    }
    return 0;
}
