#pragma once
// The calendars a GEDCOM date may name, as far as the year of our calendar a day falls in.
#include <optional>

namespace kintaly::model {

// The year (proleptic Gregorian) of a day counted from 1 January of year 1 as day 1.
int gregorianYearOfDay(long long day);
// A Hebrew date as such a day; month 1 is Tishri, 6 Adar (Adar I in a leap year), 7 Adar II.
std::optional<long long> hebrewDay(int year, int month, int day);
// The September day on which French Republican year `year` began.
int frenchYearStart(int year);

// Julian Day Numbers (the day count of astronomers: 1 January 2000 is 2451545) of a day of the
// proleptic Gregorian or Julian calendar, years counted astronomically (1 BC is year 0).
long long gregorianJdn(long long year, int month, int day);
long long julianJdn(long long year, int month, int day);
// Days in a month of those calendars.
int gregorianMonthDays(long long year, int month);
int julianMonthDays(long long year, int month);
// The days of a Hebrew month (0 for Adar II of a common year), and the Julian Day Number of a day
// counted as hebrewDay counts.
int hebrewMonthDays(int year, int month);
// A Julian Day Number as a day of the proleptic Gregorian calendar.
struct GregorianDate {
    long long year;
    int month, day;
};
GregorianDate gregorianDateOf(long long jdn);
inline long long jdnOfDay(long long day) {
    return day + 1721425;
}

}  // namespace kintaly::model
