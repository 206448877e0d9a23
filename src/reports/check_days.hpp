#pragma once
// Dates as the checks compare them: the interval of days each can mean, a finding made only
// when it holds for every day of both.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/ages.hpp"
#include "model/person_table.hpp"
#include "reports/check_kinds.hpp"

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
// Whether at least `years` whole calendar years lie from day a to day b. Whole years of days
// differ from their mean length by under 3 days, so the calendar is asked only near the edge.
inline bool atLeastYears(std::int32_t a, std::int32_t b, double years) {
    double days = static_cast<double>(b) - a, edge = years * daysPerYear;
    if (days > edge + 3) return true;
    if (days < edge - 3) return false;
    return static_cast<double>(model::completedYears(a, b)) >= years;
}
// Whether b is surely more than `years` whole calendar years after a: its earliest day past the
// anniversary after a's latest.
inline bool surelyMoreYearsAfter(const Days& a, const Days& b, double years) {
    return a.known && b.known && a.last != openEnd && b.first != openStart && b.first >= a.last &&
           atLeastYears(a.last, b.first, std::floor(years) + 1);
}
// Whether b is surely fewer than `years` whole calendar years after a, and not before it.
inline bool surelyFewerYearsAfter(const Days& a, const Days& b, double years) {
    return a.known && b.known && a.first != openStart && b.last != openEnd &&
           !atLeastYears(a.first, b.last, std::ceil(years)) && !surelyBefore(b, a);
}
// Whether a parent born `parent` was surely of an age no one has a child at when the child was
// born: under the kind's low bound or over its threshold (impossibleMotherAge or
// impossibleFatherAge), unless the kind is off. The statistics leave these ages out.
inline bool impossibleParentAge(const Days& parent, const Days& child, CheckKind kind,
                                const CheckSettings& settings) {
    auto k = static_cast<std::size_t>(kind);
    if (settings.off[k]) return false;
    return surelyFewerYearsAfter(parent, child, settings.low[k]) ||
           surelyMoreYearsAfter(parent, child, settings.threshold[k]);
}

// Whether a person's age at death is one the checks call impossible (impossible-age), unless
// the kind is off. The statistics leave these ages out.
inline bool impossibleAgeAtDeath(const model::PersonTable& t, const model::Event* born,
                                 const model::Event* died, const CheckSettings& settings) {
    auto k = static_cast<std::size_t>(CheckKind::impossibleAge);
    return !settings.off[k] &&
           surelyMoreYearsAfter(daysOf(t, born, settings.aboutYears),
                                daysOf(t, died, settings.aboutYears), settings.threshold[k]);
}

// The age from a to b for the reason, as every screen gives it ("99", "81 or 82", "about 80").
inline std::string ageText(const Days& a, const Days& b) {
    // An open end (BEF, AFT) is taken at the bound the date has.
    auto closed = [](const Days& d) {
        std::int32_t first = d.first == openStart ? d.last : d.first;
        std::int32_t last = d.last == openEnd ? d.first : d.last;
        return model::DateValue{first, last, {}, model::DateKind::exact, {}};
    };
    model::DateValue from = closed(a), to = closed(b);
    model::Age age = model::ageBetween(from, to);
    if (age.known && !age.negative && age.least != age.most && age.most > age.least + 1)
        return "about " + std::to_string((age.least + age.most) / 2);
    std::string text = model::ageText(age);
    return text.empty() ? "0" : text;
}

// A birth or death as 16 bytes of days, kept for every person by the persons pass.
struct Span {
    std::int32_t first = openEnd, last = openStart;  // none
};

}  // namespace kintaly::reports
