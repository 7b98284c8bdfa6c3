// What the harnesses of the engines share: the input read as a script of small numbers, and
// an exchange's data file built from it. Names and market codes come from small tables, so
// that the engines meet equal names, the same name in two markets and names that sort
// together; a file may be damaged afterwards, or be the input's bytes as they are.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "quotes/database/data_file.h"
#include "records/byte_order.h"
#include "text/text.h"

namespace kqfuzz {

// The input as numbers, one after the other; 0 for each once it is used up.
class Input {
public:
    Input(const uint8_t* data, size_t size) : at(data), end(data + size) {}

    bool done() const { return at >= end; }
    uint8_t byte() { return done() ? 0 : *at++; }
    int below(int n) { return n <= 0 ? 0 : byte() % n; }
    bool flag() { return byte() & 1; }
    int16_t int16() { return int16_t(byte() | byte() << 8); }
    int32_t int32() { return int32_t(uint32_t(uint16_t(int16())) | uint32_t(uint16_t(int16())) << 16); }
    // Mostly small prices, some 0, negative or extreme ones.
    int32_t price() {
        switch (below(8)) {
        case 0: return 0;
        case 1: return int32();
        case 2: return -below(1000);
        default: return 1 + int16() % 30000 + 30000;
        }
    }
    // The rest of the input up to `separator` (or its end), passed over.
    std::string_view part(std::string_view separator) {
        std::string_view rest(reinterpret_cast<const char*>(at), size_t(end - at));
        const size_t found = rest.find(separator);
        const std::string_view piece = rest.substr(0, found);
        at += found == std::string_view::npos ? rest.size() : found + separator.size();
        return piece;
    }

private:
    const uint8_t* at;
    const uint8_t* end;
};

// Names as on the quote pages: 20 characters, blank-filled; some differ only where nameOrder
// does not look (case, umlauts), others sort next to each other.
inline std::string nameFrom(Input& in) {
    static const char* const names[] = {
        "ALLIANZ", "allianz", "BASF",          "BASF VZ", "BAYER",  "B\xc4RENSIEGEL", "BMW",
        "BMW ST",  "DAIMLER", "DEUTSCHE BANK", "MAN",     "MAN VZ", "SIEMENS",        "ZZZ LETZTER WERT XXX"};
    std::string name = names[in.below(int(std::size(names)))];
    name.resize(20, ' ');
    return name;
}

inline std::string marketCodeFrom(Input& in) {
    static const char* const codes[] = {"MNVI", "MNAM", "FMVI", "MNFV", "BNVI"};
    return codes[in.below(int(std::size(codes)))];
}

inline std::string keyOf(const SecurityEntry& e) {
    char key[25];
    securityKey(e, key);
    return key;
}

// No two securities of the same key under nameOrder (the program adds none).
inline bool uniqueKeys(const std::vector<SecurityEntry>& securities) {
    std::vector<std::string> keys;
    for (const SecurityEntry& e : securities) keys.push_back(keyOf(e));
    std::sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return nameOrder(a.c_str(), b.c_str()) < 0; });
    return std::adjacent_find(keys.begin(), keys.end(),
                              [](auto& a, auto& b) { return nameOrder(a.c_str(), b.c_str()) == 0; }) == keys.end();
}

// A data file whose tables agree: securities of unique keys in the order of the table (name,
// then market code), unique numbers with their rows in number order, a counter past every number and
// released numbers that no security holds, ascending dates.
inline DataFile soundDataFile(Input& in) {
    DataFile file;
    DataTables& t = file.tables;
    t.markets.resize(size_t(in.below(3)));
    for (MarketEntry& m : t.markets) {
        kq::bytes::setText(m.name, "Alle Werte");
        kq::bytes::setText(m.code, in.flag() ? "VI" : "");
    }
    const int dates = in.below(6);
    PackedDate date = packDate(1990 + in.below(10), 1 + in.below(12), 1 + in.below(28));
    for (int k = 0; k < dates; ++k) {
        t.dates.push_back(date);
        date += 1 + in.below(40);
    }
    const int securities = in.below(9);
    std::set<int16_t> numbers;
    for (int i = 0; i < securities; ++i) {
        SecurityEntry e;
        kq::bytes::setText(e.name, nameFrom(in).c_str());
        kq::bytes::setText(e.marketCode, marketCodeFrom(in).c_str());
        if (std::any_of(t.securities.begin(), t.securities.end(), [&](const SecurityEntry& other) {
                return nameOrder(keyOf(other).c_str(), keyOf(e).c_str()) == 0;
            }))
            continue;  // one security a key, as the program adds them
        kq::bytes::setText(e.text, "***********");
        kq::bytes::setText(e.currency, "DM ");
        int16_t number = int16_t(in.below(40));
        while (numbers.count(number)) ++number;
        numbers.insert(number);
        e.number = number;
        e.high = in.price();
        e.low = in.price();
        e.highDate = e.lowDate = e.created = t.dates.empty() ? 0 : t.dates.back();
        t.securities.push_back(e);
    }
    std::stable_sort(t.securities.begin(), t.securities.end(),
                     [](const SecurityEntry& a, const SecurityEntry& b) { return securityOrder(a, b) < 0; });
    t.rowNumbers.assign(numbers.begin(), numbers.end());
    const int16_t counter = int16_t((numbers.empty() ? 0 : *numbers.rbegin() + 1) + in.below(3));
    t.freeNumbers.push_back(counter);
    for (int n = in.below(4); n > 0; --n) {
        const int16_t released = int16_t(in.below(counter + 1));
        if (!numbers.count(released) && released < counter &&
            std::find(t.freeNumbers.begin() + 1, t.freeNumbers.end(), released) == t.freeNumbers.end())
            t.freeNumbers.push_back(released);
    }
    for (size_t r = 0; r < t.rowNumbers.size(); ++r) {
        file.rows.emplace_back();
        for (int k = 0; k < dates; ++k) file.rows.back().push_back(in.price());
    }
    return file;
}

// The data file at `dosPath` (host path `host`): sound, sound with some bytes changed, or the
// bytes of the next part of the input as they are.
inline void putDataFile(Input& in, const char* dosPath, const std::string& host) {
    const int kind = in.below(8);
    if (kind == 0) {
        putHostFile(host, in.part("<ENDE>"));
        return;
    }
    KQ_FUZZ_CHECK(writeDataFile(dosPath, soundDataFile(in)));
    if (kind == 1) {
        std::string bytes = hostFileBytes(host);
        for (int n = 1 + in.below(4); n > 0 && !bytes.empty(); --n)
            bytes[size_t(in.int16() & 0x7FFF) % bytes.size()] = char(in.byte());
        if (in.flag()) bytes.resize(bytes.size() - std::min(bytes.size(), size_t(in.below(70))));
        putHostFile(host, bytes);
    }
}

// The Munich exchange's data file and its backup, which the engine harnesses work on.
constexpr const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
constexpr const char* backupPath = "\\kq_daten\\muenchen\\mn_daten.baq";
inline const std::string dataHost = "kq_daten/muenchen/mn_daten.qxs";

// An empty drive with the Munich folder and a data file from the input (see putDataFile).
inline void freshMunichDataFile(Input& in) {
    removeDriveContents();
    makeHostFolder("kq_daten/muenchen");
    putDataFile(in, dataPath, dataHost);
}

// What must hold of the tables of every data file the program writes.
struct Soundness {
    bool wellFormed = false;    // tables agree, rows numbered as the securities, once each
    bool ordered = false;       // security table in the table's order
    bool numbersApart = false;  // no number both in use and free, the counter past every number
                                // and past every released one, each released once

    bool all() const { return wellFormed && ordered && numbersApart; }
};

inline Soundness soundnessOf(const DataTables& t) {
    Soundness s;
    std::multiset<int16_t> used;
    for (const SecurityEntry& e : t.securities) used.insert(e.number);
    const std::set<int16_t> distinct(used.begin(), used.end());
    s.wellFormed = t.consistent() && distinct.size() == used.size() &&
                   std::vector<int16_t>(distinct.begin(), distinct.end()) == t.rowNumbers;
    s.ordered = std::is_sorted(t.securities.begin(), t.securities.end(),
                               [](const SecurityEntry& a, const SecurityEntry& b) { return securityOrder(a, b) < 0; });
    s.numbersApart = true;
    const int counter = t.freeNumbers.empty() ? 0 : t.freeNumbers[0];
    std::set<int16_t> released;
    for (size_t i = 1; i < t.freeNumbers.size(); ++i)
        s.numbersApart &=
            !distinct.count(t.freeNumbers[i]) && t.freeNumbers[i] < counter && released.insert(t.freeNumbers[i]).second;
    if (!distinct.empty()) s.numbersApart &= counter > *distinct.rbegin() || *distinct.rbegin() == INT16_MAX;
    return s;
}

// The prices of every security by its number, from a whole data file.
inline std::map<int16_t, std::vector<Price>> pricesByNumber(const DataFile& file) {
    std::map<int16_t, std::vector<Price>> prices;
    for (size_t r = 0; r < file.rows.size() && r < file.tables.rowNumbers.size(); ++r)
        prices[file.tables.rowNumbers[r]] = file.rows[r];
    return prices;
}

}  // namespace kqfuzz
