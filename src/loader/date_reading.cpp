/*
 * Turns the text of a GEDCOM date into a proleptic Gregorian year and, for Gregorian and Julian
 * dates, a month. readEventDate tries commonForm first and hands what that refuses to parseValue,
 * which deals with qualifiers, ranges and periods and passes token ranges to parseDate. A refusal
 * at any step is an empty optional, and readEventDate turns the last one into a value-initialised
 * EventDate. The tokens are views into the caller's text, so nothing is copied. yearOfDate stands
 * apart and uses none of this.
 */
#include "loader/date_reading.hpp"

#include <array>
#include <cstdint>
#include <optional>

#include "console/number_format.hpp"
#include "console/text_ops.hpp"
#include "loader/calendars.hpp"

namespace kintaly::loader {

double yearOfDate(std::string_view date) {
    return console::numericValue(console::rightPart(date, 4));
}

namespace {

enum class Calendar { gregorian, julian, hebrew, french, other };

using Tokens = std::array<std::string_view, 12>;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only token is folded to upper case, so word must already be in capitals: "Jan" matches "JAN",
// but no token matches "Jan".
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
        // Tested before the store, so a thirteenth token ends the reading instead of writing past
        // the array.
        if (count == out.size()) return false;
        out[count++] = text.substr(start, i - start);
    }
    return true;
}

// A whole number of 1 to `digits` digits.
std::optional<int> number(std::string_view token, std::size_t digits) {
    // The cap on length also keeps n from overflowing; callers pass 2 or 4. Signs fail the digit
    // test below.
    if (token.empty() || token.size() > digits) return std::nullopt;
    int n = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The position in each of these tables is the month number less one, so the order must not change.
constexpr std::string_view gregorianMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// In the order of the Hebrew year, Tishri first; ADR is Adar (Adar I in a leap year).
constexpr std::string_view hebrewMonths[] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                             "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
constexpr std::string_view frenchMonths[] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                             "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};

// Gives the month counted from 1, which leaves 0 free to mean no match.
template <std::size_t N>
int monthIn(std::string_view token, const std::string_view (&names)[N]) {
    for (std::size_t m = 0; m < N; ++m)
        if (same(token, names[m])) return static_cast<int>(m) + 1;
    return 0;
}

struct Point {
    // Counted with a year 0, so 1 B.C. is 0 and 44 B.C. is -43.
    int year;
    int month;  // Gregorian or Julian month, else 0
};

// Reads one simple date from tokens from to to-1: an optional calendar word, then day, month and
// year, of which only the year is required. An empty range is refused by the count of n below,
// which is how "BET 1900 AND" fails.
std::optional<Point> parseDate(const Tokens& t, std::size_t from, std::size_t to) {
    Calendar calendar = Calendar::gregorian;
    std::size_t i = from;
    if (i < to) {
        std::string_view c = t[i];
        struct Word {
            std::string_view text;
            Calendar calendar;
        };
        static constexpr Word words[] = {
            {"@#DGREGORIAN@", Calendar::gregorian}, {"GREGORIAN", Calendar::gregorian},
            {"@#DJULIAN@", Calendar::julian},       {"JULIAN", Calendar::julian},
            {"@#DHEBREW@", Calendar::hebrew},       {"HEBREW", Calendar::hebrew},
            {"FRENCH_R", Calendar::french},         {"@#DROMAN@", Calendar::other},
            {"@#DUNKNOWN@", Calendar::other},
        };
        // This escape holds a blank, so tokenize has split it in two and the table below could not
        // match it.
        if (same(c, "@#DFRENCH") && i + 1 < to && same(t[i + 1], "R@")) {
            calendar = Calendar::french;
            i += 2;
        } else {
            for (const Word& w : words)
                if (same(c, w.text)) {
                    calendar = w.calendar;
                    ++i;
                    break;
                }
            // A match would have moved i, so i == from means that no word fitted. A token without
            // "@#" may be the date's own first part and is left for the checks below.
            if (i == from && c.starts_with("@#")) return std::nullopt;  // a calendar not known
        }
    }
    if (calendar == Calendar::other) return std::nullopt;
    bool beforeChrist = false;
    // The epoch is dropped from the range so that the year is again the last token. The test of to
    // > i keeps the calendar word from being taken for it.
    if (to > i && (same(t[to - 1], "B.C.") || same(t[to - 1], "BC") || same(t[to - 1], "BCE"))) {
        if (calendar == Calendar::hebrew || calendar == Calendar::french) return std::nullopt;
        beforeChrist = true;
        --to;
    }
    std::size_t n = to - i;
    if (n < 1 || n > 3) return std::nullopt;

    std::string_view yearToken = t[to - 1];
    std::size_t slash = yearToken.find('/');
    if (slash != std::string_view::npos) {  // 1815/16: the first year
        if (calendar != Calendar::gregorian && calendar != Calendar::julian) return std::nullopt;
        // The second year must be 1 to 4 digits but is not compared with the first, and its value
        // is dropped.
        if (!number(yearToken.substr(slash + 1), 4)) return std::nullopt;
        yearToken = yearToken.substr(0, slash);
    }
    std::optional<int> year = number(yearToken, 4);
    if (!year || *year < 1) return std::nullopt;
    int month = 0, day = 0;
    if (n >= 2) {
        std::string_view m = t[to - 2];
        month = calendar == Calendar::hebrew   ? monthIn(m, hebrewMonths)
                : calendar == Calendar::french ? monthIn(m, frenchMonths)
                                               : monthIn(m, gregorianMonths);
        if (month == 0) return std::nullopt;
    }
    if (n == 3) {
        // The day takes part in the result only for Hebrew and French dates, where it can decide
        // the Gregorian year.
        std::optional<int> d = number(t[i], 2);
        if (!d || *d < 1 || *d > 31) return std::nullopt;
        day = *d;
    }

    switch (calendar) {
        case Calendar::hebrew: {
            // A missing month or day counts as the first, so a bare Hebrew year gives the
            // Gregorian year in which its 1 Tishri fell.
            std::optional<long long> d = hebrewDay(*year, month ? month : 1, day ? day : 1);
            if (!d) return std::nullopt;
            return Point{gregorianYearOfDay(*d), 0};
        }
        case Calendar::french: {
            int start = frenchYearStart(*year);
            // Each month counts 30 days, so COMP, the thirteenth, starts at day 361. If the year
            // began on 22 September, 123 - 22 = 101 days remain to 31 December: 11 NIVO is day 101
            // and stays in the first year, 12 NIVO is day 102 and falls in the next. For year 1
            // that gives 1792 and 1793.
            int dayOfYear = ((month ? month : 1) - 1) * 30 + (day ? day : 1);
            // The days of the year that still fall in the first Gregorian year (to 31 December).
            int inFirstYear = 123 - start;
            return Point{1791 + *year + (dayOfYear > inFirstYear ? 1 : 0), 0};
        }
        default:
            return Point{beforeChrist ? 1 - *year : *year, month};
    }
}

// The index of the first token equal to word after `from`, or `to` when there is none.
std::size_t find(const Tokens& t, std::size_t from, std::size_t to, std::string_view word) {
    for (std::size_t i = from; i < to; ++i)
        if (same(t[i], word)) return i;
    return to;
}

std::optional<Point> parseValue(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    // A date marked as doubtful by a final "?" and a phrase in parentheses give no date at all.
    if (text.empty() || text.back() == '?' || text.front() == '(') return std::nullopt;
    Tokens t;
    std::size_t n = 0;
    // "INT 1900 (about then)" is read as "1900"; the phrase must be there and closed, but its
    // words are ignored. The blank at text[3] puts any "(" at 4 or later, so open - 4 cannot wrap.
    if (text.size() > 3 && same(text.substr(0, 3), "INT") && isBlank(text[3])) {
        std::size_t open = text.find('(');
        if (open == std::string_view::npos || text.back() != ')') return std::nullopt;
        if (!tokenize(text.substr(4, open - 4), t, n)) return std::nullopt;
        return parseDate(t, 0, n);
    }
    if (!tokenize(text, t, n) || n == 0) return std::nullopt;
    std::string_view first = t[0];
    if (same(first, "ABT") || same(first, "CAL") || same(first, "EST") || same(first, "BEF") ||
        same(first, "AFT"))
        return parseDate(t, 1, n);
    if (same(first, "BET")) {
        std::size_t k = find(t, 1, n, "AND");
        if (k == n) return std::nullopt;
        std::optional<Point> d1 = parseDate(t, 1, k);
        // Both ends must be readable, though only the first is returned: "BET 1900 AND 1910" gives
        // 1900.
        if (!d1 || !parseDate(t, k + 1, n)) return std::nullopt;
        return d1;
    }
    if (same(first, "FROM")) {
        std::size_t k = find(t, 1, n, "TO");
        // Without "TO", k equals n: the start is then everything after "FROM", and no end is asked
        // for.
        std::optional<Point> d1 = parseDate(t, 1, k);
        if (!d1 || (k < n && !parseDate(t, k + 1, n))) return std::nullopt;
        return d1;
    }
    if (same(first, "TO")) return parseDate(t, 1, n);
    return parseDate(t, 0, n);
}

// The forms nearly every date takes, "12 JAN 1900", "JAN 1900" and "1900", read directly.
std::optional<Point> commonForm(std::string_view v) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t n = v.size();
    // The length is tested first, as the indexes counted back from the end would otherwise wrap.
    if (n < 4 || !digit(v[n - 1]) || !digit(v[n - 2]) || !digit(v[n - 3]) || !digit(v[n - 4]))
        return std::nullopt;
    int year =
        (v[n - 4] - '0') * 1000 + (v[n - 3] - '0') * 100 + (v[n - 2] - '0') * 10 + (v[n - 1] - '0');
    if (year < 1) return std::nullopt;
    if (n == 4) return Point{year, 0};
    // From here the month fills the three places before the blank: in "12 JAN 1900", n is 11, the
    // month starts at 3 and the day is the first 2 characters.
    if (n < 8 || v[n - 5] != ' ') return std::nullopt;
    int month = monthIn(v.substr(n - 8, 3), gregorianMonths);
    if (month == 0) return std::nullopt;
    if (n == 8) return Point{year, month};
    if (v[n - 9] != ' ') return std::nullopt;
    std::string_view day = v.substr(0, n - 9);
    std::optional<int> d = number(day, 2);
    if (!d || *d < 1 || *d > 31) return std::nullopt;
    return Point{year, month};
}

}  // namespace

EventDate readEventDate(std::string_view value) {
    std::optional<Point> p = commonForm(value);
    // A refusal by commonForm is not final: extra blanks, short years and qualifiers are left to
    // parseValue.
    if (!p) p = parseValue(value);
    // The range is checked before the cast, which would otherwise change a year that does not fit
    // in 16 bits.
    if (!p || p->year < INT16_MIN || p->year > INT16_MAX) return {};
    return {static_cast<std::int16_t>(p->year), static_cast<std::uint8_t>(p->month), true};
}

}  // namespace kintaly::loader
