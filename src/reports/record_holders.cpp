/*
 * Finds the extremes in a table of persons: the longest lives, the youngest and oldest at first
 * marriage, the longest marriages and the widest age gaps, and joins to them the kinship records
 * from the model. findRecords makes one pass over the persons for life spans, a second for first
 * marriages and one over the families. Beside the winners it counts what each list rests on and
 * what it had to leave out, and both outputs state these numbers. showRecords lays the result out
 * as screen lines tied to persons, while recordHolderData writes rows and can run the two searches
 * in parallel. Slot 0 stands for nobody throughout.
 */
#include "reports/record_holders.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "model/date_reading.hpp"
#include "model/kinship.hpp"
#include "model/person_data.hpp"
#include "reports/check_days.hpp"
#include "text/parallel_tasks.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;

namespace {

// Limits the lists cut by topOf: the oldest persons, the longest marriages and the largest gaps.
constexpr std::size_t topCount = 10;

// The first n of v by `before`, in that order.
template <typename T, typename Before>
std::vector<T> topOf(std::vector<T> v, Before before) {
    // A list shorter than topCount is kept whole. Only the first n places are sorted, which saves
    // ordering the rest. Elements that compare equal would come in no fixed order, so the callers'
    // comparisons break ties by slot or family.
    std::size_t n = std::min(topCount, v.size());
    std::partial_sort(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), v.end(), before);
    v.resize(n);
    return v;
}

std::string yearsText(int years) {
    // Only 1 takes the singular: "0 years", "1 year", "2 years".
    return std::to_string(years) + (years == 1 ? " year" : " years");
}

}  // namespace

RecordFigures findRecords(const model::PersonTable& t) {
    RecordFigures r;
    std::vector<AgedPerson> spans;
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        const model::Event *born = birthEventOf(t, slot), *died = deathEventOf(t, slot);
        std::optional<int> age = yearsBetween(born, died);
        // Not counted here. Both outputs work this group out as personTotal - lifeSpans -
        // impossibleAges: with 100 persons, 40 spans and 2 impossible ages it is 58.
        if (!age) continue;
        // Uses the default settings of the checks, so an age they reject cannot head the list; it
        // is counted apart from the missing ones.
        if (impossibleAgeAtDeath(t, born, died, defaultCheckSettings())) {
            ++r.impossibleAges;
            continue;
        }
        spans.push_back({slot, *age});
    }
    // Has to be read before the list is moved away in the next statement.
    r.lifeSpans = static_cast<long long>(spans.size());
    r.oldest = topOf(std::move(spans), [](const AgedPerson& a, const AgedPerson& b) {
        // At equal age the lower slot comes first, which keeps the order the same from run to run.
        return a.age != b.age ? a.age > b.age : a.slot < b.slot;
    });

    // Indexed by slot like the person columns, so entry 0 belongs to nobody.
    std::vector<FirstMarriage> first = firstMarriagesOf(t);
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        const FirstMarriage& m = first[static_cast<std::size_t>(slot)];
        std::string_view sex = t.sex[static_cast<std::size_t>(slot)].view();
        std::optional<int> born = birthYearOf(t, slot), died = deathYearOf(t, slot);
        // Unmarried persons and those of another sex are passed over entirely; they do not count
        // as left out.
        if (!m.married || (sex != "F" && sex != "M")) continue;
        // Side 0 is the wives and 1 the husbands. The labels on the screen and in the data rows
        // are indexed the same way.
        int side = sex == "F" ? 0 : 1;
        // The order of the tests matters: each year is known to be there before it is read. An
        // unknown death does not exclude anyone, and equal years pass: a marriage in 1870 stays
        // with a death in 1870, but one in 1849 with a birth in 1850 is left out.
        if (!m.year || !born || *m.year < *born || (died && *m.year > *died)) {
            ++r.marriageAgesLeftOut[side];
            continue;
        }
        std::optional<int> age =
            yearsBetween(birthEventOf(t, slot), marriageEventOf(t, t.families[m.family]));
        // The years alone were in order, but yearsBetween works from the events and may still give
        // no age; such a person counts as left out too.
        if (!age) {
            ++r.marriageAgesLeftOut[side];
            continue;
        }
        AgedPerson here{slot, *age};
        AgedPerson& young = r.youngestAtMarriage[side];
        AgedPerson& old = r.oldestAtMarriage[side];
        // The first person counted on a side becomes both youngest and oldest, so the unset
        // records are not compared. The strict tests below keep the earlier slot on a tie: ages
        // 22, 19, 22 leave the second person as youngest and the first as oldest.
        if (r.marriageAges[side]++ == 0) young = old = here;
        if (here.age < young.age) young = here;
        if (here.age > old.age) old = here;
    }

    std::vector<MarriageRecord> lengths, gaps;
    for (std::size_t f = 0; f < t.families.size(); ++f) {
        const model::PersonTable::Family& family = t.families[f];
        auto id = static_cast<std::uint32_t>(f);
        // A family lacking a spouse can enter neither list and counts as left out of both. So each
        // list's count and its left-out number add up to the number of families.
        if (family.husband == 0 || family.wife == 0) {
            ++r.marriagesLeftOut;
            ++r.couplesLeftOut;
            continue;
        }
        std::optional<int> married = marriageYearOf(family);
        std::optional<int> hisDeath = deathYearOf(t, family.husband),
                           herDeath = deathYearOf(t, family.wife);
        std::optional<int> length;
        // Both death years are needed, since with one alone it is not known which spouse died
        // first. The earlier one may not lie before the marriage year.
        if (married && hisDeath && herDeath && std::min(*hisDeath, *herDeath) >= *married) {
            // Holds the spouse who died first, the husband if the years are equal. Married 1850
            // with deaths in 1880 (his) and 1890 (hers), the length runs from the marriage to his
            // death, about 30 years.
            long long widowed = *hisDeath <= *herDeath ? family.husband : family.wife;
            length = yearsBetween(marriageEventOf(t, family), deathEventOf(t, widowed));
        }
        // Tested apart from the years, because yearsBetween can still come back empty when they
        // were all there.
        if (length) {
            lengths.push_back({id, *length});
        } else {
            ++r.marriagesLeftOut;
        }
        std::optional<int> hisBirth = birthYearOf(t, family.husband),
                           herBirth = birthYearOf(t, family.wife);
        if (hisBirth && herBirth) {
            const model::Event *his = birthEventOf(t, family.husband),
                               *hers = birthEventOf(t, family.wife);
            // The elder's birth is passed first, so that the span runs forward. With equal years
            // the husband is taken as the elder.
            bool heIsOlder = *hisBirth <= *herBirth;
            // When the events give no span, the plain difference of the birth years stands in, so
            // a couple with both years stays in the list. For two births in 1850 that is 0.
            gaps.push_back({id, yearsBetween(heIsOlder ? his : hers, heIsOlder ? hers : his)
                                    .value_or(std::abs(*hisBirth - *herBirth))});
        } else {
            ++r.couplesLeftOut;
        }
    }
    // Both sizes are taken before the lists are moved into topOf, which keeps ten at most.
    r.datedMarriages = static_cast<long long>(lengths.size());
    r.couplesWithBirths = static_cast<long long>(gaps.size());
    // Serves both lists; at equal years the family that comes first in the table wins.
    auto longer = [](const MarriageRecord& a, const MarriageRecord& b) {
        return a.years != b.years ? a.years > b.years : a.family < b.family;
    };
    r.longestMarriages = topOf(std::move(lengths), longer);
    r.largestGaps = topOf(std::move(gaps), longer);
    return r;
}

void showRecords(console::Screen& screen, const model::PersonTable& t,
                 const kit::RecordOpener& open) {
    RecordFigures r = findRecords(t);
    // Gathers the lines together with the person each belongs to; a line added with a slot can
    // thus open that record, while headings and notes carry none.
    kit::PersonLines listed;
    auto heading = [&listed](std::string text) {
        listed.add({{2, colour::green, std::move(text)}});
    };
    auto restsOn = [&listed](long long n, std::vector<LeftOut> leftOut) {
        for (const std::string& text : restsOnLines(n, leftOut, 77))
            listed.add({{4, colour::cyan, text}});
    };
    heading("The oldest at death (completed years from birth to death or burial)");
    for (std::size_t i = 0; i < r.oldest.size(); ++i) {
        long long slot = r.oldest[i].slot;
        // Reading both years without a test relies on findRecords: only persons with an age
        // between birth and death get into this list.
        listed.add({{2, colour::yellow, rightAligned(std::to_string(i + 1), 3)},
                    kit::personPiece(7, colour::lightMagenta, t, slot),
                    {50, colour::lightGreen, yearsText(r.oldest[i].age)},
                    {62, colour::cyan,
                     model::yearText(*birthYearOf(t, slot)) + "-" +
                         model::yearText(*deathYearOf(t, slot))}},
                   slot);
    }
    // The first number left out is what remains of all persons after the counted spans and the
    // impossible ages.
    restsOn(r.lifeSpans, {{t.personTotal - r.lifeSpans - r.impossibleAges,
                           "without both years (or dying first)"},
                          {r.impossibleAges, "with an age the checks call impossible"}});
    listed.add({});
    heading("At first marriage");
    // Indexed by side and then by end, youngest before oldest, to match the two loops below.
    const char* who[2][2] = {{"Youngest wife:", "Oldest wife:"},
                             {"Youngest husband:", "Oldest husband:"}};
    for (int side = 0; side < 2; ++side) {
        for (int end = 0; end < 2; ++end) {
            // If nobody qualified on this side the slot is still 0: the label is shown with an
            // empty age and the line belongs to no person.
            const AgedPerson& p = end == 0 ? r.youngestAtMarriage[side] : r.oldestAtMarriage[side];
            listed.add({{4, colour::lightBlue, who[side][end]},
                        kit::personPiece(22, colour::lightMagenta, t, p.slot),
                        {62, colour::lightGreen, p.slot ? yearsText(p.age) : ""}},
                       p.slot);
        }
        restsOn(r.marriageAges[side],
                {{r.marriageAgesLeftOut[side],
                  side == 0 ? "married women without both years (or marrying before birth or "
                              "after death)"
                            : "married men without both years (or marrying before birth or after "
                              "death)"}});
    }
    listed.add({});
    heading("The longest marriages (until the first death of a spouse)");
    // Both spouses are known to be there, because findRecords lists no family without them. The
    // line is tied to the husband's record.
    auto couples = [&](const std::vector<MarriageRecord>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const model::PersonTable::Family& f = t.families[list[i].family];
            listed.add({{2, colour::yellow, rightAligned(std::to_string(i + 1), 3)},
                        kit::personPiece(7, colour::lightMagenta, t, f.husband),
                        kit::personPiece(38, colour::cyan, t, f.wife),
                        {69, colour::lightGreen, yearsText(list[i].years)}},
                       f.husband);
        }
    };
    couples(r.longestMarriages);
    restsOn(
        r.datedMarriages,
        {{r.marriagesLeftOut, "families without both spouses, the marriage year or both deaths"}});
    listed.add({});
    heading("The largest age gaps between spouses");
    couples(r.largestGaps);
    restsOn(r.couplesWithBirths,
            {{r.couplesLeftOut, "families without both spouses or both birth years"}});
    listed.add({});
    model::KinshipRecords kin = model::findKinshipRecords(t);
    // Shared by the three kinship lists; valueText words the figure of each, and an empty list
    // gets a line saying so.
    auto kinList = [&](const std::vector<model::KinRecord>& list, auto valueText) {
        for (std::size_t i = 0; i < list.size(); ++i)
            listed.add({{2, colour::yellow, rightAligned(std::to_string(i + 1), 3)},
                        kit::personPiece(7, colour::lightMagenta, t, list[i].slot),
                        {50, colour::lightGreen, valueText(list[i])}},
                       list[i].slot);
        if (list.empty()) listed.add({{4, colour::cyan, "none in the file"}});
    };
    heading("The most descendants (different persons)");
    kinList(kin.mostDescendants, [](const model::KinRecord& k) { return std::to_string(k.value); });
    // If the count is not exact, the ranking holds only among the persons examined, and the line
    // says how many those were.
    if (!kin.descendantsExact)
        listed.add({{4, colour::cyan,
                     "the most among the " + std::to_string(kin.descendantsField) +
                         " persons with the most lines of descent"}});
    listed.add({});
    heading("The deepest ancestry (generations of the longest line up)");
    kinList(kin.deepest,
            [](const model::KinRecord& k) { return std::to_string(k.value) + " generations"; });
    listed.add({});
    heading("The largest pedigree collapse (1 - different ancestors / places filled)");
    // Here found is the number of ancestor places filled and value the number of different persons
    // in them. With 30 places and 24 persons, 6 of the 30 are repeats, a fifth. The cast keeps the
    // subtraction in the wide type of found.
    kinList(kin.collapse, [](const model::KinRecord& k) {
        return model::percentOf(k.found - static_cast<model::Count128>(k.value), k.found) + " %  " +
               std::to_string(k.value) + " of " + model::count128Text(k.found);
    });
    listed.add({{4, colour::cyan,
                 "sought among the " + std::to_string(kin.collapseField) +
                     " persons with the most ancestor places filled"}});
    // Explains to the reader why the persons kept private are missing from the lists above.
    if (t.keptPrivate) {
        listed.add({});
        listed.add({{2, colour::cyan,
                     "Kept private: " + std::to_string(t.privateCount) +
                         " persons (living, unknown, RESN) have no dates, so no record names "
                         "them."}});
    }
    kit::showPagedLines(screen, kit::titleOf(t), "Records", {}, listed.lines, open, listed.persons);
}

void recordHolderData(const model::PersonTable& t, kit::FigureOut& out, unsigned threads) {
    reports::RecordFigures r;
    model::KinshipRecords kin;
    // Each task fills its own result, r or kin, and both only read the table, so they can run side
    // by side without a lock.
    const std::function<void()> finds[] = {
        [&] { r = reports::findRecords(t); },
        [&] { kin = model::findKinshipRecords(t, model::kinRecordCount, 100, threads); }};
    // Both results must be complete before the rows below read them, and the tasks refer to local
    // variables of this function.
    text::runTasks(finds, threads);
    // The kinship lists give their figure as `value` (descendants, generations, different
    // ancestors) and the collapse its places filled as `of`.
    out.columns(
        {"list", "rank", "record", "name", "spouse_record", "spouse", "years", "value", "of"});
    auto put = [&out](std::vector<kit::FigureValue> row) {  // the columns a row leaves are empty
        // Nine matches the columns named above. A longer row would be cut here without notice, so
        // a new column has to change this number too.
        row.resize(9);
        out.row(row);
    };
    for (std::size_t i = 0; i < r.oldest.size(); ++i)
        put({"oldest_at_death",
             static_cast<long long>(i + 1),
             r.oldest[i].slot,
             model::fullNameData(t, r.oldest[i].slot),
             {},
             {},
             static_cast<long long>(r.oldest[i].age)});
    // In the order of the side index in findRecords, wives first.
    const char* sides[2] = {"wife", "husband"};
    for (int side = 0; side < 2; ++side) {
        for (auto [end, p] : {std::pair{"youngest", &r.youngestAtMarriage[side]},
                              std::pair{"oldest", &r.oldestAtMarriage[side]}}) {
            // Nobody qualified for this record, so no row is written, whereas the screen keeps its
            // label. Those written have rank 1, as there is one holder each.
            if (p->slot == 0) continue;
            put({std::string(end) + "_" + sides[side] + "_at_first_marriage",
                 1LL,
                 p->slot,
                 model::fullNameData(t, p->slot),
                 {},
                 {},
                 static_cast<long long>(p->age)});
        }
    }
    // In these rows the husband fills the record and name columns and the wife the spouse columns.
    for (auto [list, records] : {std::pair{"longest_marriage", &r.longestMarriages},
                                 std::pair{"largest_age_gap", &r.largestGaps}}) {
        for (std::size_t i = 0; i < records->size(); ++i) {
            const model::PersonTable::Family& f = t.families[(*records)[i].family];
            put({list, static_cast<long long>(i + 1), static_cast<long long>(f.husband),
                 model::fullNameData(t, f.husband), static_cast<long long>(f.wife),
                 model::fullNameData(t, f.wife), static_cast<long long>((*records)[i].years)});
        }
    }
    // What each list rests on, as the screen states it: rows without a rank, the count in the
    // place of the years.
    auto restsOn = [&put](const char* list, const char* what, long long count) {
        // The text goes into the name column and the count into the seventh, the years, with rank
        // and record left empty.
        put({list, {}, {}, what, {}, {}, count});
    };
    restsOn("oldest_at_death", "n", r.lifeSpans);
    restsOn("oldest_at_death", "left out: without both years (or dying first)",
            t.personTotal - r.lifeSpans - r.impossibleAges);
    restsOn("oldest_at_death", "left out: with an age the checks call impossible",
            r.impossibleAges);
    // One pair of rows serves both the youngest and the oldest wife, so the list name here lacks
    // that prefix; the same holds for the husbands.
    restsOn("wife_at_first_marriage", "n", r.marriageAges[0]);
    restsOn("wife_at_first_marriage",
            "left out: without both years (or marrying before birth or after death)",
            r.marriageAgesLeftOut[0]);
    restsOn("husband_at_first_marriage", "n", r.marriageAges[1]);
    restsOn("husband_at_first_marriage",
            "left out: without both years (or marrying before birth or after death)",
            r.marriageAgesLeftOut[1]);
    restsOn("longest_marriage", "n", r.datedMarriages);
    restsOn("longest_marriage",
            "left out: families without both spouses, the marriage year or both deaths",
            r.marriagesLeftOut);
    restsOn("largest_age_gap", "n", r.couplesWithBirths);
    restsOn("largest_age_gap", "left out: families without both spouses or both birth years",
            r.couplesLeftOut);
    for (auto [list, records] : {std::pair{"most_descendants", &kin.mostDescendants},
                                 std::pair{"deepest_ancestry", &kin.deepest},
                                 std::pair{"largest_pedigree_collapse", &kin.collapse}}) {
        // Comparing addresses tells the collapse list from the other two; only its rows fill the
        // last column.
        bool collapse = records == &kin.collapse;
        for (std::size_t i = 0; i < records->size(); ++i) {
            const model::KinRecord& k = (*records)[i];
            kit::FigureValue of;
            if (collapse) {
                std::string places = model::count128Text(k.found);
                // Any number of up to 18 digits fits a long long, whose largest value has 19. A
                // longer one is written as text, because std::stoll would throw on a number out of
                // range.
                of = places.size() <= 18 ? kit::FigureValue(std::stoll(places))
                                         : kit::FigureValue(places);
            }
            put({list,
                 static_cast<long long>(i + 1),
                 static_cast<long long>(k.slot),
                 model::fullNameData(t, k.slot),
                 {},
                 {},
                 {},
                 k.value,
                 of});
        }
    }
    // Written only if the search was limited; the number of persons examined stands in the value
    // column.
    if (!kin.descendantsExact)
        put({"most_descendants",
             {},
             {},
             "sought among the persons with the most lines",
             {},
             {},
             {},
             kin.descendantsField,
             {}});
    // Written in any case, unlike the row for the descendants, since the collapse is sought within
    // a chosen group of persons.
    put({"largest_pedigree_collapse",
         {},
         {},
         "sought among the persons with the most places",
         {},
         {},
         {},
         kin.collapseField,
         {}});
}

}  // namespace kintaly::reports
