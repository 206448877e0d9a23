/*
 * Sorts persons into living, unknown and neither from recorded deaths and birth ranges, then
 * blanks the table's data about those to be kept private. livingState makes two flag lists by
 * slot, keptPrivate merges them with the restricted persons, and keepPrivate takes such a list and
 * overwrites the table in place. Because the last step erases dates and birth ranges, the flags
 * have to be worked out before it runs.
 */
#include "model/living.hpp"

#include <algorithm>

#include "model/birth_range.hpp"
#include "model/calendars.hpp"

namespace kintaly::model {

LivingState livingState(const PersonTable& t, std::int32_t today,
                        const std::vector<BirthRange>& ranges) {
    auto slots = static_cast<std::size_t>(std::max<long long>(t.slotCount(), 1));
    LivingState out{std::vector<bool>(slots), std::vector<bool>(slots)};
    if (!t.linked()) return out;
    // 110 years before today (29 February counts as the 28th).
    GregorianDate now = gregorianDateOf(today);
    // The day is clamped because the year 110 back need not be a leap year: 29 February 2024 gives
    // 28 February 1914.
    auto cutoff = static_cast<std::int32_t>(
        gregorianJdn(now.year - 110, now.month, now.month == 2 && now.day == 29 ? 28 : now.day));
    long long persons = std::min<long long>(t.personTotal + 1, t.slotCount());
    for (long long slot = 1; slot < persons; ++slot) {
        auto s = static_cast<std::size_t>(slot);
        if (t.deathRecorded[s]) continue;
        BirthRange r = s < ranges.size() ? ranges[s] : BirthRange{};
        if (r.unknown()) {
            out.unknown[s] = true;
        } else {
            // The comparison is strict: a range ending exactly on the cutoff day leaves both flags
            // false, one ending a day later counts as living.
            out.living[s] = r.to > cutoff;
        }
    }
    return out;
}

std::vector<bool> keptPrivate(const PersonTable& t, const LivingState& state) {
    std::vector<bool> kept = state.living;
    for (std::size_t s = 0; s < kept.size() && s < state.unknown.size(); ++s)
        if (state.unknown[s]) kept[s] = true;
    // A restricted person is kept private even with a recorded death, which livingState flags in
    // neither list.
    for (std::uint32_t s : t.restrictedPersons)
        if (s < kept.size()) kept[s] = true;
    return kept;
}

std::vector<bool> probablyLiving(const PersonTable& t, std::int32_t today) {
    return keptPrivate(t, livingState(t, today, birthRanges(t, RangeSettings{})));
}

void keepPrivate(PersonTable& t, const std::vector<bool>& living) {
    // Only the tag survives. Events are emptied rather than removed, so the start offsets and
    // counts of other persons and families stay valid.
    auto blank = [](Event& e) { e = Event{TextRef{}, TextRef{}, 0, 0, {}, e.tag, DateKind::none}; };
    // The TYPE, value, AGE, CAUS and STAT of events [from, to) go with their dates.
    auto blankDetails = [](std::vector<PersonTable::EventDetail>& details, std::size_t from,
                           std::size_t to) {
        // The binary search relies on the details being ordered by event number.
        auto at = std::partition_point(details.begin(), details.end(),
                                       [from](const auto& d) { return d.event < from; });
        for (; at != details.end() && at->event < to; ++at) at->text = {};
    };
    long long slots = std::min<long long>(t.slotCount(), static_cast<long long>(living.size()));
    t.privateCount = 0;
    for (long long slot = 1; slot < slots; ++slot) {
        auto s = static_cast<std::size_t>(slot);
        if (!living[s]) continue;
        ++t.privateCount;
        if (s < t.birthRanges.size()) t.birthRanges[s] = {};
        blankDetails(t.personEventDetails, t.personEventStart[s],
                     t.personEventStart[s] + t.eventsOf(slot).size());
        std::string surname(t.surnameValueOf(slot));
        t.nameValue[s] = t.text.add("Living /" + surname + "/");
        // The offsets follow the text just built: "Living" is the first 6 characters and the
        // surname starts after the 8 of "Living /", so "Living /Rossi/" yields part(8, 5).
        t.setNameParts(slot, t.nameValue[s].part(0, 6), t.nameValue[s].part(8, surname.size()));
        for (std::uint32_t i = t.personEventStart[s];
             i < t.personEventStart[s] + t.eventsOf(slot).size(); ++i)
            blank(t.personEvents[i]);
        t.burialEvent[s] = {};  // the birth and death dates are their events'
        t.birthRegion[s] = t.deathRegion[s] = 0;
        for (std::uint32_t f : t.spouseFamiliesOf(slot)) {
            PersonTable::Family& family = t.families[f];
            family.marriage = {};
            for (std::size_t i = family.eventStart;
                 i < family.eventStart + t.eventsOfFamily(f).size(); ++i)
                blank(t.familyEvents[i]);
            blankDetails(t.familyEventDetails, family.eventStart,
                         family.eventStart + t.eventsOfFamily(f).size());
        }
    }
    std::erase_if(t.personNotes, [&](const PersonTable::PersonNotes& n) {
        return n.slot < living.size() && living[n.slot];
    });
    // The owner is a family index for a marriage date and a person slot otherwise; one private
    // spouse is enough to drop a marriage date.
    std::erase_if(t.unreadDates, [&](const PersonTable::UnreadDate& u) {
        if (u.event == PersonTable::DateOf::marriage) {
            const PersonTable::Family& f = t.families[u.owner];
            return (f.husband < living.size() && living[f.husband]) ||
                   (f.wife < living.size() && living[f.wife]);
        }
        return u.owner < living.size() && living[u.owner];
    });
    t.masked = living;
    t.keptPrivate = true;
}

}  // namespace kintaly::model
