#include "loader/date_reading.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace kintaly::loader {
namespace {

constexpr int none = INT32_MIN;  // no year

TEST(ReadEventDate, FollowsTheGedcomDateGrammar) {
    struct Case {
        const char* value;
        int year;
        int month;
    } cases[] = {
        {"12 JAN 1900", 1900, 1},
        {"JAN 1900", 1900, 1},
        {"1900", 1900, 0},
        {"4 JUL 76", 76, 7},  // a two-digit year is a year
        {"abt 1900", 1900, 0},
        {"ABT 1900", 1900, 0},
        {"CAL 5 MAY 1900", 1900, 5},
        {"EST 1900", 1900, 0},
        {"BEF 1900", 1900, 0},
        {"AFT 3 MAR 1900", 1900, 3},
        {"INT 1900 (family Bible)", 1900, 0},
        {"INT 1900", none, 0},  // an interpreted date names its phrase
        {"BET 1 JAN 1900 AND 1910", 1900, 1},
        {"BET JAN 1900 AND MAR 1900", 1900, 1},  // royal92, pres2020: the first date counts
        {"BET 1900", none, 0},
        {"BET 1900 AND ?", none, 0},
        {"FROM 1900 TO 1910", 1900, 0},
        {"FROM 1900", 1900, 0},
        {"TO 12 DEC 1910", 1910, 12},
        {"1815/16", 1815, 0},  // a dual year
        {"10 FEB 1799/00", 1799, 2},
        {"ABT 1738 BC", -1737, 0},  // Queen.ged @I4466@-style ancient dates: 1 BC is year 0
        {"1 B.C.", 0, 0},
        {"44 BCE", -43, 0},
        {"@#DJULIAN@ 12 JAN 1700", 1700, 1},
        {"JULIAN 1700", 1700, 0},
        {"@#DGREGORIAN@ 1 APR 1900", 1900, 4},
        {"GREGORIAN 1900", 1900, 0},
        {"1402 (or '08?)", none, 0},  // Queen.ged @I7355@: not a date of the grammar
        {"1880?", none, 0},
        {"12 JAN 1880?", none, 0},
        {"(stillborn)", none, 0},
        {"", none, 0},
        {"Sunday", none, 0},
        {"32 JAN 1900", none, 0},
        {"12 JANUARY 1900", none, 0},
        {"0", none, 0},
        {"12345", none, 0},
        {"@#DROMAN@ 754", none, 0},
        {"@#DUNKNOWN@ 1900", none, 0},
        // Hebrew and French Republican dates: the Gregorian year their day falls in, no month.
        {"@#DHEBREW@ 1 TSH 5785", 2024, 0},  // 3 October 2024
        {"@#DHEBREW@ 5785", 2024, 0},        // its first day
        {"@#DHEBREW@ 15 NSN 5785", 2025, 0},
        {"@#DHEBREW@ 29 ELL 5784", 2024, 0},
        {"HEBREW ADS 5784", 2024, 0},         // 5784 is a leap year: Adar II exists
        {"HEBREW ADS 5785", 2025, 0},         // Adar II of a common year read as its Adar
        {"@#DFRENCH R@ 2 PLUV 1", 1793, 0},   // bourbon.ged: Louis XVI, 21 January 1793
        {"@#DFRENCH R@ 25 VEND 2", 1793, 0},  // bourbon.ged: Marie Antoinette, 16 October 1793
        {"FRENCH_R 11 NIVO 1", 1792, 0},      // 31 December 1792
        {"FRENCH_R 12 NIVO 1", 1793, 0},      // 1 January 1793
        {"@#DFRENCH R@ 1 COMP 2", 1794, 0},
        {"@#DFRENCH R@ 7 COMP 2", 1794, 0},  // a day the grammar allows, past the 6 there were
    };
    for (const Case& c : cases) {
        EventDate d = readEventDate(c.value);
        EXPECT_EQ(d.hasYear() ? d.year : none, c.year) << c.value;
        EXPECT_EQ(d.month, c.month) << c.value;
    }
}

}  // namespace
}  // namespace kintaly::loader
