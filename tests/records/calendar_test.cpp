/*
 * Checks the calendar functions against the C library day by day from 1901 to 2099, then against
 * fixed values. The walk relies on nextDay for its course and on the library for the truth; the
 * fixed days anchor the day count, whose start the walk takes from the calendar itself.
 */
#include "records/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// The C library's own view of a date at noon, as the program once asked it.
std::tm libraryView(int year, int month, int day) {
    // mktime fills in the weekday and the day of the year. Noon keeps a change of summer time from
    // moving the date, and -1 lets the library find out whether it applies.
    std::tm t{};
    t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_hour = 12, t.tm_isdst = -1;
    std::mktime(&t);
    return t;
}

TEST(Calendar, EveryDayOfTwoCenturiesAgreesWithTheCLibrary) {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    int64_t expectedDays = calendar::daysSinceEpoch(1901, 1, 1);
    for (calendar::Date d{1901, 1, 1}; d.year < 2100; d = calendar::nextDay(d)) {
        SCOPED_TRACE(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day));
        const std::tm t = libraryView(d.year, d.month, d.day);
        ASSERT_EQ(t.tm_mon + 1, d.month);
        ASSERT_EQ(t.tm_mday, d.day);
        ASSERT_EQ(calendar::weekday(d.year, d.month, d.day), t.tm_wday);
        char week[4];
        std::strftime(week, sizeof week, "%W", &t);
        ASSERT_EQ(calendar::mondayWeekNumber(d.year, d.month, d.day), std::atoi(week));
        // The count must grow by exactly one per day, across month ends and leap days too.
        ASSERT_EQ(calendar::daysSinceEpoch(d.year, d.month, d.day), expectedDays++);
        const calendar::Date back = calendar::previousDay(calendar::nextDay(d));
        ASSERT_TRUE(back.year == d.year && back.month == d.month && back.day == d.day);
    }
}

TEST(Calendar, LeapYearsAndFixedDays) {
    struct Case {
        int year, month, days;
    } const cases[] = {{1900, 2, 28}, {1996, 2, 29},  {1997, 2, 28}, {2000, 2, 29},
                       {2100, 2, 28}, {1996, 12, 31}, {1997, 4, 30}};
    for (const Case& c : cases) EXPECT_EQ(calendar::daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    EXPECT_EQ(calendar::daysSinceEpoch(1970, 1, 1), 0);
    // 70 years of 365 days and 17 leap days, 1904 to 1968: 25550 + 17; 1900 itself has none.
    EXPECT_EQ(calendar::daysSinceEpoch(1900, 1, 1), -25567);
    EXPECT_EQ(calendar::weekday(1900, 1, 1), 1);  // a Monday: day 0 of the demo's price model
    EXPECT_FALSE(calendar::isValidDate(1997, 2, 29));
    EXPECT_FALSE(calendar::isValidDate(1997, 13, 1));
    EXPECT_FALSE(calendar::isValidDate(1997, 1, 0));
    EXPECT_TRUE(calendar::isValidDate(2000, 2, 29));
}

}  // namespace
