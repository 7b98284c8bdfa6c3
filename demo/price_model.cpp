/*
 * Computes a demo security's price for a day purely from its PriceModel and the day number, so
 * days can be asked for in any order. modelPrice multiplies the base price by the trend, swing,
 * crash, split and noise factors and then rounds to the step. The seed shifts each security's
 * waves and split days, while the crash ignores it and so hits the whole market at once. Dates go
 * through dayNumber first.
 */
#include "price_model.h"

#include <cmath>

#include "records/calendar.h"

namespace demo {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int32_t crashPeriod = 2190, crashFall = 8, crashRecovery = 400;
constexpr int32_t splitPeriod = 3000;

// The second remainder lifts negative values into 0 to b - 1, as for days before 1900: -3 with b =
// 40 gives 37.
int32_t positiveModulo(int64_t a, int32_t b) { return int32_t(((a % b) + b) % b); }

double trend(const PriceModel& m, int32_t day) {
    const int32_t longPeriod = 2557 + int32_t(m.seed % 6) * 365;
    const int32_t midPeriod = 365 + int32_t(m.seed * 37 % 366);
    const double longPhase = 2 * pi * positiveModulo(int64_t(day) + m.seed * 211, longPeriod) / longPeriod;
    const double midPhase = 2 * pi * positiveModulo(int64_t(day) + m.seed * 53, midPeriod) / midPeriod;
    return (1 + 0.35 * std::sin(longPhase)) * (1 + 0.12 * std::sin(midPhase));
}

double swing(const PriceModel& m, int32_t day) {
    const int32_t period = 40 + int32_t(m.seed * 7 % 50);
    const int32_t t = positiveModulo(int64_t(day) + m.seed * 13, period);
    const int32_t tri = t < period / 2 ? t : period - t;  // 0 .. period/2
    return 1 + 0.08 * (tri * 4.0 / period - 1);
}

// Phase 0 gives 0.9625 and phase 7 gives 0.70; the recovery then climbs from 0.70075 at phase 8 to
// 1 at phase 407. isCrashDay repeats the offset 1000 and must change with it.
double crash(int32_t day) {
    const int32_t phase = positiveModulo(int64_t(day) - 1000, crashPeriod);
    if (phase < crashFall) return 1 - 0.30 * (phase + 1) / crashFall;
    if (phase < crashFall + crashRecovery) return 0.70 + 0.30 * (phase - crashFall + 1) / crashRecovery;
    return 1;
}

int32_t splitPhase(const PriceModel& m, int32_t day) {
    return positiveModulo(int64_t(day) + m.seed * 389, splitPeriod);
}

// The factor grows from about 0.71 to just under 1.41 and halves when the phase wraps to 0, the
// day isSplitDay reports.
double split(const PriceModel& m, int32_t day) {
    return m.splits ? std::exp2(double(splitPhase(m, day)) / splitPeriod - 0.5) : 1;
}

}  // namespace

uint32_t mix(uint32_t a, uint32_t b) {
    uint64_t z = (uint64_t(a) << 32 | b) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t(z ^ (z >> 31));
}

int32_t dayNumber(int year, int month, int day) {
    return int32_t(calendar::daysSinceEpoch(year, month, day) - calendar::daysSinceEpoch(1900, 1, 1));
}

int32_t modelPrice(const PriceModel& m, int32_t day) {
    // The cast comes before the subtraction because unsigned arithmetic would wrap for remainders
    // below 10.
    const double noise = 1 + (int32_t(mix(m.seed, uint32_t(day)) % 21) - 10) / 1000.0;
    const double price = m.basePrice * trend(m, day) * swing(m, day) * crash(day) * split(m, day) * noise;
    // Half a step is added before the division cuts off: with step 10, 1234 becomes 1230 and 1235
    // becomes 1240.
    const int64_t rounded = (int64_t(std::llround(price)) + m.step / 2) / m.step * m.step;
    return int32_t(rounded < m.step ? m.step : rounded);
}

bool isCrashDay(int32_t day) { return positiveModulo(int64_t(day) - 1000, crashPeriod) < crashFall; }

bool isSplitDay(const PriceModel& m, int32_t day) { return m.splits && splitPhase(m, day) == 0; }

bool isHoliday(int year, int month, int day) {
    if ((month == 1 && day == 1) || (month == 5 && day == 1) || (month == 12 && (day >= 24 && day <= 26)) ||
        (month == 12 && day == 31))
        return true;
    // Easter Sunday by the Gregorian computus (Meeus/Jones/Butcher).
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    const int easterMonth = (h + l - 7 * m + 114) / 31, easterDay = (h + l - 7 * m + 114) % 31 + 1;
    const int32_t easter = dayNumber(year, easterMonth, easterDay), today = dayNumber(year, month, day);
    // Good Friday and Easter Monday: for 2024 the formula gives 31 March, so 29 March and 1 April.
    return today == easter - 2 || today == easter + 1;
}

// The shifted seed keeps these gaps from using the same hash values as the security's price noise.
bool hasNoPrice(const PriceModel& m, int32_t day) {
    return m.seed % 5 == 2 && mix(m.seed + 7919, uint32_t(day)) % 100 == 0;
}

}  // namespace demo
