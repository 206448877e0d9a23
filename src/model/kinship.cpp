#include "model/kinship.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "model/calendars.hpp"
#include "text/parallel_tasks.hpp"

namespace kintaly::model {

namespace {

std::uint64_t edgeKey(std::uint32_t from, std::uint32_t to) {
    return static_cast<std::uint64_t>(from) << 32 | to;
}

// Persons given once each, marked without allocating for the usual few.
class OnceEach {
  public:
    explicit OnceEach(std::size_t total) : large_(total > fewMost) {
        if (large_) many_.reserve(total);
    }
    bool first(std::uint32_t person) {
        if (large_) return many_.insert(person).second;
        auto end = few_.begin() + static_cast<std::ptrdiff_t>(n_);
        if (std::find(few_.begin(), end, person) != end) return false;
        few_[n_++] = person;
        return true;
    }

  private:
    static constexpr std::size_t fewMost = 32;
    bool large_;
    std::array<std::uint32_t, fewMost> few_;
    std::size_t n_ = 0;
    std::unordered_set<std::uint32_t> many_;
};

// Each child by blood of a person over all their families once, in file order of the families.
// A family lists each child once already; only a child in two of the person's families needs
// a mark.
template <typename F>
void eachChild(const PersonTable& t, std::uint32_t slot, F&& f) {
    std::span<const std::uint32_t> families = t.spouseFamiliesOf(slot);
    auto eachOf = [&](std::uint32_t family, auto&& take) {
        for (std::uint32_t i = t.childStart[family]; i < t.childStart[family + 1]; ++i)
            if (t.childList[i] != slot && t.childLink(i).blood()) take(t.childList[i]);
    };
    if (families.size() == 1) return eachOf(families[0], f);
    std::size_t total = 0;
    for (std::uint32_t family : families) total += t.childrenOf(family).size();
    OnceEach once(total);
    for (std::uint32_t family : families)
        eachOf(family, [&](std::uint32_t child) {
            if (once.first(child)) f(child);
        });
}

// Each parent by blood of a person over all their birth families once.
template <typename F>
void eachParent(const PersonTable& t, std::uint32_t slot, F&& f) {
    std::span<const ParentLink> links = t.parentLinksOf(slot);
    auto parentsIn = [&](const ParentLink& link, auto&& take) {
        if (!link.blood()) return;
        const PersonTable::Family& family = t.families[link.family];
        if (family.husband && family.husband != slot) take(family.husband);
        if (family.wife && family.wife != slot && family.wife != family.husband) take(family.wife);
    };
    if (links.size() == 1) return parentsIn(links[0], f);
    OnceEach once(links.size() * 2);
    for (const ParentLink& link : links)
        parentsIn(link, [&](std::uint32_t parent) {
            if (once.first(parent)) f(parent);
        });
}

// The next persons of a walk: parents upwards, children downwards.
template <typename F>
void eachNext(const PersonTable& t, std::uint32_t slot, bool up, F&& f) {
    if (up) {
        eachParent(t, slot, f);
    } else {
        eachChild(t, slot, f);
    }
}

// The first birth family of a child in which `parent` is a parent; the family's number + 1, 0
// for none.
std::uint32_t birthFamilyWith(const PersonTable& t, std::uint32_t child, std::uint32_t parent) {
    for (const ParentLink& link : t.parentLinksOf(child)) {
        const PersonTable::Family& f = t.families[link.family];
        if (link.blood() && (f.husband == parent || f.wife == parent)) return link.family + 1;
    }
    return 0;
}

// One depth-first walk over parentage from root: each person reached once (state: 0 not
// reached, 1 on the walk's path, 2 done; kept across walks from several roots). onLink(from,
// to) sees every link before it is followed; onDone(slot, next persons) ends a person.
template <typename OnLink, typename OnDone>
void depthFirst(const PersonTable& t, std::uint32_t root, bool up, std::vector<std::uint8_t>& state,
                OnLink onLink, OnDone onDone) {
    // The path, each step with its next persons: one stack of them, cut back as steps end.
    struct Step {
        std::uint32_t slot;
        std::size_t begin, next, end;
    };
    std::vector<Step> path;
    std::vector<std::uint32_t> nexts;
    auto enter = [&](std::uint32_t slot) {
        state[slot] = 1;
        std::size_t begin = nexts.size();
        eachNext(t, slot, up, [&](std::uint32_t n) {
            if (n < state.size()) nexts.push_back(n);
        });
        path.push_back({slot, begin, begin, nexts.size()});
    };
    enter(root);
    while (!path.empty()) {
        Step& top = path.back();
        if (top.next < top.end) {
            std::uint32_t from = top.slot, n = nexts[top.next++];
            onLink(from, n);
            if (state[n] == 0) enter(n);
            continue;
        }
        onDone(top.slot,
               std::span<const std::uint32_t>(nexts).subspan(top.begin, top.end - top.begin));
        state[top.slot] = 2;
        nexts.resize(top.begin);
        path.pop_back();
    }
}

// The links that close a loop of the walk from root: a link to a person on the walk's own
// path.
std::unordered_set<std::uint64_t> loopLinks(const PersonTable& t, std::uint32_t root, bool up,
                                            std::vector<std::uint32_t>& loops) {
    std::unordered_set<std::uint64_t> closing;
    std::vector<std::uint8_t> state(static_cast<std::size_t>(t.slotCount()));
    std::unordered_set<std::uint32_t> inLoops;
    depthFirst(
        t, root, up, state,
        [&](std::uint32_t from, std::uint32_t n) {
            if (state[n] != 1) return;
            closing.insert(edgeKey(from, n));
            if (inLoops.insert(n).second) loops.push_back(n);
        },
        [](std::uint32_t, std::span<const std::uint32_t>) {});
    return closing;
}

Count128 saturated(Count128 a, Count128 b) {
    return a >= countBound || b >= countBound || a + b >= countBound ? countBound : a + b;
}

Lineage lineageOf(const PersonTable& t, long long slot, bool up) {
    Lineage out;
    if (slot < 1 || slot >= t.slotCount() || !t.linked()) return out;
    auto root = static_cast<std::uint32_t>(slot);
    std::unordered_set<std::uint64_t> closing = loopLinks(t, root, up, out.loops);
    // Generation by generation, each person once with the number of lines reaching it.
    std::vector<std::pair<std::uint32_t, Count128>> frontier{{root, 1}};
    auto slots = static_cast<std::size_t>(t.slotCount());
    std::vector<std::uint32_t> inGeneration(slots), at(slots);  // generation reached, index
    std::vector<std::uint8_t> everyone(slots);
    for (int g = 1; !frontier.empty(); ++g) {
        std::vector<std::pair<std::uint32_t, Count128>> next;
        for (const auto& reached : frontier) {
            std::uint32_t person = reached.first;
            Count128 lines = reached.second;
            eachNext(t, person, up, [&](std::uint32_t n) {
                if (n >= slots || (!closing.empty() && closing.count(edgeKey(person, n)))) return;
                if (inGeneration[n] != static_cast<std::uint32_t>(g)) {
                    inGeneration[n] = static_cast<std::uint32_t>(g);
                    at[n] = static_cast<std::uint32_t>(next.size());
                    next.emplace_back(n, 0);
                }
                Count128& c = next[at[n]].second;
                c = saturated(c, lines);
            });
        }
        if (next.empty()) break;
        Generation gen;
        gen.number = g;
        for (auto [person, lines] : next) {
            gen.persons.push_back(person);
            gen.found = saturated(gen.found, lines);  // a plain sum wraps at 2^128
            if (!everyone[person]) {
                everyone[person] = 1;
                ++out.distinct;
            }
        }
        gen.beyond = gen.found >= countBound;
        out.found = saturated(out.found, gen.found);
        out.generations.push_back(std::move(gen));
        frontier = std::move(next);
    }
    out.beyond = out.found >= countBound;
    return out;
}

struct Reach {
    int distance;
    std::uint32_t from;  // the child the walk came up from; 0 at the start
};
using ReachMap = std::unordered_map<std::uint32_t, Reach>;

// Every ancestor of slot (and slot itself, at 0) with its nearest distance, breadth first,
// each person once.
ReachMap ancestorsReached(const PersonTable& t, std::uint32_t slot) {
    ReachMap reached{{slot, {0, 0}}};
    std::vector<std::uint32_t> queue{slot};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        std::uint32_t p = queue[i];
        int d = reached[p].distance;
        eachNext(t, p, true, [&](std::uint32_t parent) {
            if (reached.try_emplace(parent, Reach{d + 1, p}).second) queue.push_back(parent);
        });
    }
    return reached;
}

std::vector<std::uint32_t> lineDown(const ReachMap& reached, std::uint32_t ancestor) {
    std::vector<std::uint32_t> line{ancestor};
    for (std::uint32_t at = ancestor; reached.at(at).from != 0;) {
        at = reached.at(at).from;
        line.push_back(at);
    }
    return line;
}

// The first person below the ancestor on the line down to the person the walk started from.
std::uint32_t firstBelow(const ReachMap& reached, std::uint32_t ancestor) {
    return reached.at(ancestor).from;
}

// The lowest common ancestors of two persons (none of their children is one), nearest first,
// a couple once; in a loop of parentage, where every common ancestor has a child that is one,
// every common ancestor. Only the nearest gets both lines: memory stays linear in the persons
// reached, however many common ancestors a loop makes.
std::vector<Kinship> bloodOf(const PersonTable& t, std::uint32_t a, std::uint32_t b) {
    ReachMap fromA = ancestorsReached(t, a), fromB = ancestorsReached(t, b);
    const ReachMap& small = fromA.size() <= fromB.size() ? fromA : fromB;
    const ReachMap& other = &small == &fromA ? fromB : fromA;
    std::vector<std::uint32_t> common;
    for (const auto& entry : small)
        if (other.count(entry.first)) common.push_back(entry.first);
    // A common ancestor with a child that is one is not the lowest: each common person marks
    // its parents, so the cost is the common persons', not their children's.
    std::unordered_set<std::uint32_t> higher;
    for (std::uint32_t person : common)
        eachNext(t, person, true, [&](std::uint32_t parent) {
            if (fromA.count(parent) && fromB.count(parent)) higher.insert(parent);
        });
    bool everyOneHigher = higher.size() == common.size();  // a loop: all of them count
    std::vector<Kinship> found;
    for (std::uint32_t person : common) {
        if (higher.count(person) && !everyOneHigher) continue;
        Kinship k;
        k.ancestor = person;
        k.up = fromA.at(person).distance;
        k.down = fromB.at(person).distance;
        found.push_back(std::move(k));
    }
    std::sort(found.begin(), found.end(), [](const Kinship& x, const Kinship& y) {
        return std::tuple(x.up + x.down, std::max(x.up, x.down), x.ancestor) <
               std::tuple(y.up + y.down, std::max(y.up, y.down), y.ancestor);
    });
    // A couple through whom both lines run is named once: the partner is the other parent of
    // the first child on each line.
    std::vector<Kinship> out;
    std::unordered_set<std::uint32_t> named;
    for (Kinship& k : found) {
        if (named.count(k.ancestor)) continue;
        named.insert(k.ancestor);
        if (k.up > 0 && k.down > 0) {
            std::uint32_t belowA = firstBelow(fromA, k.ancestor),
                          belowB = firstBelow(fromB, k.ancestor);
            std::uint32_t familyA = birthFamilyWith(t, belowA, k.ancestor),
                          familyB = birthFamilyWith(t, belowB, k.ancestor);
            k.oneFamily = familyA != 0 && familyA == familyB;
            auto otherParent = [&](std::uint32_t family) -> std::uint32_t {
                if (family == 0) return 0;
                const PersonTable::Family& f = t.families[family - 1];
                return f.husband == k.ancestor ? f.wife : f.husband;
            };
            std::uint32_t otherA = otherParent(familyA), otherB = otherParent(familyB);
            if (otherA != 0 && otherA == otherB && fromA.count(otherA) && fromB.count(otherA)) {
                k.partner = otherA;
                named.insert(otherA);
            }
        }
        out.push_back(std::move(k));
    }
    if (!out.empty()) {
        out.front().firstLine = lineDown(fromA, out.front().ancestor);
        out.front().secondLine = lineDown(fromB, out.front().ancestor);
    }
    return out;
}

}  // namespace

Parents parentsOf(const PersonTable& t, long long slot) {
    if (slot < 1 || slot >= t.slotCount()) return {};
    std::uint32_t p = t.birthFamily[static_cast<std::size_t>(slot)];
    if (p == 0 || p > t.families.size()) return {};
    const PersonTable::Family& f = t.families[p - 1];
    auto self = static_cast<std::uint32_t>(slot);
    return {f.husband == self ? 0 : f.husband, f.wife == self ? 0 : f.wife};
}

std::vector<std::uint32_t> childrenOfPerson(const PersonTable& t, long long slot) {
    std::vector<std::uint32_t> children;
    if (slot < 1 || slot >= t.slotCount()) return children;
    eachChild(t, static_cast<std::uint32_t>(slot), [&](std::uint32_t c) { children.push_back(c); });
    return children;
}

std::vector<std::uint32_t> spousesOf(const PersonTable& t, long long slot) {
    std::vector<std::uint32_t> spouses;
    if (slot < 1 || slot >= t.slotCount()) return spouses;
    auto self = static_cast<std::uint32_t>(slot);
    std::unordered_set<std::uint32_t> seen;  // a person in thousands of families stays linear
    for (std::uint32_t f : t.spouseFamiliesOf(slot)) {
        const PersonTable::Family& family = t.families[f];
        std::uint32_t s = family.husband == self ? family.wife : family.husband;
        if (s != 0 && s != self && seen.insert(s).second) spouses.push_back(s);
    }
    return spouses;
}

Lineage ancestorsOf(const PersonTable& t, long long slot) {
    return lineageOf(t, slot, true);
}

Lineage descendantsOf(const PersonTable& t, long long slot) {
    return lineageOf(t, slot, false);
}

Count128 possibleAt(int generation) {
    return generation >= 127 ? countBound : Count128{1} << generation;
}

std::string count128Text(Count128 n) {
    // Nineteen digits at a time: one 128-bit division for each, not one a digit.
    constexpr std::uint64_t chunk = 10000000000000000000ULL;
    if (n <= UINT64_MAX) return std::to_string(static_cast<std::uint64_t>(n));
    std::string low = std::to_string(static_cast<std::uint64_t>(n % chunk));
    return count128Text(n / chunk) + std::string(19 - low.size(), '0') + low;
}

std::string percentOf(Count128 found, Count128 possible) {
    if (possible == 0) return "0.0";
    // Tenths, rounded half up; large counts are scaled down alike first (one decimal is kept).
    while (possible > (Count128{1} << 100)) {
        found >>= 1;
        possible >>= 1;
    }
    Count128 tenths = (found * 1000 + possible / 2) / possible;
    return count128Text(tenths / 10) + "." + count128Text(tenths % 10);
}

Relationship relationshipOf(const PersonTable& t, long long first, long long second) {
    Relationship r;
    r.first = first;
    r.second = second;
    if (!t.linked() || first < 1 || second < 1 || first >= t.slotCount() || second >= t.slotCount())
        return r;
    auto a = static_cast<std::uint32_t>(first), b = static_cast<std::uint32_t>(second);
    r.blood = bloodOf(t, a, b);
    std::vector<std::uint32_t> spousesA = spousesOf(t, a), spousesB = spousesOf(t, b);
    r.spouses = std::find(spousesA.begin(), spousesA.end(), b) != spousesA.end();
    if (!r.blood.empty() || r.spouses || a == b) return r;
    // A parent and child by adoption, fostering or sealing.
    for (bool secondIsChild : {true, false}) {
        std::uint32_t child = secondIsChild ? b : a, parent = secondIsChild ? a : b;
        for (const ParentLink& link : t.parentLinksOf(child)) {
            const PersonTable::Family& f = t.families[link.family];
            if (link.kind == Pedigree::birth || (f.husband != parent && f.wife != parent)) continue;
            r.linked = {link.family + 1, link.kind, secondIsChild};
            return r;
        }
    }
    // By marriage: the second is a blood relative of a spouse of the first, or a spouse of a
    // blood relative of the first.
    for (std::uint32_t s : spousesA)
        if (std::vector<Kinship> k = bloodOf(t, s, b); !k.empty())
            r.marriage.push_back({s, true, std::move(k.front())});
    for (std::uint32_t s : spousesB)
        if (std::vector<Kinship> k = bloodOf(t, a, s); !k.empty())
            r.marriage.push_back({s, false, std::move(k.front())});
    std::stable_sort(r.marriage.begin(), r.marriage.end(),
                     [](const MarriageLink& x, const MarriageLink& y) {
                         return x.blood.up + x.blood.down < y.blood.up + y.blood.down;
                     });
    return r;
}

namespace {

// A value per person over parentage, each from the values of the next persons (parents or
// children) by one depth-first walk; a next person still on the walk's path (a loop) counts as
// none.
template <typename Value, typename Combine>
std::vector<Value> overParentage(const PersonTable& t, bool up, Combine combine) {
    auto slots = static_cast<std::size_t>(std::min<long long>(t.personTotal + 1, t.slotCount()));
    std::vector<Value> value(slots);
    std::vector<std::uint8_t> state(slots);
    for (std::size_t root = 1; root < slots; ++root) {
        if (state[root]) continue;
        depthFirst(
            t, static_cast<std::uint32_t>(root), up, state, [](std::uint32_t, std::uint32_t) {},
            [&](std::uint32_t slot, std::span<const std::uint32_t> next) {
                Value v{};
                for (std::uint32_t n : next)
                    if (state[n] == 2) v = combine(v, value[n]);
                value[slot] = v;
            });
    }
    return value;
}

// Different persons reached from slot (itself not counted), each once, marked in `seen` by
// `stamp`.
long long reachedFrom(const PersonTable& t, std::uint32_t slot, bool up,
                      std::vector<std::uint32_t>& seen, std::uint32_t stamp) {
    std::vector<std::uint32_t> queue{slot};
    seen[slot] = stamp;
    for (std::size_t i = 0; i < queue.size(); ++i)
        eachNext(t, queue[i], up, [&](std::uint32_t n) {
            if (n < seen.size() && seen[n] != stamp) {
                seen[n] = stamp;
                queue.push_back(n);
            }
        });
    return static_cast<long long>(queue.size()) - 1;
}

}  // namespace

KinshipRecords findKinshipRecords(const PersonTable& t, std::size_t most, std::size_t collapseField,
                                  unsigned threads) {
    KinshipRecords r;
    if (!t.linked() || t.personTotal < 1) return r;
    // The depth of each ancestry; lines up and down: places filled by ancestors, and
    // descendants counted once per line (an upper bound of the different descendants, equal to
    // it without collapse). Three walks over the parentage, side by side.
    std::vector<int> depth;
    std::vector<Count128> up, down;
    auto lines = [](Count128 v, Count128 next) { return saturated(v, saturated(next, 1)); };
    const std::function<void()> walks[] = {
        [&] {
            depth =
                overParentage<int>(t, true, [](int v, int next) { return std::max(v, next + 1); });
        },
        [&] { up = overParentage<Count128>(t, true, lines); },
        [&] { down = overParentage<Count128>(t, false, lines); }};
    text::runTasks(walks, threads);
    std::size_t slots = depth.size();
    auto top = [most](std::vector<KinRecord>& list, KinRecord k, auto better) {
        list.push_back(k);
        std::stable_sort(list.begin(), list.end(), better);
        if (list.size() > most) list.pop_back();
    };
    auto byValue = [](const KinRecord& a, const KinRecord& b) { return a.value > b.value; };
    for (std::size_t s = 1; s < slots; ++s)
        if (depth[s] > 0 && (r.deepest.size() < most || depth[s] > r.deepest.back().value))
            top(r.deepest, {static_cast<std::uint32_t>(s), depth[s], 0}, byValue);

    // The most descendants and the largest collapse side by side, each walking with marks of
    // its own.
    auto descendants = [&] {
        std::vector<std::uint32_t> seen(slots);
        std::uint32_t stamp = 0;
        // The most descendants: exact counts in the order of the upper bound, until no bound left
        // can beat the last of the list.
        std::vector<std::uint32_t> order;
        for (std::size_t s = 1; s < slots; ++s)
            if (down[s] > 0) order.push_back(static_cast<std::uint32_t>(s));
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return down[a] > down[b]; });
        long long walked = 0;  // persons reached by the exact walks, against walkBudget
        r.descendantsExact = true;
        for (std::uint32_t s : order) {
            if (r.mostDescendants.size() == most &&
                down[s] <= static_cast<Count128>(r.mostDescendants.back().value))
                break;
            if (walked > walkBudget) {
                r.descendantsExact = false;
                break;
            }
            long long n = reachedFrom(t, s, false, seen, ++stamp);
            walked += n;
            ++r.descendantsField;
            if (r.mostDescendants.size() < most || n > r.mostDescendants.back().value)
                top(r.mostDescendants, {s, n, 0}, byValue);
        }
    };
    auto collapse = [&] {
        std::vector<std::uint32_t> seen(slots);
        std::uint32_t stamp = 0;
        // The largest collapse among the persons with the most places filled.
        std::vector<std::uint32_t> order;
        for (std::size_t s = 1; s < slots; ++s)
            if (up[s] > 2) order.push_back(static_cast<std::uint32_t>(s));
        std::size_t field = std::min(collapseField, order.size());
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(field),
                          order.end(), [&](std::uint32_t a, std::uint32_t b) {
                              return up[a] != up[b] ? up[a] > up[b] : a < b;
                          });
        long long walked = 0;
        // Larger collapse: smaller distinct / found (a ratio only ranks them).
        auto collapseFirst = [](const KinRecord& a, const KinRecord& b) {
            return static_cast<long double>(a.value) / static_cast<long double>(a.found) <
                   static_cast<long double>(b.value) / static_cast<long double>(b.found);
        };
        for (std::size_t i = 0; i < field && walked <= walkBudget; ++i) {
            std::uint32_t s = order[i];
            long long n = reachedFrom(t, s, true, seen, ++stamp);
            walked += n;
            ++r.collapseField;
            if (static_cast<Count128>(n) < up[s]) top(r.collapse, {s, n, up[s]}, collapseFirst);
        }
    };
    const std::function<void()> lists[] = {descendants, collapse};
    text::runTasks(lists, threads);
    return r;
}

}  // namespace kintaly::model
