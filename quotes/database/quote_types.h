// The two value types of every quote file.
#pragma once

#include <cstddef>
#include <cstdint>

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

// How a whole-file read ended. Counts in a header bound every read; a file shorter than its
// header claims is read as far as it goes, never past its end.
enum class ReadResult {
    ok,
    notOpened,   // the file is missing or cannot be opened
    truncated,   // shorter than its header says: the complete records that are there were read
};
