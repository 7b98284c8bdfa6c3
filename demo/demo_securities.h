// The fictional securities of the Munich exchange that the demo broadcast quotes on the
// exchange pages 432 to 442, and that the starter quote database is built from.
//
// Names are written exactly as a quote page shows them (Windows-1252, capitals, at most as
// wide as the page layout reads: 12 characters on the marked-line and column pages, 10 on
// the double-column page 440, 19 on the row-pair page 442). A name that the page parser
// reads becomes that name filled with blanks to 20 characters.
//
// A few securities are broadcast but missing from the starter data (they come back as new
// names after the first acquisition), and a few are in the starter data but not broadcast
// (they come back as missing securities).
#pragma once

#include <cstdint>
#include <span>

#include "price_model.h"

namespace demo {

struct DemoSecurity {
    const char* name;        // as on the page, Windows-1252
    const char* marketCode;  // the page's 5-character market code, e.g. "MNVI1"
    int16_t page;            // exchange page 432 to 442
    int32_t basePrice;       // hundredths of a DM
    bool inStarterData;      // known to the starter quote database
    bool inBroadcast;        // quoted by the demo service
};

// All securities, grouped by page (432 first) and within a page in the order of the page.
std::span<const DemoSecurity> demoSecurities();

// The market code of an exchange page ("MNVI1" ... "MNDA7"), or nullptr outside 432 to 442.
const char* demoMarketCode(int page);

// The widest name the page's layout reads.
int demoNameWidth(int page);

// The smallest price step the page shows: 10 (tenths of a DM) on the column pages 436 to
// 439, else 1.
int32_t demoPriceStep(int page);

// The price model of a security (price_model.h).
PriceModel demoPriceModel(const DemoSecurity& security);

// The price of a security on a calendar day, in hundredths of a DM, already rounded to the
// step its page shows, always at least one step: its price model on that day, the same day
// giving the same price everywhere.
int32_t demoPrice(const DemoSecurity& security, int year, int month, int day);

}  // namespace demo
