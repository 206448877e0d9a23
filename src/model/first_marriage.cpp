#include "model/first_marriage.hpp"

#include <algorithm>
#include <cstdint>

#include "model/person_table.hpp"

namespace kintaly::model {

namespace {

// Where a family's marriage stands: its first day, or its last for a date with no first; after
// every dated one without a date.
std::int64_t marriageDay(const PersonTable& t, std::size_t f) {
    const PersonTable::Family& family = t.families[f];
    if (family.marriageAt == 0) return INT64_MAX;
    DateValue d = t.familyEvents[family.marriageAt - 1].when();
    if (!d.hasDays()) return INT64_MAX;
    return d.first != DateValue::openStart ? d.first : d.last;
}

}  // namespace

void markFirstMarriages(PersonTable& t) {
    Column<std::uint32_t>& first = t.shownFamily;
    // The day of the family kept is asked again rather than kept beside it: a column of it
    // would be the load's peak of memory.
    auto offer = [&](std::uint32_t spouse, std::size_t f, std::int64_t day) {
        if (spouse == 0 || spouse >= first.size()) return;
        std::uint32_t& best = first[spouse];
        if (best == 0) {
            best = static_cast<std::uint32_t>(f + 1);
            return;
        }
        std::int64_t kept = marriageDay(t, best - 1);
        if (day < kept || (day == kept && f + 1 < best)) best = static_cast<std::uint32_t>(f + 1);
    };
    // A spouse by either side's link: the family's HUSB or WIFE, or the person's FAMS.
    for (std::size_t f = 0; f < t.families.size(); ++f) {
        std::int64_t day = marriageDay(t, f);
        offer(t.families[f].husband, f, day);
        offer(t.families[f].wife, f, day);
    }
    for (long long s = 1; s < t.slotCount(); ++s)
        for (std::uint32_t f : t.spouseFamiliesOf(s))
            if (f < t.families.size()) offer(static_cast<std::uint32_t>(s), f, marriageDay(t, f));
}

}  // namespace kintaly::model
