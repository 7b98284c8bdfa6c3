/*
 * Builds a set of quote, depot, teletext and configuration files in memory from fixed lists and a
 * price model, then writes it to a DOS drive as a directory tree or flat into one directory. The
 * preparation date fixes one list of trading days, and every price history is filled against that
 * list, so a single index picks a date and its price alike. A security's place in its exchange's
 * list is its number, which the data file, the last day table and the depot records all use.
 * Writing goes through a Writer that skips everything after the first failure.
 */
#include "starter_set.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "demo/demo_securities.h"
#include "depot/depot_costs.h"
#include "depot/depot_files.h"
#include "pages/convert.h"
#include "pages/page_file.h"
#include "platform/clock.h"
#include "quotes/database/change_file.h"
#include "quotes/database/data_file.h"
#include "quotes/database/exchange_table.h"
#include "quotes/database/last_day_file.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"
#include "records/calendar.h"
#include "text/text.h"
#include "win/dos.h"

namespace starter {

namespace {

// ---- the invented exchanges -------------------------------------------------------------

struct Invented {
    const char* name;
    const char* marketCode;  // 4 characters, as the data file stores it
    // Base value for the price model. Prices from the model are in hundredths, which buy() divides
    // by 100.
    int32_t basePrice;
};

// Berlin and Frankfurt have no quote pages of their own; their securities are made up here.
const Invented berlinSecurities[] = {
    {"SPREEWALD AG", "BNAM", 14520},    {"HAVELWERFT", "BNAM", 8830},       {"MÜGGELSEE-BAU", "BNAM", 23140},
    {"TEGELER MASCH.", "BNAM", 41870},  {"WANNSEE-REEDEREI", "BNAM", 6750}, {"KIEZDRUCK", "BNFV", 3120},
    {"UCKERMARK-AGRAR", "BNFV", 11460}, {"BÄRENSIEGEL", "BNAM", 52300},     {"ODERKRAFT", "BNAM", 36980},
    {"LAUSITZ-KOHLE", "BNFV", 2890},    {"PANKOWER BRAU", "BNAM", 19650},   {"GRUNEWALD-HOLZ", "BNFV", 7410},
};

// The position in these two lists matters: it becomes the security number and part of the seed. A
// row inserted in the middle renumbers those after it and gives them other price histories, so new
// securities belong at the end.
const Invented frankfurtSecurities[] = {
    {"MAINKRAFT", "FMAM", 47250},      {"TAUNUSBAU", "FMAM", 21870},      {"RHEINGAU-WEIN", "FMAM", 15340},
    {"ÄPPELWOI AG", "FMFV", 4680},     {"SACHSENHAUSEN", "FMAM", 12990},  {"WETTERAU-MÜHLE", "FMFV", 8270},
    {"ODENWALD-STEIN", "FMAM", 33410}, {"HÖCHSTER FARB.", "FMAM", 62840}, {"NIDDA-PAPIER", "FMFV", 5530},
    {"VOGELSBERG AG", "FMAM", 18760},  {"SPESSART-GLAS", "FMFV", 9940},   {"MESSETURM AG", "FMAM", 127500},
    {"KINZIG-WERKE", "FMAM", 26180},   {"RÖMERBERG BANK", "FMAM", 88450},
};

struct Security {
    std::string name;        // 20 characters, blank-filled
    std::string marketCode;  // 4 characters
    // Runs parallel to the list of trading days: prices[k] belongs to days[k], and 0 means no
    // price that day.
    std::vector<Price> prices;
};

struct Exchange {
    const char* displayName;
    // Eight characters at most, the DOS limit for a directory name, hence "frankfur".
    const char* directory;
    // Starts the file names of the exchange; its first letter also picks the seed range in
    // exchanges().
    const char* prefix;
    std::vector<MarketEntry> markets;
    std::vector<Security> securities;  // in the order their numbers are given out
};

// In Berlin and Frankfurt the code here is the last two characters of the securities'
// four-character market code: "BNAM" belongs to "AM", "FMFV" to "FV".
MarketEntry market(const char* name, const char* code) {
    MarketEntry m;
    kq::bytes::setText(m.name, name);
    kq::bytes::setText(m.code, code);
    return m;
}

// The resize fills short names with blanks and would cut longer ones at 20 characters. find()
// builds its key the same way, so stored names and keys match byte for byte.
std::string padded(const char* name) {
    std::string s(name);
    s.resize(20, ' ');
    return s;
}

calendar::Date dateOf(PackedDate date) { return {dateYear(date), dateMonth(date), dateDay(date)}; }

PackedDate packed(calendar::Date d) { return packDate(d.year, d.month, d.day); }

PackedDate nextDay(PackedDate date) { return packed(calendar::nextDay(dateOf(date))); }

// With a Monday as day 0 the remainders 0 to 4 are Monday to Friday, 5 and 6 the weekend.
bool isTradingDay(PackedDate date) {
    const int y = dateYear(date), m = dateMonth(date), d = dateDay(date);
    return demo::dayNumber(y, m, d) % 7 < 5 && !demo::isHoliday(y, m, d);  // day 0 was a Monday
}

// The time axis of the price model. It counts calendar days, so a Monday is three steps after the
// Friday before it, not one.
int32_t dayNumberOf(PackedDate date) { return demo::dayNumber(dateYear(date), dateMonth(date), dateDay(date)); }

// The trading days of the ten years up to the last one before `preparedOn`.
std::vector<PackedDate> tradingDays(PackedDate preparedOn) {
    const PackedDate last = lastTradingDayBefore(preparedOn);
    int firstDay = dateDay(last);
    // The year ten years before a leap year has no 29 February, so the start falls back to the
    // 28th: a last day of 29.02.1996 gives 28.02.1986, and the loop begins on 01.03.1986.
    if (dateMonth(last) == 2 && firstDay == 29) firstDay = 28;
    std::vector<PackedDate> days;
    // Starts one day after the same date ten years earlier, so that date is not counted twice
    // over. With 20.12.1996 as the last day the walk runs from 21.12.1986 to 20.12.1996, both
    // included.
    for (PackedDate d = nextDay(packDate(dateYear(last) - historyYears, dateMonth(last), firstDay)); d <= last;
         d = nextDay(d))
        if (isTradingDay(d)) days.push_back(d);
    return days;
}

std::vector<Price> history(const demo::PriceModel& model, const std::vector<PackedDate>& days) {
    std::vector<Price> prices;
    for (PackedDate k : days) {
        const int32_t day = dayNumberOf(k);
        // A day without a price still gets an entry, 0, because leaving it out would shift all
        // later prices against their dates.
        prices.push_back(demo::hasNoPrice(model, day) ? 0 : demo::modelPrice(model, day));
    }
    return prices;
}

// Berlin and Frankfurt on the demo securities' price model, with seeds of their own.
demo::PriceModel inventedModel(const Invented& s, uint32_t seed) { return {seed, s.basePrice, 1, seed % 5 == 3}; }

// The order München, Berlin, Frankfurt is relied on elsewhere: Purchase::exchange holds 0, 1 or 2
// for them, and the installation set takes the first.
std::vector<Exchange> exchanges(const std::vector<PackedDate>& days) {
    Exchange munich{"München",
                    "muenchen",
                    "mn",
                    {market("Alle Werte", ""), market("Amtlicher Handel", "VI"), market("Geregelter Markt", "VA"),
                     market("Freiverkehr", "KM"), market("Ungeregelter Handel", "GM"), market("Auslandswerte", "FA"),
                     market("Optionsscheine", "OA"), market("Fonds", "DA")},
                    {}};
    for (const demo::DemoSecurity& d : demo::demoSecurities()) {
        // Securities left out here use up no number; those that follow close the gap.
        if (!d.inStarterData) continue;
        // The explicit length takes exactly four characters, whether or not the field ends in a
        // zero byte.
        Security s{padded(d.name), std::string(d.marketCode, 4), {}};
        s.prices = history(demo::demoPriceModel(d), days);
        munich.securities.push_back(std::move(s));
    }
    auto invented = [&](Exchange e, const Invented* list, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            Security s{padded(list[i].name), list[i].marketCode, {}};
            // Seeds start at 200 for Berlin and at 250 for Frankfurt, which keeps the two ranges
            // apart as long as Berlin has no more than 50 securities. Index 3 in Berlin gives seed
            // 203, and since 203 % 5 is 3, inventedModel() sets the last flag of the model.
            s.prices = history(inventedModel(list[i], uint32_t(i) + (e.prefix[0] == 'f' ? 250 : 200)), days);
            e.securities.push_back(std::move(s));
        }
        return e;
    };
    Exchange berlin =
        invented({"Berlin",
                  "berlin",
                  "bn",
                  {market("Alle Werte", ""), market("Amtlicher Handel", "AM"), market("Freiverkehr", "FV")},
                  {}},
                 berlinSecurities, std::size(berlinSecurities));
    Exchange frankfurt =
        invented({"Frankfurt",
                  "frankfur",
                  "fm",
                  {market("Alle Werte", ""), market("Amtlicher Handel", "AM"), market("Freiverkehr", "FV")},
                  {}},
                 frankfurtSecurities, std::size(frankfurtSecurities));
    return {munich, berlin, frankfurt};
}

// Both members come from the same preparation date; replacing one without the other would break
// the match of dates and prices.
struct Starter {
    std::vector<PackedDate> days;
    std::vector<Exchange> exchanges;
};

Starter starterData(PackedDate preparedOn) {
    Starter all;
    all.days = tradingDays(preparedOn);
    all.exchanges = exchanges(all.days);
    return all;
}

// The data file of an exchange: numbers in list order, the security table by name.
DataFile dataFileOf(const Exchange& e, const std::vector<PackedDate>& days) {
    DataFile f;
    f.tables.markets = e.markets;
    f.tables.dates = days;
    for (size_t i = 0; i < e.securities.size(); ++i) {
        const Security& s = e.securities[i];
        SecurityEntry entry;
        kq::bytes::setText(entry.name, s.name.c_str());
        kq::bytes::setText(entry.text, "           ");
        kq::bytes::setText(entry.marketCode, s.marketCode.c_str());
        // The number is fixed before the sort below. Rows and row numbers stay in list order, so
        // after sorting only this field leads from a name to its prices.
        entry.number = int16_t(i);
        entry.high = 0;
        // Higher than the model's prices are meant to reach, so the first real price becomes both
        // the high and the low.
        entry.low = 999999999;
        for (size_t k = 0; k < s.prices.size(); ++k) {
            // As a transfer would have kept them: the latest of equal extremes wins, days
            // without a price do not count.
            if (s.prices[k] == 0) continue;
            // For prices 14500, 14700, 0, 14700 the high is 14700 with the date of the fourth day,
            // since an equal value moves the date on and the 0 is skipped.
            if (s.prices[k] >= entry.high) entry.high = s.prices[k], entry.highDate = f.tables.dates[k];
            if (s.prices[k] <= entry.low) entry.low = s.prices[k], entry.lowDate = f.tables.dates[k];
        }
        // Counts each security as created on the first day of the history. The list of days must
        // not be empty here.
        entry.created = f.tables.dates.front();
        kq::bytes::setText(entry.currency, "DM ");
        f.tables.securities.push_back(entry);
        f.tables.rowNumbers.push_back(int16_t(i));
        f.rows.push_back(s.prices);
    }
    // Stable, so names that compare equal stay in the order of their numbers.
    std::stable_sort(f.tables.securities.begin(), f.tables.securities.end(),
                     [](const SecurityEntry& a, const SecurityEntry& b) { return nameOrder(a.name, b.name) < 0; });
    // The first number not given out: Berlin's 12 securities hold 0 to 11, so 12 is free.
    f.tables.freeNumbers = {int16_t(e.securities.size())};
    return f;
}

LastDayTable lastDayOf(const Exchange& e) {
    LastDayTable t;
    // In number order, not by name. The entry is 0 when the security has no price on the last day.
    for (size_t i = 0; i < e.securities.size(); ++i) t.entries.push_back({int16_t(i), e.securities[i].prices.back()});
    return t;
}

// ---- the first depot --------------------------------------------------------------------

const CostSettings starterCosts{1.0, 50.25, 0.06, 5.0, 10.0};

std::string dateText(PackedDate d) {
    char text[16];
    // The remainders bound each field to its width, so the text is ten characters, such as
    // 20.12.1996, and fits the buffer with its end mark.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", dateDay(d) % 100, dateMonth(d) % 100, dateYear(d) % 10000);
    return text;
}

struct Purchase {
    // Index into Starter::exchanges.
    int exchange;
    const char* name;
    int quantity;
    int daysBack;  // trading days before the last one
};

// Sets `number` only on a hit. The pointer returned leads into `all` and lasts no longer than it
// does.
const Security* find(const Starter& all, int exchange, const char* name, int16_t* number) {
    const Exchange& e = all.exchanges[exchange];
    const std::string key = padded(name);
    for (size_t i = 0; i < e.securities.size(); ++i)
        if (e.securities[i].name == key) {
            *number = int16_t(i);
            return &e.securities[i];
        }
    return nullptr;
}

// The trading day `daysBack` before the last, or the nearest earlier one with a price.
size_t pricedDay(const Security& s, int daysBack) {
    // daysBack must be smaller than the number of trading days, as the subtraction is unsigned.
    // The largest value used is 2300, against roughly 2600 weekdays in ten years less the
    // holidays.
    size_t k = s.prices.size() - 1 - size_t(daysBack);
    while (k > 0 && s.prices[k] == 0) --k;
    return k;
}

// Price and date of the purchase come from the same index, so the position agrees with the history
// in the data file even when pricedDay() had to step back.
DepotPosition buy(const Starter& all, const Purchase& p) {
    DepotPosition pos;
    const Security* s = find(all, p.exchange, p.name, &pos.securityNumber);
    if (!s) return pos;  // caught by the starter test
    const size_t k = pricedDay(*s, p.daysBack);
    kq::bytes::setText(pos.name, s->name.c_str());
    kq::bytes::setText(pos.marketCode, s->marketCode.c_str());
    pos.quantity = p.quantity;
    pos.purchaseCosts = starterCosts;
    // From hundredths to whole marks: 14520 becomes 145.20.
    pos.purchasePrice = s->prices[k] / 100.0;
    pos.purchaseSum = purchaseTotal(p.quantity * pos.purchasePrice, starterCosts);
    kq::bytes::setText(pos.purchaseDate, dateText(all.days[k]).c_str());
    return pos;
}

std::vector<DepotPosition> depotPositions(const Starter& all) {
    const Purchase purchases[] = {
        {0, "ISARWERKE", 20, 1900}, {0, "SEILBAHN AG", 5, 1210},   {0, "HOPFENLAND", 50, 640},
        {0, "LECHKRAFT", 30, 180},  {1, "SPREEWALD AG", 100, 950}, {2, "MAINKRAFT", 25, 420},
    };
    std::vector<DepotPosition> positions;
    for (const Purchase& p : purchases) positions.push_back(buy(all, p));
    // The same name order as the security table of the data file, across all exchanges.
    std::stable_sort(positions.begin(), positions.end(),
                     [](const DepotPosition& a, const DepotPosition& b) { return nameOrder(a.name, b.name) < 0; });
    return positions;
}

std::vector<ArchiveRecord> archiveRecords(const Starter& all) {
    struct Sale {
        Purchase bought;
        // Counted back from the last day like daysBack, so it must be the smaller of the two for
        // the sale to follow the purchase: bought 2300 days back, sold 1500 days back.
        int saleDaysBack;
    };
    const Sale sales[] = {{{0, "BIERKELLER", 10, 2300}, 1500}, {{2, "TAUNUSBAU", 40, 1100}, 300}};
    std::vector<ArchiveRecord> records;
    for (const Sale& s : sales) {
        ArchiveRecord r;
        r.bought = buy(all, s.bought);
        // Replaces the sum set by buy() with the cost basis of the quantity sold, here the whole
        // purchase.
        r.bought.purchaseSum = partCostBasis(s.bought.quantity, r.bought.purchasePrice, r.bought.purchaseCosts);
        // Works as an index because a security's number is its place in the list.
        const Security& sold = all.exchanges[s.bought.exchange].securities[size_t(r.bought.securityNumber)];
        const size_t k = pricedDay(sold, s.saleDaysBack);
        r.saleCosts = starterCosts;
        r.salePrice = sold.prices[k] / 100.0;
        r.saleProceeds = netSaleValue(s.bought.quantity * r.salePrice, starterCosts);
        kq::bytes::setText(r.saleDate, dateText(all.days[k]).c_str());
        records.push_back(r);
    }
    return records;
}

// ---- two stored teletext pages ----------------------------------------------------------

// A row of page text in Windows-1252 as the 7-bit codes of the German character set.
void putRow(uint8_t* raw, int row, const std::string& text) {
    for (int c = 0; c < pageColumns; ++c) {
        // Short rows are filled with blanks and long ones cut. The cast matters where char is
        // signed: an umlaut would otherwise be negative. Each umlaut must be one byte, or the
        // cases below miss it and the columns shift.
        uint8_t ch = c < int(text.size()) ? uint8_t(text[c]) : ' ';
        switch (ch) {
        case 0xC4: ch = 0x5B; break;  // Ä
        case 0xD6: ch = 0x5C; break;  // Ö
        case 0xDC: ch = 0x5D; break;  // Ü
        case 0xE4: ch = 0x7B; break;  // ä
        case 0xF6: ch = 0x7C; break;  // ö
        case 0xFC: ch = 0x7D; break;  // ü
        case 0xDF: ch = 0x7E; break;  // ß
        default: break;
        }
        // Colour codes pass through unchanged and take up a column each.
        raw[row * pageColumns + c] = ch;
    }
}

// Colour codes of the page rows.
#define RED "\x01"
#define GREEN "\x02"
#define YELLOW "\x03"
#define CYAN "\x06"
// The codes are separate literals on purpose: written in one literal with the "110" that follows,
// the digits would be read as part of the hex escape.
#define WHITE "\x07"
// Blue, then "new background", which turns the current colour into the background. A text colour
// has to follow, or the text would be blue on blue.
#define BLUE_BACK "\x04\x1D"

// One string per page row, from the top; empty strings hold the place of blank rows. The header
// makes 40 columns with its three colour codes. Its date is fixed and does not follow the
// preparation date.
std::vector<std::string> indexPage() {
    return {
        " 101 " WHITE "BAYERNTEXT  " YELLOW "Fr 20.12.96 " WHITE "18:30:00",
        BLUE_BACK YELLOW "  BAYERNTEXT          Inhalt       ",
        "",
        CYAN " Nachrichten aus Bayern ......" WHITE "110",
        CYAN " Wetter und Verkehr .........." WHITE "120",
        CYAN " Sport ......................." WHITE "130",
        CYAN " Kultur und Freizeit ........." WHITE "150",
        "",
        GREEN " Wirtschaft:",
        CYAN " Börse München, Übersicht ...." WHITE "114",
        CYAN " Amtlicher Handel ......" WHITE "432-434",
        CYAN " Geregelter Markt ............" WHITE "435",
        CYAN " Freiverkehr ..........." WHITE "436-438",
        CYAN " Ungeregelter Handel ........." WHITE "439",
        CYAN " Auslandswerte ..............." WHITE "440",
        CYAN " Optionsscheine .............." WHITE "441",
        CYAN " Fonds ......................." WHITE "442",
        "",
        CYAN " Programmvorschau ............" WHITE "300",
        "",
        "",
        "",
        BLUE_BACK WHITE " Übersicht 100  Börse 114  Wetter 120",
        "",
    };
}

// Laid out like indexPage(). The page numbers 432 to 442 appear in both and have to be changed
// together.
std::vector<std::string> exchangePage() {
    return {
        " 114 " WHITE "BAYERNTEXT  " YELLOW "Fr 20.12.96 " WHITE "18:30:05",
        BLUE_BACK YELLOW "  Börse München         Übersicht  ",
        "",
        WHITE " Die Kurse des Tages stehen ab 17 Uhr",
        WHITE " auf den Seiten 432 bis 442 bereit.",
        "",
        GREEN " Seite   Markt",
        CYAN "  432   " WHITE "Amtlicher Handel (1)",
        CYAN "  433   " WHITE "Amtlicher Handel (2)",
        CYAN "  434   " WHITE "Amtlicher Handel (3)",
        CYAN "  435   " WHITE "Geregelter Markt",
        CYAN "  436   " WHITE "Freiverkehr (1)",
        CYAN "  437   " WHITE "Freiverkehr (2)",
        CYAN "  438   " WHITE "Freiverkehr (3)",
        CYAN "  439   " WHITE "Ungeregelter Handel",
        CYAN "  440   " WHITE "Auslandswerte",
        CYAN "  441   " WHITE "Optionsscheine",
        CYAN "  442   " WHITE "Fonds, Ausgabe/Rücknahme",
        "",
        RED " Alle Kurse ohne Gewähr.",
        "",
        "",
        BLUE_BACK WHITE " Inhalt  101   Amtl. Handel 432       ",
        "",
    };
}

bool writePage(const std::string& path, int number, const std::vector<std::string>& rows) {
    uint8_t raw[pageCellCount];
    // Leaves blanks in the rows that the caller does not supply.
    std::memset(raw, ' ', sizeof raw);
    for (int r = 0; r < pageRows && r < int(rows.size()); ++r) putRow(raw, r, rows[r]);
    std::vector<PageCell> cells(pageCellCount);
    convertPage(raw, cells.data());
    PageFileHeader header;
    header.pageNumber = int16_t(number);
    return writePageFile(path.c_str(), header, cells.data());
}

// ---- configuration ------------------------------------------------------------------------

bool writeConfiguration(const std::string& path, char drive) {
    dos::FILE* f = dos::fopen(path.c_str(), "wt");
    if (!f) return false;
    bool ok = dos::fprintf(f, "[kq_card]\nAdresse=300\nWarten=1\nLaufwerk=%c\n\n[grafik]\nx_Tage=200\ny_Tage=99\n",
                           drive) > 0;
    // fclose comes first so that the file is closed even after a failed write. Its result counts
    // too, since buffered text may reach the disk only then.
    return dos::fclose(f) == 0 && ok;
}

// ---- writing ------------------------------------------------------------------------------

class Writer {
public:
    // `failed` may be null; then only ok() reports the outcome.
    explicit Writer(std::string* failed) : failed_(failed) {}
    bool ok() const { return ok_; }
    // Runs one step unless an earlier one failed, and remembers the first path that failed.
    template <typename Step>
    void step(const std::string& path, Step&& write) {
        // ok_ is tested first, so after a failure `write` is not called and the stored path stays
        // that of the first error.
        if (ok_ && !write()) {
            ok_ = false;
            if (failed_) *failed_ = path;
        }
    }
    void directory(const std::string& path) {
        // Mode 0 asks only whether the path exists, and an existing directory is kept. mkdir makes
        // one level, so callers name parents before children.
        if (dos::access(path.c_str(), 0) != 0) step(path, [&] { return dos::mkdir(path.c_str()) == 0; });
    }

private:
    std::string* failed_;
    bool ok_ = true;
};

// Takes the list as an argument so that the installation set can pass München alone.
ExchangeTable exchangeTableOf(const std::vector<Exchange>& all) {
    ExchangeTable t;
    for (const Exchange& e : all) {
        ExchangeEntry entry;
        kq::bytes::setText(entry.displayName, e.displayName);
        kq::bytes::setText(entry.directory, e.directory);
        kq::bytes::setText(entry.prefix, e.prefix);
        t.entries.push_back(entry);
    }
    return t;
}

}  // namespace

PackedDate today() {
    const std::time_t now = platform::clock::localNow();
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 20.12.1996 arrives as 96, 11 and 20.
    return packDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

PackedDate lastTradingDayBefore(PackedDate day) {
    // Steps back before testing, so `day` itself is never the result. A Monday gives the Friday
    // before, or an earlier day if that is a holiday.
    do day = packed(calendar::previousDay(dateOf(day)));
    while (!isTradingDay(day));
    return day;
}

bool writeStarterSet(char drive, std::string* failed) { return writeStarterSet(drive, today(), failed); }

bool writeStarterSet(char drive, PackedDate preparedOn, std::string* failed) {
    const std::string root = std::string(1, drive) + ":";
    const std::string data = root + "\\kq_daten";
    const Starter starter = starterData(preparedOn);
    const std::vector<Exchange>& all = starter.exchanges;
    Writer w(failed);
    for (const char* dir :
         {"\\kq_daten", "\\kq_daten\\depot", "\\kq_daten\\kq_seite", "\\kq_daten\\kq_text", "\\kq_syst"})
        w.directory(root + dir);
    for (const Exchange& e : all) {
        w.directory(data + "\\" + e.directory);
        w.directory(data + "\\" + e.directory + "\\archiv");
        w.directory(data + "\\" + e.directory + "\\protokol");
    }
    // Reused for later files. The lambdas hold it by reference, which works because step() runs
    // them before it returns.
    std::string path = data + "\\bp_daten.qxs";
    w.step(path, [&] { return writeExchangeTable(path.c_str(), exchangeTableOf(all)); });
    for (const Exchange& e : all) {
        // After a failure the steps would do nothing, so the paths need not be worked out either.
        if (!w.ok()) break;
        ExchangePaths p = exchangePaths(e.directory, e.prefix);
        // The paths from exchangePaths() lack the drive, which is added here.
        auto on = [&](const std::string& relative) { return root + relative; };
        w.step(on(p.dataFile), [&] { return writeDataFile(on(p.dataFile).c_str(), dataFileOf(e, starter.days)); });
        w.step(on(p.lastDayFile), [&] { return writeLastDayFile(on(p.lastDayFile).c_str(), lastDayOf(e)); });
        NewNamesFile noNames;
        // The last day of the history, the same day whose prices go into the last day file.
        noNames.transferDate = starter.days.back();
        w.step(on(p.newNamesFile), [&] { return writeNewNamesFile(on(p.newNamesFile).c_str(), noNames); });
        w.step(on(p.missingFile), [&] { return writeMissingFile(on(p.missingFile).c_str(), {}); });
        w.step(on(p.winnersFile), [&] { return writeChangeFile(on(p.winnersFile).c_str(), {}); });
        w.step(on(p.losersFile), [&] { return writeChangeFile(on(p.losersFile).c_str(), {}); });
    }
    path = data + "\\depot\\erstes.qxd";
    w.step(path, [&] { return rewriteDepot(path.c_str(), {}, starterCosts, depotPositions(starter)); });
    path = data + "\\depot\\erstes.qxa";
    w.step(path, [&] { return rewriteArchive(path.c_str(), {}, archiveRecords(starter)); });
    path = data + "\\kq_seite\\1010000.pag";
    w.step(path, [&] { return writePage(path, 101, indexPage()); });
    path = data + "\\kq_seite\\1140000.pag";
    w.step(path, [&] { return writePage(path, 114, exchangePage()); });
    // Last, so that a set that stopped half way is written again on the next start.
    path = root + "\\kq_syst\\kq_card.ini";
    w.step(path, [&] { return writeConfiguration(path, drive); });
    return w.ok();
}

bool prepareDrive(char drive, bool* written, std::string* failed) {
    // Cleared first, so the early return below reports false.
    if (written) *written = false;
    std::string ini = std::string(1, drive) + ":\\kq_syst\\kq_card.ini";
    if (dos::access(ini.c_str(), 0) == 0) return true;
    // Set before writing, so true means that writing was begun; the return value tells whether it
    // succeeded.
    if (written) *written = true;
    return writeStarterSet(drive, failed);
}

bool writeInstallationFiles(const std::string& directory, std::string* failed) {
    return writeInstallationFiles(directory, today(), failed);
}

bool writeInstallationFiles(const std::string& directory, PackedDate preparedOn, std::string* failed) {
    // All three exchanges are built although only München's quotes are written, because the depot
    // and archive records also draw on Berlin and Frankfurt.
    const Starter starter = starterData(preparedOn);
    const std::vector<Exchange>& all = starter.exchanges;
    // `directory` comes without a backslash at its end. Nothing here creates it.
    const std::string in = directory + "\\";
    Writer w(failed);
    std::string path = in + "kq_card.ini";
    // The drive is always C here, whatever drive `directory` is on.
    w.step(path, [&] { return writeConfiguration(path, 'C'); });
    // The set carries the files of München alone, so its exchange table names no other.
    path = in + "bp_daten.qxs";
    w.step(path, [&] { return writeExchangeTable(path.c_str(), exchangeTableOf({all[0]})); });
    path = in + "mn_daten.qxs";
    w.step(path, [&] { return writeDataFile(path.c_str(), dataFileOf(all[0], starter.days)); });
    path = in + "mn_lday.qld";
    w.step(path, [&] { return writeLastDayFile(path.c_str(), lastDayOf(all[0])); });
    path = in + "erstes.qxd";
    w.step(path, [&] { return rewriteDepot(path.c_str(), {}, starterCosts, depotPositions(starter)); });
    path = in + "erstes.qxa";
    w.step(path, [&] { return rewriteArchive(path.c_str(), {}, archiveRecords(starter)); });
    path = in + "1010000.pag";
    w.step(path, [&] { return writePage(path, 101, indexPage()); });
    path = in + "1140000.pag";
    w.step(path, [&] { return writePage(path, 114, exchangePage()); });
    return w.ok();
}

}  // namespace starter
