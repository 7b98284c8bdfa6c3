/*
 * Holds the fixed list of invented securities for pages 432 to 442 and derives their market codes,
 * name widths and prices. The page number links the parts: it selects the market code, the width
 * of the name column and the price step. For a price, demoPrice turns the security into a
 * PriceModel and the date into a day number and hands both to modelPrice. The model's number is
 * the security's position in the table, so the order of the rows is part of the data.
 */
#include "demo_securities.h"

#include <array>

namespace demo {

namespace {

// Starter flag S, broadcast flag B.
constexpr bool S = true, B = true, N = false;

// Each row gives name, market code, page, base price, starter flag and broadcast flag. Inserting,
// removing or moving a row renumbers the rows behind it and so changes their price models; a new
// row at the very end leaves the others alone. The market code must agree with pageMarkets for the
// same page, and a name must fit demoNameWidth: 10 characters on page 440, 19 on 442, 12
// elsewhere. Base prices on pages 436 to 439 are multiples of 10, matching the price step there.
// No row has both flags false.
constexpr DemoSecurity securityTable[] = {
    // 432: equities, official market (marked lines, three subpages)
    {"ALPENSTAHL", "MNVI1", 432, 31250, S, B},
    {"AMMERSEE-BAU", "MNVI1", 432, 18740, S, B},
    {"BERGLAND VZ", "MNVI1", 432, 9605, S, B},
    {"CHIEMGAUHOLZ", "MNVI1", 432, 44200, S, B},
    {"DONAUMÜHLE", "MNVI1", 432, 27815, S, B},
    {"ENZIAN-CHEM.", "MNVI1", 432, 61230, S, B},
    {"FÖHNTAL ST.", "MNVI1", 432, 12890, S, B},
    {"GAMSBART AG", "MNVI1", 432, 5470, S, B},
    {"HOLZKIRCHNER", "MNVI1", 432, 33300, S, B},
    {"INNTAL-GLAS", "MNVI1", 432, 21475, S, B},
    {"ISARWERKE", "MNVI1", 432, 84500, S, B},
    {"JURAKALK", "MNVI1", 432, 14160, S, B},
    {"KARWENDEL VZ", "MNVI1", 432, 39820, S, B},
    {"LECHKRAFT", "MNVI1", 432, 52390, S, B},
    {"LODENWEBER", "MNVI1", 432, 7735, S, B},
    {"MAIBAUM AG", "MNVI1", 432, 16650, S, B},
    {"MUSTERWERK", "MNVI1", 432, 31250, S, B},
    {"NORDALB-ERZ", "MNVI1", 432, 23010, S, B},
    {"OBERLAND-MET", "MNVI1", 432, 47780, S, B},
    {"PRIENER WERK", "MNVI1", 432, 11925, S, B},
    {"QUELLHOF AG", "MNVI1", 432, 8840, N, B},
    {"RAUTENDRUCK", "MNVI1", 432, 29960, S, B},
    {"SEILBAHN AG", "MNVI1", 432, 136500, S, B},
    {"TEGERNGUSS", "MNVI1", 432, 19380, S, N},
    {"UNTERBERG VZ", "MNVI1", 432, 25545, S, B},
    {"WALDLER-GLAS", "MNVI1", 432, 6215, S, B},
    // 433
    {"ALMRAUSCH AG", "MNVI1", 433, 17520, S, B},
    {"BIERKELLER", "MNVI1", 433, 98000, S, B},
    {"DACHSTEIN-M.", "MNVI1", 433, 40375, S, B},
    {"FINKWERKE", "MNVI1", 433, 3890, S, B},
    {"GLOCKENGUSS", "MNVI1", 433, 22140, S, B},
    {"HOPFENLAND", "MNVI1", 433, 57600, S, B},
    {"KNÖDELWERK", "MNVI1", 433, 13275, N, B},
    {"MARTERL AG", "MNVI1", 433, 8020, S, B},
    {"SCHWAIGER", "MNVI1", 433, 36950, S, B},
    {"ZUGSPITZBAU", "MNVI1", 433, 71440, S, B},
    // 434
    {"ANGERWERKE", "MNVI1", 434, 15860, S, B},
    {"BRUNNENBAU", "MNVI1", 434, 26310, S, B},
    {"FLÖSSEREI", "MNVI1", 434, 4475, S, B},
    {"HAFERMÜHLE", "MNVI1", 434, 19990, S, B},
    {"KIESWERK SÜD", "MNVI1", 434, 34120, S, B},
    {"LAUBENGANG", "MNVI1", 434, 9310, S, B},
    {"SENNEREI AG", "MNVI1", 434, 28750, S, N},
    {"WENDELSTEIN", "MNVI1", 434, 63080, S, B},
    // 435: equities, regulated market
    {"ALTMÜHL-KERA", "MNVA2", 435, 12440, S, B},
    {"BAUMGART ST.", "MNVA2", 435, 7190, S, B},
    {"EISSTOCK AG", "MNVA2", 435, 3345, S, B},
    {"GEIGENBAU", "MNVA2", 435, 48200, S, B},
    {"HUTMACHER", "MNVA2", 435, 16075, S, B},
    {"LANDHAUS VZ", "MNVA2", 435, 22960, S, B},
    {"TRACHTENHAUS", "MNVA2", 435, 38815, S, B},
    {"ZIEGELEI NO.", "MNVA2", 435, 9550, S, B},
    // 436: free market (one security per row, tenths)
    {"ACHENTALER", "MNKM3", 436, 14250, S, B},
    {"BRAUNVIEH AG", "MNKM3", 436, 6830, S, B},
    {"DIRNDLWERK", "MNKM3", 436, 27470, S, B},
    {"FELSBAU", "MNKM3", 436, 2190, S, B},
    {"GRÜNSPECHT", "MNKM3", 436, 45600, S, B},
    {"HIRSCHBERG", "MNKM3", 436, 11880, S, B},
    {"KAISERWALD", "MNKM3", 436, 73350, S, B},
    {"LEDERHOSE AG", "MNKM3", 436, 19020, S, B},
    {"MOORBAD AG", "MNKM3", 436, 5640, S, B},
    {"PFEIFENBAU", "MNKM3", 436, 31710, S, B},
    {"SCHUHPLATTL", "MNKM3", 436, 8960, S, B},
    {"WILDBACH", "MNKM3", 436, 16440, S, B},
    // 437
    {"ALPENKRÄUTER", "MNKM3", 437, 24380, S, B},
    {"BACHFORELLE", "MNKM3", 437, 3770, S, B},
    {"EICHENHOF", "MNKM3", 437, 55290, S, B},
    {"FUCHSBAU AG", "MNKM3", 437, 12610, N, B},
    {"HOCHALM", "MNKM3", 437, 8180, S, B},
    {"LINDENWERK", "MNKM3", 437, 39940, S, B},
    {"STEINBOCK", "MNKM3", 437, 20550, S, B},
    {"WEISSWURST", "MNKM3", 437, 6470, S, B},
    // 438
    {"ADLERHORST", "MNKM3", 438, 17330, S, B},
    {"BERGKRISTALL", "MNKM3", 438, 42800, S, B},
    {"ENGELSBURG", "MNKM3", 438, 9920, S, B},
    {"GLETSCHER AG", "MNKM3", 438, 26150, S, B},
    {"KUHGLOCKE", "MNKM3", 438, 4860, S, N},
    {"MURMELTIER", "MNKM3", 438, 13790, S, B},
    {"SPITZING AG", "MNKM3", 438, 61020, S, B},
    {"WATZMANNBAU", "MNKM3", 438, 34470, S, B},
    // 439: unofficial market
    {"ALMHÜTTE", "MNGM4", 439, 1570, S, B},
    {"BRENNEREI", "MNGM4", 439, 22390, S, B},
    {"DORFSCHMIED", "MNGM4", 439, 8640, S, B},
    {"FASSBINDER", "MNGM4", 439, 12330, S, B},
    {"KRÄMERLADEN", "MNGM4", 439, 5080, S, B},
    {"MÜLLEREI SÜD", "MNGM4", 439, 18710, S, B},
    {"SALZSTADEL", "MNGM4", 439, 40900, S, B},
    {"TÖPFEREI AG", "MNGM4", 439, 7260, S, B},
    // 440: two columns of short names
    {"AUERHAHN", "MNFA5", 440, 21435, S, B},
    {"BIBERBAU", "MNFA5", 440, 9870, S, B},
    {"DOHLENWERK", "MNFA5", 440, 35220, S, B},
    {"ELCHWERK", "MNFA5", 440, 4415, S, B},
    {"FALKENHOF", "MNFA5", 440, 17760, S, B},
    {"GEMSE AG", "MNFA5", 440, 68390, S, B},
    {"HABICHT", "MNFA5", 440, 12005, S, B},
    {"IGELWERKE", "MNFA5", 440, 2680, S, B},
    {"KAUZ AG", "MNFA5", 440, 15545, N, B},
    {"LUCHSHOF", "MNFA5", 440, 29130, S, B},
    {"MARDER AG", "MNFA5", 440, 8395, S, B},
    {"OTTERBAU", "MNFA5", 440, 11270, S, N},
    {"RABENSTEIN", "MNFA5", 440, 46610, S, B},
    {"WIESEL AG", "MNFA5", 440, 6955, S, B},
    // 441: option certificates
    {"ARNIKA AG", "MNOA6", 441, 1245, S, B},
    {"BÄRLAUCH", "MNOA6", 441, 3380, S, B},
    {"DISTELWERK", "MNOA6", 441, 915, S, B},
    {"ENZIANHOF", "MNOA6", 441, 2260, S, B},
    {"HOLUNDER AG", "MNOA6", 441, 4705, S, B},
    {"KAMILLE", "MNOA6", 441, 1590, S, B},
    {"MELISSE AG", "MNOA6", 441, 640, S, B},
    {"SALBEI-CHEM.", "MNOA6", 441, 2875, S, B},
    // 442: funds, bid and ask on two rows
    {"ALPEN-RENTENFONDS", "MNDA7", 442, 5412, S, B},
    {"BERGLAND-ZINSFONDS", "MNDA7", 442, 10237, S, B},
    {"DONAU-PFANDBRIEF", "MNDA7", 442, 9860, S, B},
    {"ISAR-GELDMARKT", "MNDA7", 442, 5003, S, B},
    {"KARWENDEL-AKTIENF.", "MNDA7", 442, 14821, S, B},
    {"LECH-IMMOBILIENF.", "MNDA7", 442, 7755, S, B},
    {"MUSTERFONDS GLOBAL", "MNDA7", 442, 12190, S, B},
    {"OBERLAND-RENTE", "MNDA7", 442, 4768, S, B},
    {"SEENLAND-ANLEIHE", "MNDA7", 442, 10004, N, B},
    {"ZUGSPITZ-WACHSTUM", "MNDA7", 442, 8930, S, B},
};

// One entry per page, starting with 432; page 437 is entry 5, MNKM3. A further page needs an entry
// here, a wider range in demoMarketCode and rows in the table.
constexpr std::array<const char*, 11> pageMarkets = {"MNVI1", "MNVI1", "MNVI1", "MNVA2", "MNKM3", "MNKM3",
                                                     "MNKM3", "MNGM4", "MNFA5", "MNOA6", "MNDA7"};

}  // namespace

// The span views the static table itself, so it stays valid for the whole run and its elements can
// go straight to demoPriceModel, which recognises them by their address.
std::span<const DemoSecurity> demoSecurities() { return securityTable; }

// The range test comes before the subtraction is used as an index; a page outside 432 to 442 gives
// nullptr, which the caller has to expect.
const char* demoMarketCode(int page) { return page >= 432 && page <= 442 ? pageMarkets[page - 432] : nullptr; }

// Pages without a case of their own, even those outside the list, get 12.
int demoNameWidth(int page) {
    if (page == 440) return 10;
    if (page == 442) return 19;
    return 12;
}

// The table's note on tenths for page 436 goes with step 10, so prices count hundredths: 14250 is
// 142.50 and moves by 0.10. The other pages move by 0.01.
int32_t demoPriceStep(int page) { return page >= 436 && page <= 439 ? 10 : 1; }

PriceModel demoPriceModel(const DemoSecurity& security) {
    // The number comes from the address, not the contents. ALPENSTAHL and MUSTERWERK share page
    // 432 and base price 31250, yet as rows 0 and 16 they get different models. A copy of a row
    // lies outside the table and gets a number below 997 mixed from base price and page, so pass
    // the table's own element to get its own prices. The cast makes a negative distance a huge
    // number, so one comparison covers both ends.
    const uint32_t index = uint32_t(&security - securityTable) < std::size(securityTable)
                               ? uint32_t(&security - securityTable)
                               : mix(security.basePrice, security.page) % 997;
    // The last field is true for every ninth row, starting with row 4: DONAUMÜHLE is the first,
    // LECHKRAFT in row 13 the next.
    return {index, security.basePrice, demoPriceStep(security.page), index % 9 == 4};
}

int32_t demoPrice(const DemoSecurity& security, int year, int month, int day) {
    // The model is built anew for each call and nothing is stored here, so days can be asked for
    // in any order.
    return modelPrice(demoPriceModel(security), dayNumber(year, month, day));
}

}  // namespace demo
