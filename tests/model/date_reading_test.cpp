#include "model/date_reading.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/calendars.hpp"

namespace kintaly::model {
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

// A Gregorian day as the interval's ends are written, and the ends that have no day.
constexpr long long open = 0;
long long day(long long year, int month, int d) {
    return gregorianJdn(year, month, d);
}

TEST(DayNumbers, AreJulianDayNumbers) {
    EXPECT_EQ(gregorianJdn(2000, 1, 1), 2451545);
    EXPECT_EQ(gregorianJdn(1582, 10, 15), julianJdn(1582, 10, 5));  // the day the calendars met
    EXPECT_EQ(gregorianJdn(-4713, 11, 24), 0);
}

TEST(ReadDateValue, GivesTheDaysADateCanMeanAndItsKind) {
    using K = DateKind;
    struct Case {
        const char* value;
        DateKind kind;
        long long first, last;  // open: no such end (or no days at all for a phrase)
        Calendar calendar = Calendar::gregorian;
    } cases[] = {
        {"12 JAN 1900", K::exact, day(1900, 1, 12), day(1900, 1, 12)},
        {"JAN 1900", K::exact, day(1900, 1, 1), day(1900, 1, 31)},
        {"FEB 1900", K::exact, day(1900, 2, 1), day(1900, 2, 28)},  // 1900 was no leap year
        {"FEB 2000", K::exact, day(2000, 2, 1), day(2000, 2, 29)},
        {"1900", K::exact, day(1900, 1, 1), day(1900, 12, 31)},
        {"ABT 1900", K::about, day(1900, 1, 1), day(1900, 12, 31)},
        {"CAL 5 MAY 1900", K::calculated, day(1900, 5, 5), day(1900, 5, 5)},
        {"EST 1900", K::estimated, day(1900, 1, 1), day(1900, 12, 31)},
        {"BEF 1900", K::before, open, day(1899, 12, 31)},
        {"AFT 1936", K::after, day(1937, 1, 1), open},
        {"BET 1900 AND 1905", K::range, day(1900, 1, 1), day(1905, 12, 31)},
        {"BET 1905 AND 1900", K::range, day(1900, 1, 1), day(1905, 12, 31)},
        {"FROM 1900 TO MAR 1905", K::period, day(1900, 1, 1), day(1905, 3, 31)},
        {"FROM 1900", K::period, day(1900, 1, 1), open},
        {"TO 1905", K::period, open, day(1905, 12, 31)},
        {"11 FEB 1731/32", K::exact, day(1732, 2, 11), day(1732, 2, 11)},  // the later year
        {"1731/32", K::exact, day(1731, 1, 1), day(1732, 12, 31)},
        {"44 BC", K::exact, day(-43, 1, 1), day(-43, 12, 31)},
        {"@#DJULIAN@ 5 OCT 1582", K::exact, day(1582, 10, 15), day(1582, 10, 15), Calendar::julian},
        {"@#DJULIAN@ FEB 1700", K::exact, julianJdn(1700, 2, 1), julianJdn(1700, 2, 29),
         Calendar::julian},  // a leap year of the Julian calendar only
        {"@#DHEBREW@ 1 TSH 5760", K::exact, day(1999, 9, 11), day(1999, 9, 11), Calendar::hebrew},
        {"@#DHEBREW@ TSH 5760", K::exact, day(1999, 9, 11), day(1999, 10, 10), Calendar::hebrew},
        {"@#DHEBREW@ 5760", K::exact, day(1999, 9, 11), day(2000, 9, 29), Calendar::hebrew},
        {"@#DFRENCH R@ 1 VEND 1", K::exact, day(1792, 9, 22), day(1792, 9, 22), Calendar::french},
        {"@#DFRENCH R@ 2 PLUV 1", K::exact, day(1793, 1, 21), day(1793, 1, 21), Calendar::french},
        {"@#DFRENCH R@ 1", K::exact, day(1792, 9, 22), day(1793, 9, 21), Calendar::french},
        {"INT 1900 (family Bible)", K::interpreted, day(1900, 1, 1), day(1900, 12, 31)},
        {"(stillborn)", K::phrase, open, open},
        {"1880?", K::unread, open, open},
        {"Sunday", K::unread, open, open},
    };
    for (const Case& c : cases) {
        DateValue d = readDateValue(c.value);
        EXPECT_EQ(d.kind, c.kind) << c.value;
        bool days = c.kind != K::phrase && c.kind != K::unread;
        EXPECT_EQ(d.hasDays(), days) << c.value;
        if (!days) continue;
        EXPECT_EQ(d.first, c.first == open ? DateValue::openStart : c.first) << c.value;
        EXPECT_EQ(d.last, c.last == open ? DateValue::openEnd : c.last) << c.value;
        EXPECT_EQ(d.calendar, c.calendar) << c.value;
        EventDate reported = readEventDate(c.value);  // the year the reports use is as before
        EXPECT_EQ(d.reported.year, reported.year) << c.value;
        EXPECT_EQ(d.reported.month, reported.month) << c.value;
    }
}

}  // namespace
}  // namespace kintaly::model
