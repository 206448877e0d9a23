#include "model/parentage.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/parallel_tasks.hpp"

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

namespace {

// What one owner (a person, a family) has taken so far, by key: looked up among the few taken,
// or in a hash once there are many, so that a huge family stays linear.
class TakenOnce {
  public:
    void clear() {
        few_.clear();
        if (!many_.empty()) many_.clear();
    }
    // The value kept with `key`, or null.
    std::uint32_t* find(std::uint32_t key) {
        if (!many_.empty()) {
            auto at = many_.find(key);
            return at == many_.end() ? nullptr : &at->second;
        }
        for (auto& [k, value] : few_)
            if (k == key) return &value;
        return nullptr;
    }
    void add(std::uint32_t key, std::uint32_t value) {
        if (many_.empty() && few_.size() < 16) {
            few_.emplace_back(key, value);
            return;
        }
        if (many_.empty()) many_.insert(few_.begin(), few_.end());
        many_.emplace(key, value);
    }

  private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> few_;
    std::unordered_map<std::uint32_t, std::uint32_t> many_;
};

// The entries of each i in [from, to) end to end: `make(i, scratch)` makes i's in the scratch
// and says how many, `sized(n)` sizes the lists for n in all, `copy(i, at, scratch)` copies
// them from the scratch to `at`; starts[i] is where i's begin, starts[to] their total. On one
// thread each is made once, the lists growing; on more, in ranges side by side (each with a
// Scratch of its own), once to count them and once to copy them where they go.
template <typename Scratch, typename Make, typename Sized, typename Copy>
void endToEnd(std::size_t from, std::size_t to, unsigned threads,
              std::vector<std::uint32_t>& starts, Make&& make, Sized&& sized, Copy&& copy) {
    std::uint32_t sum = 0;
    if (threads <= 1) {
        Scratch scratch;
        for (std::size_t i = from; i < to; ++i) {
            std::uint32_t n = make(i, scratch);
            starts[i] = sum;
            sized(sum + n);
            copy(i, sum, scratch);
            sum += n;
        }
        starts[to] = sum;
        return;
    }
    auto each = [&](auto&& f) {
        text::eachRange(to - from, threads, [&](std::size_t, std::size_t a, std::size_t b) {
            Scratch scratch;
            for (std::size_t i = from + a; i < from + b; ++i) f(i, scratch);
        });
    };
    each([&](std::size_t i, Scratch& scratch) { starts[i] = make(i, scratch); });
    for (std::size_t i = from; i < to; ++i) sum += std::exchange(starts[i], sum);
    starts[to] = sum;
    sized(sum);
    each([&](std::size_t i, Scratch& scratch) {
        make(i, scratch);
        copy(i, starts[i], scratch);
    });
}

}  // namespace

void linkParentage(PersonTable& t, std::size_t persons, std::vector<WrittenLink> famc,
                   std::vector<WrittenLink> chilNotes, unsigned threads) {
    std::size_t families = t.families.size();
    threads = text::threadsWorthFor(persons, threads);
    t.parentLinkStart.assign(persons + 1, 0);
    std::vector<std::uint32_t> personOfLink;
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
        // A person's links: every FAMC (they come by person, in file order), then each CHIL
        // family; one link for each family, its kind the first PEDI given.
        struct Scratch {
            TakenOnce taken;
            std::vector<ParentLink> links;
            std::vector<std::uint8_t> kindGiven;
            std::size_t famcAt = SIZE_MAX;  // the FAMC links of the persons from here on
        };
        auto linksOf = [&](std::size_t p, Scratch& s) {
            s.taken.clear();
            s.links.clear();
            s.kindGiven.clear();
            auto take = [&](const WrittenLink& l, bool byFamc) {
                if (std::uint32_t* k = s.taken.find(l.family)) {
                    ParentLink& link = s.links[*k];
                    if (!s.kindGiven[*k] && l.kindGiven) {
                        link.kind = l.kind;
                        s.kindGiven[*k] = 1;
                    }
                    if (link.status == LinkStatus::none) link.status = l.status;
                    (byFamc ? link.byFamc : link.byChil) = true;
                    return;
                }
                s.taken.add(l.family, static_cast<std::uint32_t>(s.links.size()));
                s.links.push_back({l.family, l.kind, l.status, byFamc, !byFamc});
                s.kindGiven.push_back(l.kindGiven ? 1 : 0);
            };
            // A range's persons come in order: its first finds its links, the rest walk on.
            if (s.famcAt == SIZE_MAX) {
                auto before = [](const WrittenLink& l, std::size_t person) {
                    return l.person < person;
                };
                s.famcAt = static_cast<std::size_t>(
                    std::lower_bound(famc.begin(), famc.end(), p, before) - famc.begin());
            }
            std::size_t& next = s.famcAt;
            while (next < famc.size() && famc[next].person < p) ++next;
            for (; next < famc.size() && famc[next].person == p; ++next) take(famc[next], true);
            for (std::uint32_t i = chilStart[p]; i < chilStart[p + 1]; ++i) {
                WrittenLink l{static_cast<std::uint32_t>(p), chilFamily[i]};
                if (!noted.empty())
                    if (auto at = noted.find(static_cast<std::uint64_t>(p) << 32 | l.family);
                        at != noted.end())
                        l = *at->second;
                take(l, false);
            }
        };
        endToEnd<Scratch>(
            1, persons, threads, t.parentLinkStart,
            [&](std::size_t p, Scratch& s) {
                linksOf(p, s);
                return static_cast<std::uint32_t>(s.links.size());
            },
            [&](std::uint32_t links) {
                t.parentLinks.resize(links);
                personOfLink.resize(links);
            },
            [&](std::size_t p, std::uint32_t at, Scratch& s) {
                std::copy(s.links.begin(), s.links.end(), t.parentLinks.begin() + at);
                std::fill_n(personOfLink.begin() + at, s.links.size(),
                            static_cast<std::uint32_t>(p));
                for (const ParentLink& link : s.links)
                    if (link.blood()) {
                        t.birthFamily[p] = link.family + 1;
                        break;
                    }
            });
    }
    // The links as written are no longer needed: their memory goes back before the next step.
    std::vector<WrittenLink>().swap(famc);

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
    // Each family's CHIL children once, then those linked by FAMC alone; each with its link: one
    // of the child's few links, else found by a search among the family's, which come by
    // person. A link is marked while its family is visited (a link is one family's, so the
    // families visited side by side never share one).
    std::vector<std::uint8_t> linkTaken(t.parentLinks.size());
    struct Children {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> list;  // child, link
    };
    auto childrenOf = [&](std::size_t f, Children& c) {
        const std::uint32_t* first = bucket.data() + byFamily[f];
        const std::uint32_t* last = bucket.data() + byFamily[f + 1];
        c.list.clear();
        auto linkOf = [&](std::uint32_t child) -> std::uint32_t {
            std::uint32_t from = t.parentLinkStart[child], to = t.parentLinkStart[child + 1];
            if (to - from <= 16) {
                for (std::uint32_t k = from; k < to; ++k)
                    if (t.parentLinks[k].family == f) return k;
                return UINT32_MAX;
            }
            auto before = [&](std::uint32_t link, std::uint32_t person) {
                return personOfLink[link] < person;
            };
            const std::uint32_t* at = std::lower_bound(first, last, child, before);
            return at != last && personOfLink[*at] == child ? *at : UINT32_MAX;
        };
        for (std::uint32_t child : t.listedChildrenOf(f))
            if (std::uint32_t k = linkOf(child); k != UINT32_MAX && !linkTaken[k]) {
                linkTaken[k] = 1;
                c.list.emplace_back(child, k);
            }
        for (auto [child, k] : c.list) linkTaken[k] = 0;  // for the next visit
        // Linked by FAMC alone: never listed, each once among the family's links.
        for (const std::uint32_t* at = first; at != last; ++at)
            if (!t.parentLinks[*at].byChil) c.list.emplace_back(personOfLink[*at], *at);
    };
    t.childStart.assign(families + 1, 0);
    endToEnd<Children>(
        0, families, threads, t.childStart,
        [&](std::size_t f, Children& c) {
            childrenOf(f, c);
            return static_cast<std::uint32_t>(c.list.size());
        },
        [&](std::uint32_t children) {
            t.childList.resize(children);
            t.childLinks.resize(children);
        },
        [&](std::size_t, std::uint32_t at, Children& c) {
            for (auto [child, link] : c.list) {
                t.childList[at] = child;
                t.childLinks[at++] = link;
            }
        });
}

}  // namespace kintaly::model
