#include "model/living.hpp"

#include <algorithm>

#include "model/calendars.hpp"
#include "model/kinship.hpp"

namespace kintaly::model {

std::vector<bool> probablyLiving(const PersonTable& t, std::int32_t today) {
    std::vector<bool> living(static_cast<std::size_t>(std::max<long long>(t.slotCount(), 1)));
    if (t.literal()) return living;
    // 110 years before today (29 February counts as the 28th).
    GregorianDate now = gregorianDateOf(today);
    auto cutoff = static_cast<std::int32_t>(
        gregorianJdn(now.year - 110, now.month, now.month == 2 && now.day == 29 ? 28 : now.day));
    auto latestDay = [](const DateValue& v) { return v.hasDays() ? v.last : DateValue::openEnd; };
    auto ownEarliest = [&](std::size_t s) -> std::int32_t {
        if (const Event* e = t.personEvent(t.birthDateAt, static_cast<long long>(s)))
            if (e->when().hasDays()) return latestDay(e->when());
        std::int32_t earliest = DateValue::openEnd;
        // A NO line's range says when the event did not happen, not when the person lived.
        for (const Event& e : t.eventsOf(static_cast<long long>(s)))
            if (!t.denies(e)) earliest = std::min(earliest, latestDay(e.when()));
        for (std::uint32_t f : t.spouseFamiliesOf(static_cast<long long>(s)))
            for (const Event& e : t.eventsOfFamily(f))
                if (!t.denies(e)) earliest = std::min(earliest, latestDay(e.when()));
        return earliest;
    };
    // With no date of their own, the latest birth their nearest dated relatives allow: a child's
    // birth less 15 years, a parent's birth plus 60 or death plus 1, a spouse's or a sibling's
    // birth plus 40.
    auto relativeDay = [&](std::uint32_t r, const Column<std::uint32_t>& column) {
        const Event* e = t.personEvent(column, r);
        return e ? latestDay(e->when()) : DateValue::openEnd;
    };
    // openStart: not found yet (no latest day is openStart).
    std::vector<std::int32_t> familyBirth(t.families.size(), DateValue::openStart);
    auto siblingsBirth = [&](std::size_t f) {
        if (familyBirth[f] == DateValue::openStart) {
            std::int32_t day = DateValue::openEnd;
            for (std::uint32_t q : t.childrenOf(f))
                day = std::min(day, relativeDay(q, t.birthDateAt));
            familyBirth[f] = day;
        }
        return familyBirth[f];
    };
    auto byRelatives = [&](long long slot) {
        std::int64_t latest = DateValue::openEnd;
        auto allow = [&](std::int32_t day, std::int64_t years) {
            if (day != DateValue::openEnd)
                latest = std::min<std::int64_t>(latest, day + years * 36525 / 100);
        };
        for (std::uint32_t c : childrenOfPerson(t, slot)) allow(relativeDay(c, t.birthDateAt), -15);
        Parents p = parentsOf(t, slot);
        for (std::uint32_t q : {p.father, p.mother}) {
            if (q == 0) continue;
            allow(relativeDay(q, t.birthDateAt), 60);
            allow(relativeDay(q, t.deathDateAt), 1);
        }
        for (std::uint32_t q : spousesOf(t, slot)) allow(relativeDay(q, t.birthDateAt), 40);
        // The person's own birth allows nothing here (it has no day), so the family's earliest
        // birth serves every sibling, found once per family.
        if (std::uint32_t f = t.birthFamily[static_cast<std::size_t>(slot)]; f > 0)
            allow(siblingsBirth(f - 1), 40);
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(latest, INT32_MIN, DateValue::openEnd));
    };
    long long slots = t.slotCount();
    for (long long slot = 1; slot <= t.personTotal && slot < slots; ++slot) {
        auto s = static_cast<std::size_t>(slot);
        if (t.deathRecorded[s]) continue;
        std::int32_t earliest = ownEarliest(s);
        if (earliest == DateValue::openEnd) earliest = byRelatives(slot);
        living[s] = earliest == DateValue::openEnd || earliest > cutoff;
    }
    return living;
}

void keepPrivate(PersonTable& t, const std::vector<bool>& living) {
    TextRef word = t.text.add("Living");
    auto blank = [](Event& e) { e = Event{TextRef{}, TextRef{}, 0, 0, {}, e.tag, DateKind::none}; };
    long long slots = std::min<long long>(t.slotCount(), static_cast<long long>(living.size()));
    for (long long slot = 1; slot < slots; ++slot) {
        auto s = static_cast<std::size_t>(slot);
        if (!living[s]) continue;
        t.givenValue[s] = word;
        std::string whole = "Living /" + std::string(t.surnameValueOf(slot)) + "/";
        t.nameValue[s] = t.text.add(whole);
        t.surnameValue[s] = t.nameValue[s].part(8, t.surnameValueOf(slot).size());
        for (std::uint32_t i = t.personEventStart[s];
             i < t.personEventStart[s] + t.eventsOf(slot).size(); ++i)
            blank(t.personEvents[i]);
        t.birthEvent[s] = t.deathEvent[s] = t.burialEvent[s] = {};
        t.birthRegion[s] = t.deathRegion[s] = 0;
        for (std::uint32_t f : t.spouseFamiliesOf(slot)) {
            PersonTable::Family& family = t.families[f];
            family.marriage = {};
            for (std::size_t i = family.eventStart;
                 i < family.eventStart + t.eventsOfFamily(f).size(); ++i)
                blank(t.familyEvents[i]);
        }
    }
    std::erase_if(t.unreadDates, [&](const PersonTable::UnreadDate& u) {
        if (u.event == PersonTable::DateOf::marriage) {
            const PersonTable::Family& f = t.families[u.owner];
            return (f.husband < living.size() && living[f.husband]) ||
                   (f.wife < living.size() && living[f.wife]);
        }
        return u.owner < living.size() && living[u.owner];
    });
    t.keptPrivate = true;
}

}  // namespace kintaly::model
