// The kinship screens' figures as data: ancestors and descendants by generation, the
// relationship of two persons with its common ancestors and lines, a person's timeline.
#include "browse/kinship_view.hpp"
#include "browse/timeline_view.hpp"
#include "loader/kinship.hpp"
#include "loader/person_table.hpp"
#include "screen/figure_rows.hpp"

namespace kintaly::browse {

using kit::FigureOut;
using kit::FigureValue;

namespace {

// A count of lines: a number while a long long holds it, else its digits.
FigureValue countValue(loader::Count128 n, bool beyond) {
    // A count flagged beyond stays text however small it is, because a number would lose the "+"
    // that marks it as a lower bound. INT64_MAX itself, 9223372036854775807, still goes out as a
    // number; one more goes out as digits.
    if (!beyond && n <= static_cast<loader::Count128>(INT64_MAX)) return static_cast<long long>(n);
    return loader::count128Text(n) + (beyond ? "+" : "");
}

// A slot of 0 or less stands for nobody and gives an empty value, so nameOf is only asked for
// slots from 1 up.
FigureValue personName(const loader::PersonTable& t, long long slot) {
    if (slot <= 0) return {};
    return loader::nameOf(t, slot);
}

// Keeps the rule of personName, so that the number and name cells of one person are empty
// together.
FigureValue personNumber(long long slot) {
    if (slot <= 0) return {};
    return slot;
}

// The flag picks both the search and the column set. A row must hold as many values as its columns
// call, in the same order: six for ancestors, four for descendants.
void lineage(const loader::PersonTable& t, long long slot, FigureOut& out, bool ancestors) {
    loader::Lineage l = ancestors ? loader::ancestorsOf(t, slot) : loader::descendantsOf(t, slot);
    if (ancestors)
        out.columns({"generation", "name", "possible", "found", "distinct", "percent"});
    else
        out.columns({"generation", "name", "found", "distinct"});
    for (const loader::Generation& g : l.generations) {
        FigureValue found = countValue(g.found, g.beyond);
        // Counts the persons of this generation alone; the totals row takes l.distinct instead of
        // adding these sizes up.
        auto distinct = static_cast<long long>(g.persons.size());
        std::string name = generationName(g.number, ancestors);
        if (ancestors) {
            loader::Count128 possible = loader::possibleAt(g.number);
            // From generation 127 on, the possible count is only given as a lower bound with "+",
            // so the percentage is left empty instead of being worked out from it.
            FigureValue percent =
                g.number >= 127 ? FigureValue{}
                                : FigureValue{std::stod(loader::percentOf(g.found, possible))};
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

void ancestorData(const loader::PersonTable& t, long long slot, FigureOut& out) {
    lineage(t, slot, out, true);
}

void descendantData(const loader::PersonTable& t, long long slot, FigureOut& out) {
    lineage(t, slot, out, false);
}

void relationData(const loader::PersonTable& t, long long first, long long second, FigureOut& out) {
    loader::Relationship r = loader::relationshipOf(t, first, second);
    out.columns({"part", "rank", "record", "name", "other_record", "other_name", "detail"});
    // The person described, r.second, fills the record columns and the one they are related to,
    // r.first, the other columns.
    out.row({std::string("relationship"), FigureValue{}, personNumber(r.second),
             personName(t, r.second), personNumber(r.first), personName(t, r.first),
             loader::relationshipPhrase(t, r)});
    // Read even when there is no blood relation, so second must be a slot of the table in every
    // case.
    std::string_view sex = t.sex[static_cast<std::size_t>(second)].view();
    for (std::size_t i = 0; i < r.blood.size(); ++i) {
        const loader::Kinship& k = r.blood[i];
        out.row({std::string("common_ancestor"), static_cast<long long>(i + 1),
                 personNumber(k.ancestor), personName(t, k.ancestor), personNumber(k.partner),
                 personName(t, k.partner), loader::kinWord(k.up, k.down, sex, k.half())});
    }
    if (!r.blood.empty()) {  // both lines of the nearest, from the ancestor down
        const loader::Kinship& k = r.blood.front();
        // The shorter line is filled up with slot 0, which gives empty cells: lines of three and
        // two persons make ranks 0, 1 and 2, the last with one side empty. Here the record columns
        // hold the line of first, the reverse of the relationship row.
        for (std::size_t i = 0; i < std::max(k.firstLine.size(), k.secondLine.size()); ++i) {
            long long a = i < k.firstLine.size() ? k.firstLine[i] : 0;
            long long b = i < k.secondLine.size() ? k.secondLine[i] : 0;
            out.row({std::string("line"), static_cast<long long>(i), personNumber(a),
                     personName(t, a), personNumber(b), personName(t, b), FigureValue{}});
        }
    }
    // Written for blood relatives too, and from the first marriage on, whereas the screen lists
    // marriages only when there is no blood relation.
    for (std::size_t i = 0; i < r.marriage.size(); ++i)
        out.row({std::string("by_marriage"), static_cast<long long>(i + 1),
                 personNumber(r.marriage[i].spouse), personName(t, r.marriage[i].spouse),
                 FigureValue{}, FigureValue{}, loader::marriagePhrase(t, r, r.marriage[i])});
}

void timelineData(const loader::PersonTable& t, long long slot, FigureOut& out) {
    out.columns({"date", "age", "event", "relative_record", "relative", "place", "of_relative"});
    // Rows keep the order of timelineOf. Dates and places go out as recorded text, and a missing
    // one becomes an empty value, not an empty string.
    for (const TimelineEntry& e : timelineOf(t, slot)) {
        std::string_view date = t.value(e.event->date), place = t.value(e.event->place);
        out.row({date.empty() ? FigureValue{} : FigureValue{std::string(date)},
                 e.age.empty() ? FigureValue{} : FigureValue{e.age}, e.what,
                 personNumber(e.relative), personName(t, e.relative),
                 place.empty() ? FigureValue{} : FigureValue{std::string(place)}, e.ofRelative});
    }
}

}  // namespace kintaly::browse
