#include "model/parentage.hpp"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kintaly::model {

const PedigreeWords& pedigreeWords(Pedigree kind) {
    static constexpr PedigreeWords words[] = {
        {"", ""},
        {"adoptive ", "adopted"},
        {"foster ", "foster child"},
        {"sealing ", "sealed"},
        {"other ", "other link"},
    };
    return words[static_cast<std::size_t>(kind)];
}

std::string_view linkStatusNote(LinkStatus status) {
    static constexpr std::string_view notes[] = {"", " (challenged)", " (disproven)", " (proven)"};
    return notes[static_cast<std::size_t>(status)];
}

void linkParentage(PersonTable& t, std::size_t persons, std::vector<WrittenLink> famc,
                   std::vector<WrittenLink> chilNotes) {
    std::size_t families = t.families.size();
    t.parentLinks.clear();
    t.parentLinkStart.assign(persons + 1, 0);
    {
        // The CHIL links by person: their families in family order (CHIL lists are by family).
        std::vector<std::uint32_t> chilStart(persons + 1, 0);
        for (std::uint32_t c : t.listedChildList) ++chilStart[c];
        std::uint32_t sum = 0;
        for (std::uint32_t& s : chilStart) sum += std::exchange(s, sum);
        std::vector<std::uint32_t> chilFamily(sum);
        {
            std::vector<std::uint32_t> at(chilStart.begin(), chilStart.end() - 1);
            for (std::size_t f = 0; f < families; ++f)
                for (std::uint32_t c : t.listedChildrenOf(f))
                    chilFamily[at[c]++] = static_cast<std::uint32_t>(f);
        }
        // The few CHIL links with a PEDI or STAT, by person and family.
        std::unordered_map<std::uint64_t, const WrittenLink*> noted;
        for (const WrittenLink& l : chilNotes)
            noted.emplace(static_cast<std::uint64_t>(l.person) << 32 | l.family, &l);
        // One link for each person and family: a mark of the person a family was last linked to.
        t.parentLinks.reserve(famc.size() + chilFamily.size());
        std::vector<std::uint32_t> lastPerson(families, 0), linkAt(families, 0);
        std::vector<std::uint8_t> kindGiven;
        kindGiven.reserve(famc.size() + chilFamily.size());
        auto take = [&](std::size_t p, const WrittenLink& l, bool byFamc) {
            if (lastPerson[l.family] == p) {
                std::uint32_t k = linkAt[l.family];
                ParentLink& link = t.parentLinks[k];
                if (!kindGiven[k] && l.kindGiven) {
                    link.kind = l.kind;
                    kindGiven[k] = 1;
                }
                if (link.status == LinkStatus::none) link.status = l.status;
                (byFamc ? link.byFamc : link.byChil) = true;
                return;
            }
            lastPerson[l.family] = static_cast<std::uint32_t>(p);
            linkAt[l.family] = static_cast<std::uint32_t>(t.parentLinks.size());
            t.parentLinks.push_back({l.family, l.kind, l.status, byFamc, !byFamc});
            kindGiven.push_back(l.kindGiven ? 1 : 0);
        };
        // FAMC links come by person in file order: each person's first, then their CHIL ones.
        std::size_t next = 0;
        for (std::size_t p = 1; p < persons; ++p) {
            t.parentLinkStart[p] = static_cast<std::uint32_t>(t.parentLinks.size());
            for (; next < famc.size() && famc[next].person == p; ++next) take(p, famc[next], true);
            for (std::uint32_t i = chilStart[p]; i < chilStart[p + 1]; ++i) {
                WrittenLink l{static_cast<std::uint32_t>(p), chilFamily[i]};
                if (!noted.empty())
                    if (auto at = noted.find(static_cast<std::uint64_t>(p) << 32 | l.family);
                        at != noted.end())
                        l = *at->second;
                take(p, l, false);
            }
        }
        t.parentLinkStart[persons] = static_cast<std::uint32_t>(t.parentLinks.size());
    }
    // The links as written are no longer needed: their memory goes back before the next step.
    std::vector<WrittenLink>().swap(famc);
    t.parentLinks.shrink_to_fit();
    for (std::size_t p = 1; p < persons; ++p)
        for (const ParentLink& link : t.parentLinksOf(static_cast<long long>(p)))
            if (link.blood()) {
                t.birthFamily[p] = link.family + 1;
                break;
            }

    // The links by family, persons in file order within each.
    std::vector<std::uint32_t> byFamily(families + 1, 0), bucket(t.parentLinks.size());
    for (const ParentLink& link : t.parentLinks) ++byFamily[link.family];
    std::uint32_t sum = 0;
    for (std::uint32_t& s : byFamily) sum += std::exchange(s, sum);
    {
        std::vector<std::uint32_t> at(byFamily.begin(), byFamily.end() - 1);
        for (std::uint32_t k = 0; k < t.parentLinks.size(); ++k)
            bucket[at[t.parentLinks[k].family]++] = k;
    }
    std::vector<std::uint32_t> personOfLink(t.parentLinks.size());
    for (std::size_t p = 1; p < persons; ++p)
        for (std::uint32_t k = t.parentLinkStart[p]; k < t.parentLinkStart[p + 1]; ++k)
            personOfLink[k] = static_cast<std::uint32_t>(p);
    // Each family's CHIL children once, then those linked by FAMC alone.
    std::vector<std::uint32_t> takenFor(persons, 0), linkOf(persons, 0);
    t.childStart.assign(families + 1, 0);
    t.childList.clear();
    t.childLinks.clear();
    t.childList.reserve(t.parentLinks.size());
    t.childLinks.reserve(t.parentLinks.size());
    for (std::size_t f = 0; f < families; ++f) {
        t.childStart[f] = static_cast<std::uint32_t>(t.childList.size());
        auto mark = static_cast<std::uint32_t>(f + 1);
        for (std::uint32_t i = byFamily[f]; i < byFamily[f + 1]; ++i)
            linkOf[personOfLink[bucket[i]]] = bucket[i];
        auto take = [&](std::uint32_t child) {
            if (takenFor[child] == mark) return;
            takenFor[child] = mark;
            t.childList.push_back(child);
            t.childLinks.push_back(linkOf[child]);
        };
        for (std::uint32_t child : t.listedChildrenOf(f)) take(child);
        for (std::uint32_t i = byFamily[f]; i < byFamily[f + 1]; ++i)
            if (!t.parentLinks[bucket[i]].byChil) take(personOfLink[bucket[i]]);
    }
    t.childStart[families] = static_cast<std::uint32_t>(t.childList.size());
}

}  // namespace kintaly::model
