// The one price model behind the demo broadcast and the starter history: the price of an
// invented security on a calendar day as a pure function of the security and the date, so
// that the starter history a drive was prepared with and every later transfer of the demo
// broadcast meet without a jump.
//
// A price is the security's base price times four factors:
//   trend   a slow wave of +-35 % with a period of 7 to 13 years, and one of +-12 % over
//           1 to 2 years (the long rises and falls a ten-year chart shows);
//   swing   the old short triangle wave of +-8 % over 40 to 89 days;
//   crash   every 2,190 days (six years) the whole market falls by 30 % within 8 days and
//           recovers over the following 400 days, so every ten years hold at least one;
//   split   securities with a split fall to half on one day every 3,000 days and grow back
//           to double in between (a growth share that splits its stock);
// plus a daily noise of +-1 %, rounded to the security's price step and at least one step.
// Everything is integer or correctly rounded double arithmetic on small numbers, so the
// prices are the same on every machine.
#pragma once

#include <cstdint>

namespace demo {

struct PriceModel {
    uint32_t seed;      // distinguishes the securities
    int32_t basePrice;  // hundredths of a DM
    int32_t step;       // the smallest step the price is shown in (1 or 10)
    bool splits;        // halves its price every 3,000 days
};

// Days since 1 January 1900 of a Gregorian date (day 0 was a Monday).
int32_t dayNumber(int year, int month, int day);

// The price in hundredths of a DM on a day.
int32_t modelPrice(const PriceModel& model, int32_t dayNumber);

// The days of the market-wide crash (its first falling day) and of a security's split in the
// days from `first` to `last`; the other days move by a few percent at most.
bool isCrashDay(int32_t dayNumber);
bool isSplitDay(const PriceModel& model, int32_t dayNumber);

// Days the exchange is closed although they are weekdays: New Year, Good Friday, Easter
// Monday, 1 May, 24 to 26 December and 31 December.
bool isHoliday(int year, int month, int day);

// A few days on which a security had no price although the exchange was open (about one day
// in a hundred, for every fifth security).
bool hasNoPrice(const PriceModel& model, int32_t dayNumber);

// A small integer hash (splitmix style), the same on every machine.
uint32_t mix(uint32_t a, uint32_t b);

}  // namespace demo
