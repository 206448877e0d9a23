/*
 * Lays out a finished TreeComparison for reading, either as a paged screen or as table rows, and
 * works out no differences itself. The screen side builds its whole list of lines first, each with
 * the number of the person it opens, and only then starts the paging. The data side writes the
 * same changes as flat rows. Record numbers are looked up straight in the two person tables, so
 * the comparison has to belong to exactly the tables passed with it.
 */
#include "browse/compare_view.hpp"

#include <tuple>
#include <utility>
#include <vector>

#include "kit/screen_kit.hpp"

namespace kintaly::browse {

using model::ChangeField;
using model::ChangeKind;
using model::TreeChange;
using model::TreeComparison;
namespace colour = kit::colour;

// An empty side decides the wording: no old value reads as new, no new value as gone. When both
// are filled the field name is put in front, even for fields whose values name themselves.
std::string changeText(const TreeChange& c) {
    std::string field(model::changeFieldName(c.field));
    // Relatives and other events name themselves ("father ...", "RESI 1881").
    bool named = c.field == ChangeField::parents || c.field == ChangeField::spouses ||
                 c.field == ChangeField::children || c.field == ChangeField::otherEvents;
    auto what = [&](const std::string& value) { return named ? value : field + " " + value; };
    if (c.before.empty()) return "new: " + what(c.after);
    if (c.after.empty()) return "no longer: " + what(c.before);
    return field + " " + c.before + " \u2192 " + c.after;
}

namespace {

// The "Change" heading and the change texts share this column, and the texts are wrapped to 80 -
// 34 = 46.
constexpr int textColumn = 34;

}  // namespace

void showComparison(console::Screen& screen, const model::PersonTable& now,
                    const model::PersonTable& other, std::string_view otherName,
                    const TreeComparison& c, const kit::RecordOpener& openHere,
                    const kit::RecordOpener& openThere) {
    kit::PersonLines lines;
    auto count = [](long long n) { return std::to_string(n); };
    lines.add({{2, colour::lightBlue,
                c.byReference ? "The files share cross-references: persons are matched by them."
                              : "The files' cross-references differ: persons are matched by "
                                "who they are."}});
    lines.add({{2, colour::yellow,
                "Matched by reference " + count(c.matchedByReference) + ", by identity " +
                    count(c.matchedByIdentity) + ", ambiguous " + count(c.ambiguousPersons)}});
    for (auto [what, added, removed, changed] :
         {std::tuple{"Persons", c.personsAdded, c.personsRemoved, c.personsChanged},
          std::tuple{"Families", c.familiesAdded, c.familiesRemoved, c.familiesChanged}})
        lines.add({{2, colour::lightGreen, what},
                   {12, colour::yellow, "added " + count(added)},
                   {28, colour::yellow, "removed " + count(removed)},
                   {46, colour::yellow, "changed " + count(changed)}});
    // The index into byField is the ChangeField value itself. Fields with a zero count are left
    // out, so counts of 3, 0 and 2 give two entries and one comma.
    std::string fields;
    for (std::size_t f = 0; f < model::changeFields; ++f)
        if (c.byField[f] > 0)
            fields += (fields.empty() ? "" : ", ") +
                      std::string(model::changeFieldName(static_cast<ChangeField>(f))) + " " +
                      count(c.byField[f]);
    for (const std::string& l :
         kit::wrappedLines("Changed: " + (fields.empty() ? std::string("nothing") : fields), 78, 9))
        lines.add({{2, colour::cyan, l}});
    if (c.changes.empty())
        lines.add({{2, colour::lightGreen,
                    "No differences: both files hold the same persons and families."}});

    // A heading for each kind of line as it begins.
    struct Section {
        ChangeKind kind;
        bool family;
        std::string title;
    };
    // The loop below takes the title of the entry it finds, so each pair of kind and family flag
    // that occurs among the changes needs an entry here.
    const Section sections[] = {
        {ChangeKind::changed, false, "Changed persons"},
        {ChangeKind::added, false, "Added persons"},
        {ChangeKind::removed, false, "Removed persons (in " + std::string(otherName) + ")"},
        {ChangeKind::ambiguous, false, "Ambiguous: more than one match"},
        {ChangeKind::changed, true, "Changed families"},
        {ChangeKind::added, true, "Added families"},
        {ChangeKind::removed, true, "Removed families"}};
    // A heading is written whenever the section differs from that of the change before, so changes
    // of one section must follow each other or its heading would appear again.
    const Section* current = nullptr;
    long long lastRecord = -1;
    for (const TreeChange& change : c.changes) {
        const Section* section = nullptr;
        for (const Section& s : sections)
            if (s.kind == change.kind && s.family == change.family) section = &s;
        if (section != current) {
            current = section;
            // Person 5 may end one section and family 5 begin the next; the reset makes the name
            // appear again although the number is the same.
            lastRecord = -1;
            lines.add({});
            lines.add({{2, colour::green, section->title}});
        }
        // A removed record exists only in the other file, so its table and its number have to be
        // switched together.
        bool there = change.kind == ChangeKind::removed;
        const model::PersonTable& t = there ? other : now;
        long long record = there ? change.otherRecord : change.record;
        long long person = record;
        std::string text = change.kind == ChangeKind::changed     ? changeText(change)
                           : change.kind == ChangeKind::ambiguous ? "could be " + change.before
                                                                  : std::string();
        kit::ScreenLine line;
        if (change.family) {
            // Families are numbered from 1 but stored from 0: family 1 is families[0].
            const model::PersonTable::Family& f = t.families[static_cast<std::size_t>(record - 1)];
            // A family opens its husband, or its wife when it has no husband; with neither, the
            // line opens nobody.
            person = f.husband ? f.husband : f.wife;
            if (record != lastRecord)
                line.push_back({2, colour::lightMagenta,
                                "Family " + std::to_string(record) + ": " +
                                    (there ? change.before : change.after)});
            if (change.kind != ChangeKind::changed) text.clear();
        } else if (record != lastRecord) {
            line.push_back(kit::personPiece(2, colour::lightMagenta, t, record));
        }
        lastRecord = record;
        // The sign carries the file: person 12 of the other file becomes -12, a person of this
        // tree stays 12, and 0 opens nothing.
        long long opens = person == 0 ? 0 : there ? -person : person;
        if (text.empty()) {
            lines.add(std::move(line), opens);
            continue;
        }
        // The first piece of text shares the line with a person's name, and later pieces stand
        // alone in the text column. Each piece carries the same number to open, so Enter works on
        // wrapped lines too. The clear after each move is needed because a moved-from vector has
        // no guaranteed content.
        bool first = true;
        for (const std::string& part : kit::wrappedLines(text, 80 - textColumn, 2)) {
            if (first && !line.empty() && change.family) {
                lines.add(std::move(line), opens);  // a family's couple has its own line
                line.clear();
            }
            line.push_back({textColumn, colour::cyan, part});
            lines.add(std::move(line), opens);
            line.clear();
            first = false;
        }
    }
    std::vector<kit::ScreenLine> headings = {
        {{2, colour::lightBlue, "With"}, {7, colour::lightMagenta, std::string(otherName)}},
        {{2, colour::green, "Person"}, {textColumn, colour::green, "Change"}}};
    // Enter on a line opens its person here, or there (below zero) for one only that file has.
    std::vector<std::vector<kit::LineFigure>> figures(lines.lines.size());
    // The number is copied into the action because it is gone after this turn of the loop, while
    // the openers are held by reference and outlast the paging. The minus sign is taken off again
    // before openThere is called.
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (long long n = lines.persons[i]; n != 0)
            figures[i].push_back(
                {1, 80, [&openHere, &openThere, n] { n < 0 ? openThere(-n) : openHere(n); }});
    kit::showPagedLines(screen, kit::titleOf(now), "Comparison", headings, lines.lines, openHere,
                        {}, figures);
}

// Each row fills the eight columns in the order of the heading, with an empty value where a side
// has nothing to give.
void comparisonData(const model::PersonTable& now, const model::PersonTable& other,
                    const TreeComparison& c, kit::FigureOut& out) {
    out.columns(
        {"change", "kind", "record", "xref", "other_record", "other_xref", "field", "old", "new"});
    // The count is written as text because it goes into the column that otherwise holds the new
    // value of a change.
    for (auto [way, n] : {std::pair{"reference", c.matchedByReference},
                          {"identity", c.matchedByIdentity},
                          {"ambiguous", c.ambiguousPersons}})
        out.row({std::string("matched"),
                 std::string("person"),
                 {},
                 {},
                 {},
                 {},
                 std::string(way),
                 {},
                 std::to_string(n)});
    // Persons are indexed by their number, families by one less: person 3 reads personXref[3],
    // family 3 reads families[2]. The check for zero comes first, since family 0 would otherwise
    // index before the start.
    auto xrefOf = [](const model::PersonTable& t, bool family,
                     long long record) -> kit::FigureValue {
        if (record <= 0) return {};
        model::TextRef ref = family ? t.families[static_cast<std::size_t>(record - 1)].xref
                                    : t.personXref[static_cast<std::size_t>(record)];
        return std::string(t.value(ref));
    };
    auto number = [](long long record) -> kit::FigureValue {
        return record > 0 ? kit::FigureValue(record) : kit::FigureValue();
    };
    // A record with three changed fields gives three rows, each repeating its numbers and
    // cross-references, so a row can be understood without its neighbours.
    for (const TreeChange& ch : c.changes)
        out.row({std::string(model::changeKindName(ch.kind)),
                 std::string(ch.family ? "family" : "person"), number(ch.record),
                 xrefOf(now, ch.family, ch.record), number(ch.otherRecord),
                 xrefOf(other, ch.family, ch.otherRecord),
                 std::string(model::changeFieldName(ch.field)), ch.before, ch.after});
}

}  // namespace kintaly::browse
