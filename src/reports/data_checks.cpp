/*
 * Searches a loaded table for records that contradict themselves or each other, and gives the
 * findings to two screens and two data lists. checkData builds a Checker for one run: it goes
 * through links, persons, families, ancestry and duplicates, gathers findings in one list and at
 * the end puts them in order of kind. The persons pass has to come before families and duplicates,
 * because it fills the birth and death spans both of them read. CheckSettings decides which kinds
 * are off and where the limits lie. The marks of the user are kept apart from the findings and are
 * matched to them by findingKey.
 */
#include "reports/data_checks.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "loader/calendars.hpp"
#include "loader/date_reading.hpp"
#include "loader/person_data.hpp"
#include "screen/figure_rows.hpp"
#include "screen/paged_lines.hpp"
#include "screen/screen_kit.hpp"
#include "text/charset.hpp"
#include "text/text_ops.hpp"
#include "text/text_width.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;
using Kind = loader::PersonTable::LinkKind;

namespace {

using E = Severity;
// clang-format off
constexpr CheckKindInfo kinds[checkKinds] = {
    {"missing-record",         E::error,   "Links to records that are not in the file", 0},
    {"wrong-record-type",      E::error,   "Links to a record of the other kind", 0},
    {"xref-case",              E::error,   "Links that match a record only in other case", 0},
    {"shared-xref",            E::error,   "Cross-references used for two records", 0},
    {"missing-back-link",      E::warning, "Links one record makes and the other does not", 0},
    {"repeated-link",          E::warning, "The same link given twice", 0},
    {"own-ancestor",           E::error,   "Persons recorded as their own ancestor", 0},
    {"empty-family",           E::warning, "Families with no spouse and no child", 0},
    {"sex-role",               E::warning, "Husbands recorded as women, wives as men", 0},
    {"unread-date",            E::warning, "Dates the date reading does not understand", 0},
    {"no-name",                E::warning, "Persons without a name", 0},
    {"death-before-birth",     E::error,   "Death before birth", 0},
    {"baptism-before-birth",   E::error,   "Baptism or christening before birth", 0},
    {"death-before-baptism",   E::error,   "Death before baptism or christening", 0},
    {"burial-before-death",    E::error,   "Burial before death", 0},
    {"burial-before-birth",    E::error,   "Burial before birth", 0},
    {"event-before-birth",     E::error,   "Other events of a person before the birth", 0},
    {"event-after-death",      E::error,   "Other events of a person after the death", 0},
    {"impossible-age",         E::error,   "Age at death over 122 years", 122},
    {"old-age",                E::warning, "Age at death over 105 years", 105},
    {"marriage-before-birth",  E::error,   "Marriage before birth", 0},
    {"marriage-after-death",   E::error,   "Marriage after death", 0},
    {"young-marriage",         E::warning, "Marriage under the age of 14", 14},
    {"old-marriage",           E::warning, "Marriage over the age of 80", 80},
    {"spouse-age-gap",         E::warning, "Spouses born over 30 years apart", 30},
    {"parent-born-after-child",E::error,   "Parent born after the child", 0},
    {"child-after-mother-death", E::error, "Child born after the mother's death", 0},
    {"child-after-father-death", E::error, "Child born 10 months after father died", 10},
    {"young-mother",           E::warning, "Mother under 13 at a child's birth", 13},
    {"old-mother",             E::warning, "Mother over 55 at a child's birth", 55},
    {"young-father",           E::warning, "Father under 14 at a child's birth", 14},
    {"old-father",             E::warning, "Father over 80 at a child's birth", 80},
    {"siblings-too-close",     E::warning, "A mother's children born under 7 months apart", 7},
    {"children-span",          E::warning, "A mother's first to last child over 25 years", 25},
    {"possible-duplicate",     E::warning, "Possible duplicates", 2},
    {"married-often",          E::info,    "Persons married in more than 3 families", 3},
    {"many-children",          E::info,    "Families with more than 15 children", 15},
    {"no-death-but-old",       E::info,    "No death or burial, born over 110 years ago", 110},
    {"several-parent-families", E::info,   "Persons in more than one parents' family", 0},
    {"disconnected",           E::info,    "Persons with no parents, spouses or children", 0},
    {"unknown-sex",            E::info,    "Persons of unknown sex", 0},
};
// clang-format on
constexpr std::string_view linkNames[5] = {"FAMS", "FAMC", "HUSB", "WIFE", "CHIL"};

// These two values stand for a side of an interval that has no end. They are not days, so a
// comparison has to rule them out before it subtracts or orders anything.
constexpr std::int32_t openStart = loader::DateValue::openStart;
constexpr std::int32_t openEnd = loader::DateValue::openEnd;
// The mean length of a Gregorian year. Limits in years are turned into days with it: 105 years are
// 38350.46 days.
constexpr double daysPerYear = 365.2425;

// The days a date can mean; none for no date or one without days.
struct Days {
    // Unless known is set, the interval says nothing: the helpers below that begin with "surely"
    // return false for it, so a missing date makes no finding.
    std::int32_t first = openStart, last = openEnd;
    bool known = false;
    std::string_view text;  // as written; empty when read from the checker's spans (below)
    // Set by spanDays, so that text() can go back to this person's events for the words of the
    // date; 0 means that there is nothing to look up.
    std::uint32_t owner = 0;
    bool death = false;  // a person's death (or burial) rather than birth (or baptism)
};

// ABT, CAL and EST widen their interval by this many years on each side (a setting).
Days daysOf(const loader::PersonTable& t, const loader::Event* e, int aboutYears) {
    // A null event is allowed and gives an unknown date; families() passes one for a family
    // without a marriage.
    if (e == nullptr) return {};
    loader::DateValue d = e->when();
    if (!d.hasDays()) return {};
    Days days{d.first, d.last, true, t.value(e->date)};
    if (d.kind == loader::DateKind::about || d.kind == loader::DateKind::calculated ||
        d.kind == loader::DateKind::estimated) {
        // Cut to whole days: 2 years give 730 days on each side, so an ABT date reaches from 730
        // days before its first day to 730 after its last.
        auto widen = static_cast<std::int32_t>(aboutYears * daysPerYear);
        // An open side stays as it is. Shifted, the marker would no longer equal openStart or
        // openEnd and would pass for a real day.
        if (days.first != openStart) days.first -= widen;
        if (days.last != openEnd) days.last += widen;
    }
    return days;
}

// Whether every day of a is before every day of b.
bool surelyBefore(const Days& a, const Days& b) {
    // 1849 is surely before 1850, as 31 December lies before 1 January. Two dates of the same year
    // are not, nor are two equal days, because the test is strict.
    return a.known && b.known && a.last != openEnd && b.first != openStart && a.last < b.first;
}
// Whether b is surely more than `years` after a (its earliest day past a's latest).
bool surelyMoreYearsAfter(const Days& a, const Days& b, double years) {
    // The shortest possible distance has to exceed the limit. For someone born in 1800 and dead in
    // 1906 it runs from 31 December 1800 to 1 January 1906, 38351 days, just over the 38350.46 of
    // 105 years; a death in 1905 would not do.
    return a.known && b.known && a.last != openEnd && b.first != openStart &&
           static_cast<double>(b.first) - a.last > years * daysPerYear;
}
// Whether b is surely fewer than `years` after a, and not before it.
bool surelyFewerYearsAfter(const Days& a, const Days& b, double years) {
    // Here the longest possible distance has to stay under the limit. Born in 1850 and married in
    // 1863 is at most 5112 days, under the 5113.4 of 14 years. A b before a would give a negative
    // distance and pass as well, which the last condition prevents.
    return a.known && b.known && a.first != openStart && b.last != openEnd &&
           static_cast<double>(b.last) - a.first < years * daysPerYear && !surelyBefore(b, a);
}
// The whole years from a to b as the dates' years give them, for the reason.
std::string yearsBetween(const Days& a, const Days& b) {
    // Measured between the earliest days, or the latest where the start is open, with the fraction
    // dropped. The number goes into the reason alone; no check is decided by it.
    long long from = a.first == openStart ? a.last : a.first;
    long long to = b.first == openStart ? b.last : b.first;
    return std::to_string(static_cast<long long>(static_cast<double>(to - from) / daysPerYear));
}

class Checker {
  public:
    // The table and the settings are held by reference and must outlive the checker. rolesOfTags()
    // reads t_ while the members are being initialised, so t_ has to stay declared before
    // roleOfTag_.
    Checker(const loader::PersonTable& t, std::int32_t today, const CheckSettings& settings)
        : t_(t), today_(today), settings_(settings), roleOfTag_(rolesOfTags()) {}

    // Can be called once for each Checker, as it moves the result out at the end. links() and
    // ancestry() read the table alone, but families() and duplicates() index the spans that
    // persons() sizes and fills, so they cannot go before it.
    CheckFigures run() {
        links();
        persons();
        families();
        ancestry();
        // add() would drop the findings of a kind that is off anyway; leaving out the whole pass
        // saves hashing and sorting all the names.
        if (!settings_.off[static_cast<std::size_t>(CheckKind::possibleDuplicate)]) duplicates();
        // By kind, keeping the order within each: each finding straight to its place.
        std::array<std::size_t, checkKinds> at{};
        // at[k] becomes the first place of kind k: counts of 3, 0 and 2 give the starts 0, 3 and
        // 3. This needs count to agree with the findings for each kind, which add() sees to by
        // changing both together.
        for (std::size_t k = 1; k < checkKinds; ++k)
            at[k] = at[k - 1] + static_cast<std::size_t>(f_.count[k - 1]);
        std::vector<Finding> ordered(f_.findings.size());
        // The list is read from front to back and each place counter moves on by one, so findings
        // of one kind stay in the order in which the passes made them.
        for (Finding& f : f_.findings)
            ordered[at[static_cast<std::size_t>(f.kind)]++] = std::move(f);
        f_.findings = std::move(ordered);
        // A member is not moved by a plain return, so without std::move the whole list of findings
        // would be copied.
        return std::move(f_);
    }

  private:
    // The passes record findings through this method alone. A finding about a family has slot 0
    // and a number counted from 1; one about a person may have both.
    void add(CheckKind kind, long long slot, long long family, std::string reason,
             long long other = 0) {
        // Tested in this one place, so the passes need not ask whether a kind is on. A kind that
        // is off has neither findings nor a count.
        if (settings_.off[static_cast<std::size_t>(kind)]) return;
        ++f_.count[static_cast<std::size_t>(kind)];
        f_.findings.push_back({kind, slot, family, std::move(reason), other});
    }
    double limit(CheckKind k) const { return settings_.threshold[static_cast<std::size_t>(k)]; }
    Days daysOf(const loader::PersonTable& t, const loader::Event* e) const {
        // The qualification is needed: this method hides the function of the same name, and an
        // unqualified call would find the method, which takes no third argument.
        return reports::daysOf(t, e, settings_.aboutYears);
    }

    void links() {
        // By kind of link (FAMS, FAMC, HUSB, WIFE, CHIL), then in file order.
        std::vector<loader::PersonTable::BrokenLink> broken = t_.brokenLinks;
        // The table is const, so a copy is sorted; stability keeps the file order within one kind
        // of link. The order relies on the enumerators running as linkNames does, which is indexed
        // by the same value.
        std::stable_sort(broken.begin(), broken.end(),
                         [](const auto& a, const auto& b) { return a.kind < b.kind; });
        using Problem = loader::PersonTable::LinkProblem;
        for (const auto& link : broken) {
            auto k = static_cast<std::size_t>(link.kind);
            // FAMS and FAMC stand in a person's record and name a family. The other three stand in
            // a family's record and name a person, so the owner and the wanted record change
            // sides.
            bool person = link.kind == Kind::fams || link.kind == Kind::famc;
            std::string wanted = person ? "family" : "person";
            std::string reason;
            CheckKind kind = CheckKind::missingRecord;
            if (link.problem == Problem::wrongType) {
                kind = CheckKind::wrongRecordType;
                reason = std::string(linkNames[k]) + " names a " +
                         (person ? "person record" : "family record") + ", not a " + wanted;
            } else if (link.problem == Problem::caseOnly) {
                kind = CheckKind::xrefCase;
                reason = std::string(linkNames[k]) + " names a " + wanted +
                         " record only when case is ignored";
            } else {
                // Counted by link even when the missing-record kind is off. The screen prints
                // these figures under that kind's own line, which does not appear when its count
                // is 0.
                ++f_.missingByLink[k];
                reason = std::string(linkNames[k]) + " names no " + wanted + " record";
            }
            if (person) {
                add(kind, link.owner, 0, reason);
            } else {
                // For a link out of a family the owner is an index from 0, while findings number
                // families from 1. For a person the owner is the slot and is used unchanged.
                add(kind, 0, link.owner + 1LL, reason);
            }
        }
        for (std::uint32_t s : t_.severalParentFamilies)
            add(CheckKind::severalParentFamilies, s, 0, "FAMC names more than one family");
        for (const auto& d : t_.duplicateXrefs) {
            std::string reason = "@" + d.xref + "@ was already used by an earlier record";
            if (d.family) {
                add(CheckKind::sharedXref, 0, d.owner + 1LL, reason);
            } else {
                add(CheckKind::sharedXref, d.owner, 0, reason);
            }
        }
        for (const auto& u : t_.unreadDates) {
            static constexpr std::string_view events[] = {"birth", "death", "burial", "marriage"};
            // The words are picked by enumerator value, so this list has to follow the order of
            // DateOf: a new kind of date needs a word here too.
            std::string reason = std::string(events[static_cast<std::size_t>(u.event)]) +
                                 " date \"" + std::string(t_.value(u.text)) + "\"";
            if (u.event == loader::PersonTable::DateOf::marriage) {
                add(CheckKind::unreadDate, 0, u.owner + 1LL, reason);
            } else {
                add(CheckKind::unreadDate, u.owner, 0, reason);
            }
        }
        // Links one side makes and the other does not, and links given twice.
        for (std::size_t f = 0; f < t_.families.size(); ++f) {
            const loader::PersonTable::Family& family = t_.families[f];
            auto number = static_cast<long long>(f + 1);
            std::span<const std::uint32_t> children = t_.listedChildrenOf(f);
            // Copied into a buffer that can be sorted, because the table's list must keep its file
            // order. Sorting brings repeated children side by side.
            kids_.assign(children.begin(), children.end());
            std::vector<std::uint32_t>& sorted = kids_;
            if (sorted.size() > 1) std::sort(sorted.begin(), sorted.end());
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                if (i > 0 && sorted[i] == sorted[i - 1]) {
                    // Reports a child at its second mention and stays silent at later ones: with
                    // 7, 7, 7 the step i = 1 reports, and at i = 2 the two before it are equal as
                    // well. The test for i == 1 keeps the index i - 2 from going below 0.
                    if (i == 1 || sorted[i - 1] != sorted[i - 2])
                        add(CheckKind::repeatedLink, 0, number, "CHIL names a child twice",
                            sorted[i]);
                    // The first mention has already been through the back link test below, so a
                    // repeated one must not report it again.
                    continue;
                }
                // parentFamily counts families from 1, with 0 for none, hence f + 1. A child
                // without parents therefore never matches a family by chance.
                if (t_.parentFamily[sorted[i]] != f + 1)
                    add(CheckKind::missingBackLink, 0, number, "CHIL without the child's FAMC",
                        sorted[i]);
            }
            for (auto [spouse, role] : {std::pair{family.husband, "HUSB"}, {family.wife, "WIFE"}}) {
                if (spouse == 0) continue;
                std::span<const std::uint32_t> fams = t_.spouseFamiliesOf(spouse);
                // Unlike parentFamily, the lists of spouse families hold indexes from 0, so they
                // are compared with f as it is.
                if (std::find(fams.begin(), fams.end(), f) == fams.end())
                    add(CheckKind::missingBackLink, 0, number,
                        std::string(role) + " without the spouse's FAMS", spouse);
            }
            // A woman is meant only where the sex reads exactly "F"; an empty or different value
            // gives no finding here.
            if (family.husband && t_.sex[family.husband].view() == "F")
                add(CheckKind::sexRole, family.husband, number, "HUSB of a woman");
            if (family.wife && t_.sex[family.wife].view() == "M")
                add(CheckKind::sexRole, family.wife, number, "WIFE of a man");
            if (family.husband == 0 && family.wife == 0 && children.empty())
                add(CheckKind::emptyFamily, 0, number, "no HUSB, WIFE or CHIL");
            // Strictly more than the limit: with 15, a family is named from its 16th CHIL line on.
            // Repeated lines count as well, since the buffer is sorted but not reduced.
            if (children.size() > static_cast<std::size_t>(limit(CheckKind::manyChildren)))
                add(CheckKind::manyChildren, 0, number,
                    std::to_string(sorted.size()) + " CHIL lines");
        }
        // Whether each person's first FAMC family names them in a CHIL: one pass over the CHIL
        // lines, not a search of the family's children for each child.
        std::vector<std::uint8_t> listedByParents(static_cast<std::size_t>(t_.personTotal) + 1);
        // The flags are indexed by slot, with entry 0 unused. The loop below then answers its
        // question about FAMC with one lookup for each person.
        for (std::size_t f = 0; f < t_.families.size(); ++f)
            for (std::uint32_t child : t_.listedChildrenOf(f))
                if (t_.parentFamily[child] == f + 1) listedByParents[child] = 1;
        std::vector<std::uint32_t> sorted;
        for (long long slot = 1; slot <= t_.personTotal; ++slot) {
            std::span<const std::uint32_t> fams = t_.spouseFamiliesOf(slot);
            sorted.assign(fams.begin(), fams.end());
            if (sorted.size() > 1) std::sort(sorted.begin(), sorted.end());
            bool repeated = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
            // One finding for the person, however many families are repeated, because the search
            // stops at the first equal neighbours.
            if (repeated) add(CheckKind::repeatedLink, slot, 0, "FAMS names a family twice");
            // Reduced to distinct families before the two tests that follow. Otherwise a FAMS
            // given twice would report its missing back link twice and count as a further
            // marriage.
            sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
            for (std::uint32_t f : sorted) {
                const loader::PersonTable::Family& family = t_.families[f];
                if (family.husband != slot && family.wife != slot)
                    add(CheckKind::missingBackLink, slot, f + 1LL,
                        "FAMS without the family's HUSB or WIFE");
            }
            if (sorted.size() > static_cast<std::size_t>(limit(CheckKind::marriedOften)))
                add(CheckKind::marriedOften, slot, 0,
                    "in " + std::to_string(sorted.size()) + " families");
            // p counts from 1 and 0 means no FAMC, which is no fault. The flag is set where the
            // family p itself lists this person.
            if (std::uint32_t p = t_.parentFamily[static_cast<std::size_t>(slot)];
                p > 0 && !listedByParents[static_cast<std::size_t>(slot)])
                add(CheckKind::missingBackLink, slot, p, "FAMC without the family's CHIL");
        }
    }

    // A person's birth, baptism, death and burial days, from the events in file order: the
    // first of each tag. Read again where needed rather than kept for every person, so the
    // checks need little memory beyond the load's.
    struct Life {
        Days birth, baptism, death, burial;
        // The birth as the reports take it: BIRT, else the baptism or christening; the death:
        // DEAT, else the burial.
        const Days& born() const { return birth.known ? birth : baptism; }
        const Days& died() const { return death.known ? death : burial; }
    };
    Life lifeOf(std::size_t s) const {
        Life life;
        // Indexed by the roles from rolesOfTags(). Roles 0 and 5 have no place in a life's four
        // dates and point nowhere, so their events are passed over below.
        Days* of[] = {nullptr, &life.birth, &life.baptism, &life.death, &life.burial, nullptr};
        for (const loader::Event& e : t_.eventsOf(static_cast<long long>(s))) {
            Days* into = e.tag < roleOfTag_.size() ? of[roleOfTag_[e.tag]] : nullptr;
            // Only a date that gave days closes the place. If the first DEAT has a date without
            // days, known stays false and a second DEAT can still fill it.
            if (into && !into->known && !e.date.empty()) *into = daysOf(t_, &e);
        }
        return life;
    }
    // Each event tag's part in a life: 1 birth, 2 baptism or christening, 3 death, 4 burial,
    // 5 an event that may well fall outside the life (cremation, probate, a will, an obituary,
    // ordinances given after death, an EVEN or FACT of any kind), 0 any other event of a life.
    std::vector<std::uint8_t> rolesOfTags() const {
        constexpr std::string_view outside[] = {"CREM", "PROB", "WILL", "OBIT", "EVEN", "FACT",
                                                "BAPL", "CONL", "ENDL", "SLGC", "SLGS", "INIL"};
        // Worked out once for each distinct tag; the events carry an index into eventTags, so no
        // event needs its tag compared as text.
        std::vector<std::uint8_t> roles(t_.eventTags.size(), 0);
        for (std::size_t i = 0; i < roles.size(); ++i) {
            std::string_view tag = t_.eventTags[i];
            bool free = std::find(std::begin(outside), std::end(outside), tag) != std::end(outside);
            // A tag that is not listed falls through to 0 and is expected to lie within the life.
            // A tag that may come before birth or after death therefore has to be added to the
            // list above.
            roles[i] = tag == "BIRT"                   ? 1
                       : tag == "CHR" || tag == "BAPM" ? 2
                       : tag == "DEAT"                 ? 3
                       : tag == "BURI"                 ? 4
                       : free                          ? 5
                                                       : 0;
        }
        return roles;
    }
    // A residence, census, occupation and the like surely before the birth or after the death.
    void eventsOutsideLife(long long slot, const Life& life) {
        const Days &born = life.born(), &died = life.died();
        // With neither end of the life known, no event can lie outside it, so the events need not
        // be read a second time.
        if (!born.known && !died.known) return;
        for (const loader::Event& e : t_.eventsOf(slot)) {
            // Role 0 alone goes on. Birth, baptism, death and burial have their own checks in
            // persons(), and events of role 5 may lie outside the life.
            if (e.tag >= roleOfTag_.size() || roleOfTag_[e.tag] != 0 || e.date.empty()) continue;
            Days at = daysOf(t_, &e);
            std::string what = std::string(t_.eventTag(e)) + " " + std::string(at.text);
            // At most one finding for an event. With a death in 1900, a census of 1901 is
            // reported, while one of 1900 is not, since it may have come before the death in that
            // year.
            if (surelyBefore(at, born))
                add(CheckKind::eventBeforeBirth, slot, 0,
                    "born " + std::string(born.text) + ", " + what);
            else if (surelyBefore(died, at))
                add(CheckKind::eventAfterDeath, slot, 0,
                    "died " + std::string(died.text) + ", " + what);
        }
    }

    // A birth or death from the spans, its text left to `text`.
    Days spanDays(std::uint32_t slot, bool death) const {
        // Slot 0 is allowed: persons() starts filling at slot 1, so entry 0 keeps its unknown
        // span, and families() can ask for a spouse who is not there.
        const Span& sp = (death ? diedSpan_ : bornSpan_)[slot];
        // An unknown span is stored the wrong way round, from openEnd to openStart. A date without
        // a start or without an end does not look like that, so no separate flag is needed.
        bool known = !(sp.first == openEnd && sp.last == openStart);
        // The text is left empty to keep the spans small; slot and death are what text() needs to
        // find it later.
        return {sp.first, sp.last, known, {}, slot, death};
    }
    std::string_view text(const Days& d) const {
        if (!d.text.empty() || d.owner == 0) return d.text;
        // Reads the person's events again, which is why callers ask for the text only once a
        // finding is certain. The view returned refers to the table's text and not to this local
        // Life.
        Life life = lifeOf(d.owner);
        return d.death ? life.died().text : life.born().text;
    }

    void persons() {
        bornSpan_.assign(static_cast<std::size_t>(t_.personTotal) + 1, {});
        diedSpan_.assign(static_cast<std::size_t>(t_.personTotal) + 1, {});
        for (long long slot = 1; slot <= t_.personTotal; ++slot) {
            auto s = static_cast<std::size_t>(slot);
            Life life = lifeOf(s);
            // The ends are stored after the widening for ABT, CAL and EST, so the later passes
            // must not widen them again. Without a known date the entry keeps its unknown span.
            if (life.born().known) bornSpan_[s] = {life.born().first, life.born().last};
            if (life.died().known) diedSpan_[s] = {life.died().first, life.died().last};
            // The next five checks compare the events themselves and not born() and died(), whose
            // fallbacks could put a baptism in the place of a birth and give the reason the wrong
            // word.
            const Days &b = life.birth, &bap = life.baptism, &d = life.death, &bur = life.burial;
            auto two = [](std::string_view a, const Days& x, std::string_view c, const Days& y) {
                return std::string(a) + " " + std::string(x.text) + ", " + std::string(c) + " " +
                       std::string(y.text);
            };
            if (surelyBefore(d, b))
                add(CheckKind::deathBeforeBirth, slot, 0, two("born", b, "died", d));
            if (surelyBefore(bap, b))
                add(CheckKind::baptismBeforeBirth, slot, 0, two("born", b, "baptised", bap));
            if (surelyBefore(d, bap))
                add(CheckKind::deathBeforeBaptism, slot, 0, two("baptised", bap, "died", d));
            if (surelyBefore(bur, d))
                add(CheckKind::burialBeforeDeath, slot, 0, two("died", d, "buried", bur));
            if (surelyBefore(bur, b))
                add(CheckKind::burialBeforeBirth, slot, 0, two("born", b, "buried", bur));
            eventsOutsideLife(slot, life);
            const Days &born = life.born(), &died = life.died();
            // The higher limit is asked first and the other follows in an else, so a death at 130
            // gives one error and not a warning beside it. The findings depend on that order when
            // both limits are passed.
            if (surelyMoreYearsAfter(born, died, limit(CheckKind::impossibleAge))) {
                add(CheckKind::impossibleAge, slot, 0,
                    two("born", born, "died", died) + ": " + yearsBetween(born, died) + " years");
            } else if (surelyMoreYearsAfter(born, died, limit(CheckKind::oldAge))) {
                add(CheckKind::oldAge, slot, 0,
                    two("born", born, "died", died) + ": " + yearsBetween(born, died) + " years");
            }
            // Today as an interval of one day, so the same helper can measure from the birth to
            // it. Someone born in 1900 is past 110 years on any day of 2025.
            Days now{today_, today_, true, ""};
            if (!died.known && d.text.empty() &&
                surelyMoreYearsAfter(born, now, limit(CheckKind::noDeathButOld)))
                add(CheckKind::noDeathButOld, slot, 0, "born " + std::string(born.text));
            // Both parts have to be blank: a person with just a surname still has a name. Trimming
            // makes a part of blanks count as missing.
            if (text::trimBlanks(t_.givenValueOf(slot)).empty() &&
                text::trimBlanks(t_.surnameValueOf(slot)).empty())
                add(CheckKind::noName, slot, 0, "no name");
            std::string_view sex = t_.sex[s].view();
            if (sex != "M" && sex != "F") add(CheckKind::unknownSex, slot, 0, "no M or F");
            // Goes by the person's own links, FAMC and FAMS. A person whom a family names, but who
            // does not name the family, is still listed here.
            if (t_.birthFamily[s] == 0 && t_.spouseFamiliesOf(slot).empty())
                add(CheckKind::disconnected, slot, 0, "no FAMC or FAMS");
        }
    }

    void families() {
        for (std::size_t i = 0; i < t_.families.size(); ++i) {
            const loader::PersonTable::Family& f = t_.families[i];
            auto number = static_cast<long long>(i + 1);
            // marriageAt counts from 1 and uses 0 for no marriage, hence the null event and the
            // step back by one.
            const loader::Event* marriageEvent =
                f.marriageAt == 0 ? nullptr : &t_.familyEvents[f.marriageAt - 1];
            Days married = daysOf(t_, marriageEvent);
            // A missing spouse is slot 0 and gets unknown days, so these lines need no test of
            // their own.
            Days hisBirth = spanDays(f.husband, false), herBirth = spanDays(f.wife, false);
            Days hisDeath = spanDays(f.husband, true), herDeath = spanDays(f.wife, true);
            // Pointers go into the tuples so that the four Days are not copied for each spouse.
            // The same checks then run for the husband first and the wife second.
            for (auto [spouse, born, died] : {std::tuple{f.husband, &hisBirth, &hisDeath},
                                              std::tuple{f.wife, &herBirth, &herDeath}}) {
                if (spouse == 0 || !married.known) continue;
                std::string when = "married " + std::string(married.text);
                // The three cases exclude each other, and the marriage before birth is asked
                // first: such a marriage gets no finding about age.
                if (surelyBefore(married, *born)) {
                    add(CheckKind::marriageBeforeBirth, spouse, number,
                        "born " + std::string(text(*born)) + ", " + when);
                } else if (surelyFewerYearsAfter(*born, married, limit(CheckKind::youngMarriage))) {
                    add(CheckKind::youngMarriage, spouse, number,
                        when + " aged " + yearsBetween(*born, married));
                } else if (surelyMoreYearsAfter(*born, married, limit(CheckKind::oldMarriage))) {
                    add(CheckKind::oldMarriage, spouse, number,
                        when + " aged " + yearsBetween(*born, married));
                }
                // Stands outside the chain above, since a marriage can be both at an unlikely age
                // and after the spouse's death.
                if (surelyBefore(*died, married))
                    add(CheckKind::marriageAfterDeath, spouse, number,
                        when + ", died " + std::string(text(*died)));
            }
            if (f.husband && f.wife) {
                double gap = limit(CheckKind::spouseAgeGap);
                // Asked in both directions because either spouse may be the older. A family gives
                // one finding at most, kept under the husband with the wife as the second person.
                if (surelyMoreYearsAfter(hisBirth, herBirth, gap) ||
                    surelyMoreYearsAfter(herBirth, hisBirth, gap))
                    add(CheckKind::spouseAgeGap, f.husband, number,
                        "born " + std::string(text(hisBirth)) + ", wife born " +
                            std::string(text(herBirth)),
                        f.wife);
            }
            children(i, f, number, hisBirth, herBirth, hisDeath, herDeath);
        }
    }

    void children(std::size_t i, const loader::PersonTable::Family& f, long long number,
                  const Days& hisBirth, const Days& herBirth, const Days& hisDeath,
                  const Days& herDeath) {
        std::span<const std::uint32_t> listed = t_.childrenOf(i);
        if (listed.empty()) return;
        // The buffer that links() used too. Nothing is carried over: assign replaces its content
        // for each family.
        std::vector<std::uint32_t>& kids = kids_;
        kids.assign(listed.begin(), listed.end());
        std::sort(kids.begin(), kids.end());  // a child named twice is checked once
        kids.erase(std::unique(kids.begin(), kids.end()), kids.end());
        // Null for a missing parent. The loop below skips parent 0 before it follows the pointer,
        // and the checks on the parents' deaths test it first.
        const Days* motherBorn = f.wife ? &herBirth : nullptr;
        const Days* fatherBorn = f.husband ? &hisBirth : nullptr;
        const Days* motherDied = f.wife ? &herDeath : nullptr;
        const Days* fatherDied = f.husband ? &hisDeath : nullptr;
        std::vector<std::pair<Days, std::uint32_t>>& births = births_;
        births.clear();
        for (std::uint32_t child : kids) {
            Days born = spanDays(child, false);
            // Without days there is nothing to compare, so the child also stays out of births and
            // does not break up the pairs of neighbours checked at the end.
            if (!born.known) continue;
            births.push_back({born, child});
            // A lambda and not a string, because text() may read the child's events again; the
            // work is done only when a finding needs the words.
            auto when = [&] { return "child born " + std::string(text(born)); };
            // The same tests for mother and father, each with its own pair of limits. The kinds in
            // the tuple serve both to look up the limit and to name the finding.
            for (auto [parent, parentBorn, young, old] :
                 {std::tuple{f.wife, motherBorn, CheckKind::youngMother, CheckKind::oldMother},
                  std::tuple{f.husband, fatherBorn, CheckKind::youngFather,
                             CheckKind::oldFather}}) {
                if (parent == 0) continue;
                // First in the chain, so a parent born after the child is reported as that and not
                // also as a very young parent.
                if (surelyBefore(born, *parentBorn)) {
                    add(CheckKind::parentBornAfterChild, parent, number,
                        "born " + std::string(text(*parentBorn)) + ", " + when(), child);
                } else if (surelyFewerYearsAfter(*parentBorn, born, limit(young))) {
                    add(young, parent, number,
                        "aged " + yearsBetween(*parentBorn, born) + ", " + when(), child);
                } else if (surelyMoreYearsAfter(*parentBorn, born, limit(old))) {
                    add(old, parent, number,
                        "aged " + yearsBetween(*parentBorn, born) + ", " + when(), child);
                }
            }
            // For the mother a single day is enough, while the father is given the months of a
            // pregnancy. Her burial stands in when her death has no days.
            if (motherDied && surelyBefore(*motherDied, born))
                add(CheckKind::childAfterMotherDeath, f.wife, number,
                    "died " + std::string(text(*motherDied)) + ", " + when(), child);
            // 10 months are 304.37 days. If the father died on 1 January 1900, a birth on 1
            // November, 304 days later, passes, and one on 2 November is reported. With dates that
            // span more days, the shortest distance counts.
            double months = limit(CheckKind::childAfterFatherDeath);
            if (fatherDied && fatherDied->known && born.known && fatherDied->last != openEnd &&
                born.first != openStart &&
                static_cast<double>(born.first) - fatherDied->last > months * daysPerYear / 12)
                add(CheckKind::childAfterFatherDeath, f.husband, number,
                    "died " + std::string(text(*fatherDied)) + ", " + when(), child);
        }
        // The two checks below are about one mother, so they need her record and at least two
        // dated births.
        if (f.wife == 0 || births.size() < 2) return;
        // Ordered by the earliest day each birth can mean, so that neighbours in the list are
        // neighbours in time and the ends give the span.
        std::sort(births.begin(), births.end(),
                  [](const auto& a, const auto& b) { return a.first.first < b.first.first; });
        for (std::size_t k = 1; k < births.size(); ++k) {
            const Days &a = births[k - 1].first, &b = births[k].first;
            // Both to the day: over 10 days apart (twins pass) and under 7 months.
            bool exact = a.first == a.last && b.first == b.last;
            double apart = static_cast<double>(b.first) - a.first;
            // The limit of 7 months is 213.06 days, so distances from 11 to 213 days are reported.
            // Births on 1 January and 1 July 1900 are 181 days apart and make a finding.
            if (exact && apart > 10 &&
                apart < limit(CheckKind::siblingsTooClose) * daysPerYear / 12)
                add(CheckKind::siblingsTooClose, f.wife, number,
                    "children born " + std::string(text(a)) + " and " + std::string(text(b)),
                    births[k].second);
        }
        if (surelyMoreYearsAfter(births.front().first, births.back().first,
                                 limit(CheckKind::childrenSpan)))
            add(CheckKind::childrenSpan, f.wife, number,
                "children born " + std::string(text(births.front().first)) + " to " +
                    std::string(text(births.back().first)));
    }

    // A loop in parentage, found by one walk over the parents with three marks; each loop is
    // named once, by the person where the walk met it again.
    void ancestry() {
        // One more than the persons, so slots can index mark directly; entry 0 is never walked.
        auto n = static_cast<std::size_t>(t_.personTotal) + 1;
        std::vector<std::uint8_t> mark(n, 0);  // 0 unseen, 1 on the walk's path, 2 done
        // Father and mother through the family of birth, whose number counts from 1. A missing
        // family or spouse gives 0, which the walk skips.
        auto parents = [&](std::size_t s) {
            std::array<std::uint32_t, 2> p{0, 0};
            if (std::uint32_t f = t_.birthFamily[s]; f > 0)
                p = {t_.families[f - 1].husband, t_.families[f - 1].wife};
            return p;
        };
        struct Step {
            std::uint32_t slot;
            // Which parent comes next: 0 the husband, 1 the wife, 2 when both have been followed.
            int next;
        };
        // The walk keeps its own stack, so a long or looping line of ancestors does not use up the
        // call stack.
        std::vector<Step> path;
        for (std::size_t start = 1; start < n; ++start) {
            // Persons already done through a descendant are not walked again, which keeps the work
            // in proportion to the number of persons.
            if (mark[start]) continue;
            path.push_back({static_cast<std::uint32_t>(start), 0});
            mark[start] = 1;
            while (!path.empty()) {
                Step& top = path.back();
                if (top.next == 2) {
                    // Set only after both parents are finished. Reaching this person later by
                    // another line is then no loop: two cousins may share a grandfather.
                    mark[top.slot] = 2;
                    path.pop_back();
                    continue;
                }
                // Moved on before the path grows. The push_back below may move the steps in
                // memory, so top must not be used after it.
                std::uint32_t p = parents(top.slot)[static_cast<std::size_t>(top.next++)];
                if (p == 0 || p >= n) continue;
                // A parent still on the path is reached from one of his own descendants, and that
                // is a loop. He is not pushed again, or the walk would not end.
                if (mark[p] == 1) {
                    std::string chain;
                    for (std::size_t k = path.size(); k-- > 0;) {
                        chain += whoIs(t_, path[k].slot) + " < ";
                        if (path[k].slot == p) break;
                    }
                    add(CheckKind::ownAncestor, p, 0, "ancestry loops: " + chain + whoIs(t_, p));
                } else if (mark[p] == 0) {
                    mark[p] = 1;
                    path.push_back({p, 0});
                }
            }
        }
    }

    // A name part trimmed and folded (ASCII letters lowered as they are added; other texts
    // folded once each, as names repeat).
    void appendFoldedPart(std::string& key, std::string_view part) {
        // Gives the result straight away for plain names, without an entry in the map. A part with
        // other characters goes through text::foldedKey, once for each spelling.
        if (text::isAscii(part)) {
            for (char c : part) key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            return;
        }
        // The map is keyed by views into the table's text, so that text has to stay in place while
        // the checker runs. An entry is new, and still empty, when fresh is true.
        auto [at, fresh] = foldedParts_.try_emplace(part);
        if (fresh) at->second = text::foldedKey(part);
        key += at->second;
    }
    // A person's given name and surname, trimmed and folded, with a 0 between; empty when either
    // is missing.
    void foldedName(std::uint32_t slot, std::string& key) {
        std::string_view given = text::trimBlanks(t_.givenValueOf(slot));
        std::string_view surname = text::trimBlanks(t_.surnameValueOf(slot));
        key.clear();
        // The key has been cleared already, so the caller gets an empty key and not the one of the
        // person before.
        if (given.empty() || surname.empty()) return;
        appendFoldedPart(key, given);
        // The 0 keeps the parts apart: without it "Ann Alee" and "Anna Lee" would give the same
        // key.
        key += '\0';
        appendFoldedPart(key, surname);
    }
    // The 64-bit FNV-1a hash of foldedName's key, or none without both names. Two names with one
    // hash are taken as one name: among a million different names the chance of two sharing a
    // hash is below one in ten million.
    std::optional<std::uint64_t> nameHash(std::uint32_t slot) {
        std::string_view given = text::trimBlanks(t_.givenValueOf(slot));
        std::string_view surname = text::trimBlanks(t_.surnameValueOf(slot));
        if (given.empty() || surname.empty()) return std::nullopt;
        std::uint64_t h = 14695981039346656037u;
        // The product is meant to overflow; unsigned arithmetic keeps the lower 64 bits. The cast
        // keeps bytes above 127 from being extended as negative numbers.
        auto add = [&h](char c) { h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u; };
        // This path must hash the same bytes as foldedName's key: the given name, a 0, then the
        // surname, lowered alike. If one changes and the other does not, a plain spelling and
        // another that folds to it would no longer meet.
        if (text::isAscii(given) && text::isAscii(surname)) {  // folded as it is hashed
            auto lower = [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            };
            for (char c : given) add(lower(c));
            add('\0');
            for (char c : surname) add(lower(c));
            return h;
        }
        foldedName(slot, key_);
        for (char c : key_) add(c);
        return h;
    }
    // Sorts values by the bits of key(value) from `low` up to `high`, keeping their order where
    // those are equal: a pass for each 16 bits.
    template <class T, class Key>
    static void radixSort(std::vector<T>& values, Key key, int low, int high) {
        // Each pass writes into this second vector and then swaps, so the sorted values end up in
        // the caller's vector whatever the number of passes.
        std::vector<T> spare(values.size());
        for (int shift = low; shift < high; shift += 16) {
            // A count goes one place above its digit, so that after the running sum start[d] is
            // the first place for digit d. The digits 2, 0, 2 give start[0] = 0 and start[2] = 1.
            std::vector<std::size_t> start(65537, 0);
            for (const T& v : values) ++start[(key(v) >> shift & 0xffff) + 1];
            for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
            // Taken in their present order, so equal digits keep it. The method depends on this: a
            // pass over higher bits must not disturb what the lower ones have settled.
            for (const T& v : values) spare[start[key(v) >> shift & 0xffff]++] = v;
            values.swap(spare);
        }
    }

    // Persons of the same sex (or one unknown) with the same folded given name and surname, and
    // birth years within 2 or the same parents: grouped by hashing the names, never pair by pair
    // across the file.
    void duplicates() {
        // Each named person with what the search compares, sorted by the hash of the folded
        // names: persons of one name stand together, in file order, and are read in turn.
        struct Member {
            std::uint64_t hash;
            std::uint32_t slot, parents;
            Span born;
            char sex;
            Days birth() const {
                Days d;
                d.first = born.first;
                d.last = born.last;
                d.known = !(born.first == openEnd && born.last == openStart);
                return d;
            }
        };
        std::vector<Member> named;
        named.reserve(static_cast<std::size_t>(t_.personTotal));
        for (long long slot = 1; slot <= t_.personTotal; ++slot) {
            auto s = static_cast<std::uint32_t>(slot);
            std::string_view sex = t_.sex[s].view();
            // A person lacking either part of the name has no hash and is left out of the search.
            // Slots are added in rising order, which the sorts below preserve within one hash.
            if (std::optional<std::uint64_t> h = nameHash(s))
                named.push_back(
                    {*h, s, t_.birthFamily[s], bornSpan_[s], sex.empty() ? '\0' : sex[0]});
        }
        {  // by the hash's low 32 bits, then by the whole hash where those alone are alike
            // Two passes of 16 bits instead of four for the whole hash; the loop after it puts
            // right the few runs where the low halves agree by chance.
            radixSort(
                named, [](const Member& m) { return m.hash; }, 0, 32);
            auto low = [](const Member& m) { return static_cast<std::uint32_t>(m.hash); };
            for (auto from = named.begin(); from != named.end();) {
                auto to = std::find_if(from, named.end(),
                                       [&](const Member& m) { return low(m) != low(*from); });
                // The sort is needed only where a run mixes different hashes. Afterwards equal
                // hashes stand side by side, which the grouping below relies on.
                if (std::any_of(from, to, [&](const Member& m) { return m.hash != from->hash; }))
                    std::stable_sort(
                        from, to, [](const Member& a, const Member& b) { return a.hash < b.hash; });
                from = to;
            }
        }
        double years = limit(CheckKind::possibleDuplicate);
        std::vector<std::uint64_t> pairs;  // the lower slot above the higher
        auto pair = [&](const Member& x, const Member& y) {
            // Two recorded letters that differ rule the pair out; a person without a recorded sex,
            // stored as 0, can pair with anyone of the name.
            if (x.sex && y.sex && x.sex != y.sex) return;
            // Packed with the lower slot on top, slots 9 and 5 become 5 << 32 | 9 whichever comes
            // first. A pair found by birth and again by parents is then the same number and can be
            // removed as a repeat.
            pairs.push_back(std::uint64_t{std::min(x.slot, y.slot)} << 32 |
                            std::max(x.slot, y.slot));
        };
        std::vector<Member> members;
        for (std::size_t from = 0; from < named.size();) {
            std::size_t to = from + 1;
            while (to < named.size() && named[to].hash == named[from].hash) ++to;
            // The upper bound also limits the work, as the loops below compare pairs: 50 members
            // make at most 1225 of them.
            if (to - from < 2 || to - from > 50) {  // a very common name is no evidence
                from = to;
                continue;
            }
            members.assign(named.begin() + static_cast<std::ptrdiff_t>(from),
                           named.begin() + static_cast<std::ptrdiff_t>(to));
            // Births within the years: by the earliest day, each against those after it while
            // they may lie within the years.
            std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
                bool ka = a.birth().known, kb = b.birth().known;
                return ka != kb ? ka : a.born.first < b.born.first;
            });
            // Both loops stop at the first unknown birth, which is enough because the sort has put
            // all the known ones in front.
            for (std::size_t a = 0; a < members.size() && members[a].birth().known; ++a)
                for (std::size_t b = a + 1; b < members.size() && members[b].birth().known; ++b) {
                    Days x = members[a].birth(), y = members[b].birth();
                    // With a limit of 2 years and births in 1850, 1851 and 1860, the first is
                    // paired with the second and stops at the third. The list is ordered by
                    // earliest day, so those after it are too late as well.
                    if (surelyMoreYearsAfter(x, y, years)) {
                        if (x.last != openEnd) break;  // the rest lie later still
                        continue;
                    }
                    if (!surelyMoreYearsAfter(y, x, years)) pair(members[a], members[b]);
                }
            // The same parents, whatever the births.
            std::sort(members.begin(), members.end(),
                      [](const Member& a, const Member& b) { return a.parents < b.parents; });
            for (std::size_t a = 0; a < members.size(); ++a)
                for (std::size_t b = a + 1; b < members.size(); ++b) {
                    // Members of one family stand together after the sort, so the first other
                    // family ends the search. Those without parents have 0 and are not paired
                    // here, as two missing families are no evidence.
                    if (members[a].parents == 0 || members[b].parents != members[a].parents) break;
                    pair(members[a], members[b]);
                }
            from = to;
        }
        // Four passes over the full 64 bits order the pairs by lower slot, then by higher. That
        // gives the findings their file order and puts repeats side by side for unique.
        radixSort(
            pairs, [](std::uint64_t xy) { return xy; }, 0, 64);
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        f_.findings.reserve(f_.findings.size() + pairs.size());
        for (std::uint64_t xy : pairs) {
            // Unpacks the pair: the person earlier in the file owns the finding and the later one
            // is the second person it names.
            auto x = static_cast<long long>(xy >> 32), y = static_cast<long long>(xy & 0xffffffff);
            add(CheckKind::possibleDuplicate, x, 0, "the same name and birth as", y);
        }
    }

    const loader::PersonTable& t_;
    std::int32_t today_;
    const CheckSettings& settings_;
    CheckFigures f_;
    std::vector<std::uint8_t> roleOfTag_;
    // Each person's birth and death days as the families pass reads them, filled by the persons
    // pass: 16 bytes a person, the dates' texts read again only for a finding.
    struct Span {
        // The unknown span that spanDays and Member::birth test for. All three places have to
        // agree on it.
        std::int32_t first = openEnd, last = openStart;  // none
    };
    std::vector<Span> bornSpan_, diedSpan_;
    // Cleared or assigned before each use, so nothing may be expected in these from an earlier
    // family; they are members only to keep their memory.
    std::vector<std::uint32_t> kids_;  // buffers reused from family to family
    std::vector<std::pair<Days, std::uint32_t>> births_;
    std::string key_;
    std::unordered_map<std::string_view, std::string> foldedParts_;
};

// A family as the checks name it: by its number in the file and its spouses.
kit::ScreenLine familyLine(const loader::PersonTable& t, long long family) {
    const loader::PersonTable::Family& f = t.families[static_cast<std::size_t>(family - 1)];
    std::string text = "Family " + std::to_string(family) + ": ";
    // Both names get the same room whatever their length, cut to whole columns, so that the line
    // ends within the screen.
    int share = (console::screenColumns - 3 - static_cast<int>(text.size()) - 3) / 2;
    auto who = [&](long long slot) {
        return slot > 0 ? kit::personLabel(nameOf(t, slot), slot, share) : std::string("(none)");
    };
    return {{4, colour::lightMagenta, text + who(f.husband) + " & " + who(f.wife)}};
}

}  // namespace

const CheckKindInfo& kindInfo(CheckKind kind) {
    // The table is indexed by enumerator value, so its rows must stand in the order of CheckKind;
    // a new kind needs its row at the same position.
    return kinds[static_cast<std::size_t>(kind)];
}

std::string_view severityName(Severity s) {
    return s == Severity::error ? "error" : s == Severity::warning ? "warning" : "info";
}

std::string reasonText(const loader::PersonTable& t, const Finding& f) {
    // A second person is optional. The whole text serves the width test on the screen and the
    // detail column of the data list.
    if (f.other == 0) return f.reason;
    return f.reason + ", " + whoIs(t, f.other);
}

std::string_view checkTitle(CheckKind kind) {
    return kindInfo(kind).title;
}

std::int32_t jdnOf(const console::ClockReading& day) {
    return static_cast<std::int32_t>(loader::gregorianJdn(day.year, day.month, day.day));
}

CheckFigures checkData(const loader::PersonTable& t, std::int32_t today,
                       const CheckSettings& settings) {
    return Checker(t, today, settings).run();
}

CheckSettings::CheckSettings() {
    // Fresh settings take their limits from the table, where 0 stands for a kind without one. That
    // table stays the reference for what counts as changed.
    for (std::size_t k = 0; k < checkKinds; ++k) threshold[k] = kinds[k].threshold;
}

// Returns an empty string on success and otherwise the message for the user. Each failing path
// returns before anything is assigned, so a refused setting leaves the old value in force.
std::string CheckSettings::set(std::string_view setting) {
    std::size_t equals = setting.find('=');
    if (equals == std::string_view::npos)
        return "a setting is CODE=VALUE, not '" + text::escapedControls(setting) + "'";
    std::string_view code = text::trimBlanksAndTabs(setting.substr(0, equals));
    std::string_view value = text::trimBlanksAndTabs(setting.substr(equals + 1));
    // What the messages quote is outside input: its control bytes are shown, not sent.
    std::string quoted = text::escapedControls(value);
    long long number = -1;
    // Digits alone pass, so signs and fractions are refused. The bound of six characters keeps
    // std::stoll far from overflowing, which would throw.
    bool isNumber = !value.empty() && value.size() <= 6 &&
                    value.find_first_not_of("0123456789") == std::string_view::npos;
    if (isNumber) number = std::stoll(std::string(value));
    // Handled before the loop because it is no kind of check. Unlike the limits it may be 0, which
    // leaves ABT, CAL and EST dates as wide as they are read.
    if (code == "about-years") {
        if (!isNumber || number > 100)
            return "about-years takes a number of years from 0 to 100, not '" + quoted +
                   "'";
        aboutYears = static_cast<int>(number);
        return {};
    }
    for (std::size_t k = 0; k < checkKinds; ++k) {
        if (kinds[k].code != code) continue;
        if (value == "off" || value == "on") {
            // The limit is left alone, so turning a kind off and on again brings back the number
            // it had.
            off[k] = value == "off";
            return {};
        }
        // Asked of the table and not of the current settings: a 0 there means that no number would
        // have any effect on this kind.
        if (kinds[k].threshold == 0)
            return std::string(code) + " has no threshold; it takes on or off, not '" +
                   quoted + "'";
        if (!isNumber || number < 1 || number > 10000)
            return std::string(code) + " takes a number from 1 to 10000, on or off, not '" +
                   quoted + "'";
        // Changes the number only. After old-age=off, the setting old-age=100 leaves the kind off
        // until it is set to on.
        threshold[k] = static_cast<int>(number);
        return {};
    }
    return "no data check is called '" + text::escapedControls(code) + "'";
}

std::string CheckSettings::differences() const {
    std::string out;
    auto note = [&out](std::string text) { out += (out.empty() ? "" : ", ") + text; };
    for (std::size_t k = 0; k < checkKinds; ++k) {
        // A kind that is off is noted as off and its changed limit is not mentioned. Two changes
        // read, for instance, "old-age=100, unknown-sex=off".
        if (off[k])
            note(std::string(kinds[k].code) + "=off");
        else if (threshold[k] != kinds[k].threshold)
            note(std::string(kinds[k].code) + "=" + std::to_string(threshold[k]));
    }
    // The 2 has to match the value aboutYears starts with; otherwise untouched settings would not
    // be called defaults.
    if (aboutYears != 2) note("about-years=" + std::to_string(aboutYears));
    return out.empty() ? "defaults" : out;
}

std::string readCheckSettings(std::string_view text, CheckSettings& settings) {
    if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);  // a UTF-8 byte order mark
    int number = 0;
    // The bound is inclusive so that a last line without a line feed is read too: its end is the
    // text's size, at becomes size + 1 and the loop stops. After a final line feed one empty line
    // is read and skipped.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before anything is skipped, so blank lines and comments are included and the
        // number in a message is the line's place in the text.
        ++number;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Lines that end in a carriage return and a line feed keep the former after the split.
        // Where a comment was cut off, it has gone with the comment.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (text::trimBlanksAndTabs(line).empty()) continue;
        // Reading stops at the first bad line, but the settings from the lines above it have been
        // applied already and stay so.
        if (std::string why = settings.set(line); !why.empty())
            return "line " + std::to_string(number) + ": " + why;
    }
    return {};
}

namespace {
constexpr std::size_t none = static_cast<std::size_t>(-1);  // a line without a finding
}  // namespace

void showDataChecks(console::Screen& screen, const loader::PersonTable& t,
                    const kit::RecordOpener& open, const CheckSettings& settings, CheckMarks* marks,
                    bool hideChecked) {
    CheckFigures c = checkData(t, jdnOf(screen.hooks.now()), settings);
    CheckMarks runMarks;  // without the session's, marks last for this screen
    CheckMarks& m = marks ? *marks : runMarks;
    if (marks) readMarks(t, m);
    std::vector<std::string> keys;
    keys.reserve(c.findings.size());
    // Made once, in the order of the findings, because each rebuild and each press of X looks
    // marks up by key.
    for (const Finding& f : c.findings) keys.push_back(findingKey(t, f));
    bool hide = hideChecked;
    kit::PersonLines listed;
    std::vector<std::size_t> findingOfLine;  // the finding a line shows, or none
    // A line naming two persons: each its figure, the second reached with Right (or Down).
    std::vector<std::vector<kit::LineFigure>> figures;
    auto build = [&] {
        listed = {};
        findingOfLine.clear();
        figures.clear();
        // An entry goes into all three lists at once, with an empty list of figures that the
        // caller may fill through figures.back() right after.
        auto add = [&](kit::ScreenLine line, long long person, std::size_t finding = none) {
            listed.add(std::move(line), person);
            findingOfLine.push_back(finding);
            figures.emplace_back();
        };
        std::array<long long, checkKinds> checked{};
        for (std::size_t i = 0; i < c.findings.size(); ++i)
            if (m.has(keys[i])) ++checked[static_cast<std::size_t>(c.findings[i].kind)];
        std::string state = "Settings: " + settings.differences();
        if (!m.problem.empty())
            state += "; " + m.problem;
        else if (m.readOnly)
            state += "; the marks cannot be kept: they last for this run";
        if (hide) state += "; checked findings hidden (H shows them)";
        // The first line tells under which settings the findings were made, followed by a problem
        // with the marks, if any, and whether checked findings are hidden.
        add({{2, colour::cyan, state}}, 0);
        // The summary: each kind that found something, by severity, with its count, the most
        // serious first; then how many kinds found nothing.
        std::size_t quiet = 0;
        for (Severity severity : {Severity::error, Severity::warning, Severity::info}) {
            for (std::size_t k = 0; k < checkKinds; ++k) {
                if (kinds[k].severity != severity) continue;
                // A kind turned off also has a count of 0, so it is included in the number of
                // quiet kinds.
                if (c.count[k] == 0) {
                    ++quiet;
                    continue;
                }
                std::string count = std::to_string(c.count[k]);
                if (checked[k] > 0) count += " (" + std::to_string(checked[k]) + " checked)";
                add({{2, colour::lightBlue, std::string(severityName(severity))},
                     {11, colour::lightBlue, std::string(kinds[k].title)},
                     {58, colour::lightGreen, rightAligned(count, 16)}},
                    0);
                if (k == static_cast<std::size_t>(CheckKind::missingRecord)) {
                    std::string byLink;
                    for (std::size_t l = 0; l < 5; ++l)
                        byLink += (l ? ", " : "") + std::string(linkNames[l]) + " " +
                                  std::to_string(c.missingByLink[l]);
                    add({{11, colour::cyan, byLink}}, 0);
                }
            }
        }
        add({{2, colour::cyan,
              quiet == checkKinds
                  ? "Nothing found by any of the " + std::to_string(checkKinds) + " kinds of check"
                  : "Nothing found by the other " + std::to_string(quiet) + " kinds of check"}},
            0);
        // Then every finding, grouped by kind in that order.
        std::vector<std::size_t> order(c.findings.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // checkData orders by kind alone; this puts severity above it. Sorting indexes leaves
        // c.findings and keys matched.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const CheckKindInfo &x = kindInfo(c.findings[a].kind),
                                &y = kindInfo(c.findings[b].kind);
            return x.severity != y.severity ? x.severity < y.severity
                                            : c.findings[a].kind < c.findings[b].kind;
        });
        std::size_t k = checkKinds;
        for (std::size_t i : order) {
            const Finding& f = c.findings[i];
            bool isChecked = m.has(keys[i]);
            // Comes before the heading is written, so hiding all findings of a kind hides its
            // heading as well. The count in a heading that remains still includes the hidden ones.
            if (hide && isChecked) continue;
            if (static_cast<std::size_t>(f.kind) != k) {
                k = static_cast<std::size_t>(f.kind);
                add({}, 0);
                add({{2, colour::green,
                      std::string(kinds[k].title) + ": " + std::to_string(c.count[k]) + " (" +
                          std::string(kinds[k].code) + ")"}},
                    0);
            }
            // The reason in `width` columns, a person it names cut so that its number stays.
            auto reason = [&](int width) {
                if (f.other == 0) return f.reason;
                std::string before = f.reason + ", ";
                // The name gets what the reason leaves over. "the same name and birth as, " takes
                // 28 columns, so of 42 there are 14 for the second person.
                int room = width - text::textWidth(before);
                return before + kit::personLabel(nameOf(t, f.other), f.other, room);
            };
            kit::Piece mark{2, colour::yellow, isChecked ? "x" : ""};
            if (f.slot > 0 && text::textWidth(reasonText(t, f)) <= 42) {
                add({mark,
                     kit::personPiece(4, colour::lightMagenta, nameOf(t, f.slot), f.slot),
                     {38, colour::yellow, reason(42)}},
                    f.slot, i);
                if (f.other > 0 && open) {
                    int second = 38 + text::textWidth(f.reason + ", ");
                    long long first = f.slot, other = f.other;
                    // Replaces the empty figures of the line just added, so nothing may be added
                    // in between. Lambdas hold the numbers by value because they are called after
                    // this block has ended.
                    figures.back() = {
                        {2, second - 2, [&open, first] { open(first); }},
                        {second, console::screenColumns, [&open, other] { open(other); }}};
                }
            } else if (f.slot > 0) {  // a long reason on a line of its own
                add({mark, kit::personPiece(4, colour::lightMagenta, nameOf(t, f.slot), f.slot)},
                    f.slot, i);
                add({{8, colour::yellow, reason(console::screenColumns - 7)}},
                    f.other > 0 ? f.other : 0, i);
            } else {
                const loader::PersonTable::Family& family =
                    t.families[static_cast<std::size_t>(f.family - 1)];
                kit::ScreenLine line = familyLine(t, f.family);
                // Put in front so that the pieces stay in order of column, the mark at 2 and the
                // family at 4.
                line.insert(line.begin(), mark);
                add(std::move(line), family.husband ? family.husband : family.wife, i);
                add({{8, colour::yellow, reason(console::screenColumns - 7)}},
                    f.other > 0 ? f.other : 0, i);
            }
        }
    };
    build();
    kit::showPagedLines(screen, loader::titleOf(t), "Data Checks", {}, listed.lines, open,
                        listed.persons, figures, "XH", ", X checks, H hides",
                        [&](char key, std::size_t line) {
                            if (key == 'H') {
                                hide = !hide;
                            } else if (line < findingOfLine.size() && findingOfLine[line] != none) {
                                m.toggle(keys[findingOfLine[line]]);
                                // With marks of the caller a change is written at once. If that
                                // fails, the mark still holds for this run and no further writing
                                // is tried.
                                if (marks && !m.readOnly && !writeMarks(m)) m.readOnly = true;
                            }
                            // Refills the lists that were handed to showPagedLines, so that the
                            // new marks and the hiding show; the checks are not run again.
                            build();
                        });
}

std::vector<KindFigures> kindFigures(const loader::PersonTable& t, const CheckSettings& settings,
                                     const CheckMarks& marks, std::int32_t today) {
    CheckFigures c = checkData(t, today, settings);
    std::vector<KindFigures> out;
    for (std::size_t k = 0; k < checkKinds; ++k) {
        // Three cases that callers tell apart by the text: "off", empty for a kind without a
        // limit, or the limit in digits. checkKindData turns the last back into a number.
        std::string setting = settings.off[k]           ? "off"
                              : kinds[k].threshold == 0 ? ""
                                                        : std::to_string(settings.threshold[k]);
        out.push_back({static_cast<CheckKind>(k), setting, c.count[k], 0});
    }
    // out has one entry for each kind in enumerator order, so the kind of a finding is its index.
    // This must stay true if the loop above ever skips a kind.
    for (const Finding& f : c.findings)
        if (marks.has(findingKey(t, f))) ++out[static_cast<std::size_t>(f.kind)].checked;
    return out;
}

void showCheckKinds(console::Screen& screen, const loader::PersonTable& t,
                    const CheckSettings& settings, CheckMarks& marks) {
    // Read before the counting, since kindFigures only looks marks up and does not load them.
    readMarks(t, marks);
    std::vector<kit::ScreenLine> lines;
    for (const KindFigures& k : kindFigures(t, settings, marks, jdnOf(screen.hooks.now()))) {
        const CheckKindInfo& info = kindInfo(k.kind);
        lines.push_back({{2, colour::lightMagenta, std::string(info.code)},
                         {28, colour::lightBlue, std::string(severityName(info.severity))},
                         {37, colour::yellow, rightAligned(k.setting, 7)},
                         {46, colour::lightGreen, rightAligned(std::to_string(k.count), 10)},
                         {58, colour::lightGreen, rightAligned(std::to_string(k.checked), 10)}});
    }
    lines.push_back({});
    lines.push_back(
        {{2, colour::cyan,
          "about-years (how far ABT, CAL and EST reach): " + std::to_string(settings.aboutYears)}});
    kit::showPagedLines(screen, loader::titleOf(t), "Kinds of Data Check",
                        {{{2, colour::green, "Kind"},
                          {28, colour::green, "Severity"},
                          {37, colour::green, "Setting"},
                          {51, colour::green, "Found"},
                          {61, colour::green, "Checked"}}},
                        lines);
}

void checkListData(const loader::PersonTable& t, kit::FigureOut& out, const CheckSettings& settings,
                   bool hideChecked, std::int32_t today) {
    reports::CheckFigures c = reports::checkData(t, today, settings);
    reports::CheckMarks marks;
    reports::readMarks(t, marks);
    // Fixes the order of the nine columns; the values in out.row below are matched by position and
    // have to follow it.
    out.columns({"kind", "severity", "record", "xref", "other_record", "other_xref", "family_xref",
                 "detail", "checked"});
    // A record that is not there gives an empty value, not a text or a 0, and the slot is never
    // used as an index unless it is above 0.
    auto xref = [&t](long long slot) -> kit::FigureValue {
        if (slot <= 0) return {};
        return std::string(t.value(t.personXref[static_cast<std::size_t>(slot)]));
    };
    for (const reports::Finding& f : c.findings) {
        bool checked = marks.has(reports::findingKey(t, f));
        if (checked && hideChecked) continue;
        const reports::CheckKindInfo& kind = reports::kindInfo(f.kind);
        kit::FigureValue family;
        if (f.family > 0)
            family = std::string(t.value(t.families[static_cast<std::size_t>(f.family - 1)].xref));
        // Slots and the family's cross-reference are left empty where a finding has none, so a
        // finding about a family has no record but still names its family.
        out.row({std::string(kind.code), std::string(reports::severityName(kind.severity)),
                 f.slot > 0 ? kit::FigureValue(f.slot) : kit::FigureValue(), xref(f.slot),
                 f.other > 0 ? kit::FigureValue(f.other) : kit::FigureValue(), xref(f.other),
                 family, reports::reasonText(t, f), checked});
    }
}

void checkKindData(const loader::PersonTable& t, kit::FigureOut& out, const CheckSettings& settings,
                   std::int32_t today) {
    reports::CheckMarks marks;
    reports::readMarks(t, marks);
    out.columns({"kind", "severity", "setting", "value", "count", "checked"});
    for (const reports::KindFigures& k : reports::kindFigures(t, settings, marks, today)) {
        const reports::CheckKindInfo& info = reports::kindInfo(k.kind);
        // Holds text for "off", a number for a limit, and stays empty for a kind that has neither.
        kit::FigureValue value;
        if (k.setting == "off") {
            value = std::string("off");
        } else if (!k.setting.empty()) {
            value = std::stoll(k.setting);
        }
        // The third column repeats the code where there is a value to set, and is empty for a kind
        // without a limit that is on.
        out.row({std::string(info.code), std::string(reports::severityName(info.severity)),
                 k.setting.empty() ? kit::FigureValue() : kit::FigureValue(std::string(info.code)),
                 value, k.count, k.checked});
    }
    // The one setting that is no kind of check gets a row at the end, without severity or counts.
    out.row({std::string("about-years"),
             {},
             std::string("about-years"),
             static_cast<long long>(settings.aboutYears),
             {},
             {}});
}

}  // namespace kintaly::reports
