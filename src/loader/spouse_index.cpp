#include "loader/spouse_index.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "loader/person_table.hpp"

namespace kintaly::loader {

namespace {

struct SpouseIndex {
    bool sequential = false;  // personId k in slot k for every person: the number is the slot
    bool built = false;
    std::vector<std::pair<double, long long>> byId;  // sorted by id, then slot
};

SpouseIndex& index() {
    static SpouseIndex theIndex;
    return theIndex;
}

}  // namespace

void forgetSpouses() {
    index() = SpouseIndex{};
}

void noteSpouseIds(bool sequential) {
    index().sequential = sequential;
}

long long spouseSlot(double reference) {
    const PersonTable& t = table();
    if (reference == 0) return 0;
    SpouseIndex& x = index();
    if (x.sequential) {
        // Compared as a number first: a huge reference must not be cast to an integer.
        if (!(reference >= 1 && reference <= static_cast<double>(t.personCount))) return 0;
        long long r = static_cast<long long>(reference);
        return static_cast<double>(r) == reference ? r : 0;
    }
    if (!x.built) {  // built on first use, so loading stays one pass
        x.byId.clear();
        x.byId.reserve(static_cast<std::size_t>(t.personCount));
        for (long long s = 1; s <= t.personCount; ++s)
            x.byId.emplace_back(t.personId[static_cast<std::size_t>(s)], s);
        std::sort(x.byId.begin(), x.byId.end());
        x.built = true;
    }
    auto it = std::lower_bound(x.byId.begin(), x.byId.end(), std::make_pair(reference, 0LL));
    return it != x.byId.end() && it->first == reference ? it->second : 0;
}

long long husbandOf(const PersonTable& t, long long slot) {
    std::size_t s = static_cast<std::size_t>(slot);
    return t.literal() ? spouseSlot(t.husbandId[s]) : t.husbandSlot[s];
}

long long wifeOf(const PersonTable& t, long long slot) {
    std::size_t s = static_cast<std::size_t>(slot);
    return t.literal() ? spouseSlot(t.wifeId[s]) : t.wifeSlot[s];
}

}  // namespace kintaly::loader
