/*
 * Draws the screens for a person's ancestors or descendants by generation and for the relationship
 * of two persons. The model computes a lineage or a relationship first; the code here turns it
 * into coloured pieces at fixed columns of an 80-column screen and hands them to the pager. Beside
 * the lines run lists that say what opens from each: a person, or for a generation a further
 * screen of its persons. Those lists match the lines by position, so a line added to one must be
 * accounted for in the other. Counts too wide for their column are shortened, not cut.
 */
#include "browse/kinship_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/cell_screen.hpp"
#include "kit/screen_kit.hpp"
#include "model/kinship.hpp"
#include "model/person_table.hpp"
#include "text/text_width.hpp"

namespace kintaly::browse {

namespace colour = kit::colour;
using kit::rightAligned;
using model::Count128;

namespace {

// "1 generation", "2 generations".
std::string countOf(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The name starts two blanks after the label: "Of" fills columns 2 and 3, so the name begins at
// column 6. The label is measured in screen columns, not bytes.
kit::ScreenLine personLine(const model::PersonTable& t, std::string_view label, long long slot) {
    return {{2, colour::lightBlue, std::string(label)},
            kit::personPiece(4 + text::textWidth(label), colour::lightMagenta, t, slot)};
}

// The persons of one generation, each openable.
void showGenerationPersons(console::Screen& screen, const model::PersonTable& t,
                           std::string_view banner, const model::Generation& g, bool ancestors,
                           long long of, const kit::RecordOpener& open) {
    // Each line is added together with its person's slot, and both lists go to the pager, which is
    // how a line knows whom to open.
    kit::PersonLines lines;
    for (std::uint32_t p : g.persons)
        lines.add({kit::personPiece(2, colour::lightMagenta, t, p)}, p);
    std::vector<kit::ScreenLine> headings = {
        personLine(t, "Of", of),
        {{2, colour::green,
          "Generation " + std::to_string(g.number) + ": " + generationName(g.number, ancestors) +
              ", " + countOf(g.persons.size(), "person", "different persons")}}};
    kit::showPagedLines(screen, kit::titleOf(t), banner, headings, lines.lines, open,
                        lines.persons);
}

void showLineage(console::Screen& screen, const model::PersonTable& t, long long slot,
                 const kit::RecordOpener& open, bool ancestors) {
    model::Lineage l = ancestors ? model::ancestorsOf(t, slot) : model::descendantsOf(t, slot);
    std::string_view banner = ancestors ? "Ancestors" : "Descendants";
    // The heading pieces use the same columns and widths as the rows built below, so that
    // right-aligned figures end under their titles; change both together.
    std::vector<kit::ScreenLine> headings = {
        personLine(t, "Of", slot),
        {},
        ancestors ? kit::ScreenLine{{2, colour::green, "Generation"},
                                    {38, colour::green, rightAligned("Possible", 10)},
                                    {50, colour::green, rightAligned("Found", 10)},
                                    {62, colour::green, rightAligned("Persons", 8)},
                                    {72, colour::green, rightAligned("Per cent", 8)}}
                  : kit::ScreenLine{{2, colour::green, "Generation"},
                                    {50, colour::green, rightAligned("Lines", 10)},
                                    {62, colour::green, rightAligned("Persons", 8)}}};
    std::vector<kit::ScreenLine> lines;
    std::vector<std::vector<kit::LineFigure>> figures;
    for (const model::Generation& g : l.generations) {
        std::string found = fittedCount(g.found, g.beyond, 10);
        kit::ScreenLine line = {
            {2, colour::yellow, rightAligned(std::to_string(g.number), 3)},
            {7, colour::lightBlue, generationName(g.number, ancestors)},
            {50, colour::lightGreen, rightAligned(found, 10)},
            {62, colour::lightGreen, rightAligned(std::to_string(g.persons.size()), 8)}};
        if (ancestors) {
            // 2^g: exactly so once its digits do not fit.
            std::string possibleText = g.number < 127
                                           ? fittedCount(model::possibleAt(g.number), false, 10)
                                           : "2^" + std::to_string(g.number);
            // The possible count is inserted after the number and the name, which keeps the pieces
            // in column order: 2, 7, 38, 50, 62, 72.
            line.insert(line.begin() + 2, {38, colour::lightGreen, rightAligned(possibleText, 10)});
            line.push_back({72, colour::lightGreen,
                            rightAligned(generationPercent(g.found, g.beyond, g.number), 8)});
        }
        lines.push_back(std::move(line));
        // The action spans the full width of the line. It holds a reference to `g`, which lives in
        // the local `l`, so `l` must stay unchanged until the pager at the end of this function
        // returns.
        figures.push_back({{1, 80, [&screen, &t, banner, &g, ancestors, slot, &open] {
                                showGenerationPersons(screen, t, banner, g, ancestors, slot, open);
                            }}});
    }
    // Adds a line with an empty action entry. Pushing a line alone would shift the actions of
    // later lines onto the wrong ones.
    auto addFigure = [&lines, &figures](kit::ScreenLine line) {
        lines.push_back(std::move(line));
        figures.emplace_back();
    };
    addFigure({});
    // The empty case comes first because the branches after it need at least one generation: the
    // descendants' summary reads the last one.
    if (l.generations.empty()) {
        addFigure({{2, colour::cyan,
                    ancestors ? "No parents are recorded." : "No children are recorded."}});
    } else if (ancestors) {
        addFigure({{2, colour::lightBlue, "Different ancestors:"},
                   {30, colour::lightGreen, std::to_string(l.distinct)}});
        addFigure({{2, colour::lightBlue, "Places filled:"},
                   {30, colour::lightGreen,
                    model::count128Text(l.found) + (l.beyond ? " or more" : "")}});
        // 1 - distinct / found, in tenths of a per cent.
        std::string collapse =
            model::percentOf(l.found - static_cast<Count128>(l.distinct), l.found);
        // The share of filled places taken by someone already counted. With 14 places filled by 12
        // different persons it is 2 / 14, about 14.3 per cent; with no repeats it is zero.
        addFigure({{2, colour::lightBlue, "Pedigree collapse:"},
                   {30, colour::lightGreen, collapse + " %"},
                   {40, colour::cyan, "(1 - different / places filled)"}});
    } else {
        addFigure({{2, colour::lightBlue, "Different descendants:"},
                   {30, colour::lightGreen, std::to_string(l.distinct)}});
        // The last generation gives the depth, and its first person stands as the example at the
        // end of the line, even if several persons are equally deep.
        const model::Generation& last = l.generations.back();
        addFigure({{2, colour::lightBlue, "Deepest line:"},
                   {30, colour::lightGreen,
                    countOf(static_cast<std::size_t>(last.number), "generation", "generations")},
                   kit::personPiece(46, colour::lightMagenta,
                                    "to " + model::nameOf(t, last.persons.front()),
                                    last.persons.front())});
    }
    for (std::uint32_t p : l.loops)
        addFigure({{2, colour::cyan, "A loop in parentage: the line stops at"},
                   kit::personPiece(41, colour::lightMagenta, t, p)});
    if (!l.generations.empty())
        addFigure({{2, colour::cyan, "Enter lists a generation's persons."}});
    // The list of persons is left empty here, since these lines open through `figures` instead.
    kit::showPagedLines(screen, kit::titleOf(t), banner, headings, lines, open, {}, figures);
}

// A partner of 0 means that a single ancestor is shared, so the text names that one alone.
std::string coupleText(const model::PersonTable& t, const model::Kinship& k) {
    return model::whoIs(t, k.ancestor) +
           (k.partner ? " and " + model::whoIs(t, k.partner) : std::string());
}

}  // namespace

// Tries the exact forms before the rounded one. `beyond` is tested first because `n` is then a
// bound and not a count.
std::string fittedCount(model::Count128 n, bool beyond, std::size_t width) {
    if (beyond) return "≥ 2^127";  // the counts stop at 2^127 itself
    std::string digits = model::count128Text(n);
    if (digits.size() <= width) return digits;
    // Finds the smallest power of two that is not below `n`. In 10 columns, 2^34 has 11 digits and
    // is shown as "2^34"; 2^34 + 1 stops at power 35, is not equal to it, and becomes "≈1.72e10".
    int power = 0;
    while ((model::Count128{1} << power) < n) ++power;
    if ((model::Count128{1} << power) == n) return "2^" + std::to_string(power);
    // Neither fits nor is a power of two: three figures, marked as rounded ("≈1.10e12").
    char text[32];
    std::snprintf(text, sizeof text, "%.2Le", static_cast<long double>(n));
    std::string rounded(text);
    std::size_t e = rounded.find('e');
    // Reading the exponent as a number drops the sign and padding that printf writes: "e+10"
    // becomes "e10".
    int exponent = std::stoi(rounded.substr(e + 1));
    return "≈" + rounded.substr(0, e) + "e" + std::to_string(exponent);
}

std::string generationPercent(model::Count128 found, bool beyond, int generation) {
    if (beyond) return "–";
    if (generation < 127) return model::percentOf(found, model::possibleAt(generation));
    // 2^g has no 128-bit form: the share by floating point, which a tenth of a per cent allows.
    long double share =
        static_cast<long double>(found) * 100.0L / std::ldexp(1.0L, std::min(generation, 16000));
    char text[32];
    std::snprintf(text, sizeof text, "%.1Lf", share);
    return text;
}

std::string generationName(int generation, bool ancestors) {
    std::string_view base = ancestors ? "parents" : "children";
    if (generation == 1) return std::string(base);
    if (generation == 2) return "grand" + std::string(base);
    if (generation == 3) return "great-grand" + std::string(base);
    // Generation 3 is the first "great-grand" and has no ordinal, so generation 4 is the 2nd: the
    // ordinal is the generation less 2. Generations are counted from 1.
    return model::ordinalNumber(generation - 2) + " great-grand" + std::string(base);
}

void showAncestors(console::Screen& screen, const model::PersonTable& t, long long slot,
                   const kit::RecordOpener& open) {
    showLineage(screen, t, slot, open, true);
}

void showDescendants(console::Screen& screen, const model::PersonTable& t, long long slot,
                     const kit::RecordOpener& open) {
    showLineage(screen, t, slot, open, false);
}

// Shows how `second` is related to `first`: the phrase, then either the common ancestors with both
// lines of descent or, without a blood relationship, the further marriages. Both slots must be in
// the table.
void showRelationship(console::Screen& screen, const model::PersonTable& t, long long first,
                      long long second, const kit::RecordOpener& open) {
    model::Relationship r = model::relationshipOf(t, first, second);
    kit::PersonLines lines;
    std::vector<std::vector<kit::LineFigure>> figures;
    for (const std::string& l : kit::wrappedLines(model::relationshipPhrase(t, r), 76))
        lines.add({{2, colour::yellow, l}});
    if (!r.blood.empty()) {
        const model::Kinship& k = r.blood.front();
        lines.add({});
        for (const std::string& l :
             kit::wrappedLines("Nearest common ancestors: " + coupleText(t, k), 76))
            lines.add({{2, colour::lightBlue, l}});
        lines.add({});
        lines.add(
            {kit::personPiece(2, colour::green, "Line of " + model::nameOf(t, first), first),
             kit::personPiece(41, colour::green, "Line of " + model::nameOf(t, second), second)});
        // Both lines from the ancestor down, side by side; each person opens.
        std::size_t rows = std::max(k.firstLine.size(), k.secondLine.size());
        for (std::size_t i = 0; i < rows; ++i) {
            kit::ScreenLine line;
            // The person the line as a whole opens: the one on the first line, or the one on the
            // second where the first has ended.
            long long shown = 0;
            if (i < k.firstLine.size()) {
                shown = k.firstLine[i];
                line.push_back(kit::personPiece(2, colour::lightMagenta, t, k.firstLine[i]));
            }
            if (i < k.secondLine.size()) {
                if (shown == 0) shown = k.secondLine[i];
                line.push_back(kit::personPiece(41, colour::cyan, t, k.secondLine[i]));
            }
            lines.add(std::move(line), shown);
            // Where both lines have a person, each half opens its own.
            if (i < k.firstLine.size() && i < k.secondLine.size()) {
                // Grows the list to the line just added, so that `back()` belongs to it and the
                // lines before it without halves of their own get empty entries. The slots are
                // copied into the actions because `a` and `b` end with this pass; an empty opener
                // does nothing.
                figures.resize(lines.lines.size());
                long long a = k.firstLine[i], b = k.secondLine[i];
                figures.back() = {{1, 40, [&open, a] { open&& open(a); }},
                                  {41, 80, [&open, b] { open&& open(b); }}};
            }
        }
        if (r.blood.size() > 1) {
            lines.add({});
            lines.add({{2, colour::green,
                        "Other common ancestors (" + std::to_string(r.blood.size() - 1) + "):"}});
            std::string_view sex = t.sex[static_cast<std::size_t>(second)].view();
            // Starts at 1, since the nearest ancestors are already shown above; the count in the
            // heading leaves them out too.
            for (std::size_t i = 1; i < r.blood.size(); ++i) {
                // The word in its column, the ancestors after it in lines of their own width
                // (under the word when it is wider than its column).
                const model::Kinship& o = r.blood[i];
                std::string word = model::kinWord(o.up, o.down, sex, o.half());
                // Fifty-one columns from column 30 reach exactly column 80.
                std::vector<std::string> through =
                    kit::wrappedLines("through " + coupleText(t, o), 51, 2);
                std::size_t next = 0;
                // A word of 27 columns starting at 2 ends at 28 and leaves one blank before column
                // 30. A wider word takes a line of its own, and `next` stays 0 so that the whole
                // text follows under it.
                if (text::textWidth(word) > 27) {
                    lines.add({{2, colour::lightGreen, word}}, o.ancestor);
                } else {
                    lines.add({{2, colour::lightGreen, word},
                               {30, colour::lightMagenta, through[next++]}},
                              o.ancestor);
                }
                for (; next < through.size(); ++next)
                    lines.add({{30, colour::lightMagenta, through[next]}});
            }
        }
    } else if (r.marriage.size() > 1) {
        lines.add({});
        lines.add({{2, colour::green, "Other relationships by marriage:"}});
        // Entry 0 is passed over, as the heading announces the others.
        for (std::size_t i = 1; i < r.marriage.size(); ++i)
            for (const std::string& l :
                 kit::wrappedLines(model::marriagePhrase(t, r, r.marriage[i]), 74))
                lines.add({{4, colour::lightGreen, l}}, r.marriage[i].spouse);
    }
    std::vector<kit::ScreenLine> headings = {personLine(t, "Of", second),
                                             personLine(t, "To", first)};
    // Fills the list up to the final number of lines, since those added after the last pair of
    // halves have no entry yet.
    figures.resize(lines.lines.size());
    kit::showPagedLines(screen, kit::titleOf(t), "Relationship", headings, lines.lines, open,
                        lines.persons, figures);
}

}  // namespace kintaly::browse
