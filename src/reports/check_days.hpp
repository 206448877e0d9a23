#pragma once
// Dates as the checks compare them: the interval of days each can mean, a finding made only
// when it holds for every day of both.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/person_table.hpp"

namespace kintaly::reports {

inline constexpr std::int32_t openStart = model::DateValue::openStart;
inline constexpr std::int32_t openEnd = model::DateValue::openEnd;
inline constexpr double daysPerYear = 365.2425;

// The days a date can mean; none for no date or one without days.
struct Days {
    std::int32_t first = openStart, last = openEnd;
    bool known = false;
    std::string_view text;  // as written; empty when read from the checker's spans (below)
    std::uint32_t owner = 0;
    bool death = false;  // a person's death (or burial) rather than birth (or baptism)
};

// ABT, CAL and EST widen their interval by this many years on each side (a setting).
inline Days daysOf(const model::PersonTable& t, const model::Event* e, int aboutYears) {
    if (e == nullptr) return {};
    model::DateValue d = e->when();
    if (!d.hasDays()) return {};
    Days days{d.first, d.last, true, t.value(e->date)};
    if (d.kind == model::DateKind::about || d.kind == model::DateKind::calculated ||
        d.kind == model::DateKind::estimated) {
        auto widen = static_cast<std::int32_t>(aboutYears * daysPerYear);
        if (days.first != openStart) days.first -= widen;
        if (days.last != openEnd) days.last += widen;
    }
    return days;
}

// Whether every day of a is before every day of b.
inline bool surelyBefore(const Days& a, const Days& b) {
    return a.known && b.known && a.last != openEnd && b.first != openStart && a.last < b.first;
}
// Whether b is surely more than `years` after a (its earliest day past a's latest).
inline bool surelyMoreYearsAfter(const Days& a, const Days& b, double years) {
    return a.known && b.known && a.last != openEnd && b.first != openStart &&
           static_cast<double>(b.first) - a.last > years * daysPerYear;
}
// Whether b is surely fewer than `years` after a, and not before it.
inline bool surelyFewerYearsAfter(const Days& a, const Days& b, double years) {
    return a.known && b.known && a.first != openStart && b.last != openEnd &&
           static_cast<double>(b.last) - a.first < years * daysPerYear && !surelyBefore(b, a);
}
// The whole years from a to b as the dates' years give them, for the reason.
inline std::string yearsBetween(const Days& a, const Days& b) {
    long long from = a.first == openStart ? a.last : a.first;
    long long to = b.first == openStart ? b.last : b.first;
    return std::to_string(static_cast<long long>(static_cast<double>(to - from) / daysPerYear));
}

// A birth or death as 16 bytes of days, kept for every person by the persons pass.
struct Span {
    std::int32_t first = openEnd, last = openStart;  // none
};

}  // namespace kintaly::reports
