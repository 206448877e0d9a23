#pragma once
// Years and months of GEDCOM dates, by the two readings.
#include <string>
#include <string_view>

#include "model/person_table.hpp"

namespace kintaly::model {

// Literal reading: the numeric value of the last four characters (0 or less: no year).
double yearOfDate(std::string_view date);
// A year as the dates write it: astronomical 0 is "1 BC", -43 "44 BC".
std::string yearText(int year);

// Structured reading, by the date grammar of GEDCOM 5.5.1 and 7: an optional calendar, a
// qualifier (ABT, CAL, EST, BEF, AFT, INT ... (phrase)), a range or period (BET d1 AND d2,
// FROM d1 TO d2) whose first date counts, a dual year (1815/16) and an era (B.C., BC, BCE: year
// 1 - n). Hebrew and French Republican dates give the Gregorian year their day falls in (their
// first day when the day or month is missing). The month is that of the same date, for the
// Gregorian and Julian calendars only. A phrase alone, a text that does not parse and a text
// ending in "?" give neither.
EventDate readEventDate(std::string_view value);
// The same value read whole: the year and month above, and the days it can mean (a day, a
// month, a year; BEF d ends the day before d, AFT d begins the day after; BET and FROM ... TO
// span both dates; a dual year 1731/32 means the later year in January to March), its kind and
// calendar. A phrase in parentheses is of kind phrase, a text that does not parse (or ends in
// "?") unread; neither has days.
DateValue readDateValue(std::string_view value);

}  // namespace kintaly::model
