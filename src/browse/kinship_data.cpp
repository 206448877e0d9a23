// The kinship screens' figures as data: ancestors and descendants by generation, the
// relationship of two persons with its common ancestors and lines, a person's timeline.
#include "browse/kinship_view.hpp"
#include "browse/timeline_view.hpp"
#include "kit/figure_rows.hpp"
#include "model/kinship.hpp"
#include "model/person_table.hpp"

namespace kintaly::browse {

using kit::FigureOut;
using kit::FigureValue;

namespace {

// A count of lines: a number while a long long holds it, else its digits.
FigureValue countValue(model::Count128 n, bool beyond) {
    // A count above INT64_MAX goes out as text, so 2^63 becomes "9223372036854775808" and not a
    // wrapped negative number. A count marked `beyond` is text whatever its size, because the "+"
    // that says "at least this many" has no numeric form.
    if (!beyond && n <= static_cast<model::Count128>(INT64_MAX)) return static_cast<long long>(n);
    return model::count128Text(n) + (beyond ? "+" : "");
}

// An empty value when there is no person. Callers pass 0 for a missing partner or for the shorter
// of two lines, so the name must not be looked up before this test.
FigureValue personName(const model::PersonTable& t, long long slot) {
    if (slot <= 0) return {};
    return model::nameOf(t, slot);
}

FigureValue personNumber(long long slot) {
    if (slot <= 0) return {};
    return slot;
}

// One routine serves both directions. Ancestors have six columns and descendants four, since the
// number of possible children has no bound to compare with; the heading, the generation rows and
// the total row must keep the same width and order in each branch.
void lineage(const model::PersonTable& t, long long slot, FigureOut& out, bool ancestors) {
    model::Lineage l = ancestors ? model::ancestorsOf(t, slot) : model::descendantsOf(t, slot);
    if (ancestors)
        out.columns({"generation", "name", "possible", "found", "distinct", "percent"});
    else
        out.columns({"generation", "name", "found", "distinct"});
    for (const model::Generation& g : l.generations) {
        FigureValue found = countValue(g.found, g.beyond);
        auto distinct = static_cast<long long>(g.persons.size());
        std::string name = generationName(g.number, ancestors);
        if (ancestors) {
            model::Count128 possible = model::possibleAt(g.number);
            // The percentage comes back as text and is parsed so that the data holds a number.
            // From generation 127 on, the cell stays empty and the possible count carries a "+",
            // as 2^g is then at or past the counts' bound.
            FigureValue percent = g.number >= 127
                                      ? FigureValue{}
                                      : FigureValue{std::stod(model::percentOf(g.found, possible))};
            out.row({static_cast<long long>(g.number), name, countValue(possible, g.number >= 127),
                     found, distinct, percent});
        } else {
            out.row({static_cast<long long>(g.number), name, found, distinct});
        }
    }
    // The totals as a row without a generation.
    if (ancestors)
        out.row({FigureValue{}, std::string("total"), FigureValue{}, countValue(l.found, l.beyond),
                 l.distinct, FigureValue{}});
    else
        out.row({FigureValue{}, std::string("total"), countValue(l.found, l.beyond), l.distinct});
}

}  // namespace

void ancestorData(const model::PersonTable& t, long long slot, FigureOut& out) {
    lineage(t, slot, out, true);
}

void descendantData(const model::PersonTable& t, long long slot, FigureOut& out) {
    lineage(t, slot, out, false);
}

// What the two record columns hold depends on `part`: in the relationship row, `record` is the
// second person and `other_record` the first; in the line rows, `record` is on the first person's
// line.
void relationData(const model::PersonTable& t, long long first, long long second, FigureOut& out) {
    model::Relationship r = model::relationshipOf(t, first, second);
    out.columns({"part", "rank", "record", "name", "other_record", "other_name", "detail"});
    out.row({std::string("relationship"), FigureValue{}, personNumber(r.second),
             personName(t, r.second), personNumber(r.first), personName(t, r.first),
             model::relationshipPhrase(t, r)});
    // The kinship word describes the second person, so that person's sex selects it. `second`
    // indexes the column directly and must be a slot of the table.
    std::string_view sex = t.sex[static_cast<std::size_t>(second)].view();
    for (std::size_t i = 0; i < r.blood.size(); ++i) {
        const model::Kinship& k = r.blood[i];
        out.row({std::string("common_ancestor"), static_cast<long long>(i + 1),
                 personNumber(k.ancestor), personName(t, k.ancestor), personNumber(k.partner),
                 personName(t, k.partner), model::kinWord(k.up, k.down, sex, k.half())});
    }
    // Rank 0 is the top of both lines. The shorter line is filled up with slot 0, which gives
    // empty cells: lines of 2 and 4 persons make rows 0 to 3, the last two without a first person.
    if (!r.blood.empty()) {  // both lines of the nearest, from the ancestor down
        const model::Kinship& k = r.blood.front();
        for (std::size_t i = 0; i < std::max(k.firstLine.size(), k.secondLine.size()); ++i) {
            long long a = i < k.firstLine.size() ? k.firstLine[i] : 0;
            long long b = i < k.secondLine.size() ? k.secondLine[i] : 0;
            out.row({std::string("line"), static_cast<long long>(i), personNumber(a),
                     personName(t, a), personNumber(b), personName(t, b), FigureValue{}});
        }
    }
    // These rows are written even when there is a blood relationship, whereas the screen lists
    // marriages only without one.
    for (std::size_t i = 0; i < r.marriage.size(); ++i)
        out.row({std::string("by_marriage"), static_cast<long long>(i + 1),
                 personNumber(r.marriage[i].spouse), personName(t, r.marriage[i].spouse),
                 FigureValue{}, FigureValue{}, model::marriagePhrase(t, r, r.marriage[i])});
}

void timelineData(const model::PersonTable& t, long long slot, FigureOut& out) {
    out.columns({"date", "age", "event", "relative_record", "relative", "place", "of_relative"});
    for (const TimelineEntry& e : timelineOf(t, slot)) {
        // Each entry must point to an event, which is read here without a test. Empty dates, ages
        // and places become empty values and not empty strings.
        std::string_view date = t.value(e.event->date), place = t.value(e.event->place);
        out.row({date.empty() ? FigureValue{} : FigureValue{std::string(date)},
                 e.age.empty() ? FigureValue{} : FigureValue{e.age}, e.what,
                 personNumber(e.relative), personName(t, e.relative),
                 place.empty() ? FigureValue{} : FigureValue{std::string(place)}, e.ofRelative});
    }
}

}  // namespace kintaly::browse
