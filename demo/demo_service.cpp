/*
 * Lays out the teletext pages of one calendar day and turns them into an endless run of packets.
 * buildPages composes rows in Windows-1252 with put and converts them through teletextRow as each
 * page is added. nextPacket hands out the planned cycle one packet at a time and calls planCycle
 * when it runs out; planCycle rebuilds the pages only when the local date has changed. Position
 * and cycle count live in the instance, so calls on it must come one after another.
 */
#include "demo_service.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "demo_securities.h"

namespace demo {

using namespace cardemu;

namespace {

// Teletext colour codes. Each takes a character cell of its own and colours what follows in the
// row, so visible text starts one column later.
constexpr char white = 0x07, yellow = 0x03, cyan = 0x06, green = 0x02;

// Works on a copy, so the caller must assign the result back. Text running past column 39 is cut:
// five characters put at column 37 keep three.
std::string put(std::string row, int column, const std::string& text) {
    if (row.size() < 40) row.resize(40, ' ');
    for (size_t i = 0; i < text.size() && column + i < 40; ++i) row[column + i] = text[i];
    return row;
}

// Text wider than the field comes back uncut and would push whatever is appended to it to the
// right.
std::string rightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string number(long value) { return std::to_string(value); }

const char* marketTitle(int page) {
    switch (page) {
    case 432:
    case 433:
    case 434: return "Amtlicher Handel";
    case 435: return "Geregelter Markt";
    case 436:
    case 437:
    case 438: return "Freiverkehr";
    case 439: return "Telefonhandel";
    case 440: return "Auslandsaktien";
    case 441: return "Optionsscheine";
    case 442: return "Fonds (Geld/Brief)";
    default: return "";
    }
}

int perSubpage(int page) {
    if (page == 440) return 38;
    if (page == 442) return 8;
    if (page >= 436 && page <= 439) return 17;
    return 10;
}

// With one decimal the last digit is dropped, not rounded: 12345 gives "123,4". The column pages
// lose nothing by it, since demoPrice has already rounded their prices to multiples of 10. The
// two-decimal form keeps a leading zero, so 12305 gives "123,05".
std::string priceWithComma(int32_t hundredths, int decimals) {
    const int32_t whole = hundredths / 100, cents = hundredths % 100;
    char buffer[32];
    if (decimals == 1) std::snprintf(buffer, sizeof buffer, "%d,%d", whole, cents / 10);
    else std::snprintf(buffer, sizeof buffer, "%d,%02d", whole, cents);
    return buffer;
}

// One subpage of an exchange page: rows 1 to 23 (index 0 is row 1), Windows-1252.
std::vector<std::string> exchangeRows(int page, int sub, int subCount, const std::vector<const DemoSecurity*>& list,
                                      int year, int month, int day) {
    std::vector<std::string> rows(23, std::string(40, ' '));
    auto row = [&](int r) -> std::string& { return rows[r - 1]; };
    row(1) = put(row(1), 0, std::string(1, yellow) + "B\xD6RSE M\xDCNCHEN");  // BÖRSE MÜNCHEN
    // Padding the number to two places holds the slash in column 37: " 1/2" and "10/12" both fit,
    // the latter ending in column 39.
    if (subCount > 1) row(1) = put(row(1), 35, rightAligned(number(sub), 2) + "/" + number(subCount));
    row(2) = put(row(2), 0, std::string(1, cyan) + marketTitle(page));
    char date[16];
    std::snprintf(date, sizeof date, "%02d.%02d.", day, month);
    row(4) = put(row(4), 0, std::string(1, white) + "Kurse in DM");
    row(4) = put(row(4), 21, "Stand");
    row(4) = put(row(4), 27, date);
    const std::string footer = std::string(1, green) + " Angaben ohne Gew\xE4hr";  // col 21 stays blank
    if (page == 440) {
        row(3) = put(row(3), 0, std::string(1, white) + "Name      Kurs      Name      Kurs");
        for (size_t i = 0; i < list.size(); ++i) {
            // Fills left to right, then down: securities 0 and 1 share row 5, security 2 opens row
            // 6. A name wider than 10 characters would be overwritten by its price, which starts
            // 10 columns further on.
            const int r = 5 + int(i / 2), column = i % 2 == 0 ? 1 : 21;
            const std::string price = priceWithComma(demoPrice(*list[i], year, month, day), 2);
            row(r) = put(row(r), column, list[i]->name);
            row(r) = put(row(r), column + 10, rightAligned(price, 8));
        }
    } else if (page == 442) {
        row(6) = put(row(6), 0, std::string(1, white) + "Fonds                  DM je Anteil");
        for (size_t i = 0; i < list.size(); ++i) {
            // Each fund takes a pair of rows, Geld above Brief. The eight of a full subpage fill
            // rows 7 to 22 and leave row 23 to the footer.
            const int r = 7 + 2 * int(i);
            // Ten-thousandths of a DM, in 64 bits because the factor 100 could overflow 32. The
            // spread is half a percent to either side: a price of 5000 (50 DM) becomes 500000 with
            // a spread of 2500, shown as 49,7500 Geld and 50,2500 Brief.
            const int64_t value = int64_t(demoPrice(*list[i], year, month, day)) * 100;
            const int64_t spread = value / 200;
            auto text = [](int64_t v) {
                char b[32];
                std::snprintf(b, sizeof b, "%4lld,%04lld", (long long)(v / 10000), (long long)(v % 10000));
                return std::string(b);
            };
            row(r) = put(row(r), 1, list[i]->name);
            row(r) = put(row(r), 22, text(value - spread) + "  Geld");
            row(r + 1) = put(row(r + 1), 22, text(value + spread) + "  Brief");
        }
    } else if (page >= 436 && page <= 439) {
        row(6) = put(row(6), 0, std::string(1, white) + "Name                Kurs");
        for (size_t i = 0; i < list.size(); ++i) {
            const int r = 7 + int(i);
            row(r) = put(row(r), 1, list[i]->name);
            row(r) = put(row(r), 20, rightAligned(priceWithComma(demoPrice(*list[i], year, month, day), 1), 7));
        }
    } else {
        row(6) = put(row(6), 0, std::string(1, white) + "        Name           > Kurs   <");
        for (size_t i = 0; i < list.size(); ++i) {
            const int r = 7 + int(i);
            row(r) = put(row(r), 0, std::string(1, cyan));
            row(r) = put(row(r), 9, list[i]->name);
            // The markers sit in columns 24 and 33 and enclose exactly eight characters as long as
            // the price is no wider than that.
            row(r) =
                put(row(r), 24, ">" + rightAligned(priceWithComma(demoPrice(*list[i], year, month, day), 2), 8) + "<");
        }
    }
    row(23) = put(row(23), 0, footer);
    return rows;
}

// An empty string leaves its row blank, which planCycle then does not send. Lines beyond the 23rd
// are dropped.
std::vector<std::string> textRows(std::initializer_list<const char*> lines) {
    std::vector<std::string> rows(23, std::string(40, ' '));
    int r = 0;
    for (const char* line : lines) {
        if (r >= 23) break;
        rows[r++] = put(std::string(40, ' '), 0, line);
    }
    return rows;
}

}  // namespace

std::vector<DemoPage> DemoService::buildPages(int year, int month, int day) {
    std::vector<DemoPage> result;
    auto add = [&](int number, std::vector<std::vector<std::string>> subpages) {
        DemoPage page;
        page.number = number;
        for (auto& rows : subpages) {
            for (auto& row : rows) row = teletextRow(row);
            page.subpages.push_back(std::move(rows));
        }
        result.push_back(std::move(page));
    };
    add(100, {textRows({"\x03 BAYERNTEXT", "\x06 Das Videotext-Angebot", "", "\x07 Nachrichten ................ 110",
                        "\x07 Aus den Regionen ........... 111", "\x07 Wetter ..................... 160", "",
                        "\x03 B\xF6rse M\xFCnchen", "\x07 Amtlicher Handel ....... 432-434",
                        "\x07 Geregelter Markt ........... 435", "\x07 Freiverkehr ............ 436-438",
                        "\x07 Telefonhandel .............. 439", "\x07 Auslandsaktien ............. 440",
                        "\x07 Optionsscheine ............. 441", "\x07 Fonds ...................... 442"})});
    auto news = textRows({"\x03 Nachrichten", "", "\x07 Neue Seilbahn am Wendelstein",
                          "\x07 eingeweiht. Die Gemeinde rechnet mit", "\x07 mehr Besuchern im Winter.", "",
                          "\x07 Brauereien melden gute Hopfenernte."});
    news[0] = put(news[0], 35, " 1/2");
    auto news2 = textRows({"\x03 Nachrichten", "",
                           "\x07 Landtag ber\xE4t \xFC"
                           "ber neue Stra\xDF"
                           "en",
                           "\x07 im Alpenvorland.", "", "\x07 Volksfest beginnt am Wochenende."});
    news2[0] = put(news2[0], 35, " 2/2");
    add(110, {news, news2});
    add(111, {textRows({"\x03 Aus den Regionen", "", "\x07 Oberbayern: Bauern erwarten fr\xFChen", "\x07 Almabtrieb.",
                        "\x07 Schwaben: Neues Museum er\xF6"
                        "ffnet.",
                        "\x07 Franken: Weinfest mit Rekordbesuch."})});
    add(160, {textRows({"\x03 Wetter in Bayern", "", "\x07 Heute: wechselnd bewölkt, im Gebirge",
                        "\x07 Schnee ab 1500 m. Tageshöchstwerte", "\x07 zwischen 2 und 7 Grad.", "",
                        "\x07 Morgen: freundlich, am Alpenrand Föhn."})});
    for (int page = 432; page <= 442; ++page) {
        std::vector<const DemoSecurity*> quoted;
        for (const DemoSecurity& s : demoSecurities())
            if (s.page == page && s.inBroadcast) quoted.push_back(&s);
        const int per = perSubpage(page);
        // Rounds up, so 23 securities at 10 per subpage give 3. A page with nothing quoted still
        // gets one subpage with its headings, and planCycle relies on that when it takes a
        // remainder by the number of subpages.
        const int count = std::max(1, int((quoted.size() + per - 1) / per));
        std::vector<std::vector<std::string>> subpages;
        for (int sub = 0; sub < count; ++sub) {
            // Both ends are clamped to the list, so the third subpage of 23 securities takes
            // numbers 20 to 22 and an empty list gives an empty part.
            std::vector<const DemoSecurity*> part(
                quoted.begin() + std::min<size_t>(quoted.size(), size_t(sub * per)),
                quoted.begin() + std::min<size_t>(quoted.size(), size_t((sub + 1) * per)));
            subpages.push_back(exchangeRows(page, sub + 1, count, part, year, month, day));
        }
        add(page, std::move(subpages));
    }
    return result;
}

DemoService::DemoService(LocalTime time) : DemoService(std::move(time), Options{}) {}

DemoService::DemoService(LocalTime time, Options opts) : localTime(std::move(time)), options(opts) {
    // planCycle divides by this value; zero would be a division by zero, and a negative one would
    // turn into a huge unsigned divisor.
    if (options.cyclesPerSubpage < 1) options.cyclesPerSubpage = 1;
}

void DemoService::planCycle(uint64_t microseconds) {
    const std::tm now = localTime(microseconds);
    // The date as one number, 5 March 1994 being 19940305. The initial cachedDate of -1 matches no
    // such date, so the first cycle builds the pages.
    const int date = (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday;
    if (date != cachedDate) {
        pages = buildPages(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
        cachedDate = date;
    }
    cycle.clear();
    HeaderControl control;  // serial mode, German
    auto sendPage = [&](const DemoPage& page, size_t sub) {
        const auto& rows = page.subpages[sub];
        const uint16_t subcode = page.subpages.size() > 1 ? subcodeOfSubpage(int(sub + 1)) : 0;
        const std::string header = teletextRow(headerText(page.number / 100 << 8 | pageDigitsOf(page.number), now));
        cycle.push_back(makeHeaderPacket(magazineOfPage(page.number), pageDigitsOf(page.number), subcode, control,
                                         reinterpret_cast<const uint8_t*>(header.data())));
        for (int r = 1; r <= 23; ++r) {
            const std::string& row = rows[r - 1];
            if (row.find_first_not_of(' ') == std::string::npos) continue;  // blank rows are not sent
            cycle.push_back(
                makeRowPacket(magazineOfPage(page.number), r, reinterpret_cast<const uint8_t*>(row.data())));
        }
    };
    // With the default of 3, a page with two subpages shows the first in cycles 0 to 2, the second
    // in cycles 3 to 5 and the first again from cycle 6.
    for (const DemoPage& page : pages)
        sendPage(page, (cycleIndex / uint64_t(options.cyclesPerSubpage)) % page.subpages.size());
    // The defaults give 1067 packets. The index page is repeated only while 24 more packets fit,
    // one header and at most 23 rows, so a repeat is never cut short. If the pages alone exceed
    // the length, the cycle simply grows longer.
    const size_t length = size_t(options.cycleSeconds * options.packetsPerSecond + 0.5);
    while (cycle.size() + 24 <= length) sendPage(pages.front(), 0);
    // The rest: headers of the time-filling page 1FF, which end the page sent before.
    const std::string filler = teletextRow(headerText(0x100, now));
    // sendPage refers to this same control object, so the change must stay after its last call.
    control.erasePage = false;
    while (cycle.size() < length)
        cycle.push_back(makeHeaderPacket(1, 0xFF, 0x3F7F, control, reinterpret_cast<const uint8_t*>(filler.data())));
    ++cycleIndex;
}

bool DemoService::nextPacket(Packet& packet, uint64_t microseconds) {
    // The cycle starts out empty, so the first call plans one. The time is read only here, which
    // gives all headers of a cycle the same clock time.
    if (position >= cycle.size()) {
        planCycle(microseconds);
        position = 0;
    }
    packet = cycle[position++];
    return true;
}

}  // namespace demo
