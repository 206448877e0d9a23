#include "model/person_matching.hpp"

#include <functional>
#include <string>
#include <tuple>

#include "text/charset.hpp"

namespace kintaly::model {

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

bool sameEvent(const PersonTable& a, const Event* x, const PersonTable& b, const Event* y) {
    if (!x || !y) return !x && !y;
    bool days = x->when().hasDays();
    if (days != y->when().hasDays()) return false;
    if (days ? x->kind != y->kind || x->first != y->first || x->last != y->last ||
                   x->calendar != y->calendar
             : a.value(x->date) != b.value(y->date))
        return false;
    return a.value(x->place) == b.value(y->place);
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
    text::eachRange(static_cast<std::size_t>(t.personTotal), threads,
                    [&](std::size_t, std::size_t from, std::size_t to) {
                        for (std::size_t s = from + 1; s <= to; ++s)
                            readWho(t, static_cast<long long>(s), who[s]);
                    });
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

class Matcher {
  public:
    Matcher(const PersonTable& now, const PersonTable& other, unsigned threads)
        : now_(now), other_(other), threads_(std::max(1U, threads)) {}

    PersonMatching run() {
        m_.otherOf.assign(static_cast<std::size_t>(now_.personTotal) + 1, 0);
        m_.nowOf.assign(static_cast<std::size_t>(other_.personTotal) + 1, 0);
        whoNow_ = whoOf(now_, threads_);
        whoOther_ = whoOf(other_, threads_);
        matchByReference();
        matchByIdentity();
        return std::move(m_);
    }

  private:
    void match(std::uint32_t s, std::uint32_t o) {
        m_.otherOf[s] = o;
        m_.nowOf[o] = s;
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
        m_.byReference = !pairs.empty() && 2 * agree > static_cast<long long>(pairs.size());
        if (!m_.byReference) return;
        // A reference whose persons share neither the name nor a known birth names someone
        // else in the other file: those are left to be matched by who they are.
        for (auto [s, o] : pairs) {
            const Who &a = whoNow_[s], &b = whoOther_[o];
            bool born = a.first != anyDay && b.first != anyDay && overlap(a, b);
            if (m_.nowOf[o] == 0 && (a.name == b.name || born)) {
                match(s, o);
                ++m_.matchedByReference;
            }
        }
    }

    // How many of s's matched relatives are o's: the candidate with most decides.
    int agreement(std::uint32_t s, std::uint32_t o) const {
        thread_local Relatives a, b;
        readRelatives(now_, s, a);
        readRelatives(other_, o, b);
        int score = 0;
        auto same = [this](std::uint32_t x, std::uint32_t y) {
            return x != 0 && y != 0 && m_.otherOf[x] == y;
        };
        score += same(a.father, b.father) + same(a.mother, b.mother);
        for (auto [mine, theirs] : {std::pair{&a.spouses, &b.spouses}, {&a.children, &b.children}})
            for (std::uint32_t x : *mine)
                if (m_.otherOf[x] != 0 &&
                    std::binary_search(theirs->begin(), theirs->end(), m_.otherOf[x]))
                    ++score;
        // Between candidates whose relatives agree alike (two wives of one name), the same
        // death tells them apart.
        if (score > 0) {
            const Event* x = now_.personEvent(now_.deathDateAt, s);
            const Event* y = other_.personEvent(other_.deathDateAt, o);
            if (x && y && x->when().hasDays() && sameEvent(now_, x, other_, y)) ++score;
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
        const std::vector<std::uint32_t>& matchOf = fromOther ? m_.nowOf : m_.otherOf;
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
            candidates(otherIndex, whoOther_, whoNow_[s], m_.nowOf,
                       [&](std::uint32_t o) { b.found.push_back(o); });
            contested = b.found.size() > 1;
            if (!b.found.empty()) {
                if (std::uint32_t o = bestOf(s, b.found, false); o != 0) {
                    b.back.clear();
                    candidates(nowIndex, whoNow_, whoOther_[o], m_.otherOf,
                               [&](std::uint32_t m) { b.back.push_back(m); });
                    contested = contested || b.back.size() > 1;
                    if (bestOf(o, b.back, true) == s) return o;
                }
            }
            contested = true;
            adjacentThere(s, otherIndex, b.near);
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
        std::vector<bool> queued(m_.otherOf.size());
        for (long long n = 1; n <= now_.personTotal; ++n)
            if (m_.otherOf[static_cast<std::size_t>(n)] == 0)
                work.push_back(static_cast<std::uint32_t>(n));
        Relatives r;
        while (!work.empty()) {
            proposed.assign(work.size(), 0);
            contested.assign(work.size(), 0);
            // A round of a few persons is not worth the threads.
            text::eachRange(work.size(), work.size() < 1024 ? 1 : threads_,
                            [&](std::size_t, std::size_t from, std::size_t to) {
                                Buffers b;
                                for (std::size_t i = from; i < to; ++i) {
                                    bool rival = false;
                                    proposed[i] = proposal(work[i], b, rival);
                                    contested[i] = rival;
                                }
                            });
            for (std::size_t i = 0; i < work.size(); ++i) {
                std::uint32_t s = work[i], o = proposed[i];
                queued[s] = false;
                if (o == 0 || m_.otherOf[s] != 0 || m_.nowOf[o] != 0) continue;
                match(s, o);
                ++m_.matchedByIdentity;
                readRelatives(now_, s, r);
                auto wake = [&](std::uint32_t x) {
                    if (x != 0 && m_.otherOf[x] == 0 && !queued[x]) {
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
                    candidates(nowIndex, whoNow_, whoOther_[o], m_.otherOf,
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
            if (m_.otherOf[s] != 0) continue;
            found.clear();
            candidates(otherIndex, whoOther_, whoNow_[s], m_.nowOf,
                       [&](std::uint32_t o) { found.push_back(o); });
            if (found.size() < 2) continue;
            m_.ambiguous.push_back(s);
            for (std::uint32_t o : found) {
                m_.undecided.push_back(o);
                m_.ambiguousPairs.emplace_back(s, o);
            }
        }
        std::sort(m_.undecided.begin(), m_.undecided.end());
        m_.undecided.erase(std::unique(m_.undecided.begin(), m_.undecided.end()),
                           m_.undecided.end());
    }

    // The unmatched persons there next to the matches of s's relatives: the children of its
    // parents' matches, the spouses of its spouses' matches, the parents of its children's.
    // When those are more than nearLimit (one of a family of a million children), only the
    // namesakes of s among them, found by name: the walk stays linear.
    static constexpr std::size_t nearLimit = 4096;
    void adjacentThere(std::uint32_t s, const std::vector<Entry>& otherIndex,
                       std::vector<std::uint32_t>& near) const {
        near.clear();
        Relatives mine, theirs;
        readRelatives(now_, s, mine);
        auto there = [this](std::uint32_t x) { return x == 0 ? 0 : m_.otherOf[x]; };
        std::size_t count = 2 * mine.children.size();
        for (std::uint32_t parent : {there(mine.father), there(mine.mother)})
            if (parent != 0)
                for (std::uint32_t f : other_.spouseFamiliesOf(parent))
                    count += other_.childrenOf(f).size();
        for (std::uint32_t spouse : mine.spouses)
            if (std::uint32_t t = there(spouse)) count += other_.spouseFamiliesOf(t).size();
        if (count > nearLimit) return namesakesNear(s, mine, otherIndex, near);
        auto consider = [&](std::uint32_t c) {
            if (c != 0 && m_.nowOf[c] == 0) near.push_back(c);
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

    // The unmatched namesakes of s there (a few, or none) that are next to the matches of its
    // relatives.
    void namesakesNear(std::uint32_t s, const Relatives& mine, const std::vector<Entry>& index,
                       std::vector<std::uint32_t>& near) const {
        auto there = [this](std::uint32_t x) { return x == 0 ? 0 : m_.otherOf[x]; };
        auto from =
            std::lower_bound(index.begin(), index.end(), Entry{whoNow_[s].name, wideBucket, 0});
        auto to =
            std::lower_bound(from, index.end(), Entry{whoNow_[s].name, INT32_MAX, UINT32_MAX});
        if (static_cast<std::size_t>(to - from) > nearLimit) return;
        Relatives theirs;
        auto among = [](std::uint32_t x, const std::vector<std::uint32_t>& v) {
            return x != 0 && std::binary_search(v.begin(), v.end(), x);
        };
        for (auto at = from; at != to; ++at) {
            std::uint32_t c = at->slot;
            if (m_.nowOf[c] != 0) continue;
            readRelatives(other_, c, theirs);
            bool next = false;
            for (std::uint32_t parent : {there(mine.father), there(mine.mother)})
                next =
                    next || (parent != 0 && (theirs.father == parent || theirs.mother == parent));
            for (std::uint32_t spouse : mine.spouses)
                next = next || among(there(spouse), theirs.spouses);
            for (std::uint32_t child : mine.children)
                next = next || among(there(child), theirs.children);
            if (next) near.push_back(c);
        }
    }

    const PersonTable &now_, &other_;
    unsigned threads_;
    PersonMatching m_;
    std::vector<Who> whoNow_, whoOther_;
};

}  // namespace

PersonMatching matchPersons(const PersonTable& now, const PersonTable& other, unsigned threads) {
    return Matcher(now, other, threads).run();
}

}  // namespace kintaly::model
