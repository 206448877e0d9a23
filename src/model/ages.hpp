#pragma once
// One age for every screen: the completed years between two dates, from the days each date can
// mean.
#include <cstdint>
#include <string>

#include "model/person_table.hpp"

namespace kintaly::model {

// The whole years from one day to another (Julian Day Numbers): a year is completed on its
// anniversary, a birth on 29 February completing it on 1 March.
long long completedYears(long long fromJdn, long long toJdn);

struct Age {
    bool known = false;     // both dates give a year
    bool negative = false;  // the second date is surely before the first
    // The least and most completed years the two dates allow; equal when both are days.
    long long least = 0, most = 0;
    // The one figure the statistics count: the difference of the dates' years held within
    // least and most (the completed years when both are days).
    long long years = 0;
    bool approximate = false;  // a date is ABT, CAL or EST: the age is "about" whatever the days
    bool sure() const { return known && least == most; }
};
Age ageBetween(const DateValue& from, const DateValue& to);
// A person's age at a death, marriage or birth: the dates of two events (nullptr for none).
Age ageBetween(const Event* from, const Event* to);
// "81" (both dates days), "81 or 82" (the days allow two), "about 80" (more, or an ABT, CAL or
// EST date); empty when not known or negative.
std::string ageText(const Age& age);

}  // namespace kintaly::model
