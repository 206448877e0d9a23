#pragma once
// The calendars a GEDCOM date may name, as far as the year of our calendar a day falls in.
#include <optional>

namespace kintaly::loader {

// The year (proleptic Gregorian) of a day counted from 1 January of year 1 as day 1.
int gregorianYearOfDay(long long day);
// A Hebrew date as such a day; month 1 is Tishri, 6 Adar (Adar I in a leap year), 7 Adar II.
std::optional<long long> hebrewDay(int year, int month, int day);
// The September day on which French Republican year `year` began.
int frenchYearStart(int year);

}  // namespace kintaly::loader
