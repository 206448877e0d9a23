#include "model/calendars.hpp"

namespace kintaly::model {

namespace {

long long floorDiv(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The Hebrew calendar, as in Reingold and Dershowitz's Calendrical Calculations.
bool hebrewLeap(long long y) {
    long long a = 7 * y + 1;
    return a - floorDiv(a, 19) * 19 < 7;
}
long long hebrewElapsedDays(long long y) {
    long long months = floorDiv(235 * y - 234, 19);
    long long parts = 12084 + 13753 * months;
    long long day = 29 * months + floorDiv(parts, 25920);
    return (3 * (day + 1)) % 7 < 3 ? day + 1 : day;
}
long long hebrewNewYear(long long y) {
    constexpr long long epoch = -1373427;  // 1 Tishri of year 1, in days as gregorianDay
    long long ny0 = hebrewElapsedDays(y - 1), ny1 = hebrewElapsedDays(y),
              ny2 = hebrewElapsedDays(y + 1);
    long long correction = ny2 - ny1 == 356 ? 2 : ny1 - ny0 == 382 ? 1 : 0;
    return epoch + ny1 + correction;
}
// Month lengths in the order of hebrewMonths.
int hebrewMonthLength(long long y, int m) {
    long long length = hebrewNewYear(y + 1) - hebrewNewYear(y);
    switch (m) {
        case 2:  // Cheshvan: long in a complete year
            return length % 10 == 5 ? 30 : 29;
        case 3:  // Kislev: short in a deficient year
            return length % 10 == 3 ? 29 : 30;
        case 4:
        case 9:
        case 11:
        case 13:
            return 29;
        case 6:  // Adar: 30 as Adar I of a leap year
            return hebrewLeap(y) ? 30 : 29;
        case 7:  // Adar II exists only in a leap year
            return hebrewLeap(y) ? 29 : 0;
        default:
            return 30;
    }
}

}  // namespace

// Days counted from 1 January of year 1 (proleptic Gregorian) as day 1.
int gregorianYearOfDay(long long day) {
    long long d0 = day - 1;
    long long n400 = floorDiv(d0, 146097), d1 = d0 - n400 * 146097;
    long long n100 = d1 / 36524, d2 = d1 % 36524;
    long long n4 = d2 / 1461, d3 = d2 % 1461;
    long long n1 = d3 / 365;
    long long year = 400 * n400 + 100 * n100 + 4 * n4 + n1;
    return static_cast<int>(n100 == 4 || n1 == 4 ? year : year + 1);
}

std::optional<long long> hebrewDay(int year, int month, int day) {
    if (month == 7 && !hebrewLeap(year)) month = 6;  // Adar II in a common year: its only Adar
    long long d = hebrewNewYear(year) + day - 1;
    for (int m = 1; m < month; ++m) d += hebrewMonthLength(year, m);
    return d;
}

int hebrewMonthDays(int year, int month) {
    return hebrewMonthLength(year, month);
}

long long gregorianJdn(long long year, int month, int day) {
    long long a = (14 - month) / 12, y = year + 4800 - a, m = month + 12 * a - 3;
    if (y >= 0)  // every year since 4800 BC: the quotients need no rounding down
        return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    return day + (153 * m + 2) / 5 + 365 * y + floorDiv(y, 4) - floorDiv(y, 100) +
           floorDiv(y, 400) - 32045;
}

long long julianJdn(long long year, int month, int day) {
    long long a = (14 - month) / 12, y = year + 4800 - a, m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + floorDiv(y, 4) - 32083;
}

int gregorianMonthDays(long long year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

int julianMonthDays(long long year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year % 4 == 0 ? 29 : days[month - 1];
}

// French Republican years began at the autumn equinox; the days of the years in use.
int frenchYearStart(int year) {
    static constexpr int september[] = {22, 22, 22, 23, 22, 22, 22, 23, 23, 23, 23, 24, 23, 23};
    return year >= 1 && year <= 14 ? september[year - 1] : 22;
}

GregorianDate gregorianDateOf(long long jdn) {
    // Counted from 1 March of year 0 in eras of 400 years, so the leap day ends a year and no
    // month needs a loop (every age of every check asks this twice).
    long long z = jdn - 1721120;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long dayOfEra = z - era * 146097;
    long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long long marchMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
    int day = static_cast<int>(dayOfYear - (153 * marchMonth + 2) / 5 + 1);
    int month = static_cast<int>(marchMonth < 10 ? marchMonth + 3 : marchMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace kintaly::model
