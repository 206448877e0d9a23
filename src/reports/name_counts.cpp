/*
 * Counts how many persons carry each surname and each first given name, and offers the ranking
 * both as paged screens and as data rows. The show and data functions start from the same count
 * function, which walks the slots from 1 to personTotal, feeds the names to a Tally and then takes
 * the ranked list out of it. On the screens a name is also a figure: choosing it walks the table
 * again and lists the persons whose name folds to the same key. Lines and figures are parallel
 * lists, so a line added to one needs an entry in the other. The side-by-side layout and the
 * ranked data rows work on plain lists of names and can serve other counts.
 */
#include "reports/name_counts.hpp"

#include <algorithm>
#include <unordered_map>

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "model/person_data.hpp"
#include "reports/life_events.hpp"
#include "text/charset.hpp"
#include "text/cp437.hpp"
#include "text/number_format.hpp"
#include "text/text_ops.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;

namespace {

// Without the blanks and tabs around it: a name between slashes may keep either.
std::string_view trimmed(std::string_view text) {
    // Text of nothing but blanks and tabs must leave early, since substr would throw for a start
    // at npos. Otherwise " Smith " gives first 1 and last 5, hence a length of 5. The result
    // points into the caller's text and lives no longer than that does.
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The first word of a given name, without the blanks around it.
std::string_view firstWord(std::string_view given) {
    given = trimmed(given);
    // "Anna Maria" is cut at position 4 to "Anna". With no blank, find gives npos and substr keeps
    // the whole name. Trimming has to come first, or a leading blank would give an empty word.
    // Only a blank ends the word, not a tab within it.
    return given.substr(0, given.find(' '));
}

// Counts names under their folded form, keeping the first spelling. Each distinct spelling is
// folded once.
class Tally {
  public:
    // Both maps lead to an index in counts_: bySpelling_ from the exact spelling, byKey_ from the
    // folded form. After "Smith", "SMITH", "Smith" there are two spellings, one key and one entry
    // "Smith" with count 3, and the third call folds nothing.
    void add(std::string_view name) {
        auto [spelling, fresh] = bySpelling_.try_emplace(std::string(name), 0);
        if (fresh) {
            std::string key = text::foldedKey(name);
            // counts_.size() is the index the new entry is about to get, so it must be read before
            // the push_back. The key goes in as a copy, which leaves the original whole to be
            // moved into the entry.
            auto [at, newKey] = byKey_.try_emplace(key, counts_.size());
            if (newKey) counts_.push_back({std::string(name), 0, std::move(key)});
            // Replaces the 0 put in as a placeholder above; a spelling whose key is already known
            // gets the index of the older entry.
            spelling->second = at->second;
        }
        ++counts_[spelling->second].count;
    }
    // Ends the tally: sorting makes the indices in both maps stale and the list is moved out, so
    // nothing may be added afterwards. Hence it can only be called on an rvalue.
    std::vector<NameCount> ranked() && {
        std::sort(counts_.begin(), counts_.end(), [](const NameCount& a, const NameCount& b) {
            // Keys are unique within a tally, so equal counts still have one fixed order although
            // std::sort is not stable.
            return a.count != b.count ? a.count > b.count : a.key < b.key;
        });
        return std::move(counts_);
    }

  private:
    std::unordered_map<std::string, std::size_t> bySpelling_, byKey_;
    std::vector<NameCount> counts_;
};

// A person's surname and first given name as counted: the whole values in UTF-8.
std::string surnameOf(const model::PersonTable& t, long long slot) {
    // The copy is made within the same expression, so the view is still valid even if it points
    // into a temporary.
    return std::string(trimmed(t.surnameValueOf(slot)));
}
std::string givenNameOf(const model::PersonTable& t, long long slot) {
    return std::string(firstWord(t.givenValueOf(slot)));
}

std::string percentText(long long part, long long whole) {
    // The test keeps a whole of zero, as in an empty table, from becoming a divisor.
    return whole > 0 ? text::roundedText(100 * part, whole) + "%" : "0.0%";
}

}  // namespace

// A slot raises either withSurname or noSurname, so the two add up to personTotal.
SurnameFigures countSurnames(const model::PersonTable& t) {
    SurnameFigures f;
    Tally tally;
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::string surname = surnameOf(t, slot);
        if (surname.empty()) {
            ++f.noSurname;
            continue;
        }
        ++f.withSurname;
        tally.add(surname);
    }
    f.ranked = std::move(tally).ranked();
    return f;
}

// A slot raises just one of the seven counters, so together they make up personTotal. Men and
// women have separate tallies, and a name borne by both sexes is ranked once in each list.
GivenNameFigures countGivenNames(const model::PersonTable& t) {
    GivenNameFigures f;
    Tally men, women;
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        auto s = static_cast<std::size_t>(slot);
        std::string_view sex = t.sex[s].view();
        // masked may be shorter than the table, or empty; a slot beyond its end counts as not
        // hidden.
        bool hidden = s < t.masked.size() && t.masked[s];
        std::string given = hidden ? std::string() : givenNameOf(t, slot);
        // Has to come before the tests by sex: a hidden person's given name is left empty above
        // and would otherwise count as unnamed. A hidden person of any other sex falls through to
        // unknownSex.
        if (hidden && (sex == "M" || sex == "F")) {
            ++(sex == "M" ? f.menPrivate : f.womenPrivate);
        } else if (sex == "M") {
            if (given.empty()) {
                ++f.menUnnamed;
            } else {
                ++f.menNamed;
                men.add(given);
            }
        } else if (sex == "F") {
            if (given.empty()) {
                ++f.womenUnnamed;
            } else {
                ++f.womenNamed;
                women.add(given);
            }
        } else {
            ++f.unknownSex;
        }
    }
    f.men = std::move(men).ranked();
    f.women = std::move(women).ranked();
    return f;
}

void showSurnames(console::Screen& screen, const model::PersonTable& t,
                  const kit::RecordOpener& open) {
    SurnameFigures f = countSurnames(t);
    std::vector<kit::ScreenLine> lines;
    lines.push_back({{2, colour::lightBlue, "Distinct surnames:"},
                     {22, colour::lightGreen, std::to_string(f.ranked.size())}});
    for (const std::string& text :
         restsOnLines(f.withSurname, {{f.noSurname, "without a surname"}}, 76))
        lines.push_back({{4, colour::cyan, text}});
    lines.push_back({});
    // One empty entry for each line so far, so that the ranked names added below have the same
    // index in both lists.
    std::vector<std::vector<kit::LineFigure>> figures(lines.size());
    for (std::size_t i = 0; i < f.ranked.size(); ++i) {
        const NameCount& n = f.ranked[i];
        // Columns 10 to 58 take in the surname and its count, which is 9 wide from column 50. Name
        // and key are copied because n ends with this turn of the loop; the table, screen and
        // opener are held by reference and must outlast the paging.
        figures.push_back({{10, 58, [&, name = n.name, key = n.key] {
                                std::vector<long long> slots;
                                for (long long slot = 1; slot <= t.personTotal; ++slot)
                                    if (text::foldedKey(surnameOf(t, slot)) == key)
                                        slots.push_back(slot);
                                showPersonsOf(screen, t, "Surname " + name, slots, open);
                            }}});
        // The share is of all persons, not of those with a surname: 30 of 200 persons is 15
        // percent even if 50 of the 200 have none.
        lines.push_back(
            {{2, colour::yellow, rightAligned(std::to_string(i + 1), 6)},
             {10, colour::lightMagenta, n.name, kit::Fit::name},
             {50, colour::lightGreen, rightAligned(std::to_string(n.count), 9)},
             {60, colour::lightGreen, rightAligned(percentText(n.count, t.personTotal), 8)}});
    }
    kit::showPagedLines(screen, kit::titleOf(t), "Surnames",
                        {{{3, colour::green, "Rank"},
                          {10, colour::green, "Surname"},
                          {52, colour::green, "Persons"},
                          {61, colour::green, "of all"}}},
                        lines, open, {}, figures);
}

void showGivenNames(console::Screen& screen, const model::PersonTable& t,
                    const kit::RecordOpener& open) {
    GivenNameFigures f = countGivenNames(t);
    std::vector<kit::ScreenLine> lines;
    for (const std::string& text : restsOnLines(
             f.menNamed,
             {{f.menUnnamed, "men without a given name"}, {f.menPrivate, "kept private"}}, 70))
        lines.push_back({{2, colour::cyan, "Men: " + text}});
    for (const std::string& text : restsOnLines(
             f.womenNamed,
             {{f.womenUnnamed, "women without a given name"}, {f.womenPrivate, "kept private"}},
             70))
        lines.push_back({{2, colour::cyan, "Women: " + text}});
    if (f.unknownSex > 0)
        lines.push_back(
            {{2, colour::cyan,
              std::to_string(f.unknownSex) + " persons of unknown sex in neither list"}});
    lines.push_back({});
    // Sized after the blank line and before sideBySide, which appends one entry for each of its
    // rows; the rows themselves join lines further down.
    std::vector<std::vector<kit::LineFigure>> figures(lines.size());
    std::vector<kit::ScreenLine> names =
        sideBySide(f.men, f.women, &figures, [&](int side, const NameCount& n) {
            std::string_view sex = side == 0 ? "M" : "F";
            const std::string& name = n.name;
            std::vector<long long> slots;
            for (long long slot = 1; slot <= t.personTotal; ++slot)
                if (t.sex[static_cast<std::size_t>(slot)].view() == sex &&
                    text::foldedKey(givenNameOf(t, slot)) == n.key)
                    slots.push_back(slot);
            showPersonsOf(screen, t, std::string(side == 0 ? "Men" : "Women") + " named " + name,
                          slots, open);
        });
    lines.insert(lines.end(), names.begin(), names.end());
    kit::showPagedLines(screen, kit::titleOf(t), "Given Names", {sideBySideHeading("Men", "Women")},
                        lines, open, {}, figures);
}

// The longer list sets the number of rows; past the end of the shorter one its half stays blank
// while the rank runs on.
std::vector<kit::ScreenLine> sideBySide(
    const std::vector<NameCount>& left, const std::vector<NameCount>& right,
    std::vector<std::vector<kit::LineFigure>>* figures,
    const std::function<void(int side, const NameCount& name)>& list) {
    std::vector<kit::ScreenLine> lines;
    std::size_t rows = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < rows; ++i) {
        kit::ScreenLine line{{2, colour::yellow, rightAligned(std::to_string(i + 1), 5)}};
        std::vector<kit::LineFigure> cells;
        auto side = [&](const std::vector<NameCount>& names, int column, int which) {
            if (i >= names.size()) return;
            line.push_back({column, colour::lightMagenta, names[i].name, kit::Fit::name});
            line.push_back(
                {column + 24, colour::lightGreen, rightAligned(std::to_string(names[i].count), 8)});
            // The count fills columns column + 24 to column + 31, so the figure spans name and
            // count. It is called after this function has returned, hence the copies of list and
            // of the name.
            if (list)
                cells.push_back(
                    {column, column + 31, [list, which, name = names[i]] { list(which, name); }});
        };
        side(left, 9, 0);
        side(right, 44, 1);
        lines.push_back(std::move(line));
        // Pushed even when the row has no cells, so that figures keeps step with the rows.
        if (figures) figures->push_back(std::move(cells));
    }
    return lines;
}

// These columns go with the ones sideBySide uses, names at 9 and 44, and have to be moved together
// with them.
kit::ScreenLine sideBySideHeading(std::string_view left, std::string_view right) {
    return {{2, colour::green, " Rank"},
            {9, colour::green, std::string(left)},
            {35, colour::green, "Persons"},
            {44, colour::green, std::string(right)},
            {70, colour::green, "Persons"}};
}

// Sets the columns itself, so callers add their closing rows afterwards and in this order of four.
// Ranks start again at 1 for each list; the pointers are read only during the call and must not be
// null.
void rankedNameData(kit::FigureOut& out,
                    const std::vector<std::pair<std::string, const std::vector<NameCount>*>>& lists,
                    std::string_view listColumn, std::string_view nameColumn) {
    out.columns({std::string(listColumn), "rank", std::string(nameColumn), "persons"});
    for (const auto& [list, names] : lists)
        for (std::size_t i = 0; i < names->size(); ++i)
            out.row({list, static_cast<long long>(i + 1), (*names)[i].name, (*names)[i].count});
}

void surnameData(const model::PersonTable& t, kit::FigureOut& out) {
    reports::SurnameFigures f = reports::countSurnames(t);
    out.columns({"rank", "surname", "persons", "percent_of_all"});
    for (std::size_t i = 0; i < f.ranked.size(); ++i) {
        // No test for zero is needed: a ranked name means that at least one person was counted.
        out.row({static_cast<long long>(i + 1), f.ranked[i].name, f.ranked[i].count,
                 kit::decimalFigure(text::roundedText(100 * f.ranked[i].count, t.personTotal))});
    }
    out.row({{}, "(without a surname)", f.noSurname, {}});
}

void givenNameData(const model::PersonTable& t, kit::FigureOut& out) {
    reports::GivenNameFigures g = reports::countGivenNames(t);
    rankedNameData(out, {{"men", &g.men}, {"women", &g.women}}, "sex", "given_name");
    out.row({"men", {}, "(with a given name)", g.menNamed});
    out.row({"men", {}, "(without a given name)", g.menUnnamed});
    out.row({"women", {}, "(with a given name)", g.womenNamed});
    out.row({"women", {}, "(without a given name)", g.womenUnnamed});
    // The private counts are written only for a table that keeps persons private; the other
    // closing rows appear even when their count is 0.
    if (t.keptPrivate) {
        out.row({"men", {}, "(kept private)", g.menPrivate});
        out.row({"women", {}, "(kept private)", g.womenPrivate});
    }
    out.row({"unknown_sex", {}, "(in neither list)", g.unknownSex});
}

}  // namespace kintaly::reports
