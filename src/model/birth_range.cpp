#include "model/birth_range.hpp"

#include <algorithm>
#include <tuple>

#include "text/parallel_tasks.hpp"

namespace kintaly::model {

namespace {

constexpr std::int32_t openStart = DateValue::openStart, openEnd = DateValue::openEnd;

std::int64_t daysOfYears(int years) {
    return static_cast<std::int64_t>(years) * 36525 / 100;
}

// A bound moved by some days; an open bound stays open.
std::int32_t moved(std::int32_t bound, std::int64_t days) {
    if (bound == openStart || bound == openEnd) return bound;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(bound + days, openStart + 1LL, openEnd - 1LL));
}

}  // namespace

std::vector<BirthRange> birthRanges(const PersonTable& t, const RangeSettings& settings, int rounds,
                                    unsigned threads) {
    auto slots = static_cast<std::size_t>(std::max<long long>(t.slotCount(), 1));
    std::vector<BirthRange> range(slots);
    std::vector<std::uint8_t> dated(slots);
    if (!t.linked()) return range;
    auto persons = static_cast<std::size_t>(std::min<long long>(t.personTotal + 1, t.slotCount()));
    std::int64_t oldest = daysOfYears(settings.oldest);
    // Each person's own events, apart from everyone else's.
    auto own = [&](std::size_t s) {
        auto slot = static_cast<long long>(s);
        if (const Event* e = t.personEvent(t.birthDateAt, slot); e && e->when().hasDays()) {
            range[s] = {e->first, e->last};
            dated[s] = 1;
            return;
        }
        // Born before each of their own events, and at most `oldest` years before it.
        BirthRange& r = range[s];
        auto before = [&](const Event& e) {
            DateValue d = e.when();
            if (!d.hasDays() || t.denies(e)) return;
            if (d.last != openEnd) r.to = std::min(r.to, d.last);
            if (d.first != openStart) r.from = std::max(r.from, moved(d.first, -oldest));
        };
        for (const Event& e : t.eventsOf(slot)) before(e);
        for (std::uint32_t f : t.spouseFamiliesOf(slot))
            for (const Event& e : t.eventsOfFamily(f)) before(e);
        if (r.from > r.to) r = {};  // dates that contradict each other say nothing
    };
    text::eachRange(persons > 1 ? persons - 1 : 0, text::threadsWorthFor(persons, threads),
                    [&](std::size_t, std::size_t from, std::size_t to) {
                        for (std::size_t s = from + 1; s < to + 1; ++s) own(s);
                    });
    // Narrows a person's range to [from, to], unless the birth is dated or nothing would be left.
    // A bound moves only by a year or more (or from open): relatives whose dates nearly
    // contradict each other would otherwise narrow each other by days, round after round.
    // The families to visit next: those of a person whose range moved.
    std::vector<std::uint8_t> queued(t.families.size());
    std::vector<std::uint32_t> next;
    auto queue = [&](std::uint32_t f) {
        if (!queued[f]) {
            queued[f] = 1;
            next.push_back(f);
        }
    };
    constexpr std::int32_t step = 365;
    auto narrow = [&](std::uint32_t s, std::int32_t from, std::int32_t to) {
        if (s == 0 || s >= persons || dated[s]) return;
        BirthRange& r = range[s];
        std::int32_t f = std::max(r.from, from), l = std::min(r.to, to);
        if (f > l) return;
        bool earlier = f != r.from && (r.from == openStart || f - r.from >= step);
        bool later = l != r.to && (r.to == openEnd || r.to - l >= step);
        if (!earlier && !later) return;
        if (earlier) r.from = f;
        if (later) r.to = l;
        for (std::uint32_t g : t.spouseFamiliesOf(s)) queue(g);
        for (const ParentLink& link : t.parentLinksOf(s)) queue(link.family);
    };
    std::int64_t motherLeast = daysOfYears(settings.motherLeast),
                 motherMost = daysOfYears(settings.motherMost),
                 fatherLeast = daysOfYears(settings.fatherLeast),
                 fatherMost = daysOfYears(settings.fatherMost),
                 spouses = daysOfYears(settings.spouses), siblings = daysOfYears(settings.siblings);
    auto family = [&](std::size_t f) {
        const PersonTable::Family& fam = t.families[f];
        std::uint32_t h = fam.husband, w = fam.wife;
        if (h && w && h < persons && w < persons) {
            narrow(h, moved(range[w].from, -spouses), moved(range[w].to, spouses));
            narrow(w, moved(range[h].from, -spouses), moved(range[h].to, spouses));
        }
        std::int32_t latestFrom = openStart, earliestTo = openEnd;
        t.eachBloodChild(f, [&](std::uint32_t c) {
            if (c >= persons) return;
            for (auto [parent, least, most] :
                 {std::tuple{w, motherLeast, motherMost}, std::tuple{h, fatherLeast, fatherMost}}) {
                if (parent == 0 || parent >= persons || parent == c) continue;
                narrow(c, moved(range[parent].from, least), moved(range[parent].to, most));
                narrow(parent, moved(range[c].from, -most), moved(range[c].to, -least));
            }
            latestFrom = std::max(latestFrom, range[c].from);
            earliestTo = std::min(earliestTo, range[c].to);
        });
        if (latestFrom == openStart && earliestTo == openEnd) return;
        t.eachBloodChild(f, [&](std::uint32_t c) {
            narrow(c, moved(latestFrom, -siblings), moved(earliestTo, siblings));
        });
    };
    // Only families with someone undated can narrow anything: found once.
    std::vector<std::uint32_t> active;
    for (std::size_t f = 0; f < t.families.size(); ++f) {
        const PersonTable::Family& fam = t.families[f];
        bool undated = (fam.husband && fam.husband < persons && !dated[fam.husband]) ||
                       (fam.wife && fam.wife < persons && !dated[fam.wife]);
        if (!undated)
            t.eachBloodChild(f, [&](std::uint32_t c) { undated |= c < persons && !dated[c]; });
        if (undated) active.push_back(static_cast<std::uint32_t>(f));
    }
    // Sweeps forward and back over the families to visit, each sweep visiting those whose
    // members moved in the one before.
    std::vector<std::uint32_t> work = std::move(active);
    for (int sweep = 0; sweep < 2 * rounds && !work.empty(); ++sweep) {
        next.clear();
        if (sweep % 2 == 0) {
            for (std::uint32_t f : work) queued[f] = 0, family(f);
        } else {
            for (auto f = work.rbegin(); f != work.rend(); ++f) queued[*f] = 0, family(*f);
        }
        std::sort(next.begin(), next.end());
        work.swap(next);
    }
    return range;
}

}  // namespace kintaly::model
