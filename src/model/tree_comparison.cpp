/*
 * Matches the persons of two tables, then lists what differs as rows of before and after text,
 * with counts beside them. compareTrees builds a Comparer for one run: run() first fills m_ with
 * the matching, then persons() and families() read it and append to c_. Persons are compared in
 * ranges side by side, into separate buffers joined afterwards; families go one after the other,
 * since a family once taken as a match is no longer free for the next. Relatives are compared
 * through m_.otherOf, which turns a slot here into its slot there. Slots and family numbers count
 * from 1, so 0 can mean nobody.
 */
#include "model/tree_comparison.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "model/person_matching.hpp"
#include "text/parallel_tasks.hpp"
#include "text/text_ops.hpp"

namespace kintaly::model {

// The enum's value is the index, so the texts must stand in the order of ChangeField; a field
// added to the enum needs its text at the same place here. The empty text at the end belongs to
// ChangeField::none.
std::string_view changeFieldName(ChangeField field) {
    static constexpr std::string_view names[] = {
        "name",    "sex",     "birth",    "christening", "death",   "burial",   "other events",
        "parents", "spouses", "children", "notes",       "sources", "marriage", ""};
    return names[static_cast<std::size_t>(field)];
}

// Indexed by the enum's value, so the order must stay that of ChangeKind.
std::string_view changeKindName(ChangeKind kind) {
    static constexpr std::string_view names[] = {"added", "removed", "changed", "ambiguous"};
    return names[static_cast<std::size_t>(kind)];
}

namespace {

// A date by its meaning, as a key: its reading where it names days, else its text.
std::string dateKey(const PersonTable& t, const Event& e) {
    // Two spellings of the same days give one key here. The numbers are joined with colons, so
    // that 1 and 23 cannot read as 12 and 3, and the "text:" prefix below keeps a date known by
    // its text alone apart from them.
    if (e.when().hasDays())
        return std::to_string(static_cast<int>(e.kind)) + ":" + std::to_string(e.first) + ":" +
               std::to_string(e.last) + ":" + std::to_string(static_cast<int>(e.calendar));
    return "text:" + std::string(t.value(e.date));
}

// No event gives an empty text, while an event with neither date nor place gives a placeholder. So
// a row can show that a bare event was added or removed, instead of two empty sides.
std::string eventText(const PersonTable& t, const Event* e) {
    if (!e) return {};
    std::string date(t.value(e->date)), place(t.value(e->place));
    if (date.empty()) return place.empty() ? std::string("(no date or place)") : place;
    return place.empty() ? date : date + ", " + place;
}

// The first event of a tag (its number in the table, -1 for a tag the file has not).
const Event* firstEvent(const PersonTable& t, long long s, int tag) {
    // A table without the tag has no such event, so the search ends before the events are read.
    if (tag < 0) return nullptr;
    for (const Event& e : t.eventsOf(s))
        if (e.tag == tag) return &e;
    return nullptr;
}

// The numbers of BIRT, CHR, DEAT and BURI among a table's tags.
std::array<int, 4> vitalTags(const PersonTable& t) {
    // Tag numbers are places in a table's own eventTags, so the same tag may have different
    // numbers in two tables; each table gets its own array, in the order of names.
    std::array<int, 4> tags{-1, -1, -1, -1};
    static constexpr std::string_view names[] = {"BIRT", "CHR", "DEAT", "BURI"};
    for (std::size_t i = 0; i < t.eventTags.size(); ++i)
        for (std::size_t v = 0; v < 4; ++v)
            if (tags[v] < 0 && t.eventTags[i] == names[v]) tags[v] = static_cast<int>(i);
    return tags;
}

// The slot in brackets tells apart persons of the same name, and it belongs to the table given,
// not to the other one.
std::string personText(const PersonTable& t, std::uint32_t s) {
    return nameOf(t, s) + " [" + std::to_string(s) + "]";
}

// Holds one comparison from matching to result. The tables are kept by reference and must outlive
// it, and run() moves the results out, so an object serves for a single run.
class Comparer {
  public:
    Comparer(const PersonTable& now, const PersonTable& other, unsigned threads)
        : now_(now),
          other_(other),
          threads_(std::max(1U, threads)),
          vitalNow_(vitalTags(now)),
          vitalOther_(vitalTags(other)) {}

    TreeComparison run() {
        // The matching has to come first: persons() and families() look up each person in m_ and
        // would find its arrays empty.
        m_ = matchPersons(now_, other_, threads_);
        c_.byReference = m_.byReference;
        c_.matchedByReference = m_.matchedByReference;
        c_.matchedByIdentity = m_.matchedByIdentity;
        c_.ambiguousPersons = static_cast<long long>(m_.ambiguous.size());
        persons();
        families();
        // Moved last, because both passes above still read m_.otherOf.
        c_.otherOf = std::move(m_.otherOf);
        return std::move(c_);
    }

  private:
    // A person left unmatched between candidates: their relatives show no change for them.
    bool isAmbiguous(std::uint32_t s) const {
        // The binary search needs m_.ambiguous in ascending order. A slot with a match is turned
        // away by the first test without a search.
        return m_.otherOf[s] == 0 &&
               std::binary_search(m_.ambiguous.begin(), m_.ambiguous.end(), s);
    }
    // The same question for a slot of the other table, asked of nowOf and undecided.
    bool isUndecided(std::uint32_t o) const {
        return m_.nowOf[o] == 0 && std::binary_search(m_.undecided.begin(), m_.undecided.end(), o);
    }

    // Callers pass the record here before the record there, but the text from there before the
    // text from here: before is the other table's value, after is this one's. An empty text on one
    // side marks something added or removed within a record that exists in both.
    static void add(std::vector<TreeChange>& rows, ChangeField field, long long s, long long o,
                    std::string before, std::string after, bool family = false) {
        rows.push_back(
            {ChangeKind::changed, family, s, o, field, std::move(before), std::move(after)});
    }

    // The matched persons compared in ranges side by side, their lines joined in order.
    void persons() {
        // What one range finds. Each range writes to its own element of ranges, so the threads
        // share no counter or vector and need no lock; the sums are made after eachRange returns.
        struct Range {
            std::vector<TreeChange> changed, added;
            long long personsChanged = 0, personsAdded = 0;
            std::array<long long, changeFields> byField{};
        };
        std::vector<Range> ranges(text::rangesFor(threads_));
        text::eachRange(
            static_cast<std::size_t>(now_.personTotal), threads_,
            [this, &ranges](std::size_t k, std::size_t from, std::size_t to) {
                Range& r = ranges[k];
                // The range is counted from 0 and leaves out its end, while slots start at 1: from
                // 0 to 100 covers slots 1 to 100, and the next range starts at 101.
                for (std::size_t n = from + 1; n <= to; ++n) {
                    auto s = static_cast<std::uint32_t>(n);
                    std::uint32_t o = m_.otherOf[s];
                    if (o == 0) {
                        // An ambiguous person is not counted as added; the pairs at the end of
                        // persons() show them with their candidates.
                        if (std::binary_search(m_.ambiguous.begin(), m_.ambiguous.end(), s))
                            continue;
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
                    // The rows of one person are those past this mark. If comparePerson adds none,
                    // the person is unchanged.
                    std::size_t before = r.changed.size();
                    comparePerson(s, o, r.changed);
                    if (r.changed.size() == before) continue;
                    ++r.personsChanged;
                    // A field counts once for a person however many rows it has: two children
                    // added and one removed make three rows but add 1 to the children's count.
                    std::array<bool, changeFields> seen{};
                    for (std::size_t i = before; i < r.changed.size(); ++i)
                        seen[static_cast<std::size_t>(r.changed[i].field)] = true;
                    for (std::size_t f = 0; f < changeFields; ++f) r.byField[f] += seen[f];
                }
            });
        // Going through the ranges in order keeps the rows in slot order whatever thread finished
        // first. The added persons wait for a second loop, so that the changed ones of the last
        // range still come before the added ones of the first.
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
            // Persons of the other table who were candidates in an undecided match are left out,
            // as they may still be here.
            if (m_.nowOf[o] != 0 || std::binary_search(m_.undecided.begin(), m_.undecided.end(), o))
                continue;
            ++c_.personsRemoved;
            c_.changes.push_back(
                {ChangeKind::removed, false, 0, o, ChangeField::none, personText(other_, o), {}});
        }
        for (auto [s, o] : m_.ambiguousPairs)
            c_.changes.push_back({ChangeKind::ambiguous, false, s, o, ChangeField::none,
                                  personText(other_, o), personText(now_, s)});
    }

    // Appends a row for each difference and leaves rows untouched when there is none, which is how
    // persons() tells a changed person from an unchanged one. It runs on several threads at once,
    // so it may read the members but write to rows alone.
    void comparePerson(std::uint32_t s, std::uint32_t o, std::vector<TreeChange>& rows) const {
        // The blanks around a name's parts say nothing ("Anne  /Mortimer/"), as on the screens.
        auto trimmed = [](std::string_view part) { return text::trimBlanks(part); };
        // A difference in either part gives a single row with the whole name on both sides.
        if (trimmed(now_.givenValueOf(s)) != trimmed(other_.givenValueOf(o)) ||
            trimmed(now_.surnameValueOf(s)) != trimmed(other_.surnameValueOf(o)))
            add(rows, ChangeField::name, s, o, nameOf(other_, o), nameOf(now_, s));
        if (now_.sexValueOf(s) != other_.sexValueOf(o))
            add(rows, ChangeField::sex, s, o, std::string(other_.sexValueOf(o)),
                std::string(now_.sexValueOf(s)));
        static constexpr ChangeField vital[] = {ChangeField::birth, ChangeField::christening,
                                                ChangeField::death, ChangeField::burial};
        // The index v runs through three arrays in step: vital, vitalNow_ and vitalOther_ share
        // the order birth, christening, death, burial.
        for (std::size_t v = 0; v < 4; ++v) {
            // Null where the person has no such event; eventText then leaves that side of the row
            // empty.
            const Event* a = firstEvent(now_, s, vitalNow_[v]);
            const Event* b = firstEvent(other_, o, vitalOther_[v]);
            if (!sameEvent(now_, a, other_, b))
                add(rows, vital[v], s, o, eventText(other_, b), eventText(now_, a));
        }
        otherEvents(s, o, rows);
        relatives(s, o, rows);
        const PersonTable::PersonNotes* a = now_.notesOf(s);
        const PersonTable::PersonNotes* b = other_.notesOf(o);
        // A person without a notes record counts as 0, so having no record and having a record of
        // zeros compare as equal. The numbers themselves become the texts, so 2 against 3 shows as
        // "2" and "3".
        for (auto [field, mine, theirs] :
             {std::tuple{ChangeField::notes, a ? a->notes : 0, b ? b->notes : 0},
              std::tuple{ChangeField::sources, a ? a->sources : 0, b ? b->sources : 0}})
            if (mine != theirs)
                add(rows, field, s, o, std::to_string(theirs), std::to_string(mine));
    }

    // The events beyond the first birth, christening, death and burial, as multisets.
    void otherEvents(std::uint32_t s, std::uint32_t o, std::vector<TreeChange>& rows) const {
        // Most persons' events are as they were, in the same order.
        auto rest = [](const PersonTable& t, long long slot, const std::array<int, 4>& vital) {
            std::vector<const Event*> events;
            std::array<bool, 4> firstSeen{};
            for (const Event& e : t.eventsOf(slot)) {
                // The place of the event's tag among the four vital ones, or 4 if it is none of
                // them.
                auto v = std::find(vital.begin(), vital.end(), e.tag) - vital.begin();
                // The first event of each vital tag has already been compared in comparePerson. A
                // second BIRT stays in the list, so it shows up among the other events.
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
        // A quick test pair by pair, which spares building and sorting text keys when nothing has
        // changed. Tags are compared by name because their numbers belong to one table. A mere
        // change of order fails here but still gives no rows below.
        if (here.size() == there.size()) {
            bool same = true;
            for (std::size_t i = 0; i < here.size() && same; ++i)
                same = now_.eventTags[here[i]->tag] == other_.eventTags[there[i]->tag] &&
                       sameEvent(now_, here[i], other_, there[i]);
            if (same) return;
        }
        // Makes a key of tag, date meaning and place for each event beyond the first vital ones,
        // with the text to show beside it. Tabs part the pieces. The tag is matched by name, so
        // the keys of both tables can be compared directly.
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
            // The walk below needs both lists in key order.
            std::sort(keys.begin(), keys.end());
            return keys;
        };
        auto mine = keysOf(now_, s), theirs = keysOf(other_, o);
        std::size_t i = 0, j = 0;
        // Walks both sorted lists at once: the smaller key has no partner on the other side and
        // becomes a row. With keys A, B, B here and B, C there, A is added, one B pairs off, the
        // second B is added and C is removed. An event whose date changed meaning thus gives two
        // rows, one for the new form and one for the old.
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

    // Compares parents, spouses and children through the matching, so a relative whose name or
    // slot changed is still the same relative as long as they are matched.
    void relatives(std::uint32_t s, std::uint32_t o, std::vector<TreeChange>& rows) const {
        // The buffers are reused from person to person to save allocations, and are kept per
        // thread because ranges run side by side. This relies on readRelatives replacing what the
        // last person left in them.
        thread_local Relatives a, b;
        readRelatives(now_, s, a);
        readRelatives(other_, o, b);
        auto named = [&](const PersonTable& t, std::string_view role, std::uint32_t p) {
            return p == 0 ? std::string() : std::string(role) + " " + personText(t, p);
        };
        for (auto [role, mine, theirs] :
             {std::tuple{"father", a.father, b.father}, std::tuple{"mother", a.mother, b.mother}}) {
            // An unmatched parent has 0 in otherOf, the same value as a missing parent there.
            // Without the test that theirs is not 0, a father added here against none there would
            // pass as unchanged.
            bool same = mine == 0 ? theirs == 0 : m_.otherOf[mine] == theirs && theirs != 0;
            if (!same)
                add(rows, ChangeField::parents, s, o, named(other_, role, theirs),
                    named(now_, role, mine));
        }
        for (auto [field, role, mine, theirs] :
             {std::tuple{ChangeField::spouses, "spouse", &a.spouses, &b.spouses},
              std::tuple{ChangeField::children, "child", &a.children, &b.children}}) {
            // The slots, in the other table, of relatives found on both sides. Whatever is in
            // theirs but not here was removed.
            std::vector<std::uint32_t> kept;
            for (std::uint32_t x : *mine) {
                std::uint32_t y = m_.otherOf[x];
                // The binary search needs the relatives' list in ascending order.
                if (y != 0 && std::binary_search(theirs->begin(), theirs->end(), y))
                    kept.push_back(y);
                else if (!isAmbiguous(x))
                    add(rows, field, s, o, {}, named(now_, role, x));
            }
            // Filled in the order of mine, whose matches need not ascend, so it must be sorted
            // before the searches below.
            std::sort(kept.begin(), kept.end());
            for (std::uint32_t y : *theirs)
                if (!std::binary_search(kept.begin(), kept.end(), y) && !isUndecided(y))
                    add(rows, field, s, o, named(other_, role, y), {});
        }
    }

    // A spouse of 0 is none, and is written out so that the row still reads as a couple.
    std::string coupleText(const PersonTable& t, const PersonTable::Family& f) const {
        std::string text = f.husband ? personText(t, f.husband) : std::string("(no husband)");
        return text + " and " + (f.wife ? personText(t, f.wife) : std::string("(no wife)"));
    }

    // Families are the same family when their spouses match; then their marriages and
    // children are compared.
    void families() {
        auto key = [](std::uint32_t h, std::uint32_t w) {
            // The husband fills the upper 32 bits and the wife the lower: 2 and 5 give 2 *
            // 4294967296 + 5 = 8589934597. The cast must come before the shift, which would be
            // undefined on a 32-bit number.
            return static_cast<std::uint64_t>(h) << 32 | w;
        };
        // The families of each couple in file order (a couple's k-th family here is its k-th
        // there), sorted by the couple; a family without spouses by its first child.
        std::vector<std::pair<std::uint64_t, std::uint32_t>> byCouple, byChild;
        for (std::size_t f = 0; f < other_.families.size(); ++f) {
            const PersonTable::Family& family = other_.families[f];
            auto number = static_cast<std::uint32_t>(f);
            // One known spouse is enough for the couple index, with 0 in the place of the other. A
            // family with neither spouses nor children enters no index and can be found by its
            // reference alone.
            if (family.husband || family.wife)
                byCouple.emplace_back(key(family.husband, family.wife), number);
            else if (!other_.childrenOf(f).empty())
                byChild.emplace_back(other_.childrenOf(f)[0], number);
        }
        // Pairs sort by key, then by family number, so families of the same couple stay in file
        // order and take() hands them out in that order.
        std::sort(byCouple.begin(), byCouple.end());
        std::sort(byChild.begin(), byChild.end());
        // Marks families of the other table already matched. take() and the search by reference
        // both skip them, so no family is matched twice, and those unmarked at the end were
        // removed.
        std::vector<bool> found(other_.families.size());
        // The first family of that key not matched yet, or none.
        auto take = [&found](const std::vector<std::pair<std::uint64_t, std::uint32_t>>& index,
                             std::uint64_t k) -> std::optional<std::uint32_t> {
            // Paired with 0, the lowest number, the key leads to the first of its entries.
            for (auto at = std::lower_bound(index.begin(), index.end(), std::pair{k, 0U});
                 at != index.end() && at->first == k; ++at)
                if (!found[at->second]) return at->second;
            return std::nullopt;
        };
        // The index numbers families from 1 and keeps 0 for not found, hence the step back by one.
        auto familyXref = [this](std::uint32_t f) {
            return other_.value(other_.families[f - 1].xref);
        };
        // Without shared references the index is built over no families, as it would not be
        // searched.
        TextIndex otherFamilyOf(
            c_.byReference ? static_cast<std::uint32_t>(other_.families.size()) : 0, familyXref,
            threads_);
        std::vector<TreeChange> added;
        for (std::size_t f = 0; f < now_.families.size(); ++f) {
            const PersonTable::Family& family = now_.families[f];
            auto number = static_cast<long long>(f + 1);
            // Here 0 can mean either no such spouse or one without a match; the next test tells
            // the two apart.
            std::uint32_t h = family.husband ? m_.otherOf[family.husband] : 0;
            std::uint32_t w = family.wife ? m_.otherOf[family.wife] : 0;
            // Needs at least one spouse, and a match for each spouse there is. A husband matched
            // to 7 and no wife gives the key of 7 and 0, which finds a family there that has no
            // wife either. With an unmatched wife the couple index is not asked.
            bool spousesMatched = (family.husband == 0 || h) && (family.wife == 0 || w) &&
                                  (family.husband || family.wife);
            std::optional<std::uint32_t> same;
            if (spousesMatched) {
                same = take(byCouple, key(h, w));
            } else if (!family.husband && !family.wife && !now_.childrenOf(f).empty()) {
                // The other table's index is keyed by the first child there, so the match of the
                // first child here must also come first in that family.
                if (std::uint32_t child = m_.otherOf[now_.childrenOf(f)[0]])
                    same = take(byChild, child);
            }
            // Neither spouses nor children to know it by: its reference, where the files share
            // them.
            if (!same && c_.byReference && !spousesMatched) {
                // Left out for a couple whose spouses both have matches: if no family of theirs is
                // free, this one is new, even if its reference stands on another couple there.
                std::uint32_t at = otherFamilyOf.find(now_.value(family.xref), familyXref);
                if (at != 0 && !found[at - 1]) same = at - 1;
            }
            if (!same) {
                ++c_.familiesAdded;
                // Kept apart from rows_, so that the added families follow the changed ones in the
                // result.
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
            // Marked before the next family is looked at, or a second family of the same couple
            // would take it again.
            found[match] = true;
            const PersonTable::Family& theirs = other_.families[match];
            auto otherNumber = static_cast<long long>(match + 1);
            // As with persons, rows past this mark mean the family changed, and it counts once
            // whatever their number.
            std::size_t before = rows_.size();
            // marriageAt is a place in familyEvents counted from 1; 0 means the family has no
            // marriage.
            const Event* a =
                family.marriageAt ? &now_.familyEvents[family.marriageAt - 1] : nullptr;
            const Event* b =
                theirs.marriageAt ? &other_.familyEvents[theirs.marriageAt - 1] : nullptr;
            if (!sameEvent(now_, a, other_, b))
                add(rows_, ChangeField::family, number, otherNumber, eventText(other_, b),
                    eventText(now_, a), true);
            std::vector<std::uint32_t> mine, kept;
            for (std::uint32_t c : now_.childrenOf(f)) mine.push_back(c);
            // A sorted copy for the binary search, since childrenOf is read here in the file's
            // order. The scheme is that of relatives(): kept holds the matched children, the rest
            // of mine is added, the rest of children removed, and undecided persons give no row.
            std::vector<std::uint32_t> children(other_.childrenOf(match).begin(),
                                                other_.childrenOf(match).end());
            std::sort(children.begin(), children.end());
            for (std::uint32_t c : mine) {
                std::uint32_t y = m_.otherOf[c];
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
            // Still unmarked after the pass over the families here, so nothing in this table
            // corresponds to it.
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
    // Filled by run() before the comparing starts, and then read by several threads at once.
    PersonMatching m_;
    std::vector<TreeChange> rows_;  // the families' changes
};

}  // namespace

// The Comparer lives for this call alone, so the references it holds to both tables stay valid
// throughout.
TreeComparison compareTrees(const PersonTable& now, const PersonTable& other, unsigned threads) {
    return Comparer(now, other, threads).run();
}

}  // namespace kintaly::model
