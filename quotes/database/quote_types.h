// The two value types of every quote file (and ReadResult, how a read of one ended).
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/read_result.h"

// Price in hundredths of a DM; 0 means that there is no price.
using Price = int32_t;

// A date whose decimal digits are YYYYMMDD (19960305 is 5 March 1996).
using PackedDate = int32_t;

constexpr PackedDate packDate(int year, int month, int day) { return year * 10000 + month * 100 + day; }
constexpr int dateYear(PackedDate d) { return d / 10000; }
constexpr int dateMonth(PackedDate d) { return d / 100 % 100; }
constexpr int dateDay(PackedDate d) { return d % 100; }

// One point of a security's quote series (the selection box builds it from the security's
// price row): a day and its price in hundredths.
struct SeriesPoint {
    int16_t year, month, day;
    Price price;
};
