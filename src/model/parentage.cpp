#include "model/parentage.hpp"

#include <cstdint>
#include <vector>

namespace kintaly::model {

void linkParentage(PersonTable& t, std::size_t persons) {
    std::size_t families = t.families.size();
    // The persons whose first FAMC names each family, in file order, counted first.
    std::vector<std::uint32_t> famcStart(families + 1, 0);
    for (std::size_t s = 1; s < persons; ++s)
        if (std::uint32_t f = t.parentFamily[s]; f > 0) ++famcStart[f];
    for (std::size_t f = 0; f < families; ++f) famcStart[f + 1] += famcStart[f];
    std::vector<std::uint32_t> famcList(famcStart[families]);
    {
        std::vector<std::uint32_t> at(famcStart.begin(), famcStart.end() - 1);
        for (std::size_t s = 1; s < persons; ++s)
            if (std::uint32_t f = t.parentFamily[s]; f > 0)
                famcList[at[f - 1]++] = static_cast<std::uint32_t>(s);
    }
    // Each family's children once: a mark of the family a person was last taken for.
    std::vector<std::uint32_t> takenFor(persons, 0);
    t.childStart.assign(families + 1, 0);
    t.childList.clear();
    t.childList.reserve(t.listedChildList.size());
    for (std::size_t f = 0; f < families; ++f) {
        t.childStart[f] = static_cast<std::uint32_t>(t.childList.size());
        auto mark = static_cast<std::uint32_t>(f + 1);
        auto take = [&](std::uint32_t child) {
            if (takenFor[child] == mark) return;
            takenFor[child] = mark;
            t.childList.push_back(child);
            if (t.birthFamily[child] == 0) t.birthFamily[child] = t.parentFamily[child];
            if (t.birthFamily[child] == 0) t.birthFamily[child] = mark;
        };
        for (std::uint32_t child : t.listedChildrenOf(f)) take(child);
        for (std::uint32_t i = famcStart[f]; i < famcStart[f + 1]; ++i) take(famcList[i]);
    }
    t.childStart[families] = static_cast<std::uint32_t>(t.childList.size());
}

}  // namespace kintaly::model
