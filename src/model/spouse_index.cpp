#include "model/spouse_index.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/person_table.hpp"

namespace kintaly::model {

void noteSpouseIds(PersonTable& t, bool sequential) {
    PersonTable::SpouseIndex& x = t.spouses;
    x.sequential = sequential;
    x.byId.clear();
    if (sequential) return;
    x.byId.reserve(static_cast<std::size_t>(t.personCount));
    for (long long s = 1; s <= t.personCount; ++s)
        x.byId.emplace_back(t.personId[static_cast<std::size_t>(s)], s);
    std::sort(x.byId.begin(), x.byId.end());
}

long long spouseSlot(const PersonTable& t, double reference) {
    if (reference == 0) return 0;
    const PersonTable::SpouseIndex& x = t.spouses;
    if (x.sequential) {
        // Compared as a number first: a huge reference must not be cast to an integer.
        if (!(reference >= 1 && reference <= static_cast<double>(t.personCount))) return 0;
        long long r = static_cast<long long>(reference);
        return static_cast<double>(r) == reference ? r : 0;
    }
    auto it = std::lower_bound(x.byId.begin(), x.byId.end(), std::make_pair(reference, 0LL));
    return it != x.byId.end() && it->first == reference ? it->second : 0;
}

long long husbandOf(const PersonTable& t, long long slot) {
    std::size_t s = static_cast<std::size_t>(slot);
    if (t.literal()) return spouseSlot(t, t.husbandId[s]);
    std::uint32_t f = t.shownFamily[s];
    return f == 0 ? 0 : t.families[f - 1].husband;
}

long long wifeOf(const PersonTable& t, long long slot) {
    std::size_t s = static_cast<std::size_t>(slot);
    if (t.literal()) return spouseSlot(t, t.wifeId[s]);
    std::uint32_t f = t.shownFamily[s];
    return f == 0 ? 0 : t.families[f - 1].wife;
}

}  // namespace kintaly::model
