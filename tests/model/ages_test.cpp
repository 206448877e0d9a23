#include "model/ages.hpp"

#include <gtest/gtest.h>

#include "model/date_reading.hpp"

namespace kintaly::model {
namespace {

// One age from the days two dates can mean: completed years for days, the two a year alone
// allows, "about" for more or for an approximate date; and the figure statistics count.
TEST(Ages, CompletedYearsFromTheDaysTheDatesCanMean) {
    struct Case {
        const char *from, *to, *text;
        long long years;
    } cases[] = {
        {"24 MAY 1819", "22 JAN 1901", "81", 81},  // not the difference of the years, 82
        {"11 NOV 1882", "15 SEP 1973", "90", 90},
        {"1 JAN 1900", "1 JAN 1999", "99", 99},  // on the 99th birthday
        {"2 JAN 1900", "1 JAN 1999", "98", 98},  // the day before it
        {"29 FEB 1904", "28 FEB 1905", "0", 0},
        {"29 FEB 1904", "1 MAR 1905", "1", 1},
        {"1819", "1901", "81 or 82", 82},
        {"MAY 1819", "1901", "81 or 82", 82},
        {"ABT 1601", "14 MAY 1643", "about 42", 42},
        {"BET 1900 AND 1910", "1950", "about 50", 50},
        {"1900", "1900", "0", 0},
        {"BEF 1900", "1950", "about 50", 50},
        {"1900", "1890", "", -10},  // surely before: no age
    };
    for (const Case& c : cases) {
        Age age = ageBetween(readDateValue(c.from), readDateValue(c.to));
        EXPECT_EQ(ageText(age), c.text) << c.from << " - " << c.to;
        EXPECT_EQ(age.years, c.years) << c.from << " - " << c.to;
    }
    EXPECT_FALSE(ageBetween(readDateValue("(unknown)"), readDateValue("1900")).known);
}

}  // namespace
}  // namespace kintaly::model
