// The merge of a day into any data file: the input builds the data file (sound, damaged or
// as raw bytes), a quote table in name order as the parser leaves it (names, market codes and
// prices of any kind, entries cut short, the same security quoted twice or quoted 0) and the
// last-day table, then runs the steps as the transfer does: match, missing, changes, save.
//
// Properties: every entry of the table is either stored (a quote of its security), reported
// as a new name, or taken out as quoted 0, exactly one of them; every security is listed once
// in the day's prices, at most once among the missing, and once among winners or losers when
// it has a price other than 0 today and in its last-day entry (never else), the winners descending, the losers ascending. Of a data file whose
// table is in order and agrees, and whose keys are unique, an entry is stored exactly when a security has
// its key, and a security is missing exactly when no entry of its key has a price (the
// first entry of its key with a price is its price of the day). The save of
// a whole file succeeds and gives one more date, the transfer date, with each security's price
// of the day in its own row and every earlier price as it was; a file not whole is refused and
// stays byte for byte.
#include <map>
#include <set>

#include "engine_input.h"
#include "quotes/acquisition/day_merge.h"

namespace {

using namespace kqfuzz;

constexpr PackedDate transferDate = 20000103;
constexpr int keyLength = 24;

std::string priceText(Input& in) {
    switch (in.below(6)) {
    case 0: return "0";
    case 1: return std::to_string(in.int32());
    case 2: return "-" + std::to_string(in.below(1000));
    case 3: return std::string(size_t(in.below(10)), ' ') + "12a" + std::to_string(in.below(100));
    default: return std::to_string(1 + in.below(200000));
    }
}

QuoteTable& tableFrom(Input& in) {
    static QuoteTable table;
    table = QuoteTable{};
    std::vector<std::string> entries;
    for (int n = in.below(40); n > 0; --n) {
        std::string text = nameFrom(in) + marketCodeFrom(in) + char('0' + in.below(10));
        std::string price = priceText(in);
        if (price.size() < 7) price.insert(0, 7 - price.size(), ' ');
        text += price;
        if (in.below(10) == 0) text.resize(size_t(in.below(int(text.size()))));  // cut short
        text.resize(std::min(text.size(), size_t(quoteEntrySize - 1)));
        entries.push_back(text);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return nameOrder(a.c_str(), b.c_str()) < 0; });
    for (const std::string& e : entries)
        std::snprintf(table.entries[table.count++].text, quoteEntrySize, "%s", e.c_str());
    return table;
}

LastDayTable lastDayFrom(Input& in, const DataTables& t) {
    std::map<int16_t, Price> prices;
    for (const SecurityEntry& e : t.securities)
        if (in.flag()) prices[e.number] = in.price();
    for (int n = in.below(3); n > 0; --n) prices[int16_t(in.below(50))] = in.price();
    LastDayTable table;
    for (const auto& [number, price] : prices) table.entries.push_back({number, price});
    return table;
}

// The entry's key as the merge compares it: 24 characters, a short entry filled with zeros.
std::string entryKey(const QuoteEntry& e) {
    std::string key(e.text, strnlen(e.text, quoteEntrySize));
    key.resize(keyLength, '\0');
    return key;
}

bool sameKey(const std::string& entryKey, const SecurityEntry& s) {
    char key[keyLength + 1];
    securityKey(s, key);
    return nameOrderN(key, entryKey.c_str(), 20) == 0 && nameOrderN(key + 20, entryKey.c_str() + 20, 4) == 0;
}

Price entryPrice(const QuoteEntry& e) {
    const size_t length = strnlen(e.text, quoteEntrySize);
    return length > 25 ? readNumber(std::string(e.text + 25, length - 25).c_str()) : 0;
}

void checkLists(const QuoteTable& table, const DayMerge& merge, const DataTables& tables, const LastDayTable& lastDay) {
    const auto& securities = tables.securities;
    // Each entry once: stored, new, or left out.
    size_t leftOut = 0;
    for (int i = 0; i < table.count; ++i) leftOut += merge.leftOut[size_t(i)];
    KQ_FUZZ_CHECK(merge.todaysQuotes.size() + merge.newNames.records.size() + leftOut == size_t(table.count));
    for (const TodayQuote& q : merge.todaysQuotes) KQ_FUZZ_CHECK(q.price != 0);
    // Each security once among the day's prices, at most once missing.
    KQ_FUZZ_CHECK(merge.perSecurity.size() == securities.size());
    std::multiset<int16_t> numbers, listed, missing, changed;
    for (const SecurityEntry& s : securities) numbers.insert(s.number);
    for (const LastDayEntry& e : merge.perSecurity) listed.insert(e.number);
    KQ_FUZZ_CHECK(listed == numbers);
    for (const MissingRecord& m : merge.missing.records) missing.insert(m.number);
    for (int16_t n : missing) KQ_FUZZ_CHECK(missing.count(n) <= numbers.count(n));
    for (const ChangeRecord& c : merge.winners.records) KQ_FUZZ_CHECK(c.change >= 0), changed.insert(c.number);
    for (const ChangeRecord& c : merge.losers.records) KQ_FUZZ_CHECK(c.change < 0), changed.insert(c.number);
    for (const LastDayEntry& today : merge.perSecurity) {
        const LastDayEntry* last = lastDay.find(today.number);
        const bool told = last && last->price != 0 && today.price != 0;
        KQ_FUZZ_CHECK(!told || changed.count(today.number) >= 1);
        if (numbers.count(today.number) == 1) KQ_FUZZ_CHECK(changed.count(today.number) == (told ? 1u : 0u));
    }
    KQ_FUZZ_CHECK(changed.size() <= numbers.size());
    const auto& w = merge.winners.records;
    const auto& l = merge.losers.records;
    KQ_FUZZ_CHECK(std::is_sorted(w.begin(), w.end(), [](auto& a, auto& b) { return a.change > b.change; }));
    KQ_FUZZ_CHECK(std::is_sorted(l.begin(), l.end(), [](auto& a, auto& b) { return a.change < b.change; }));

    // Of a sound table: found exactly when a security has the key, missing exactly when unquoted.
    const Soundness sound = soundnessOf(tables);
    if (!sound.ordered || !sound.wellFormed || !uniqueKeys(securities)) return;
    size_t stored = 0;
    for (int i = 0; i < table.count; ++i) {
        const std::string key = entryKey(table.entries[i]);
        const auto s = std::find_if(securities.begin(), securities.end(), [&](auto& e) { return sameKey(key, e); });
        const Price price = entryPrice(table.entries[i]);
        KQ_FUZZ_CHECK(merge.leftOut[size_t(i)] == (s != securities.end() && price == 0));
        stored += s != securities.end() && price != 0;
    }
    KQ_FUZZ_CHECK(stored == merge.todaysQuotes.size());
    for (const SecurityEntry& s : securities) {
        Price today = 0;
        for (int i = 0; i < table.count && today == 0; ++i)
            if (sameKey(entryKey(table.entries[i]), s)) today = entryPrice(table.entries[i]);
        const bool isMissing = std::any_of(merge.missing.records.begin(), merge.missing.records.end(),
                                           [&](const MissingRecord& m) { return m.number == s.number; });
        KQ_FUZZ_CHECK(isMissing == (today == 0));
        const auto listedPrice = std::find_if(merge.perSecurity.begin(), merge.perSecurity.end(),
                                              [&](const LastDayEntry& e) { return e.number == s.number; });
        KQ_FUZZ_CHECK(listedPrice->price == today);
    }
}

void checkSave(const DataFile& before, bool whole, const std::string& bytesBefore, const DayMerge& merge,
               ReplaceResult result) {
    if (!whole) {
        KQ_FUZZ_CHECK(result == ReplaceResult::dataNotWhole && hostFileBytes(dataHost) == bytesBefore);
        return;
    }
    const Soundness sound = soundnessOf(before.tables);
    if (!sound.wellFormed) {
        KQ_FUZZ_CHECK(result == ReplaceResult::ok ||
                      (result == ReplaceResult::failed && hostFileBytes(dataHost) == bytesBefore));
        return;
    }
    KQ_FUZZ_CHECK(result == ReplaceResult::ok);
    DataFile after;
    KQ_FUZZ_CHECK(readDataFile(dataPath, after) == ReadResult::ok);
    const DataTables& t = after.tables;
    KQ_FUZZ_CHECK(t.dates.size() == before.tables.dates.size() + 1 && t.dates.back() == transferDate);
    KQ_FUZZ_CHECK(t.rowNumbers == before.tables.rowNumbers && t.freeNumbers == before.tables.freeNumbers);
    KQ_FUZZ_CHECK(t.securities.size() == before.tables.securities.size());
    std::map<int16_t, Price> today;
    for (const LastDayEntry& e : merge.perSecurity) today[e.number] = e.price;
    for (size_t r = 0; r < after.rows.size(); ++r) {
        std::vector<Price> row = after.rows[r];
        KQ_FUZZ_CHECK(row.back() == today[t.rowNumbers[r]]);
        row.pop_back();
        KQ_FUZZ_CHECK(row == before.rows[r]);
    }
    for (size_t i = 0; i < t.securities.size(); ++i) {
        const SecurityEntry &was = before.tables.securities[i], &now = t.securities[i];
        KQ_FUZZ_CHECK(keyOf(was) == keyOf(now) && was.number == now.number);
        const Price price = today[now.number];
        KQ_FUZZ_CHECK(now.high >= was.high && (price == 0 || now.high >= price));
        KQ_FUZZ_CHECK(price == 0 || now.low <= price);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    freshMunichDataFile(in);
    const std::string bytesBefore = hostFileBytes(dataHost);
    DataFile before;
    const ReadResult read = readDataFile(dataPath, before);
    const bool whole = checkDataFile(dataPath) == ReadResult::ok;
    KQ_FUZZ_CHECK(!whole || read == ReadResult::ok);
    const QuoteTable& table = tableFrom(in);
    const LastDayTable lastDay = lastDayFrom(in, before.tables);

    DayMerge merge;
    merge.tables = before.tables;
    merge.transferDate = transferDate;
    matchQuotes(table, merge);
    findMissing(table, merge);
    const bool withLastDay = in.below(4) != 0;  // the first transfer has no last-day file
    computeChanges(withLastDay ? &lastDay : nullptr, merge);
    checkLists(table, merge, before.tables, withLastDay ? lastDay : LastDayTable{});
    checkSave(before, whole, bytesBefore, merge, saveDay(dataPath, backupPath, merge));
    return 0;
}
