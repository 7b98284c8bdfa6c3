// The one calendar of the program: proleptic Gregorian dates as year, month and day, counted in
// days from 1 January 1970 (a Thursday). Plain arithmetic, so that a weekly chart, the demo
// broadcast's trading days and the starter history agree on every date without asking the C
// library's time zone.
#pragma once

#include <cstdint>

namespace calendar {

constexpr bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days of `month` (1 to 12) in `year`.
constexpr int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

constexpr bool isValidDate(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Days since 1 January 1970 of a valid date (negative before it).
constexpr int64_t daysSinceEpoch(int year, int month, int day) {
    const int64_t y = int64_t(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// 0 for Sunday to 6 for Saturday, as the C library's tm_wday counts.
constexpr int weekday(int year, int month, int day) {
    const int64_t days = daysSinceEpoch(year, month, day);
    return int(((days % 7) + 11) % 7);
}

// The week of the year in weeks that begin on Monday, the days before the year's first Monday
// in week 0 (strftime's "%W").
constexpr int mondayWeekNumber(int year, int month, int day) {
    const int dayOfYear = int(daysSinceEpoch(year, month, day) - daysSinceEpoch(year, 1, 1));
    return (dayOfYear + 7 - (weekday(year, month, day) + 6) % 7) / 7;
}

struct Date {
    int year, month, day;
};

constexpr Date nextDay(Date d) {
    if (++d.day > daysInMonth(d.year, d.month)) d.day = 1, ++d.month;
    if (d.month > 12) d.month = 1, ++d.year;
    return d;
}

constexpr Date previousDay(Date d) {
    if (--d.day == 0) {
        if (--d.month == 0) d.month = 12, --d.year;
        d.day = daysInMonth(d.year, d.month);
    }
    return d;
}

}  // namespace calendar
