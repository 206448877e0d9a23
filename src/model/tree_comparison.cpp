#include "model/tree_comparison.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "text/charset.hpp"
#include "text/parallel_tasks.hpp"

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

void readWho(const PersonTable& t, long long s, Who& w) {
    w.name = std::hash<std::string>{}(text::foldedKey(nameOf(t, s)));
    if (const Event* e = t.personEvent(t.birthDateAt, s); e && e->when().hasDays()) {
        w.first = e->first;
        w.last = e->last;
    }
}

std::vector<Who> whoOf(const PersonTable& t, unsigned threads) {
    std::vector<Who> who(static_cast<std::size_t>(t.personTotal) + 1);
    auto total = static_cast<long long>(t.personTotal);
    long long pieces = threads == 1 ? 1 : 8 * static_cast<long long>(threads);
    std::vector<std::function<void()>> tasks;
    for (long long k = 0; k < pieces; ++k)
        tasks.emplace_back([&, k] {
            for (long long s = 1 + total * k / pieces; s < 1 + total * (k + 1) / pieces; ++s)
                readWho(t, s, who[static_cast<std::size_t>(s)]);
        });
    text::runTasks(tasks, threads);
    return who;
}

// A person in the index of names: the folded name, the decade of a birth known within ten
// years (wideBucket for any other), the slot.
struct Entry {
    std::uint64_t name;
    std::int32_t bucket;
    std::uint32_t slot;
    friend bool operator<(const Entry& a, const Entry& b) {
        return std::tie(a.name, a.bucket, a.slot) < std::tie(b.name, b.bucket, b.slot);
    }
};
constexpr std::int32_t decadeDays = 3653, wideBucket = INT32_MIN;
constexpr std::ptrdiff_t fewBearers = 64;
std::int32_t decadeOf(std::int32_t day) {
    return day >= 0 ? day / decadeDays : -((-day + decadeDays - 1) / decadeDays);
}
std::int32_t bucketOf(const Who& w) {
    if (w.first == anyDay || w.last == noDay || w.last - w.first > decadeDays) return wideBucket;
    return decadeOf(w.first);
}

bool overlap(const Who& a, const Who& b) {
    return a.first <= b.last && b.first <= a.last;
}

// A person's relatives: parents by the birth family, spouses, children.
struct Relatives {
    std::uint32_t father = 0, mother = 0;
    std::vector<std::uint32_t> spouses, children;
};

// Into r, whose room is kept from person to person.
void readRelatives(const PersonTable& t, std::uint32_t s, Relatives& r) {
    r.father = r.mother = 0;
    r.spouses.clear();
    r.children.clear();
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
        if (v->size() < 2) continue;
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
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

// The first event of a tag (its number in the table, -1 for a tag the file has not).
const Event* firstEvent(const PersonTable& t, long long s, int tag) {
    if (tag < 0) return nullptr;
    for (const Event& e : t.eventsOf(s))
        if (e.tag == tag) return &e;
    return nullptr;
}

// The numbers of BIRT, CHR, DEAT and BURI among a table's tags.
std::array<int, 4> vitalTags(const PersonTable& t) {
    std::array<int, 4> tags{-1, -1, -1, -1};
    static constexpr std::string_view names[] = {"BIRT", "CHR", "DEAT", "BURI"};
    for (std::size_t i = 0; i < t.eventTags.size(); ++i)
        for (std::size_t v = 0; v < 4; ++v)
            if (tags[v] < 0 && t.eventTags[i] == names[v]) tags[v] = static_cast<int>(i);
    return tags;
}

std::string personText(const PersonTable& t, std::uint32_t s) {
    return nameOf(t, s) + " [" + std::to_string(s) + "]";
}

// Texts found again by their hash, without a map's node for each: the hashes sorted with their
// numbers, a hit compared whole; of two equal texts the lower number is found.
class TextIndex {
  public:
    template <typename TextOf>
    TextIndex(std::uint32_t count, TextOf&& textOf, unsigned threads) {
        entries_.resize(count);
        std::vector<std::function<void()>> tasks;
        std::uint32_t pieces = threads == 1 ? 1 : 8 * threads;
        for (std::uint32_t k = 0; k < pieces; ++k)
            tasks.emplace_back([&, k] {
                for (auto i = static_cast<std::uint32_t>(std::uint64_t{count} * k / pieces);
                     i < std::uint64_t{count} * (k + 1) / pieces; ++i)
                    entries_[i] = {hashOf(textOf(i + 1)), i + 1};
            });
        text::runTasks(tasks, threads);
        std::sort(entries_.begin(), entries_.end());
    }
    // The number of the first text equal to `text`, 0 for none.
    template <typename TextOf>
    std::uint32_t find(std::string_view text, TextOf&& textOf) const {
        std::uint64_t h = hashOf(text);
        for (auto at = std::lower_bound(entries_.begin(), entries_.end(), std::pair{h, 0U});
             at != entries_.end() && at->first == h; ++at)
            if (textOf(at->second) == text) return at->second;
        return 0;
    }

  private:
    static std::uint64_t hashOf(std::string_view text) {
        std::uint64_t h = 14695981039346656037u;
        for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
        return h;
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries_;
};

class Comparer {
  public:
    Comparer(const PersonTable& now, const PersonTable& other, unsigned threads)
        : now_(now),
          other_(other),
          threads_(std::max(1U, threads)),
          vitalNow_(vitalTags(now)),
          vitalOther_(vitalTags(other)) {}

    TreeComparison run() {
        c_.otherOf.assign(static_cast<std::size_t>(now_.personTotal) + 1, 0);
        nowOf_.assign(static_cast<std::size_t>(other_.personTotal) + 1, 0);
        whoNow_ = whoOf(now_, threads_);
        whoOther_ = whoOf(other_, threads_);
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
        auto xrefThere = [this](std::uint32_t o) { return other_.value(other_.personXref[o]); };
        TextIndex bySpelling(static_cast<std::uint32_t>(other_.personTotal), xrefThere, threads_);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        long long agree = 0;
        for (long long s = 1; s <= now_.personTotal; ++s) {
            auto n = static_cast<std::uint32_t>(s);
            std::uint32_t o = bySpelling.find(now_.value(now_.personXref[n]), xrefThere);
            if (o == 0) continue;
            pairs.emplace_back(n, o);
            const Who &a = whoNow_[n], &b = whoOther_[o];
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
        thread_local Relatives a, b;
        readRelatives(now_, s, a);
        readRelatives(other_, o, b);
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
        // Between candidates whose relatives agree alike (two wives of one name), the same
        // death tells them apart.
        if (score > 0) {
            const Event* x = now_.personEvent(now_.deathDateAt, s);
            const Event* y = other_.personEvent(other_.deathDateAt, o);
            if (x && y && x->when().hasDays() && sameEvent(x, y)) ++score;
        }
        return score;
    }

    // The candidates of a person on the other side: same folded name, births that overlap,
    // not matched yet. Within a name, the births of a decade or less are kept by their decade,
    // so a common name is not read whole for each person who bears it.
    template <typename Each>
    void candidates(const std::vector<Entry>& index, const std::vector<Who>& whoOfIndex,
                    const Who& who, const std::vector<std::uint32_t>& taken, Each&& each) const {
        auto visit = [&](std::int32_t fromBucket, std::int32_t toBucket) {
            auto at = std::lower_bound(index.begin(), index.end(), Entry{who.name, fromBucket, 0});
            for (; at != index.end() && at->name == who.name && at->bucket <= toBucket; ++at)
                if (taken[at->slot] == 0 && overlap(who, whoOfIndex[at->slot])) each(at->slot);
        };
        // A name a few persons bear is read whole (an unknown birth overlaps any); a common
        // one by the decades of a birth known within ten years, its vague births left to the
        // relatives to decide once they are matched.
        auto from = std::lower_bound(index.begin(), index.end(), Entry{who.name, wideBucket, 0});
        auto to = std::lower_bound(from, index.end(), Entry{who.name, INT32_MAX, UINT32_MAX});
        if (to - from <= fewBearers) return visit(wideBucket, INT32_MAX);
        if (bucketOf(who) != wideBucket) visit(decadeOf(who.first) - 1, decadeOf(who.last));
    }

    // The best candidate of s by agreement of relatives, 0 when two are equally good.
    std::uint32_t bestOf(std::uint32_t s, const std::vector<std::uint32_t>& found,
                         bool fromOther) const {
        if (found.size() == 1) return found[0];
        // Without a matched relative no candidate can be told from another.
        thread_local Relatives mine;
        readRelatives(fromOther ? other_ : now_, s, mine);
        const std::vector<std::uint32_t>& matchOf = fromOther ? nowOf_ : c_.otherOf;
        bool anyMatched =
            (mine.father && matchOf[mine.father]) || (mine.mother && matchOf[mine.mother]);
        for (auto* v : {&mine.spouses, &mine.children})
            for (std::uint32_t x : *v) anyMatched = anyMatched || matchOf[x] != 0;
        if (!anyMatched) return 0;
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
            std::vector<Entry> index;
            for (std::size_t s = 1; s < who.size(); ++s)
                index.push_back({who[s].name, bucketOf(who[s]), static_cast<std::uint32_t>(s)});
            std::sort(index.begin(), index.end());
            return index;
        };
        auto otherIndex = indexOf(whoOther_);
        auto nowIndex = indexOf(whoNow_);
        // What a person's match would be as the matches stand: by name and birth, each the
        // other's one best candidate; else a birth moved (the same name) or a name changed (the
        // same birth), among the persons there next to the matches of this person's relatives.
        // It reads the matches only, so the persons of a round are looked at side by side.
        struct Buffers {
            std::vector<std::uint32_t> found, back, near;
        };
        // `contested`: others of the name were in the running; once this match is taken they
        // have fewer candidates, so they are looked at again.
        auto proposal = [&](std::uint32_t s, Buffers& b, bool& contested) -> std::uint32_t {
            b.found.clear();
            candidates(otherIndex, whoOther_, whoNow_[s], nowOf_,
                       [&](std::uint32_t o) { b.found.push_back(o); });
            contested = b.found.size() > 1;
            if (!b.found.empty()) {
                if (std::uint32_t o = bestOf(s, b.found, false); o != 0) {
                    b.back.clear();
                    candidates(nowIndex, whoNow_, whoOther_[o], c_.otherOf,
                               [&](std::uint32_t m) { b.back.push_back(m); });
                    contested = contested || b.back.size() > 1;
                    if (bestOf(o, b.back, true) == s) return o;
                }
            }
            contested = true;
            adjacentThere(s, b.near);
            for (bool sameName : {true, false}) {
                b.found.clear();
                for (std::uint32_t c : b.near) {
                    const Who &x = whoNow_[s], &y = whoOther_[c];
                    if (sameName ? x.name == y.name
                                 : x.first != anyDay && x.first == y.first && x.last == y.last)
                        b.found.push_back(c);
                }
                if (!b.found.empty())
                    return b.found.size() == 1 ? b.found[0] : bestOf(s, b.found, false);
            }
            return 0;
        };
        // Rounds: every person first, then only those next to a match of the round before,
        // whose relatives may now decide between their candidates. A round's proposals are
        // made side by side and taken in the persons' order, a candidate taken once.
        std::vector<std::uint32_t> work, next, proposed, rivals;
        std::vector<char> contested;
        std::vector<bool> queued(c_.otherOf.size());
        for (long long n = 1; n <= now_.personTotal; ++n)
            if (c_.otherOf[static_cast<std::size_t>(n)] == 0)
                work.push_back(static_cast<std::uint32_t>(n));
        Relatives r;
        while (!work.empty()) {
            proposed.assign(work.size(), 0);
            contested.assign(work.size(), 0);
            std::size_t pieces =
                threads_ == 1 || work.size() < 1024 ? 1 : 8 * static_cast<std::size_t>(threads_);
            std::vector<std::function<void()>> tasks;
            for (std::size_t k = 0; k < pieces; ++k)
                tasks.emplace_back([&, k] {
                    Buffers b;
                    for (std::size_t i = work.size() * k / pieces;
                         i < work.size() * (k + 1) / pieces; ++i) {
                        bool rival = false;
                        proposed[i] = proposal(work[i], b, rival);
                        contested[i] = rival;
                    }
                });
            text::runTasks(tasks, threads_);
            for (std::size_t i = 0; i < work.size(); ++i) {
                std::uint32_t s = work[i], o = proposed[i];
                queued[s] = false;
                if (o == 0 || c_.otherOf[s] != 0 || nowOf_[o] != 0) continue;
                match(s, o);
                ++c_.matchedByIdentity;
                readRelatives(now_, s, r);
                auto wake = [&](std::uint32_t x) {
                    if (x != 0 && c_.otherOf[x] == 0 && !queued[x]) {
                        queued[x] = true;
                        next.push_back(x);
                    }
                };
                wake(r.father);
                wake(r.mother);
                for (std::uint32_t x : r.spouses) wake(x);
                for (std::uint32_t x : r.children) wake(x);
                if (contested[i]) {
                    rivals.clear();
                    candidates(nowIndex, whoNow_, whoOther_[o], c_.otherOf,
                               [&](std::uint32_t m) { rivals.push_back(m); });
                    for (std::uint32_t x : rivals) wake(x);
                }
            }
            std::sort(next.begin(), next.end());
            work.swap(next);
            next.clear();
        }
        std::vector<std::uint32_t> found;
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

    // The unmatched persons there next to the matches of s's relatives: the children of its
    // parents' matches, the spouses of its spouses' matches, the parents of its children's.
    void adjacentThere(std::uint32_t s, std::vector<std::uint32_t>& near) const {
        near.clear();
        Relatives mine, theirs;
        readRelatives(now_, s, mine);
        auto there = [this](std::uint32_t x) { return x == 0 ? 0 : c_.otherOf[x]; };
        auto consider = [&](std::uint32_t c) {
            if (c != 0 && nowOf_[c] == 0) near.push_back(c);
        };
        for (std::uint32_t parent : {there(mine.father), there(mine.mother)})
            if (parent != 0)
                for (std::uint32_t f : other_.spouseFamiliesOf(parent))
                    for (std::uint32_t c : other_.childrenOf(f)) consider(c);
        for (std::uint32_t spouse : mine.spouses)
            if (std::uint32_t t = there(spouse)) {
                readRelatives(other_, t, theirs);
                for (std::uint32_t x : theirs.spouses) consider(x);
            }
        for (std::uint32_t child : mine.children)
            if (std::uint32_t t = there(child)) {
                readRelatives(other_, t, theirs);
                consider(theirs.father);
                consider(theirs.mother);
            }
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
    }

    // A person left unmatched between candidates: their relatives show no change for them.
    bool isAmbiguous(std::uint32_t s) const {
        return c_.otherOf[s] == 0 && std::binary_search(ambiguous_.begin(), ambiguous_.end(), s);
    }
    bool isUndecided(std::uint32_t o) const {
        return nowOf_[o] == 0 && std::binary_search(undecided_.begin(), undecided_.end(), o);
    }

    static void add(std::vector<TreeChange>& rows, ChangeField field, long long s, long long o,
                    std::string before, std::string after, bool family = false) {
        rows.push_back(
            {ChangeKind::changed, family, s, o, field, std::move(before), std::move(after)});
    }

    // The matched persons compared in ranges side by side, their lines joined in order.
    void persons() {
        struct Range {
            std::vector<TreeChange> changed, added;
            long long personsChanged = 0, personsAdded = 0;
            std::array<long long, changeFields> byField{};
        };
        auto total = static_cast<std::size_t>(now_.personTotal);
        std::size_t pieces = threads_ == 1 ? 1 : 8 * static_cast<std::size_t>(threads_);
        std::vector<Range> ranges(pieces);
        std::vector<std::function<void()>> tasks;
        for (std::size_t k = 0; k < pieces; ++k)
            tasks.emplace_back([this, &ranges, k, pieces, total] {
                Range& r = ranges[k];
                for (std::size_t n = 1 + total * k / pieces; n < 1 + total * (k + 1) / pieces;
                     ++n) {
                    auto s = static_cast<std::uint32_t>(n);
                    std::uint32_t o = c_.otherOf[s];
                    if (o == 0) {
                        if (std::binary_search(ambiguous_.begin(), ambiguous_.end(), s)) continue;
                        ++r.personsAdded;
                        r.added.push_back({ChangeKind::added,
                                           false,
                                           s,
                                           0,
                                           ChangeField::none,
                                           {},
                                           personText(now_, s)});
                        continue;
                    }
                    std::size_t before = r.changed.size();
                    comparePerson(s, o, r.changed);
                    if (r.changed.size() == before) continue;
                    ++r.personsChanged;
                    std::array<bool, changeFields> seen{};
                    for (std::size_t i = before; i < r.changed.size(); ++i)
                        seen[static_cast<std::size_t>(r.changed[i].field)] = true;
                    for (std::size_t f = 0; f < changeFields; ++f) r.byField[f] += seen[f];
                }
            });
        text::runTasks(tasks, threads_);
        for (Range& r : ranges) {
            c_.personsChanged += r.personsChanged;
            c_.personsAdded += r.personsAdded;
            for (std::size_t f = 0; f < changeFields; ++f) c_.byField[f] += r.byField[f];
            for (TreeChange& t : r.changed) c_.changes.push_back(std::move(t));
        }
        for (Range& r : ranges)
            for (TreeChange& t : r.added) c_.changes.push_back(std::move(t));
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

    void comparePerson(std::uint32_t s, std::uint32_t o, std::vector<TreeChange>& rows) const {
        if (now_.givenValueOf(s) != other_.givenValueOf(o) ||
            now_.surnameValueOf(s) != other_.surnameValueOf(o))
            add(rows, ChangeField::name, s, o, nameOf(other_, o), nameOf(now_, s));
        if (now_.sexValueOf(s) != other_.sexValueOf(o))
            add(rows, ChangeField::sex, s, o, std::string(other_.sexValueOf(o)),
                std::string(now_.sexValueOf(s)));
        static constexpr ChangeField vital[] = {ChangeField::birth, ChangeField::christening,
                                                ChangeField::death, ChangeField::burial};
        for (std::size_t v = 0; v < 4; ++v) {
            const Event* a = firstEvent(now_, s, vitalNow_[v]);
            const Event* b = firstEvent(other_, o, vitalOther_[v]);
            if (!sameEvent(a, b))
                add(rows, vital[v], s, o, eventText(other_, b), eventText(now_, a));
        }
        otherEvents(s, o, rows);
        relatives(s, o, rows);
        const PersonTable::PersonNotes* a = now_.notesOf(s);
        const PersonTable::PersonNotes* b = other_.notesOf(o);
        for (auto [field, mine, theirs] :
             {std::tuple{ChangeField::notes, a ? a->notes : 0, b ? b->notes : 0},
              std::tuple{ChangeField::sources, a ? a->sources : 0, b ? b->sources : 0}})
            if (mine != theirs)
                add(rows, field, s, o, std::to_string(theirs), std::to_string(mine));
    }

    // Two events alike: dates by their meaning (their text where they name no days), places
    // by their text; or both missing.
    bool sameEvent(const Event* a, const Event* b) const {
        if (!a || !b) return !a && !b;
        bool days = a->when().hasDays();
        if (days != b->when().hasDays()) return false;
        if (days ? a->kind != b->kind || a->first != b->first || a->last != b->last ||
                       a->calendar != b->calendar
                 : now_.value(a->date) != other_.value(b->date))
            return false;
        return now_.value(a->place) == other_.value(b->place);
    }

    // The events beyond the first birth, christening, death and burial, as multisets.
    void otherEvents(std::uint32_t s, std::uint32_t o, std::vector<TreeChange>& rows) const {
        // Most persons' events are as they were, in the same order.
        auto rest = [](const PersonTable& t, long long slot, const std::array<int, 4>& vital) {
            std::vector<const Event*> events;
            std::array<bool, 4> firstSeen{};
            for (const Event& e : t.eventsOf(slot)) {
                auto v = std::find(vital.begin(), vital.end(), e.tag) - vital.begin();
                if (v < 4 && !firstSeen[static_cast<std::size_t>(v)]) {
                    firstSeen[static_cast<std::size_t>(v)] = true;
                    continue;
                }
                events.push_back(&e);
            }
            return events;
        };
        std::vector<const Event*> here = rest(now_, s, vitalNow_),
                                  there = rest(other_, o, vitalOther_);
        if (here.size() == there.size()) {
            bool same = true;
            for (std::size_t i = 0; i < here.size() && same; ++i)
                same = now_.eventTags[here[i]->tag] == other_.eventTags[there[i]->tag] &&
                       sameEvent(here[i], there[i]);
            if (same) return;
        }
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
                add(rows, ChangeField::otherEvents, s, o, {}, mine[i++].second);
            } else if (i == mine.size() || theirs[j].first < mine[i].first) {
                add(rows, ChangeField::otherEvents, s, o, theirs[j++].second, {});
            } else {
                ++i, ++j;
            }
        }
    }

    void relatives(std::uint32_t s, std::uint32_t o, std::vector<TreeChange>& rows) const {
        thread_local Relatives a, b;
        readRelatives(now_, s, a);
        readRelatives(other_, o, b);
        auto named = [&](const PersonTable& t, std::string_view role, std::uint32_t p) {
            return p == 0 ? std::string() : std::string(role) + " " + personText(t, p);
        };
        for (auto [role, mine, theirs] :
             {std::tuple{"father", a.father, b.father}, std::tuple{"mother", a.mother, b.mother}}) {
            bool same = mine == 0 ? theirs == 0 : c_.otherOf[mine] == theirs && theirs != 0;
            if (!same)
                add(rows, ChangeField::parents, s, o, named(other_, role, theirs),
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
                    add(rows, field, s, o, {}, named(now_, role, x));
            }
            std::sort(kept.begin(), kept.end());
            for (std::uint32_t y : *theirs)
                if (!std::binary_search(kept.begin(), kept.end(), y) && !isUndecided(y))
                    add(rows, field, s, o, named(other_, role, y), {});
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
        // The families of each couple in file order (a couple's k-th family here is its k-th
        // there), sorted by the couple; a family without spouses by its first child.
        std::vector<std::pair<std::uint64_t, std::uint32_t>> byCouple, byChild;
        for (std::size_t f = 0; f < other_.families.size(); ++f) {
            const PersonTable::Family& family = other_.families[f];
            auto number = static_cast<std::uint32_t>(f);
            if (family.husband || family.wife)
                byCouple.emplace_back(key(family.husband, family.wife), number);
            else if (!other_.childrenOf(f).empty())
                byChild.emplace_back(other_.childrenOf(f)[0], number);
        }
        std::sort(byCouple.begin(), byCouple.end());
        std::sort(byChild.begin(), byChild.end());
        std::vector<bool> found(other_.families.size());
        // The first family of that key not matched yet, or none.
        auto take = [&found](const std::vector<std::pair<std::uint64_t, std::uint32_t>>& index,
                             std::uint64_t k) -> std::optional<std::uint32_t> {
            for (auto at = std::lower_bound(index.begin(), index.end(), std::pair{k, 0U});
                 at != index.end() && at->first == k; ++at)
                if (!found[at->second]) return at->second;
            return std::nullopt;
        };
        auto familyXref = [this](std::uint32_t f) {
            return other_.value(other_.families[f - 1].xref);
        };
        TextIndex otherFamilyOf(
            c_.byReference ? static_cast<std::uint32_t>(other_.families.size()) : 0, familyXref,
            threads_);
        std::vector<TreeChange> added;
        for (std::size_t f = 0; f < now_.families.size(); ++f) {
            const PersonTable::Family& family = now_.families[f];
            auto number = static_cast<long long>(f + 1);
            std::uint32_t h = family.husband ? c_.otherOf[family.husband] : 0;
            std::uint32_t w = family.wife ? c_.otherOf[family.wife] : 0;
            bool spousesMatched = (family.husband == 0 || h) && (family.wife == 0 || w) &&
                                  (family.husband || family.wife);
            std::optional<std::uint32_t> same;
            if (spousesMatched) {
                same = take(byCouple, key(h, w));
            } else if (!family.husband && !family.wife && !now_.childrenOf(f).empty()) {
                if (std::uint32_t child = c_.otherOf[now_.childrenOf(f)[0]])
                    same = take(byChild, child);
            }
            // Neither spouses nor children to know it by: its reference, where the files share
            // them.
            if (!same && c_.byReference && !spousesMatched) {
                std::uint32_t at = otherFamilyOf.find(now_.value(family.xref), familyXref);
                if (at != 0 && !found[at - 1]) same = at - 1;
            }
            if (!same) {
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
            std::uint32_t match = *same;
            found[match] = true;
            const PersonTable::Family& theirs = other_.families[match];
            auto otherNumber = static_cast<long long>(match + 1);
            std::size_t before = rows_.size();
            const Event* a =
                family.marriageAt ? &now_.familyEvents[family.marriageAt - 1] : nullptr;
            const Event* b =
                theirs.marriageAt ? &other_.familyEvents[theirs.marriageAt - 1] : nullptr;
            if (!sameEvent(a, b))
                add(rows_, ChangeField::family, number, otherNumber, eventText(other_, b),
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
                    add(rows_, ChangeField::children, number, otherNumber, {},
                        "child " + personText(now_, c), true);
            }
            std::sort(kept.begin(), kept.end());
            for (std::uint32_t y : children)
                if (!std::binary_search(kept.begin(), kept.end(), y) && !isUndecided(y))
                    add(rows_, ChangeField::children, number, otherNumber,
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
    unsigned threads_;
    std::array<int, 4> vitalNow_, vitalOther_;  // the tags of the birth, christening, ...
    TreeComparison c_;
    std::vector<std::uint32_t> nowOf_;  // by the other's slot: its match here
    std::vector<Who> whoNow_, whoOther_;
    std::vector<std::uint32_t> ambiguous_, undecided_;  // sorted slots here and there
    std::vector<TreeChange> rows_, ambiguousRows_;
};

}  // namespace

TreeComparison compareTrees(const PersonTable& now, const PersonTable& other, unsigned threads) {
    return Comparer(now, other, threads).run();
}

}  // namespace kintaly::model
