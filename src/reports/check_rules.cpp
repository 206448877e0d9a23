/*
 * Checks a person table and returns the findings grouped by kind. checkData cuts persons and
 * families into ranges and gives each task its own Checker. A first batch checks links and
 * ancestry and runs the persons pass, which fills the shared birth and death spans; the second
 * runs the family checks that read them, and the search for duplicates, which reads the births,
 * comes last. Checkers record through add, which keeps counts and findings in step, and checkData
 * turns those counts into each finding's final place. Date comparisons work on day ranges.
 */
#include "reports/check_rules.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "model/calendars.hpp"
#include "model/person_data.hpp"
#include "reports/check_days.hpp"
#include "reports/check_duplicates.hpp"
#include "reports/life_events.hpp"
#include "text/parallel_tasks.hpp"
#include "text/text_ops.hpp"

namespace kintaly::reports {

using Kind = model::PersonTable::LinkKind;

namespace {

// The checks of a part of the table: the links, a range of persons or of families, the
// ancestry, the duplicates. Parts run side by side and their findings are joined in this order.
class Checker {
  public:
    // Each person's birth and death days, filled by the persons' parts (each its own slots),
    // read by the families and the duplicates.
    struct Spans {
        std::vector<Span> born, died;
    };
    Checker(const model::PersonTable& t, std::int32_t today, const CheckSettings& settings,
            Spans& spans)
        : t_(t),
          today_(today),
          settings_(settings),
          roleOfTag_(rolesOfTags()),
          bornSpan_(spans.born),
          diedSpan_(spans.died) {}

    CheckFigures& found() { return f_; }

    // The one way a finding is recorded. A kind switched off is left before the count, so count
    // and findings grow together; checkData sizes and fills its result from the counts and would
    // misplace findings if they differed. Slot, family and other are 0 for none, and family is the
    // index plus one.
    void add(CheckKind kind, long long slot, long long family, std::string reason,
             long long other = 0) {
        if (settings_.off[static_cast<std::size_t>(kind)]) return;
        ++f_.count[static_cast<std::size_t>(kind)];
        f_.findings.push_back({kind, slot, family, std::move(reason), other});
    }
    double limit(CheckKind k) const { return settings_.threshold[static_cast<std::size_t>(k)]; }
    Days daysOf(const model::PersonTable& t, const model::Event* e) const {
        return reports::daysOf(t, e, settings_.aboutYears);
    }

    // The links the load could not make, and the references and dates it could not read.
    void linkProblems() {
        // By kind of link (FAMS, FAMC, HUSB, WIFE, CHIL), then in file order.
        std::vector<model::PersonTable::BrokenLink> broken = t_.brokenLinks;
        // Sorts a copy, as the table is shared by the tasks running side by side. The sort must be
        // stable to keep file order within a kind of link.
        std::stable_sort(broken.begin(), broken.end(),
                         [](const auto& a, const auto& b) { return a.kind < b.kind; });
        using Problem = model::PersonTable::LinkProblem;
        for (const auto& link : broken) {
            auto k = static_cast<std::size_t>(link.kind);
            // A person's link wants a family and a family's link wants a person. The same flag
            // says what link.owner is: a person's slot as it stands, or a family's index that
            // needs one added.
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
                // Counted here and not in add, so the figure for each kind of link stands even
                // when missingRecord is switched off.
                ++f_.missingByLink[k];
                reason = std::string(linkNames[k]) + " names no " + wanted + " record";
            }
            if (person) {
                add(kind, link.owner, 0, reason);
            } else {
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
            std::string reason = std::string(events[static_cast<std::size_t>(u.event)]) +
                                 " date \"" + std::string(t_.value(u.text)) + "\"";
            // The owner of a marriage date is a family's index, while the other three belong to a
            // person's slot.
            if (u.event == model::PersonTable::DateOf::marriage) {
                add(CheckKind::unreadDate, 0, u.owner + 1LL, reason);
            } else {
                add(CheckKind::unreadDate, u.owner, 0, reason);
            }
        }
    }

    // Links one side makes and the other does not, and links given twice: those of the families
    // in [from, to), then (personLinks) those of the persons.
    void familyLinks(std::size_t from, std::size_t to) {
        for (std::size_t f = from; f < to; ++f) {
            const model::PersonTable::Family& family = t_.families[f];
            auto number = static_cast<long long>(f + 1);
            std::span<const std::uint32_t> children = t_.listedChildrenOf(f);
            // Sorted so that repeats stand side by side. The children span is left as it is, and
            // its size still counts repeated lines.
            kids_.assign(children.begin(), children.end());
            std::vector<std::uint32_t>& sorted = kids_;
            if (sorted.size() > 1) std::sort(sorted.begin(), sorted.end());
            // Each listed child's link to the family (every one has a link: the CHIL makes it),
            // by child: whether their FAMC names it.
            famcNames_.clear();
            for (std::uint32_t k = t_.childStart[f]; k < t_.childStart[f + 1]; ++k)
                famcNames_.push_back({t_.childList[k], t_.childLink(k).byFamc});
            if (famcNames_.size() > 1) std::sort(famcNames_.begin(), famcNames_.end());
            auto famcNames = [&](std::uint32_t child) {
                // False sorts before true, so searching for the pair with false lands on the
                // child's first entry, whatever its flag is.
                auto at =
                    std::lower_bound(famcNames_.begin(), famcNames_.end(), std::pair{child, false});
                return at != famcNames_.end() && at->first == child && at->second;
            };
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                if (i > 0 && sorted[i] == sorted[i - 1]) {
                    // Reports a repeat once however often the child is listed: for 7, 7, 7 the
                    // second place reports and the third sees that the two before it were already
                    // equal. The continue also keeps the back link test to one round a child.
                    if (i == 1 || sorted[i - 1] != sorted[i - 2])
                        add(CheckKind::repeatedLink, 0, number, "CHIL names a child twice",
                            sorted[i]);
                    continue;
                }
                if (!famcNames(sorted[i]))
                    add(CheckKind::missingBackLink, 0, number, "CHIL without the child's FAMC",
                        sorted[i]);
            }
            for (auto [spouse, role] : {std::pair{family.husband, "HUSB"}, {family.wife, "WIFE"}}) {
                if (spouse == 0) continue;
                std::span<const std::uint32_t> fams = t_.spouseFamiliesOf(spouse);
                // The spouse's families are held as indexes from 0, so they are compared with f
                // and not with number.
                if (std::find(fams.begin(), fams.end(), f) == fams.end())
                    add(CheckKind::missingBackLink, 0, number,
                        std::string(role) + " without the spouse's FAMS", spouse);
            }
            // Only a recorded F in the husband's place, or M in the wife's, is a finding; an empty
            // or other value says nothing here.
            if (family.husband && t_.sex[family.husband].view() == "F")
                add(CheckKind::sexRole, family.husband, number, "HUSB of a woman");
            if (family.wife && t_.sex[family.wife].view() == "M")
                add(CheckKind::sexRole, family.wife, number, "WIFE of a man");
            if (family.husband == 0 && family.wife == 0 && children.empty())
                add(CheckKind::emptyFamily, 0, number, "no HUSB, WIFE or CHIL");
            // The threshold is cut to a whole number: 15.5 acts as 15, and 16 lines are the first
            // to be reported.
            if (children.size() > static_cast<std::size_t>(limit(CheckKind::manyChildren)))
                add(CheckKind::manyChildren, 0, number,
                    std::to_string(sorted.size()) + " CHIL lines");
        }
    }
    void personLinks(long long from, long long to) {
        std::vector<std::uint32_t> sorted;
        for (long long slot = from; slot < to; ++slot) {
            std::span<const std::uint32_t> fams = t_.spouseFamiliesOf(slot);
            sorted.assign(fams.begin(), fams.end());
            if (sorted.size() > 1) std::sort(sorted.begin(), sorted.end());
            bool repeated = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
            if (repeated) add(CheckKind::repeatedLink, slot, 0, "FAMS names a family twice");
            // From here each family counts once. With families 3, 3, 5 the repeat has been noted
            // above, the back link of 3 is tested once and the person is in 2 families for
            // marriedOften.
            sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
            for (std::uint32_t f : sorted) {
                const model::PersonTable::Family& family = t_.families[f];
                if (family.husband != slot && family.wife != slot)
                    add(CheckKind::missingBackLink, slot, f + 1LL,
                        "FAMS without the family's HUSB or WIFE");
            }
            if (sorted.size() > static_cast<std::size_t>(limit(CheckKind::marriedOften)))
                add(CheckKind::marriedOften, slot, 0,
                    "in " + std::to_string(sorted.size()) + " families");
            const model::ParentLink* firstBirth = nullptr;
            bool differ = false;
            for (const model::ParentLink& link : t_.parentLinksOf(slot)) {
                if (link.byFamc && !link.byChil)
                    add(CheckKind::missingBackLink, slot, link.family + 1LL,
                        "FAMC without the family's CHIL");
                // Once differ is set the person has the finding and further birth families are not
                // compared, but the loop goes on, since the FAMC test above still has to see the
                // remaining links.
                if (!link.blood() || differ) continue;
                // The first link by blood is the reference: later ones are compared with it, not
                // with one another.
                if (!firstBirth) {
                    firstBirth = &link;
                    continue;
                }
                const model::PersonTable::Family &a = t_.families[firstBirth->family],
                                                 &b = t_.families[link.family];
                // A parent missing on either side is no contradiction. Husband 10 without a wife
                // agrees with husband 10 and wife 20, while 10 and 20 against 11 and 20 differ in
                // the husband.
                if ((a.husband && b.husband && a.husband != b.husband) ||
                    (a.wife && b.wife && a.wife != b.wife)) {
                    differ = true;
                    add(CheckKind::severalBirthFamilies, slot, link.family + 1LL,
                        "a second birth family with other parents than family " +
                            std::to_string(firstBirth->family + 1));
                }
            }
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
        // Falls back whenever the death's day is not known, so a DEAT without a usable date still
        // lets the burial stand in.
        const Days& died() const { return death.known ? death : burial; }
    };
    Life lifeOf(std::size_t s) const {
        Life life;
        // Indexed by the roles rolesOfTags gives, so the order here must match its numbers. Roles
        // 0 and 5 have no place in a Life and lead to null, which skips the event.
        Days* of[] = {nullptr, &life.birth, &life.baptism, &life.death, &life.burial, nullptr};
        for (const model::Event& e : t_.eventsOf(static_cast<long long>(s))) {
            Days* into = e.tag < roleOfTag_.size() ? of[roleOfTag_[e.tag]] : nullptr;
            // The first date that gives known days wins. One that does not leaves the place open,
            // and a later event of the same role with a date replaces it.
            if (into && !into->known && !e.date.empty()) *into = daysOf(t_, &e);
        }
        return life;
    }
    // Each event tag's part in a life: 1 birth, 2 baptism or christening, 3 death, 4 burial,
    // 5 an event that may well fall outside the life (cremation, probate, a will, an obituary,
    // ordinances given after death, an EVEN or FACT of any kind, a NO line's range), 0 any
    // other event of a life.
    std::vector<std::uint8_t> rolesOfTags() const {
        constexpr std::string_view outside[] = {"CREM", "PROB", "WILL", "OBIT", "EVEN", "FACT",
                                                "BAPL", "CONL", "ENDL", "SLGC", "SLGS", "INIL"};
        // Worked out once for each tag of the table, so that the loops over events look up a
        // number instead of comparing texts.
        std::vector<std::uint8_t> roles(t_.eventTags.size(), 0);
        for (std::size_t i = 0; i < roles.size(); ++i) {
            std::string_view tag = t_.eventTags[i];
            bool free =
                std::find(std::begin(outside), std::end(outside), tag) != std::end(outside) ||
                tag.starts_with("NO ");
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
        // Without either end of the life there is nothing to compare, and the person's events need
        // not be read again.
        if (!born.known && !died.known) return;
        for (const model::Event& e : t_.eventsOf(slot)) {
            // Only role 0 is held against the life. Birth, baptism, death and burial have their
            // own tests in persons(), and role 5 may fall outside a life rightly.
            if (e.tag >= roleOfTag_.size() || roleOfTag_[e.tag] != 0 || e.date.empty()) continue;
            Days at = daysOf(t_, &e);
            // The reason's texts are made only for a finding.
            auto what = [&] { return std::string(t_.eventTag(e)) + " " + std::string(at.text); };
            if (surelyBefore(at, born))
                add(CheckKind::eventBeforeBirth, slot, 0,
                    "born " + std::string(born.text) + ", " + what());
            else if (surelyBefore(died, at))
                add(CheckKind::eventAfterDeath, slot, 0,
                    "died " + std::string(died.text) + ", " + what());
        }
    }

    // An event of a tag the owner's NO line denies, within its date (any day, when it has
    // none). Only the first NO lines of an owner are compared: a file's few.
    void denials(std::span<const model::Event> events, long long slot, long long family) {
        constexpr std::size_t most = 64;
        // A fixed array avoids an allocation for each person and family; denials beyond the limit
        // are not compared.
        std::array<const model::Event*, most> no;
        std::size_t n = 0;
        for (const model::Event& e : events)
            if (n < most && t_.denies(e)) no[n++] = &e;
        // Leaves before the second pass, which compares each event with each denial.
        if (n == 0) return;
        for (const model::Event& e : events) {
            if (t_.denies(e)) continue;
            std::string_view tag = t_.eventTag(e);
            for (std::size_t i = 0; i < n; ++i) {
                // Cuts the "NO " off the denial's tag, so "NO MARR" is compared as MARR. This
                // relies on denies() accepting only tags at least that long, as substr throws past
                // the end.
                if (t_.eventTag(*no[i]).substr(3) != tag) continue;
                Days within = daysOf(t_, no[i]), at = daysOf(t_, &e);
                // The event's whole range must lie within the denied one: under a denial for 1900
                // to 1910, an event in 1905 is a finding and one dated 1909 to 1911 is not. A
                // denial without a date covers every event of its tag, dated or not, while one
                // whose date gave no known days covers none.
                bool inside = within.known
                                  ? at.known && at.first >= within.first && at.last <= within.last
                                  : no[i]->date.empty();
                if (!inside) continue;
                std::string when = e.date.empty() ? "" : " " + std::string(t_.value(e.date));
                std::string range = no[i]->date.empty() ? "" : " " + std::string(within.text);
                add(CheckKind::contradictedNo, slot, family,
                    std::string(tag) + when + " and NO " + std::string(tag) + range);
                // One finding an event, even when several denials cover it.
                break;
            }
        }
    }

    // A birth or death from the spans, its text left to `text`.
    Days spanDays(std::uint32_t slot, bool death) const {
        const Span& sp = (death ? diedSpan_ : bornSpan_)[slot];
        // A first day of openEnd with a last day of openStart is a range turned inside out, which
        // stands for no known day. persons() writes an entry only for a known day and never
        // touches slot 0, so a missing spouse, slot 0, comes out unknown as well.
        bool known = !(sp.first == openEnd && sp.last == openStart);
        // The text stays empty, and the slot and the death flag go along so that text() can find
        // it later.
        return {sp.first, sp.last, known, {}, slot, death};
    }
    std::string_view text(const Days& d) const {
        if (!d.text.empty() || d.owner == 0) return d.text;
        // Reads the person's events again, which is worth it because callers ask for a text only
        // when building a finding. born() and died() are the same choices persons() stored in the
        // spans, so the text belongs to the days compared.
        Life life = lifeOf(d.owner);
        return d.death ? life.died().text : life.born().text;
    }

    void persons(long long from, long long to) {
        for (long long slot = from; slot < to; ++slot) {
            auto s = static_cast<std::size_t>(slot);
            Life life = lifeOf(s);
            if (life.born().known) bornSpan_[s] = {life.born().first, life.born().last};
            if (life.died().known) diedSpan_[s] = {life.died().first, life.died().last};
            const Days &b = life.birth, &bap = life.baptism, &d = life.death, &bur = life.burial;
            auto two = [](std::string_view a, const Days& x, std::string_view c, const Days& y) {
                return std::string(a) + " " + std::string(x.text) + ", " + std::string(c) + " " +
                       std::string(y.text);
            };
            // These five comparisons take the recorded events themselves, not born() and died(),
            // so each reason names the events that really conflict. One person can get several of
            // them.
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
            denials(t_.eventsOf(slot), slot, 0);
            const Days &born = life.born(), &died = life.died();
            // The impossible age is tested first, so an age over both limits gives one finding and
            // not two. The branch is taken even when that kind is switched off; oldAge does not
            // step in for it.
            if (surelyMoreYearsAfter(born, died, limit(CheckKind::impossibleAge))) {
                add(CheckKind::impossibleAge, slot, 0,
                    two("born", born, "died", died) + ": " + ageText(born, died) + " years");
            } else if (surelyMoreYearsAfter(born, died, limit(CheckKind::oldAge))) {
                add(CheckKind::oldAge, slot, 0,
                    two("born", born, "died", died) + ": " + ageText(born, died) + " years");
            }
            // Today as a range of a single day, so that the age of someone without a death goes
            // through the same comparison as an age at death.
            Days now{today_, today_, true, ""};
            // A death recorded in any form (DEAT Y, a place alone, a burial) is one, as the
            // living rule takes it.
            if (!died.known && d.text.empty() && !t_.deathRecorded[s] &&
                surelyMoreYearsAfter(born, now, limit(CheckKind::noDeathButOld)))
                add(CheckKind::noDeathButOld, slot, 0, "born " + std::string(born.text));
            // Blanks alone count as no name, and either part of the name is enough to pass.
            if (text::trimBlanks(t_.givenValueOf(slot)).empty() &&
                text::trimBlanks(t_.surnameValueOf(slot)).empty())
                add(CheckKind::noName, slot, 0, "no name");
            std::string_view sex = t_.sex[s].view();
            if (sex != "M" && sex != "F" && sex != "X")
                add(CheckKind::unknownSex, slot, 0, "no M, F or X");
            // Parent links include those made by a family's CHIL alone, so a child without a FAMC
            // of its own is still connected.
            if (t_.parentLinksOf(slot).empty() && t_.spouseFamiliesOf(slot).empty())
                add(CheckKind::disconnected, slot, 0, "no FAMC or FAMS");
        }
    }

    // Needs the spans of all persons, not just those of one range, because spouses and children
    // may have any slot. It therefore runs in checkData's second batch.
    void families(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const model::PersonTable::Family& f = t_.families[i];
            auto number = static_cast<long long>(i + 1);
            denials(t_.eventsOfFamily(i), 0, number);
            // marriageAt is a place in familyEvents counted from 1, with 0 for no marriage event.
            const model::Event* marriageEvent =
                f.marriageAt == 0 ? nullptr : &t_.familyEvents[f.marriageAt - 1];
            Days married = daysOf(t_, marriageEvent);
            Days hisBirth = spanDays(f.husband, false), herBirth = spanDays(f.wife, false);
            Days hisDeath = spanDays(f.husband, true), herDeath = spanDays(f.wife, true);
            for (auto [spouse, born, died] : {std::tuple{f.husband, &hisBirth, &hisDeath},
                                              std::tuple{f.wife, &herBirth, &herDeath}}) {
                if (spouse == 0 || !married.known) continue;
                auto when = [&] { return "married " + std::string(married.text); };
                // Too early, too young and too old exclude one another, so a spouse gets at most
                // one of them. The test against the death stands apart and can add a second
                // finding for the same marriage.
                if (surelyBefore(married, *born)) {
                    add(CheckKind::marriageBeforeBirth, spouse, number,
                        "born " + std::string(text(*born)) + ", " + when());
                } else if (surelyFewerYearsAfter(*born, married, limit(CheckKind::youngMarriage))) {
                    add(CheckKind::youngMarriage, spouse, number,
                        when() + " aged " + ageText(*born, married));
                } else if (surelyMoreYearsAfter(*born, married, limit(CheckKind::oldMarriage))) {
                    add(CheckKind::oldMarriage, spouse, number,
                        when() + " aged " + ageText(*born, married));
                }
                if (surelyBefore(*died, married))
                    add(CheckKind::marriageAfterDeath, spouse, number,
                        when() + ", died " + std::string(text(*died)));
            }
            if (f.husband && f.wife) {
                double gap = limit(CheckKind::spouseAgeGap);
                // Tried both ways round, since either spouse may be the older. The finding is
                // filed under the husband with the wife as the other person.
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

    void children(std::size_t i, const model::PersonTable::Family& f, long long number,
                  const Days& hisBirth, const Days& herBirth, const Days& hisDeath,
                  const Days& herDeath) {
        std::vector<std::uint32_t>& kids = kids_;
        kids.clear();
        t_.eachBloodChild(i, [&](std::uint32_t c) { kids.push_back(c); });
        if (kids.empty()) return;
        std::sort(kids.begin(), kids.end());  // a child named twice is checked once
        kids.erase(std::unique(kids.begin(), kids.end()), kids.end());
        // Null exactly when that parent is missing. The loop below skips parent 0 before it uses
        // the pointer, and the tests on deaths check the pointer first.
        const Days* motherBorn = f.wife ? &herBirth : nullptr;
        const Days* fatherBorn = f.husband ? &hisBirth : nullptr;
        const Days* motherDied = f.wife ? &herDeath : nullptr;
        const Days* fatherDied = f.husband ? &hisDeath : nullptr;
        std::vector<std::pair<Days, std::uint32_t>>& births = births_;
        births.clear();
        for (std::uint32_t child : kids) {
            Days born = spanDays(child, false);
            // A child without a known birth is skipped for all that follows, so births holds only
            // days that can be ordered.
            if (!born.known) continue;
            births.push_back({born, child});
            auto when = [&] { return "child born " + std::string(text(born)); };
            // Mother and father go through the same tests, each with its own kinds and limits.
            for (auto [parent, parentBorn, impossible, young, old] :
                 {std::tuple{f.wife, motherBorn, CheckKind::impossibleMotherAge,
                             CheckKind::youngMother, CheckKind::oldMother},
                  std::tuple{f.husband, fatherBorn, CheckKind::impossibleFatherAge,
                             CheckKind::youngFather, CheckKind::oldFather}}) {
                if (parent == 0) continue;
                // From the gravest to the mildest, ending at the first that fits, so a child gives
                // at most one finding on each parent's age. A parent born after the child would
                // otherwise also look too young.
                if (surelyBefore(born, *parentBorn)) {
                    add(CheckKind::parentBornAfterChild, parent, number,
                        "born " + std::string(text(*parentBorn)) + ", " + when(), child);
                } else if (impossibleParentAge(*parentBorn, born, impossible, settings_)) {
                    add(impossible, parent, number,
                        "aged " + ageText(*parentBorn, born) + ", " + when(), child);
                } else if (surelyFewerYearsAfter(*parentBorn, born, limit(young))) {
                    add(young, parent, number, "aged " + ageText(*parentBorn, born) + ", " + when(),
                        child);
                } else if (surelyMoreYearsAfter(*parentBorn, born, limit(old))) {
                    add(old, parent, number, "aged " + ageText(*parentBorn, born) + ", " + when(),
                        child);
                }
            }
            if (motherDied && surelyBefore(*motherDied, born))
                add(CheckKind::childAfterMotherDeath, f.wife, number,
                    "died " + std::string(text(*motherDied)) + ", " + when(), child);
            // A child may be born some months after its father's death, so the gap is measured
            // from his latest possible death to the earliest possible birth. With a limit of 9
            // months, about 274 days, a last day of 1000 and a first day of 1300 are reported, and
            // 1200 is not. Open ends are refused first, as they are markers and not days; the
            // subtraction is done in double so that it cannot overflow.
            double months = limit(CheckKind::childAfterFatherDeath);
            if (fatherDied && fatherDied->known && born.known && fatherDied->last != openEnd &&
                born.first != openStart &&
                static_cast<double>(born.first) - fatherDied->last > months * daysPerYear / 12)
                add(CheckKind::childAfterFatherDeath, f.husband, number,
                    "died " + std::string(text(*fatherDied)) + ", " + when(), child);
        }
        // The remaining tests compare the births of one mother, so they need a wife and at least
        // two known births.
        if (f.wife == 0 || births.size() < 2) return;
        // Ordered by the earliest possible day, which lets the loop compare neighbours only and
        // puts the widest span between front and back.
        std::sort(births.begin(), births.end(),
                  [](const auto& a, const auto& b) { return a.first.first < b.first.first; });
        for (std::size_t k = 1; k < births.size(); ++k) {
            const Days &a = births[k - 1].first, &b = births[k].first;
            // Both to the day: over 10 days apart (twins pass) and under 7 months.
            bool exact = a.first == a.last && b.first == b.last;
            // With a limit of 7 months, about 213 days, exact births on days 1000 and 1100 are 100
            // apart and reported; 1000 and 1005 pass as twins.
            double apart = static_cast<double>(b.first) - a.first;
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
        // Slots start at 1, so the marks need one place more than there are persons and place 0
        // stays unused.
        auto n = static_cast<std::size_t>(t_.personTotal) + 1;
        std::vector<std::uint8_t> mark(n, 0);  // 0 unseen, 1 on the walk's path, 2 done
        // The next parent of a person: two places (husband, wife) for each link by blood.
        auto parentAt = [&](std::uint32_t s, std::size_t place) -> std::uint32_t {
            // The place divided by 2 picks the link and its remainder the parent: place 3 is the
            // wife of the second link. A link not by blood gives 0 for both places, which the walk
            // skips without stopping.
            const model::ParentLink& link = t_.parentLinksOf(s)[place / 2];
            if (!link.blood()) return 0;
            const model::PersonTable::Family& f = t_.families[link.family];
            return place % 2 == 0 ? f.husband : f.wife;
        };
        struct Step {
            std::uint32_t slot;
            std::size_t next;
        };
        // The walk keeps its own stack instead of calling itself, so a very long line of ancestors
        // cannot exhaust the call stack.
        std::vector<Step> path;
        for (std::size_t start = 1; start < n; ++start) {
            if (mark[start]) continue;
            path.push_back({static_cast<std::uint32_t>(start), 0});
            mark[start] = 1;
            while (!path.empty()) {
                Step& top = path.back();
                // All parents of this person have been tried. Marked done, the person is not
                // walked again when reached through another child, which keeps the work in step
                // with the number of links.
                if (top.next == 2 * t_.parentLinksOf(top.slot).size()) {
                    mark[top.slot] = 2;
                    path.pop_back();
                    continue;
                }
                // The step to the next place must happen before the push_back below, which may
                // move the vector's storage and leave top dangling; top is not used after it.
                std::uint32_t p = parentAt(top.slot, top.next++);
                if (p == 0 || p >= n) continue;
                // Mark 1 means p is still on the path, so p has been reached from itself by going
                // up: a loop. Mark 2 is an ancestor shared by two lines, which is normal and
                // ignored.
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

    // Persons of the same sex (or one unknown) with the same folded given name and surname, and
    // births within the years set or the same parents.
    void duplicates(unsigned threads) {
        // Reads the births persons() stored, so it must not start before that pass is over for the
        // whole table.
        auto pairs =
            possibleDuplicates(t_, bornSpan_, limit(CheckKind::possibleDuplicate), threads);
        f_.findings.reserve(f_.findings.size() + pairs.size());
        for (auto [x, y] : pairs)
            add(CheckKind::possibleDuplicate, x, 0, {}, y);  // the kind says it
    }

  private:
    // Members are built in the order declared here, whatever the constructor lists: t_ must stay
    // before roleOfTag_, because rolesOfTags() reads the table through it.
    const model::PersonTable& t_;
    std::int32_t today_;
    const CheckSettings& settings_;
    CheckFigures f_;
    std::vector<std::uint8_t> roleOfTag_;
    // Each person's birth and death days as the families pass reads them, filled by the persons
    // pass: 16 bytes a person, the dates' texts read again only for a finding.
    std::vector<Span>&bornSpan_, &diedSpan_;
    // Each holds one family's data at a time and is cleared or assigned before use. They need no
    // lock because each task works on a Checker of its own.
    std::vector<std::uint32_t> kids_;                        // buffers reused from family to family
    std::vector<std::pair<std::uint32_t, bool>> famcNames_;  // a family's children: FAMC?
    std::vector<std::pair<Days, std::uint32_t>> births_;
};

}  // namespace

// An empty reason falls back on the kind's general wording, as for possible duplicates. The view
// may point into f, so it must not outlive the finding.
std::string_view reasonOf(const Finding& f) {
    return f.reason.empty() ? kindInfo(f.kind).says : std::string_view(f.reason);
}

void appendReason(std::string& out, const model::PersonTable& t, const Finding& f) {
    out += reasonOf(f);
    // The other person is named here and not in the stored reason, so the finding holds just a
    // slot and the name is looked up when the text is wanted.
    if (f.other == 0) return;
    out += ", ";
    model::appendWhoIs(out, t, f.other);
}

std::string reasonText(const model::PersonTable& t, const Finding& f) {
    std::string out;
    appendReason(out, t, f);
    return out;
}

// Gives the day number checkData expects as today, on the scale of the dates it is compared with.
// For 1 January 2000 it is 2451545.
std::int32_t jdnOf(const console::ClockReading& day) {
    return static_cast<std::int32_t>(model::gregorianJdn(day.year, day.month, day.day));
}

CheckFigures checkData(const model::PersonTable& t, std::int32_t today,
                       const CheckSettings& settings) {
    // Ranges of persons and families a few times as many as the threads, so none waits long for
    // the last; one of each on one thread.
    const unsigned threads = std::max(1U, settings.threads);
    // Four threads give 16 ranges, so a thread that finishes early finds another to take.
    const std::size_t pieces = threads == 1 ? 1 : 4 * static_cast<std::size_t>(threads);
    auto persons = static_cast<std::size_t>(t.personTotal), families = t.families.size();
    // One place more than there are persons, as slots start at 1. The Checkers hold references to
    // these two vectors, so both must outlive the parts and never be resized.
    Checker::Spans spans{std::vector<Span>(persons + 1), std::vector<Span>(persons + 1)};
    // A deque, because the tasks keep references to their Checkers: adding at its end leaves
    // existing elements where they are, while a growing vector would move them.
    std::deque<Checker> parts;
    auto part = [&]() -> Checker& { return parts.emplace_back(t, today, settings, spans); };
    // The parts in the order their findings keep within each kind; the tasks in the order that
    // starts the longest (the walk over every ancestry) first.
    std::vector<std::function<void()>> first, then;
    auto range = [&](std::size_t count, std::size_t k) {
        // Neighbouring ranges share a bound, so nothing is left out or done twice: 10 persons in 4
        // pieces give 0 to 2, 2 to 5, 5 to 7 and 7 to 10, each without its end. With fewer persons
        // than pieces some ranges are empty.
        return std::pair{count * k / pieces, count * (k + 1) / pieces};
    };
    Checker& problems = part();
    first.emplace_back([&problems] { problems.linkProblems(); });
    for (std::size_t k = 0; k < pieces; ++k) {
        Checker& c = part();
        first.emplace_back([&c, r = range(families, k)] { c.familyLinks(r.first, r.second); });
    }
    for (std::size_t k = 0; k < pieces; ++k) {
        Checker& c = part();
        first.emplace_back([&c, r = range(persons, k)] {
            // Turns a range counted from 0 into slots counted from 1: 0 to 2 becomes the slots 1
            // and 2.
            c.personLinks(static_cast<long long>(r.first + 1),
                          static_cast<long long>(r.second + 1));
        });
    }
    for (std::size_t k = 0; k < pieces; ++k) {
        Checker& c = part();
        first.emplace_back([&c, r = range(persons, k)] {
            c.persons(static_cast<long long>(r.first + 1), static_cast<long long>(r.second + 1));
        });
    }
    for (std::size_t k = 0; k < pieces; ++k) {
        Checker& c = part();
        // Kept for the second batch, as these tasks read spans that may come from any range of the
        // persons pass.
        then.emplace_back([&c, r = range(families, k)] { c.families(r.first, r.second); });
    }
    Checker& ancestry = part();
    // The task goes to the front, but its Checker is made after the others, so its findings still
    // come after theirs within a kind.
    first.insert(first.begin(), [&ancestry] { ancestry.ancestry(); });
    Checker& duplicates = part();
    // The order of these two calls is what makes the shared spans usable without a lock: they are
    // written in the first batch and only read from then on.
    text::runTasks(first, threads);
    text::runTasks(then, threads);
    // The longest single pass, spread over the threads itself.
    if (!settings.off[static_cast<std::size_t>(CheckKind::possibleDuplicate)])
        duplicates.duplicates(threads);

    // By kind, keeping the order within each (the parts' order, then theirs): each finding
    // straight to its place.
    CheckFigures all;
    std::size_t total = 0;
    for (Checker& c : parts) {
        for (std::size_t k = 0; k < checkKinds; ++k) all.count[k] += c.found().count[k];
        for (std::size_t k = 0; k < all.missingByLink.size(); ++k)
            all.missingByLink[k] += c.found().missingByLink[k];
        total += c.found().findings.size();
    }
    // Where each kind's findings begin: the sum of the counts before it. Counts of 2, 0 and 3 give
    // 0, 2 and 2.
    std::array<std::size_t, checkKinds> at{};
    for (std::size_t k = 1; k < checkKinds; ++k)
        at[k] = at[k - 1] + static_cast<std::size_t>(all.count[k - 1]);
    all.findings.resize(total);
    // Going through the parts in order and moving each kind's place on by one keeps their order
    // within the kind without a sort. The findings are moved out, so the parts must not be read
    // after this.
    for (Checker& c : parts)
        for (Finding& f : c.found().findings)
            all.findings[at[static_cast<std::size_t>(f.kind)]++] = std::move(f);
    return all;
}

}  // namespace kintaly::reports
