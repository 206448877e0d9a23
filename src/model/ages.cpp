/*
 * Turns two dates, each a span of possible days, into an age with the least and most completed
 * years the spans allow. completedYears counts on Gregorian dates, ageBetween applies it to
 * opposite ends of the spans, and ageText words the result by how far least and most lie apart.
 */
#include "model/ages.hpp"

#include <algorithm>

#include "model/calendars.hpp"

namespace kintaly::model {

long long completedYears(long long fromJdn, long long toJdn) {
    GregorianDate a = gregorianDateOf(fromJdn), b = gregorianDateOf(toJdn);
    long long years = b.year - a.year;
    // From 10 May 1900 to 9 May 1981 the years differ by 81, but the anniversary is a day off: 80.
    if (b.month < a.month || (b.month == a.month && b.day < a.day)) --years;
    return years;
}

namespace {

bool bounded(const DateValue& d) {
    return d.hasDays() && d.first != DateValue::openStart && d.last != DateValue::openEnd;
}

}  // namespace

Age ageBetween(const DateValue& from, const DateValue& to) {
    Age age;
    auto rough = [](const DateValue& d) {
        return d.kind == DateKind::about || d.kind == DateKind::calculated ||
               d.kind == DateKind::estimated;
    };
    age.approximate = rough(from) || rough(to);
    bool years = from.reported.known && to.reported.known;
    long long difference = years ? to.reported.year - from.reported.year : 0;
    if (!bounded(from) || !bounded(to)) {
        // BEF, AFT or a date without days: only the years say anything, and only roughly.
        if (!years) return age;
        age.known = true;
        age.negative = difference < 0;
        age.least = difference - 1;
        age.most = difference + 1;
        age.years = difference;
        return age;
    }
    age.known = true;
    if (to.last < from.first) {
        age.negative = true;
        // The extra 1 keeps a date one day too early from reading as age 0: it gives -1.
        age.least = age.most = age.years = -completedYears(to.last, from.first) - 1;
        return age;
    }
    // Where the spans overlap both dates may be the same day, so the least is 0.
    age.least = to.first >= from.last ? completedYears(from.last, to.first) : 0;
    age.most = completedYears(from.first, to.last);
    // Spans of the whole years 1900 and 1980 give least 79, most 80 and the figure 80.
    age.years = years ? std::clamp(difference, age.least, age.most) : age.least;
    return age;
}

Age ageBetween(const Event* from, const Event* to) {
    if (!from || !to) return {};
    return ageBetween(from->when(), to->when());
}

std::string ageText(const Age& age) {
    if (!age.known || age.negative) return {};
    if (age.approximate) return "about " + std::to_string(age.years);
    if (age.least == age.most) return std::to_string(age.least);
    if (age.most == age.least + 1)
        return std::to_string(age.least) + " or " + std::to_string(age.most);
    return "about " + std::to_string(age.years);
}

}  // namespace kintaly::model
