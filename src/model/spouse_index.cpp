/*
 * Turns a person number into a slot, directly when the two coincide, otherwise by binary search in
 * a list that noteSpouseIds must first build from the loaded persons.
 */
#include "model/spouse_index.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/person_table.hpp"

namespace kintaly::model {

void noteSpouseIds(PersonTable& t, bool sequential) {
    ClassicColumns::SpouseIndex& x = t.classic.spouses;
    x.sequential = sequential;
    x.byId.clear();
    if (sequential) return;
    x.byId.reserve(static_cast<std::size_t>(t.personCount));
    for (long long s = 1; s <= t.personCount; ++s)
        x.byId.emplace_back(t.classic.personId[static_cast<std::size_t>(s)], s);
    std::sort(x.byId.begin(), x.byId.end());
}

long long spouseSlot(const PersonTable& t, double reference) {
    // A person whose own number is 0 is indexed too, but this return keeps it from being matched.
    if (reference == 0) return 0;
    const ClassicColumns::SpouseIndex& x = t.classic.spouses;
    if (x.sequential) {
        // Compared as a number first: a huge reference must not be cast to an integer.
        if (!(reference >= 1 && reference <= static_cast<double>(t.personCount))) return 0;
        long long r = static_cast<long long>(reference);
        // A fraction names nobody: 2.5 is cut to 2, which differs from 2.5, so the result is 0.
        return static_cast<double>(r) == reference ? r : 0;
    }
    // Slots start at 1, so slot 0 sorts before them: with (7, 3) and (7, 9) stored, 7 finds slot
    // 3.
    auto it = std::lower_bound(x.byId.begin(), x.byId.end(), std::make_pair(reference, 0LL));
    return it != x.byId.end() && it->first == reference ? it->second : 0;
}

long long husbandOf(const PersonTable& t, long long slot) {
    return t.fields->husband(t, slot);
}

long long wifeOf(const PersonTable& t, long long slot) {
    return t.fields->wife(t, slot);
}

}  // namespace kintaly::model
