#include "model/tree_comparison.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "text/charset.hpp"

namespace kintaly::model {

std::string_view changeFieldName(ChangeField field) {
    static constexpr std::string_view names[] = {
        "name",    "sex",     "birth",    "christening", "death",   "burial",   "other events",
        "parents", "spouses", "children", "notes",       "sources", "marriage", ""};
    return names[static_cast<std::size_t>(field)];
}

std::string_view changeKindName(ChangeKind kind) {
    static constexpr std::string_view names[] = {"added", "removed", "changed", "ambiguous"};
    return names[static_cast<std::size_t>(kind)];
}

namespace {

constexpr std::int32_t anyDay = DateValue::openStart, noDay = DateValue::openEnd;

// What identity matching reads of a person: the folded name and the birth as days (open at
// both ends when the birth has none).
struct Who {
    std::uint64_t name = 0;
    std::int32_t first = anyDay, last = noDay;
};

std::vector<Who> whoOf(const PersonTable& t) {
    std::vector<Who> who(static_cast<std::size_t>(t.personTotal) + 1);
    for (long long s = 1; s <= t.personTotal; ++s) {
        Who& w = who[static_cast<std::size_t>(s)];
        w.name = std::hash<std::string>{}(text::foldedKey(nameOf(t, s)));
        if (const Event* e = t.personEvent(t.birthDateAt, s); e && e->when().hasDays()) {
            w.first = e->first;
            w.last = e->last;
        }
    }
    return who;
}

bool overlap(const Who& a, const Who& b) {
    return a.first <= b.last && b.first <= a.last;
}

// A person's relatives: parents by the birth family, spouses, children.
struct Relatives {
    std::uint32_t father = 0, mother = 0;
    std::vector<std::uint32_t> spouses, children;
};

Relatives relativesOf(const PersonTable& t, std::uint32_t s) {
    Relatives r;
    if (std::uint32_t f = t.birthFamily[s]; f != 0) {
        r.father = t.families[f - 1].husband;
        r.mother = t.families[f - 1].wife;
    }
    for (std::uint32_t f : t.spouseFamiliesOf(s)) {
        const PersonTable::Family& family = t.families[f];
        std::uint32_t partner = family.husband == s ? family.wife : family.husband;
        if (partner != 0) r.spouses.push_back(partner);
        for (std::uint32_t c : t.childrenOf(f)) r.children.push_back(c);
    }
    for (auto* v : {&r.spouses, &r.children}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    return r;
}

// A date by its meaning: its reading where it names days, else its text.
std::string dateKey(const PersonTable& t, const Event& e) {
    if (e.when().hasDays())
        return std::to_string(static_cast<int>(e.kind)) + ":" + std::to_string(e.first) + ":" +
               std::to_string(e.last) + ":" + std::to_string(static_cast<int>(e.calendar));
    return "text:" + std::string(t.value(e.date));
}

std::string eventText(const PersonTable& t, const Event* e) {
    if (!e) return {};
    std::string date(t.value(e->date)), place(t.value(e->place));
    if (date.empty()) return place.empty() ? std::string("(no date or place)") : place;
    return place.empty() ? date : date + ", " + place;
}

const Event* firstEvent(const PersonTable& t, long long s, std::string_view tag) {
    for (const Event& e : t.eventsOf(s))
        if (t.eventTags[e.tag] == tag) return &e;
    return nullptr;
}

std::string personText(const PersonTable& t, std::uint32_t s) {
    return nameOf(t, s) + " [" + std::to_string(s) + "]";
}

class Comparer {
  public:
    Comparer(const PersonTable& now, const PersonTable& other) : now_(now), other_(other) {}

    TreeComparison run() {
        c_.otherOf.assign(static_cast<std::size_t>(now_.personTotal) + 1, 0);
        nowOf_.assign(static_cast<std::size_t>(other_.personTotal) + 1, 0);
        whoNow_ = whoOf(now_);
        whoOther_ = whoOf(other_);
        matchByReference();
        matchByIdentity();
        persons();
        families();
        return std::move(c_);
    }

  private:
    void match(std::uint32_t s, std::uint32_t o) {
        c_.otherOf[s] = o;
        nowOf_[o] = s;
    }

    void matchByReference() {
        std::unordered_map<std::string_view, std::uint32_t> bySpelling;
        for (long long o = 1; o <= other_.personTotal; ++o)
            bySpelling.emplace(other_.value(other_.personXref[static_cast<std::size_t>(o)]),
                               static_cast<std::uint32_t>(o));
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        long long agree = 0;
        for (long long s = 1; s <= now_.personTotal; ++s) {
            auto at = bySpelling.find(now_.value(now_.personXref[static_cast<std::size_t>(s)]));
            if (at == bySpelling.end()) continue;
            auto n = static_cast<std::uint32_t>(s);
            pairs.emplace_back(n, at->second);
            const Who &a = whoNow_[n], &b = whoOther_[at->second];
            agree += a.name == b.name && overlap(a, b);
        }
        c_.byReference = !pairs.empty() && 2 * agree > static_cast<long long>(pairs.size());
        if (!c_.byReference) return;
        for (auto [s, o] : pairs)
            if (nowOf_[o] == 0) {
                match(s, o);
                ++c_.matchedByReference;
            }
    }

    // How many of s's matched relatives are o's: the candidate with most decides.
    int agreement(std::uint32_t s, std::uint32_t o) const {
        Relatives a = relativesOf(now_, s), b = relativesOf(other_, o);
        int score = 0;
        auto same = [this](std::uint32_t x, std::uint32_t y) {
            return x != 0 && y != 0 && c_.otherOf[x] == y;
        };
        score += same(a.father, b.father) + same(a.mother, b.mother);
        for (auto [mine, theirs] : {std::pair{&a.spouses, &b.spouses}, {&a.children, &b.children}})
            for (std::uint32_t x : *mine)
                if (c_.otherOf[x] != 0 &&
                    std::binary_search(theirs->begin(), theirs->end(), c_.otherOf[x]))
                    ++score;
        return score;
    }

    // The candidates of a person on the other side: same folded name, births that overlap,
    // not matched yet.
    template <typename Each>
    void candidates(const std::vector<std::pair<std::uint64_t, std::uint32_t>>& index,
                    const std::vector<Who>& whoOfIndex, const Who& who,
                    const std::vector<std::uint32_t>& taken, Each&& each) const {
        auto at = std::lower_bound(index.begin(), index.end(), std::pair{who.name, 0U});
        for (; at != index.end() && at->first == who.name; ++at)
            if (taken[at->second] == 0 && overlap(who, whoOfIndex[at->second])) each(at->second);
    }

    // The best candidate of s by agreement of relatives, 0 when two are equally good.
    std::uint32_t bestOf(std::uint32_t s, const std::vector<std::uint32_t>& found,
                         bool fromOther) const {
        if (found.size() == 1) return found[0];
        std::uint32_t best = 0;
        int bestScore = -1;
        bool tie = false;
        for (std::uint32_t c : found) {
            int score = fromOther ? agreement(c, s) : agreement(s, c);
            if (score > bestScore) {
                best = c;
                bestScore = score;
                tie = false;
            } else if (score == bestScore) {
                tie = true;
            }
        }
        return tie || bestScore <= 0 ? 0 : best;
    }

    void matchByIdentity() {
        auto indexOf = [](const std::vector<Who>& who) {
            std::vector<std::pair<std::uint64_t, std::uint32_t>> index;
            for (std::size_t s = 1; s < who.size(); ++s)
                index.emplace_back(who[s].name, static_cast<std::uint32_t>(s));
            std::sort(index.begin(), index.end());
            return index;
        };
        otherIndex_ = indexOf(whoOther_);
        auto& otherIndex = otherIndex_;
        auto nowIndex = indexOf(whoNow_);
        std::vector<std::uint32_t> found, back;
        // Rounds until nothing changes: each match found lets relatives decide others.
        for (bool more = true; more;) {
            more = false;
            for (long long n = 1; n <= now_.personTotal; ++n) {
                auto s = static_cast<std::uint32_t>(n);
                if (c_.otherOf[s] != 0) continue;
                found.clear();
                candidates(otherIndex, whoOther_, whoNow_[s], nowOf_,
                           [&](std::uint32_t o) { found.push_back(o); });
                bool byName = !found.empty();
                if (!byName) {  // a birth moved: the same name, and relatives that agree
                    sameName(s, found);
                    if (!found.empty()) {
                        std::uint32_t best = bestOf(s, found, false);
                        found.clear();
                        if (best != 0 && agreement(s, best) > 0) found.push_back(best);
                    }
                }
                std::uint32_t o = !found.empty() ? bestOf(s, found, false) : renamed(s);
                if (o == 0) continue;
                back.clear();
                candidates(nowIndex, whoNow_, whoOther_[o], c_.otherOf,
                           [&](std::uint32_t m) { back.push_back(m); });
                if (byName && bestOf(o, back, true) != s) continue;
                match(s, o);
                ++c_.matchedByIdentity;
                more = true;
            }
        }
        // Those left with candidates they cannot choose between.
        for (long long n = 1; n <= now_.personTotal; ++n) {
            auto s = static_cast<std::uint32_t>(n);
            if (c_.otherOf[s] != 0) continue;
            found.clear();
            candidates(otherIndex, whoOther_, whoNow_[s], nowOf_,
                       [&](std::uint32_t o) { found.push_back(o); });
            if (found.size() < 2) continue;
            ++c_.ambiguousPersons;
            ambiguous_.push_back(s);
            for (std::uint32_t o : found) {
                undecided_.push_back(o);
                ambiguousRows_.push_back({ChangeKind::ambiguous, false, s, o, ChangeField::none,
                                          personText(other_, o), personText(now_, s)});
            }
        }
        std::sort(undecided_.begin(), undecided_.end());
        std::sort(ambiguous_.begin(), ambiguous_.end());
    }

    // The unmatched persons there of the same folded name, whatever their births.
    void sameName(std::uint32_t s, std::vector<std::uint32_t>& found) const {
        auto at = std::lower_bound(otherIndex_.begin(), otherIndex_.end(),
                                   std::pair{whoNow_[s].name, 0U});
        for (; at != otherIndex_.end() && at->first == whoNow_[s].name; ++at)
            if (nowOf_[at->second] == 0) found.push_back(at->second);
    }

    // A person whose name changed: the one unmatched person there of exactly the same birth
    // among the relatives of s's matched relatives (their parents' children, their spouses'
    // spouses, their children's parents).
    std::uint32_t renamed(std::uint32_t s) const {
        const Who& who = whoNow_[s];
        if (who.first == anyDay) return 0;
        Relatives mine = relativesOf(now_, s);
        std::uint32_t found = 0;
        bool several = false;
        auto consider = [&](std::uint32_t c) {
            const Who& theirs = whoOther_[c];
            if (c == 0 || nowOf_[c] != 0 || theirs.first != who.first || theirs.last != who.last)
                return;
            if (found != 0 && found != c) several = true;
            found = c;
        };
        auto there = [this](std::uint32_t x) { return x == 0 ? 0 : c_.otherOf[x]; };
        std::uint32_t father = there(mine.father), mother = there(mine.mother);
        for (std::uint32_t parent : {father, mother}) {
            if (parent == 0) continue;
            for (std::uint32_t f : other_.spouseFamiliesOf(parent)) {
                const PersonTable::Family& family = other_.families[f];
                if ((father && family.husband != father) || (mother && family.wife != mother))
                    continue;
                for (std::uint32_t c : other_.childrenOf(f)) consider(c);
            }
        }
        for (std::uint32_t spouse : mine.spouses)
            if (std::uint32_t t = there(spouse))
                for (std::uint32_t x : relativesOf(other_, t).spouses) consider(x);
        for (std::uint32_t child : mine.children)
            if (std::uint32_t t = there(child)) {
                Relatives theirs = relativesOf(other_, t);
                consider(theirs.father);
                consider(theirs.mother);
            }
        return several ? 0 : found;
    }

    // A person left unmatched between candidates: their relatives show no change for them.
    bool isAmbiguous(std::uint32_t s) const {
        return c_.otherOf[s] == 0 && std::binary_search(ambiguous_.begin(), ambiguous_.end(), s);
    }
    bool isUndecided(std::uint32_t o) const {
        return nowOf_[o] == 0 && std::binary_search(undecided_.begin(), undecided_.end(), o);
    }

    void add(ChangeField field, long long s, long long o, std::string before, std::string after,
             bool family = false) {
        rows_.push_back(
            {ChangeKind::changed, family, s, o, field, std::move(before), std::move(after)});
    }

    void persons() {
        std::vector<TreeChange> added;
        for (long long n = 1; n <= now_.personTotal; ++n) {
            auto s = static_cast<std::uint32_t>(n);
            std::uint32_t o = c_.otherOf[s];
            if (o == 0) {
                if (std::binary_search(ambiguous_.begin(), ambiguous_.end(), s)) continue;
                ++c_.personsAdded;
                added.push_back(
                    {ChangeKind::added, false, s, 0, ChangeField::none, {}, personText(now_, s)});
                continue;
            }
            std::size_t before = rows_.size();
            comparePerson(s, o);
            if (rows_.size() == before) continue;
            ++c_.personsChanged;
            std::array<bool, changeFields> seen{};
            for (std::size_t i = before; i < rows_.size(); ++i)
                seen[static_cast<std::size_t>(rows_[i].field)] = true;
            for (std::size_t f = 0; f < changeFields; ++f) c_.byField[f] += seen[f];
        }
        c_.changes = std::move(rows_);
        rows_.clear();
        for (TreeChange& a : added) c_.changes.push_back(std::move(a));
        for (long long n = 1; n <= other_.personTotal; ++n) {
            auto o = static_cast<std::uint32_t>(n);
            if (nowOf_[o] != 0 || std::binary_search(undecided_.begin(), undecided_.end(), o))
                continue;
            ++c_.personsRemoved;
            c_.changes.push_back(
                {ChangeKind::removed, false, 0, o, ChangeField::none, personText(other_, o), {}});
        }
        for (TreeChange& a : ambiguousRows_) c_.changes.push_back(std::move(a));
    }

    void comparePerson(std::uint32_t s, std::uint32_t o) {
        if (now_.givenValueOf(s) != other_.givenValueOf(o) ||
            now_.surnameValueOf(s) != other_.surnameValueOf(o))
            add(ChangeField::name, s, o, nameOf(other_, o), nameOf(now_, s));
        if (now_.sexValueOf(s) != other_.sexValueOf(o))
            add(ChangeField::sex, s, o, std::string(other_.sexValueOf(o)),
                std::string(now_.sexValueOf(s)));
        static constexpr std::pair<ChangeField, std::string_view> vital[] = {
            {ChangeField::birth, "BIRT"},
            {ChangeField::christening, "CHR"},
            {ChangeField::death, "DEAT"},
            {ChangeField::burial, "BURI"}};
        for (auto [field, tag] : vital) {
            const Event *a = firstEvent(now_, s, tag), *b = firstEvent(other_, o, tag);
            bool same = (!a && !b) || (a && b && dateKey(now_, *a) == dateKey(other_, *b) &&
                                       now_.value(a->place) == other_.value(b->place));
            if (!same) add(field, s, o, eventText(other_, b), eventText(now_, a));
        }
        otherEvents(s, o);
        relatives(s, o);
        const PersonTable::PersonNotes* a = now_.notesOf(s);
        const PersonTable::PersonNotes* b = other_.notesOf(o);
        for (auto [field, mine, theirs] :
             {std::tuple{ChangeField::notes, a ? a->notes : 0, b ? b->notes : 0},
              std::tuple{ChangeField::sources, a ? a->sources : 0, b ? b->sources : 0}})
            if (mine != theirs) add(field, s, o, std::to_string(theirs), std::to_string(mine));
    }

    // The events beyond the first birth, christening, death and burial, as multisets.
    void otherEvents(std::uint32_t s, std::uint32_t o) {
        auto keysOf = [](const PersonTable& t, long long slot) {
            std::vector<std::pair<std::string, std::string>> keys;  // meaning, text
            std::array<bool, 4> firstSeen{};
            for (const Event& e : t.eventsOf(slot)) {
                std::string_view tag = t.eventTags[e.tag];
                static constexpr std::string_view vital[] = {"BIRT", "CHR", "DEAT", "BURI"};
                auto v = std::find(std::begin(vital), std::end(vital), tag) - std::begin(vital);
                if (v < 4 && !firstSeen[static_cast<std::size_t>(v)]) {
                    firstSeen[static_cast<std::size_t>(v)] = true;
                    continue;
                }
                std::string text = std::string(tag) + " " + eventText(t, &e);
                keys.emplace_back(
                    std::string(tag) + "\t" + dateKey(t, e) + "\t" + std::string(t.value(e.place)),
                    text);
            }
            std::sort(keys.begin(), keys.end());
            return keys;
        };
        auto mine = keysOf(now_, s), theirs = keysOf(other_, o);
        std::size_t i = 0, j = 0;
        while (i < mine.size() || j < theirs.size()) {
            if (j == theirs.size() || (i < mine.size() && mine[i].first < theirs[j].first)) {
                add(ChangeField::otherEvents, s, o, {}, mine[i++].second);
            } else if (i == mine.size() || theirs[j].first < mine[i].first) {
                add(ChangeField::otherEvents, s, o, theirs[j++].second, {});
            } else {
                ++i, ++j;
            }
        }
    }

    void relatives(std::uint32_t s, std::uint32_t o) {
        Relatives a = relativesOf(now_, s), b = relativesOf(other_, o);
        auto named = [&](const PersonTable& t, std::string_view role, std::uint32_t p) {
            return p == 0 ? std::string() : std::string(role) + " " + personText(t, p);
        };
        for (auto [role, mine, theirs] :
             {std::tuple{"father", a.father, b.father}, std::tuple{"mother", a.mother, b.mother}}) {
            bool same = mine == 0 ? theirs == 0 : c_.otherOf[mine] == theirs && theirs != 0;
            if (!same)
                add(ChangeField::parents, s, o, named(other_, role, theirs),
                    named(now_, role, mine));
        }
        for (auto [field, role, mine, theirs] :
             {std::tuple{ChangeField::spouses, "spouse", &a.spouses, &b.spouses},
              std::tuple{ChangeField::children, "child", &a.children, &b.children}}) {
            std::vector<std::uint32_t> kept;
            for (std::uint32_t x : *mine) {
                std::uint32_t y = c_.otherOf[x];
                if (y != 0 && std::binary_search(theirs->begin(), theirs->end(), y))
                    kept.push_back(y);
                else if (!isAmbiguous(x))
                    add(field, s, o, {}, named(now_, role, x));
            }
            std::sort(kept.begin(), kept.end());
            for (std::uint32_t y : *theirs)
                if (!std::binary_search(kept.begin(), kept.end(), y) && !isUndecided(y))
                    add(field, s, o, named(other_, role, y), {});
        }
    }

    std::string coupleText(const PersonTable& t, const PersonTable::Family& f) const {
        std::string text = f.husband ? personText(t, f.husband) : std::string("(no husband)");
        return text + " and " + (f.wife ? personText(t, f.wife) : std::string("(no wife)"));
    }

    // Families are the same family when their spouses match; then their marriages and
    // children are compared.
    void families() {
        auto key = [](std::uint32_t h, std::uint32_t w) {
            return static_cast<std::uint64_t>(h) << 32 | w;
        };
        // The families of each couple in file order: a couple's k-th family here is its k-th
        // there.
        std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> byCouple;
        std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> byChild;
        for (std::size_t f = other_.families.size(); f-- > 0;) {
            const PersonTable::Family& family = other_.families[f];
            auto number = static_cast<std::uint32_t>(f);
            if (family.husband || family.wife)
                byCouple[key(family.husband, family.wife)].push_back(number);
            else if (!other_.childrenOf(f).empty())  // no spouse: known by its first child
                byChild[other_.childrenOf(f)[0]].push_back(number);
        }
        std::unordered_map<std::string_view, std::uint32_t> otherFamilyOf;
        if (c_.byReference)
            for (std::size_t f = 0; f < other_.families.size(); ++f)
                otherFamilyOf.emplace(other_.value(other_.families[f].xref),
                                      static_cast<std::uint32_t>(f));
        std::vector<bool> found(other_.families.size());
        std::vector<TreeChange> added;
        for (std::size_t f = 0; f < now_.families.size(); ++f) {
            const PersonTable::Family& family = now_.families[f];
            auto number = static_cast<long long>(f + 1);
            std::uint32_t h = family.husband ? c_.otherOf[family.husband] : 0;
            std::uint32_t w = family.wife ? c_.otherOf[family.wife] : 0;
            bool spousesMatched = (family.husband == 0 || h) && (family.wife == 0 || w) &&
                                  (family.husband || family.wife);
            std::vector<std::uint32_t>* same = nullptr;
            if (spousesMatched) {
                if (auto at = byCouple.find(key(h, w)); at != byCouple.end()) same = &at->second;
            } else if (!family.husband && !family.wife && !now_.childrenOf(f).empty()) {
                std::uint32_t child = c_.otherOf[now_.childrenOf(f)[0]];
                if (auto at = byChild.find(child); child && at != byChild.end()) same = &at->second;
            }
            // Neither spouses nor children to know it by: its reference, where the files share
            // them.
            std::vector<std::uint32_t> byXref;
            if ((!same || same->empty()) && c_.byReference && !spousesMatched) {
                auto at = otherFamilyOf.find(now_.value(family.xref));
                if (at != otherFamilyOf.end() && !found[at->second]) {
                    byXref.push_back(at->second);
                    same = &byXref;
                }
            }
            if (!same || same->empty()) {
                ++c_.familiesAdded;
                added.push_back({ChangeKind::added,
                                 true,
                                 number,
                                 0,
                                 ChangeField::none,
                                 {},
                                 coupleText(now_, family)});
                continue;
            }
            std::uint32_t match = same->back();
            same->pop_back();
            found[match] = true;
            const PersonTable::Family& theirs = other_.families[match];
            auto otherNumber = static_cast<long long>(match + 1);
            std::size_t before = rows_.size();
            const Event* a =
                family.marriageAt ? &now_.familyEvents[family.marriageAt - 1] : nullptr;
            const Event* b =
                theirs.marriageAt ? &other_.familyEvents[theirs.marriageAt - 1] : nullptr;
            bool sameMarriage = (!a && !b) || (a && b && dateKey(now_, *a) == dateKey(other_, *b) &&
                                               now_.value(a->place) == other_.value(b->place));
            if (!sameMarriage)
                add(ChangeField::family, number, otherNumber, eventText(other_, b),
                    eventText(now_, a), true);
            std::vector<std::uint32_t> mine, kept;
            for (std::uint32_t c : now_.childrenOf(f)) mine.push_back(c);
            std::vector<std::uint32_t> children(other_.childrenOf(match).begin(),
                                                other_.childrenOf(match).end());
            std::sort(children.begin(), children.end());
            for (std::uint32_t c : mine) {
                std::uint32_t y = c_.otherOf[c];
                if (y != 0 && std::binary_search(children.begin(), children.end(), y))
                    kept.push_back(y);
                else if (!isAmbiguous(c))
                    add(ChangeField::children, number, otherNumber, {},
                        "child " + personText(now_, c), true);
            }
            std::sort(kept.begin(), kept.end());
            for (std::uint32_t y : children)
                if (!std::binary_search(kept.begin(), kept.end(), y) && !isUndecided(y))
                    add(ChangeField::children, number, otherNumber,
                        "child " + personText(other_, y), {}, true);
            if (rows_.size() > before) ++c_.familiesChanged;
        }
        for (TreeChange& r : rows_) c_.changes.push_back(std::move(r));
        for (TreeChange& a : added) c_.changes.push_back(std::move(a));
        for (std::size_t f = 0; f < other_.families.size(); ++f) {
            if (found[f]) continue;
            ++c_.familiesRemoved;
            c_.changes.push_back({ChangeKind::removed,
                                  true,
                                  0,
                                  static_cast<long long>(f + 1),
                                  ChangeField::none,
                                  coupleText(other_, other_.families[f]),
                                  {}});
        }
    }

    const PersonTable &now_, &other_;
    TreeComparison c_;
    std::vector<std::uint32_t> nowOf_;  // by the other's slot: its match here
    std::vector<Who> whoNow_, whoOther_;
    std::vector<std::uint32_t> ambiguous_, undecided_;  // sorted slots here and there
    std::vector<TreeChange> rows_, ambiguousRows_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> otherIndex_;  // by folded name
};

}  // namespace

TreeComparison compareTrees(const PersonTable& now, const PersonTable& other) {
    return Comparer(now, other).run();
}

}  // namespace kintaly::model
