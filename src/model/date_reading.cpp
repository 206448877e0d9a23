/*
 * Turns the text of a date into a reported year and month and a span of Julian Day Numbers.
 * readDateValue tries commonForm first and hands what it declines to parseValue, which takes off
 * the qualifier, splits the rest into tokens and has parseDate read each plain date into a Point.
 * The calendars read all end in the same day count, so the two dates of a range can be compared
 * whichever of them they name. A failed step yields an empty optional, which leaves the value
 * without days. yearOfDate takes no part in this.
 */
#include "model/date_reading.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "model/calendars.hpp"
#include "text/number_format.hpp"
#include "text/text_ops.hpp"

namespace kintaly::model {

double yearOfDate(std::string_view date) {
    return text::numericValue(text::rightPart(date, 4));
}

namespace {

// The calendars a date may name; `other` (Roman, unknown) is not read.
enum class CalendarWord { gregorian, julian, hebrew, french, other };

using Tokens = std::array<std::string_view, 12>;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only the token is folded, so the word must be given in capitals: the token "jan" matches "JAN",
// but no token matches a word written "Jan".
bool same(std::string_view token, std::string_view word) {
    if (token.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (upper(token[i]) != word[i]) return false;
    return true;
}

// Splits at blanks; false when there are more tokens than any date has.
bool tokenize(std::string_view text, Tokens& out, std::size_t& count) {
    count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i == text.size()) break;
        std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        if (count == out.size()) return false;
        out[count++] = text.substr(start, i - start);
    }
    return true;
}

// A whole number of 1 to `digits` digits.
std::optional<int> number(std::string_view token, std::size_t digits) {
    // The limit on length also keeps the sum below from overflowing: callers allow at most 4
    // digits, so 9999 is the largest result. Signs and blanks fail the digit test.
    if (token.empty() || token.size() > digits) return std::nullopt;
    int n = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

constexpr std::string_view gregorianMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// In the order of the Hebrew year, Tishri first; ADR is Adar (Adar I in a leap year).
constexpr std::string_view hebrewMonths[] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                             "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
// COMP is the short thirteenth month, the days added after twelve months of 30: its first day is
// day 361 of the year, (13 - 1) * 30 + 1.
constexpr std::string_view frenchMonths[] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                             "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};

template <std::size_t N>
int monthIn(std::string_view token, const std::string_view (&names)[N]) {
    for (std::size_t m = 0; m < N; ++m)
        if (same(token, names[m])) return static_cast<int>(m) + 1;
    return 0;
}

// A Gregorian month's three letters, in any case, as a number compared at once.
int monthOfWord(std::string_view m) {
    auto up = [](char c) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(upper(c)));
    };
    // The first letter goes into the lowest byte, as in the table below. Three characters are read
    // without a check, so the caller must pass at least three.
    std::uint32_t w = up(m[0]) | up(m[1]) << 8 | up(m[2]) << 16;
    static constexpr std::uint32_t words[] = {
        'J' | 'A' << 8 | 'N' << 16, 'F' | 'E' << 8 | 'B' << 16, 'M' | 'A' << 8 | 'R' << 16,
        'A' | 'P' << 8 | 'R' << 16, 'M' | 'A' << 8 | 'Y' << 16, 'J' | 'U' << 8 | 'N' << 16,
        'J' | 'U' << 8 | 'L' << 16, 'A' | 'U' << 8 | 'G' << 16, 'S' | 'E' << 8 | 'P' << 16,
        'O' | 'C' << 8 | 'T' << 16, 'N' | 'O' << 8 | 'V' << 16, 'D' | 'E' << 8 | 'C' << 16};
    for (int i = 0; i < 12; ++i)
        if (words[i] == w) return i + 1;
    return 0;
}

// One plain date. A Julian date keeps its Julian year and month here, while a Hebrew or French one
// has its Gregorian year and month 0; first and last are comparable across all of them.
struct Point {
    int year;
    int month;                      // Gregorian or Julian month, else 0
    long long first = 0, last = 0;  // the days it can mean, as Julian Day Numbers
    Calendar calendar = Calendar::gregorian;
};

// The days a Gregorian or Julian date of a year, month (0: none) and day (0: none) can mean.
Point civilPoint(bool julian, int year, int month, int day) {
    auto jdn = [julian](long long y, int m, int d) {
        return julian ? julianJdn(y, m, d) : gregorianJdn(y, m, d);
    };
    auto days = [julian](long long y, int m) {
        return julian ? julianMonthDays(y, m) : gregorianMonthDays(y, m);
    };
    Point p{year, month};
    p.calendar = julian ? Calendar::julian : Calendar::gregorian;
    if (day != 0) {
        // A day past the month's end is brought back to its last day: 31 APR 1900 is read as 30
        // APR 1900.
        p.first = p.last = jdn(year, month, std::min(day, days(year, month)));
    } else if (month != 0) {
        p.first = jdn(year, month, 1);
        p.last = jdn(year, month, days(year, month));
    } else {
        p.first = jdn(year, 1, 1);
        p.last = jdn(year, 12, 31);
    }
    return p;
}

// Works inwards from both ends of the tokens [from, to): a calendar word is taken off the front
// and an era off the back, and what is left must be a year, a month and year, or a day, month and
// year. An empty stretch gives nothing.
std::optional<Point> parseDate(const Tokens& t, std::size_t from, std::size_t to) {
    CalendarWord calendar = CalendarWord::gregorian;
    std::size_t i = from;
    if (i < to) {
        std::string_view c = t[i];
        struct Word {
            std::string_view text;
            CalendarWord calendar;
        };
        static constexpr Word words[] = {
            {"@#DGREGORIAN@", CalendarWord::gregorian}, {"GREGORIAN", CalendarWord::gregorian},
            {"@#DJULIAN@", CalendarWord::julian},       {"JULIAN", CalendarWord::julian},
            {"@#DHEBREW@", CalendarWord::hebrew},       {"HEBREW", CalendarWord::hebrew},
            {"FRENCH_R", CalendarWord::french},         {"@#DROMAN@", CalendarWord::other},
            {"@#DUNKNOWN@", CalendarWord::other},
        };
        if (same(c, "@#DFRENCH") && i + 1 < to && same(t[i + 1], "R@")) {
            calendar = CalendarWord::french;
            i += 2;
        } else {
            for (const Word& w : words)
                if (same(c, w.text)) {
                    calendar = w.calendar;
                    ++i;
                    break;
                }
            if (i == from && c.starts_with("@#")) return std::nullopt;  // a calendar not known
        }
    }
    if (calendar == CalendarWord::other) return std::nullopt;
    bool beforeChrist = false;
    if (to > i && (same(t[to - 1], "B.C.") || same(t[to - 1], "BC") || same(t[to - 1], "BCE"))) {
        if (calendar == CalendarWord::hebrew || calendar == CalendarWord::french)
            return std::nullopt;
        beforeChrist = true;
        --to;
    }
    std::size_t n = to - i;
    if (n < 1 || n > 3) return std::nullopt;

    std::string_view yearToken = t[to - 1];
    std::size_t slash = yearToken.find('/');
    bool dual = slash != std::string_view::npos;
    if (dual) {  // 1815/16: the first year
        if (calendar != CalendarWord::gregorian && calendar != CalendarWord::julian)
            return std::nullopt;
        if (!number(yearToken.substr(slash + 1), 4)) return std::nullopt;
        yearToken = yearToken.substr(0, slash);
    }
    std::optional<int> year = number(yearToken, 4);
    if (!year || *year < 1) return std::nullopt;
    int month = 0, day = 0;
    if (n >= 2) {
        std::string_view m = t[to - 2];
        month = calendar == CalendarWord::hebrew   ? monthIn(m, hebrewMonths)
                : calendar == CalendarWord::french ? monthIn(m, frenchMonths)
                                                   : monthIn(m, gregorianMonths);
        if (month == 0) return std::nullopt;
    }
    if (n == 3) {
        std::optional<int> d = number(t[i], 2);
        if (!d || *d < 1 || *d > 31) return std::nullopt;
        day = *d;
    }

    switch (calendar) {
        case CalendarWord::hebrew: {
            // A missing month or day counts as 1, so the reported year is that of the first day
            // the date can mean.
            int m = month ? month : 1;
            std::optional<long long> d = hebrewDay(*year, m, day ? day : 1);
            if (!d) return std::nullopt;
            Point p{gregorianYearOfDay(*d), 0, jdnOfDay(*d), jdnOfDay(*d), Calendar::hebrew};
            if (day == 0 && month != 0) {
                // The lower bound of 1 keeps last from falling before first when the month has no
                // days in that year.
                p.last = p.first + std::max(hebrewMonthDays(*year, m), 1) - 1;
            } else if (day == 0) {
                p.last = jdnOfDay(*hebrewDay(*year + 1, 1, 1)) - 1;
            }
            return p;
        }
        case CalendarWord::french: {
            int start = frenchYearStart(*year);
            // Months count 30 days each. With a start on 23 September, 18 BRUM 8 is day 48; 123 -
            // 23 = 100 days of that year fall in 1799, so the reported year is 1791 + 8 = 1799,
            // and the day lies 47 after the start, on 9 November.
            int dayOfYear = ((month ? month : 1) - 1) * 30 + (day ? day : 1);
            // The days of the year that still fall in the first Gregorian year (to 31 December).
            int inFirstYear = 123 - start;
            long long newYear = gregorianJdn(1791 + *year, 9, start);
            Point p{1791 + *year + (dayOfYear > inFirstYear ? 1 : 0), 0, 0, 0, Calendar::french};
            p.first = p.last = newYear + dayOfYear - 1;
            long long nextYear = gregorianJdn(1792 + *year, 9, frenchYearStart(*year + 1));
            // A month runs for 30 days but no further than the year, which cuts COMP to its 5 or 6
            // days.
            if (day == 0 && month != 0)
                p.last = std::min(p.first + 29, nextYear - 1);
            else if (day == 0)
                p.last = nextYear - 1;
            return p;
        }
        default: {
            bool julian = calendar == CalendarWord::julian;
            int y = beforeChrist ? 1 - *year : *year;
            Point p = civilPoint(julian, y, month, day);
            if (dual) {  // 1731/32: the later year from January to March, as it was dated then
                // With no month both years count whole: 1731/32 runs from 1 January 1731 to 31
                // December 1732.
                if (month == 0) {
                    p.last = civilPoint(julian, y + 1, 0, 0).last;
                } else if (month <= 3) {
                    // 10 FEB 1731/32 becomes 10 February 1732 in first and last, yet p.year stays
                    // 1731 for the reports.
                    Point later = civilPoint(julian, y + 1, month, day);
                    // MAR 1731/32 without a day keeps its start in March 1731, since a bare March
                    // can belong to either year; its span reaches to the end of March 1732.
                    if (month < 3 || day != 0) p.first = later.first;
                    p.last = later.last;
                }
            }
            return p;
        }
    }
}

// The index of the first token equal to word after `from`, or `to` when there is none.
std::size_t find(const Tokens& t, std::size_t from, std::size_t to, std::string_view word) {
    for (std::size_t i = from; i < to; ++i)
        if (same(t[i], word)) return i;
    return to;
}

// first and last span the whole value and may leave out the point: BEF 1900 reports 1900 but ends
// on 31 December 1899. An empty point goes with the kinds unread and phrase.
struct DateReading {
    std::optional<Point> point;  // the date whose year the reports use
    DateKind kind = DateKind::unread;
    long long first = 0, last = 0;
};

DateReading readingOf(std::optional<Point> p, DateKind kind) {
    if (!p) return {};
    return {p, kind, p->first, p->last};
}

DateReading parseValue(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    if (!text.empty() && text.front() == '(') return {std::nullopt, DateKind::phrase};
    if (text.empty() || text.back() == '?') return {};
    Tokens t;
    std::size_t n = 0;
    if (text.size() > 3 && same(text.substr(0, 3), "INT") && isBlank(text[3])) {
        // The parenthesis cannot be found before position 4, as INT and a blank come first, so
        // open - 4 below cannot wrap.
        std::size_t open = text.find('(');
        if (open == std::string_view::npos || text.back() != ')') return {};
        if (!tokenize(text.substr(4, open - 4), t, n)) return {};
        return readingOf(parseDate(t, 0, n), DateKind::interpreted);
    }
    if (!tokenize(text, t, n) || n == 0) return {};
    std::string_view first = t[0];
    struct Qualifier {
        std::string_view word;
        DateKind kind;
    };
    static constexpr Qualifier qualifiers[] = {{"ABT", DateKind::about},
                                               {"CAL", DateKind::calculated},
                                               {"EST", DateKind::estimated},
                                               {"BEF", DateKind::before},
                                               {"AFT", DateKind::after}};
    for (const Qualifier& q : qualifiers) {
        if (!same(first, q.word)) continue;
        DateReading r = readingOf(parseDate(t, 1, n), q.kind);
        if (!r.point) return {};
        if (q.kind == DateKind::before) {  // strictly before its first day
            r.last = r.first - 1;
            r.first = DateValue::openStart;
        } else if (q.kind == DateKind::after) {
            r.first = r.last + 1;
            r.last = DateValue::openEnd;
        }
        return r;
    }
    if (same(first, "BET")) {
        std::size_t k = find(t, 1, n, "AND");
        if (k == n) return {};
        std::optional<Point> d1 = parseDate(t, 1, k), d2 = parseDate(t, k + 1, n);
        if (!d1 || !d2) return {};
        // Dates given in reverse still make a forward span: BET 1910 AND 1900 covers 1900 to 1910,
        // while the reported year is that of d1, 1910.
        return {d1, DateKind::range, std::min(d1->first, d2->first), std::max(d1->last, d2->last)};
    }
    if (same(first, "FROM")) {
        std::size_t k = find(t, 1, n, "TO");
        // Without TO, k is n: d1 takes all the remaining tokens and the period stays open at its
        // end. With TO, a second date that fails makes the whole value unread.
        std::optional<Point> d1 = parseDate(t, 1, k), d2;
        if (!d1) return {};
        if (k < n && !(d2 = parseDate(t, k + 1, n))) return {};
        return {d1, DateKind::period, d1->first,
                d2 ? std::max(d1->last, d2->last) : static_cast<long long>(DateValue::openEnd)};
    }
    if (same(first, "TO")) {
        DateReading r = readingOf(parseDate(t, 1, n), DateKind::period);
        if (r.point) r.first = DateValue::openStart;
        return r;
    }
    return readingOf(parseDate(t, 0, n), DateKind::exact);
}

// The forms nearly every date takes, "12 JAN 1900", "JAN 1900" and "1900", read directly.
std::optional<Point> commonForm(std::string_view v) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Offsets are counted back from the end: the year in the last 4 characters, the month at n -
    // 8, blanks at n - 5 and n - 9. A text that misses this shape is not rejected but goes on to
    // parseValue, so both must agree on what is accepted here.
    std::size_t n = v.size();
    if (n < 4 || !digit(v[n - 1]) || !digit(v[n - 2]) || !digit(v[n - 3]) || !digit(v[n - 4]))
        return std::nullopt;
    int year =
        (v[n - 4] - '0') * 1000 + (v[n - 3] - '0') * 100 + (v[n - 2] - '0') * 10 + (v[n - 1] - '0');
    if (year < 1) return std::nullopt;
    if (n == 4) return civilPoint(false, year, 0, 0);
    if (n < 8 || v[n - 5] != ' ') return std::nullopt;
    int month = monthOfWord(v.substr(n - 8, 3));
    if (month == 0) return std::nullopt;
    if (n == 8) return civilPoint(false, year, month, 0);
    if (v[n - 9] != ' ') return std::nullopt;
    // In "12 JAN 1900" n is 11, which leaves the first 2 characters as the day. A leading blank
    // leaves a text that number refuses, and parseValue then trims it.
    std::string_view day = v.substr(0, n - 9);
    std::optional<int> d = number(day, 2);
    if (!d || *d < 1 || *d > 31) return std::nullopt;
    return civilPoint(false, year, month, *d);
}

}  // namespace

DateValue readDateValue(std::string_view value) {
    DateReading r;
    if (std::optional<Point> p = commonForm(value)) {
        r = readingOf(p, DateKind::exact);
    } else {
        r = parseValue(value);
    }
    DateValue d;
    // Set before the early return, so a phrase keeps its kind although it has no days.
    d.kind = r.kind;
    if (!r.point) return d;
    const Point& p = *r.point;
    if (p.year >= INT16_MIN && p.year <= INT16_MAX)
        d.reported = {static_cast<std::int16_t>(p.year), static_cast<std::uint8_t>(p.month), true};
    // Clamped while still 64 bits wide, as narrowing first could wrap a far day to a wrong one;
    // the open ends pass unchanged.
    auto day = [](long long jdn) {
        return static_cast<std::int32_t>(
            std::clamp<long long>(jdn, DateValue::openStart, DateValue::openEnd));
    };
    d.first = day(r.first);
    d.last = day(r.last);
    d.calendar = p.calendar;
    return d;
}

EventDate readEventDate(std::string_view value) {
    return readDateValue(value).reported;
}

std::string yearText(int year) {
    return year > 0 ? std::to_string(year) : std::to_string(1LL - year) + " BC";
}

}  // namespace kintaly::model
