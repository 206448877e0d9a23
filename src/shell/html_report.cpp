/*
 * Builds one self-contained HTML page from a loaded tree's figures and, from a session, writes it
 * to disk. Each entry of the section list is run through its screen's figures function into a cut
 * table, which then becomes an HTML table and, for some screens, SVG bar charts. Tables are made
 * in two batches of parallel tasks, since the check tables need findings that the first batch
 * produces. The page text is then joined on one thread in section order, because the records table
 * may choose the person whose ancestor fan and descendants close the page.
 */
#include "shell/html_report.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <variant>

#include "console/cell_screen.hpp"
#include "kit/screen_kit.hpp"
#include "model/date_reading.hpp"
#include "model/kinship.hpp"
#include "model/person_table.hpp"
#include "reports/check_rules.hpp"
#include "shell/program.hpp"
#include "shell/screen_table.hpp"
#include "text/file_names.hpp"
#include "text/parallel_tasks.hpp"
#include "text/safe_files.hpp"
#include "text/text_ops.hpp"
#include "text/text_width.hpp"

namespace kintaly::shell {

namespace {

// A screen's figures as its data output gives them: the first reportRows rows of each group
// (a value of the group column: men and women, births and deaths), and how many in all.
struct Table {
    // Stays empty when the screen gave no figures, which chartsOf takes as the sign to draw
    // nothing.
    std::vector<std::string> columns;
    std::vector<std::vector<kit::FigureValue>> rows;
    // Counts the rows left out too, so it may exceed rows.size(); tableHtml compares the two to
    // decide whether to add its note.
    std::size_t total = 0;

    // A name that is not there gives columns.size(), one past the last cell of a row, so callers
    // must ask only for columns the table has.
    std::size_t column(std::string_view name) const {
        auto at = std::find(columns.begin(), columns.end(), name);
        return static_cast<std::size_t>(at - columns.begin());
    }
};

// The sections in the order of the menus: the screen, its heading, what it counts, and the
// column whose values each keep their own rows.
struct Section {
    // The screen name serves four ends: it finds the figures function, picks the charts, is the
    // HTML id the contents link to, and goes into the command of the note. An empty group means
    // one limit for the whole list.
    std::string_view screen, title, caption, group;
};
// The order here is the order of the contents and of the page. A group must be spelled as a column
// of that screen's figures, and a screen whose name starts with "check" is held back until the
// findings are made.
constexpr Section sections[] = {
    {"summary", "Summary",
     "The file's persons; probably living: no death recorded and a birth range reaching within "
     "110 years; unknown: nothing dates them or any relative.",
     ""},
    {"age", "Life spans",
     "Completed years from birth to death, in ten-year columns, of the persons with both "
     "dates; the others are counted apart, and ages the checks call impossible are left out.",
     ""},
    {"marriage", "Ages at marriage",
     "The age of wives and husbands at each marriage, where both the birth and the marriage "
     "are dated; the others are counted apart.",
     ""},
    {"months", "Births, marriages and deaths by month", "Each event whose date names its month.",
     ""},
    {"families", "Families", "The couples in file order, with the date of their marriage.", ""},
    {"names", "Persons", "The persons in file order, with their births and deaths.", ""},
    {"centuries", "By century of birth",
     "Life span and age at first marriage by the century of birth, with how many each figure "
     "rests on (n).",
     "table"},
    {"surnames", "Surnames", "The most frequent surnames, with the share of all persons.", ""},
    {"givennames", "Given names", "The most frequent given names, of men and of women.", "sex"},
    {"familystats", "Family statistics",
     "Children per family and the parents' ages at their children's births.", ""},
    {"records", "Records",
     "The oldest at death, the youngest and oldest at first marriage, the longest marriages, the "
     "largest age gaps between spouses, the most descendants, the deepest ancestries and the "
     "largest pedigree collapses.",
     "list"},
    {"checkkinds", "Data checks",
     "Each kind of data check with its severity, its setting and how many findings it made.", ""},
    {"checks", "Data check findings", "The findings of each kind, with what makes them.", "kind"},
    {"places", "Places",
     "The most frequent places of birth and of death, by the last part of the place (the text "
     "after its last comma).",
     "event"},
};

// Runs one screen's figures function with callbacks that fill a Table. The request is copied
// because each section puts its own screen name in it, and several sections may be collected at
// the same time from the same base.
Table collect(const Section& s, const DataRequest& base, const model::PersonTable& t) {
    Table table;
    const ScreenRow* row = screenNamed(s.screen);
    // An unknown screen, or one without figures, leaves a table with no columns and no rows; the
    // page still shows its heading.
    if (!row || !row->figures) return table;
    DataRequest request = base;
    request.what = std::string(s.screen);
    std::map<std::string, std::size_t> perGroup;
    kit::FigureOut out;
    // Only a list without groups can tell the source to stop early. With groups, the rows of a
    // later group may come after thousands of an earlier one, so all must pass by to be counted
    // and sorted out.
    if (s.group.empty()) out.rowsWanted = reportRows;
    // The columns have to arrive before the first row, as the row callback looks up the group's
    // column in them.
    out.columns = [&table](std::vector<std::string> columns) {
        table.columns = std::move(columns);
    };
    // Every row is counted, but only the first reportRows of its group are kept. Without a group
    // column, or with a group cell that is not text, the row counts under the empty name.
    out.row = [&](const std::vector<kit::FigureValue>& r) {
        ++table.total;
        std::string group;
        if (!s.group.empty())
            if (const auto* g = std::get_if<std::string>(&r[table.column(s.group)])) group = *g;
        if (perGroup[group]++ < reportRows) table.rows.push_back(r);
    };
    row->figures(request, t, out);
    // Rows the source skipped because of rowsWanted never reached the callback, so they are added
    // here to keep the total true.
    table.total += out.rowsUnmade;
    return table;
}

// A number as short as it reads back exactly ("50.8", "380").
std::string numberText(double value) {
    // The shortest exact form of a double takes at most 24 characters, so 32 are enough. to_chars
    // ignores the locale, so the decimal sign stays a point, as SVG needs.
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A value of no listed kind, such as the empty same_as of the fan's table, gives an empty cell.
std::string cellText(const kit::FigureValue& v) {
    if (const auto* n = std::get_if<long long>(&v)) return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&v)) return numberText(*d);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "yes" : "no";
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

// Text, truth values and empty cells count as 0, so a chart draws them as a bar of no length.
double numberOf(const kit::FigureValue& v) {
    if (const auto* n = std::get_if<long long>(&v)) return static_cast<double>(*n);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return 0;
}

// Text for HTML and SVG: the five characters that mean markup escaped, controls replaced.
std::string escaped(std::string_view text) {
    std::string out;
    // Controls are replaced before the escaping. Other bytes pass unchanged, so UTF-8 letters stay
    // whole, and with both quotes escaped the result fits inside an attribute as well as between
    // tags.
    for (char c : text::replacedControls(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// "span_0_10" with the prefix "span_" as "0-10", "span_91_up" as "91 and up".
std::string binLabel(std::string_view figure, std::string_view prefix) {
    // The figure must start with the prefix, which figureBins has checked before it calls.
    std::string label(figure.substr(prefix.size()));
    if (label.ends_with("_up")) return label.substr(0, label.size() - 3) + " and up";
    std::replace(label.begin(), label.end(), '_', '-');
    return label;
}

// The figures of a figure/value table whose names start with each prefix, a series each.
BarChart figureBins(const Table& table, std::string title,
                    std::vector<std::pair<std::string_view, std::string>> prefixes) {
    BarChart chart{std::move(title), {}, {}, {}};
    for (const auto& p : prefixes) chart.series.push_back(p.second);
    for (const auto& row : table.rows) {
        const auto* name = std::get_if<std::string>(&row[0]);
        // The first prefix alone decides which bins there are and their order. A name ending in
        // "_counted" is no bin and would otherwise get a bar of its own.
        if (!name || !name->starts_with(prefixes[0].first) || name->ends_with("_counted")) continue;
        // The rest of the name links the series: "wives_age_21_25" would give "21_25", so the
        // second value is looked up under "husbands_age_21_25" and the label reads "21-25".
        std::string bin = name->substr(prefixes[0].first.size());
        std::vector<double> values;
        for (const auto& p : prefixes)
            for (const auto& other : table.rows)
                if (const auto* n = std::get_if<std::string>(&other[0]);
                    n && *n == std::string(p.first) + bin)
                    values.push_back(numberOf(other[1]));
        // chartSvg reads one value per series for each label, so a bin that the last series lacks
        // is filled up with 0.
        values.resize(prefixes.size());
        chart.labels.push_back(binLabel(*name, prefixes[0].first));
        chart.values.push_back(std::move(values));
    }
    return chart;
}

// Bars of the rows (those whose `where` column holds `is`, when set), the label from one
// column, a series from each of the others; at most `most` rows.
BarChart rowBars(const Table& table, std::string title, std::string_view label,
                 std::vector<std::string_view> series, std::size_t most,
                 std::string_view where = {}, std::string_view is = {}) {
    BarChart chart{std::move(title), {}, {}, {}};
    for (std::string_view s : series) chart.series.emplace_back(s);
    for (const auto& row : table.rows) {
        // The limit counts the bars taken, not the rows read, so rows the filter passes over do
        // not use it up: 15 men are found even if women come first.
        if (chart.labels.size() == most) break;
        if (!where.empty() && cellText(row[table.column(where)]) != is) continue;
        chart.labels.push_back(cellText(row[table.column(label)]));
        std::vector<double> values;
        for (std::string_view s : series) values.push_back(numberOf(row[table.column(s)]));
        chart.values.push_back(std::move(values));
    }
    return chart;
}

// Picks the charts by screen name; a screen not named here gets its table only. The charts see
// just the rows collect kept, which is why given names and places are grouped by the same columns
// the two charts of each filter on.
std::vector<BarChart> chartsOf(std::string_view screen, const Table& table) {
    // Without columns there are no rows either, and the page would show a titled chart with no
    // bars.
    if (table.columns.empty()) return {};
    if (screen == "age") return {figureBins(table, "Life spans", {{"span_", "persons"}})};
    if (screen == "marriage")
        return {figureBins(table, "Ages at marriage",
                           {{"wives_age_", "wives"}, {"husbands_age_", "husbands"}})};
    if (screen == "months")
        return {rowBars(table, "By month", "name", {"births", "marriages", "deaths"}, 12)};
    if (screen == "surnames")
        return {rowBars(table, "The 20 most frequent surnames", "surname", {"persons"}, 20)};
    if (screen == "givennames")
        return {rowBars(table, "Men", "given_name", {"persons"}, 15, "sex", "men"),
                rowBars(table, "Women", "given_name", {"persons"}, 15, "sex", "women")};
    if (screen == "places")
        return {rowBars(table, "Born in", "place", {"persons"}, 15, "event", "birth"),
                rowBars(table, "Died in", "place", {"persons"}, 15, "event", "death")};
    if (screen == "centuries")
        return {rowBars(table, "Mean life span by century of birth (all)", "century", {"mean"},
                        reportRows, "sex", "all")};
    return {};
}

// The class names must match those chartSvg and fanSvg write. Bars have colours for s0 to s2 only,
// so a chart of more than three series needs further rules here, in the light and the dark set.
constexpr std::string_view styleSheet = R"(
:root{color-scheme:light dark;--fg:#1a1a1a;--bg:#fbfbf8;--muted:#555;--line:#c8c8c8;
--s0:#0072b2;--s1:#e69f00;--s2:#56b4e9}
@media (prefers-color-scheme:dark){:root{--fg:#ececec;--bg:#17181a;--muted:#aaa;--line:#444;
--s0:#56b4e9;--s1:#e69f00;--s2:#cc79a7}}
*{box-sizing:border-box}
body{margin:0 auto;max-width:64rem;padding:1rem;font:16px/1.45 system-ui,sans-serif;
color:var(--fg);background:var(--bg);overflow-wrap:anywhere}
h1{font-size:1.6rem;margin:.2rem 0}h2{font-size:1.25rem;margin-top:2rem;border-bottom:1px solid var(--line)}
.caption,.note{color:var(--muted);font-size:.9rem}
nav ol{columns:16rem;padding-left:1.5rem}
figure{margin:1rem 0;break-inside:avoid}
svg{width:100%;height:auto;max-width:46rem}
svg text{fill:var(--fg);font:12px system-ui,sans-serif}
.bar.s0{fill:var(--s0)}.bar.s1{fill:var(--s1)}.bar.s2{fill:var(--s2)}
.key rect.s0{fill:var(--s0)}.key rect.s1{fill:var(--s1)}.key rect.s2{fill:var(--s2)}
.arc{stroke:var(--bg);stroke-width:1.5}.arc.person{fill:var(--s2);fill-opacity:.35}
.arc.root{fill:var(--s0);fill-opacity:.35}.arc.again{stroke:var(--s1);stroke-width:2.5}
.arc.empty{fill:none;stroke:var(--line);stroke-dasharray:3 3}
svg text .years{font-size:10px;fill:var(--muted)}svg text.small{font-size:9px}
svg text.small .years{font-size:8px}
.scroll{overflow-x:auto;max-width:100%}
table{border-collapse:collapse;font-size:.9rem}
th,td{border:1px solid var(--line);padding:.15rem .4rem;text-align:left;vertical-align:top}
td.n{text-align:right;font-variant-numeric:tabular-nums}
@media print{nav{display:none}body{max-width:none}section{break-before:auto}
figure,table{break-inside:avoid}a{color:inherit;text-decoration:none}}
)";

// The ancestors' fan: five generations around the person, each place an arc a generation
// wide and as many degrees as its share of the half circle, the person's name and years on it.
constexpr int fanGenerations = 5;

// Both years give "born–died", a birth alone ends in the dash, a death alone begins with it, and
// neither gives an empty text.
std::string fanYears(const model::PersonTable& t, std::uint32_t slot) {
    std::optional<int> born = model::birthYearOf(t, slot), died = model::deathYearOf(t, slot);
    std::string years;
    if (born) years += model::yearText(*born);
    if (born || died) years += "\u2013";
    if (died) years += model::yearText(*died);
    return years;
}

// The arc of place k (from the left) of generation g, as an SVG path.
std::string arcPath(int g, int k, double cx, double cy, double inner, double outer) {
    constexpr double pi = std::numbers::pi;
    // Generation g splits the half circle into 2^g equal shares. Angles run from pi at the left
    // down to 0 at the right, and y is subtracted in point() because it grows downwards in SVG.
    double share = pi / static_cast<double>(1 << g);
    double from = pi - share * k, to = pi - share * (k + 1);
    auto point = [&](double r, double a) {
        return numberText(std::round((cx + r * std::cos(a)) * 10) / 10) + " " +
               numberText(std::round((cy - r * std::sin(a)) * 10) / 10);
    };
    // Goes along the outer edge clockwise, straight in, back along the inner edge and closes. For
    // g=1, k=0 with radii 44 and 99 around 380,380 it is "M281 380 A99 99 0 0 1 380 281 L380 336
    // A44 44 0 0 0 336 380 Z", the father's quarter.
    return "M" + point(outer, from) + " A" + numberText(outer) + " " + numberText(outer) +
           " 0 0 1 " + point(outer, to) + " L" + point(inner, to) + " A" + numberText(inner) + " " +
           numberText(inner) + " 0 0 0 " + point(inner, from) + " Z";
}

// The fan of root's ancestors as SVG, and its places as the rows of its table.
std::string fanSvg(const model::PersonTable& t, long long root, Table& table) {
    // Places are numbered as in a binary tree: 1 is the root, and place p has its father at 2p and
    // its mother at 2p+1. Element 0 of the vector is unused, and a slot of 0 means nobody is known
    // there.
    const int places = (2 << fanGenerations) - 1;  // 1 to 63
    std::vector<std::uint32_t> at(static_cast<std::size_t>(places) + 1);
    at[1] = static_cast<std::uint32_t>(root);
    // Stops at place 31, the last one whose parents (62 and 63) still fit. The fixed number of
    // places also ends the walk if the data makes someone their own ancestor.
    for (int p = 1; 2 * p + 1 <= places; ++p)
        if (at[static_cast<std::size_t>(p)]) {
            model::Parents parents = model::parentsOf(t, at[static_cast<std::size_t>(p)]);
            at[static_cast<std::size_t>(2 * p)] = parents.father;
            at[static_cast<std::size_t>(2 * p + 1)] = parents.mother;
        }
    // The numbers must be settled before the drawing, since the first of two places is drawn
    // before the second is reached. They are given in the order of second meetings, and a third
    // meeting keeps the number.
    std::map<std::uint32_t, int> first, mark;  // a person met again: the same number each place
    int marks = 0;
    for (int p = 1; p <= places; ++p)
        if (std::uint32_t slot = at[static_cast<std::size_t>(p)]; slot)
            if (!first.try_emplace(slot, p).second && !mark.count(slot)) mark[slot] = ++marks;
    table.columns = {"generation", "position", "record", "name", "years", "same_as"};
    // Each generation's outer radius, and the letters of a name it has room for.
    constexpr double radius[fanGenerations + 1] = {44, 99, 154, 219, 294, 374};
    // Both arrays hold one entry per generation, so raising fanGenerations needs new values in
    // each; left out, they would be 0.
    constexpr int letters[fanGenerations + 1] = {16, 16, 14, 12, 10, 12};
    // The view box follows from these: 760 is twice 380, the outermost radius of 374 leaves a
    // margin of 6, and the height of 428 is 380 plus the root circle's 44 and 4 more.
    constexpr double cx = 380, cy = 380;
    std::string out = "<svg viewBox=\"0 0 760 428\" role=\"img\" aria-label=\"Ancestors of " +
                      escaped(model::nameOf(t, root)) + "\"><title>Ancestors</title>";
    for (int p = 1; p <= places; ++p) {
        std::uint32_t slot = at[static_cast<std::size_t>(p)];
        // Finds the generation as the highest power of two not above p, and k as the place within
        // it: p=5 passes 2 and 4 but not 8, so g=2 and k=1, the second arc from the left.
        int g = 0;
        while ((2 << g) <= p) ++g;
        int k = p - (1 << g);
        if (!slot) {
            // Only a gap directly above a known person is drawn. Places further out on a missing
            // branch stay blank, so one unknown parent does not fill the rim with dashed arcs.
            if (g > 0 && at[static_cast<std::size_t>(p / 2)])
                out += "<path class=\"arc empty\" d=\"" +
                       arcPath(g, k, cx, cy, radius[g - 1], radius[g]) + "\"/>";
            continue;
        }
        int again = mark.count(slot) ? mark[slot] : 0;
        // Only the text on the arc is cut to the room there is; the arc's tooltip and the table
        // below carry the whole name.
        std::string name = kit::cutWithMark(model::nameOf(t, slot), letters[g]);
        std::string years = fanYears(t, slot);
        if (again) years += " =" + std::to_string(again);
        table.rows.push_back(
            {static_cast<long long>(g), static_cast<long long>(p), static_cast<long long>(slot),
             model::nameOf(t, slot), fanYears(t, slot),
             again ? kit::FigureValue(static_cast<long long>(again)) : kit::FigureValue()});
        // Kept equal to the number of rows, so tableHtml adds no note about rows left out.
        ++table.total;
        std::string label =
            std::string("<text text-anchor=\"middle\"") + (g >= 3 ? " class=\"small\"" : "");
        if (g == 0) {
            out += "<circle class=\"arc person root\" cx=\"" + numberText(cx) + "\" cy=\"" +
                   numberText(cy) + "\" r=\"" + numberText(radius[0]) + "\"/>";
            label += " x=\"380\" y=\"366\">";
        } else {
            out += "<path class=\"arc person" + std::string(again ? " again" : "") + "\" d=\"" +
                   arcPath(g, k, cx, cy, radius[g - 1], radius[g]) + "\"><title>" +
                   escaped(model::nameOf(t, slot)) + " " + escaped(fanYears(t, slot)) +
                   "</title></path>";
            constexpr double pi = std::numbers::pi;
            // The angle through the middle of the arc; with the radius halfway between its edges
            // it gives the point the text is centred on.
            double mid = pi - pi / static_cast<double>(1 << g) * (k + 0.5);
            double r = (radius[g - 1] + radius[g]) / 2;
            double x = cx + r * std::cos(mid), y = cy - r * std::sin(mid);
            // Outer names run along the radius, inner ones across it, upright either way.
            double turn = g >= 3 ? -mid * 180 / pi : 0;
            // Turns the left half's names round so they are not upside down. The leftmost arc of
            // generation 3 has its middle at 168.75 degrees, so the turn goes from -168.75 to
            // 11.25.
            if (turn < -90) turn += 180;
            label += " transform=\"translate(" + numberText(std::round(x * 10) / 10) + " " +
                     numberText(std::round(y * 10) / 10) + ") rotate(" +
                     numberText(std::round(turn * 10) / 10) + ")\">";
        }
        // Each tspan sets x again so that the years start a new line centred below the name. The
        // root's text uses the drawing's own coordinates, while the others are already moved to
        // their point and centre on 0.
        std::string across = g == 0 ? "380" : "0";
        out += label + "<tspan x=\"" + across + "\" dy=\"-0.2em\">" + escaped(name) +
               "</tspan><tspan class=\"years\" x=\"" + across + "\" dy=\"1.1em\">" +
               escaped(years) + "</tspan></text>";
    }
    return out + "</svg>";
}

}  // namespace

// Draws horizontal bars, a group per label and a bar per series, scaled to the largest value of
// the whole chart. Each entry of chart.values must hold at least as many numbers as there are
// series.
std::string chartSvg(const BarChart& chart) {
    // Bars start at 170 and reach at most 550 of the 640 units, which leaves 90 for the number
    // written after the longest one.
    constexpr int labelWidth = 170, barRoom = 380, barHeight = 12, gap = 6, width = 640;
    // Starting from 0 covers a chart that is empty or holds zeros only: the length below is then
    // set to 0 instead of dividing by zero.
    double largest = 0;
    for (const auto& values : chart.values)
        for (double v : values) largest = std::max(largest, v);
    int seriesCount = static_cast<int>(chart.series.size());
    int groupHeight = seriesCount * barHeight + gap;
    int keyHeight = seriesCount > 1 ? 20 : 0;
    // The months chart, with three series and twelve labels, has groups of 3 * 12 + 6 = 42 and a
    // height of 20 + 12 * 42 + 6 = 530.
    int height = keyHeight + static_cast<int>(chart.labels.size()) * groupHeight + gap;
    std::string out = "<svg viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
                      "\" role=\"img\" aria-label=\"" + escaped(chart.title) + "\">";
    out += "<title>" + escaped(chart.title) + "</title>";
    if (seriesCount > 1) {  // the key: a swatch and a name a series
        out += "<g class=\"key\">";
        for (int s = 0; s < seriesCount; ++s) {
            int x = labelWidth + s * 120;
            out += "<rect class=\"s" + std::to_string(s) + "\" x=\"" + std::to_string(x) +
                   "\" y=\"4\" width=\"12\" height=\"12\"/><text x=\"" + std::to_string(x + 16) +
                   "\" y=\"14\">" + escaped(chart.series[static_cast<std::size_t>(s)]) + "</text>";
        }
        out += "</g>";
    }
    for (std::size_t i = 0; i < chart.labels.size(); ++i) {
        int top = keyHeight + gap + static_cast<int>(i) * groupHeight;
        out += "<text x=\"" + std::to_string(labelWidth - 6) + "\" y=\"" +
               std::to_string(top + seriesCount * barHeight / 2 + 4) + "\" text-anchor=\"end\">" +
               escaped(text::cutToWidth(chart.labels[i], 26)) + "</text>";
        for (int s = 0; s < seriesCount; ++s) {
            double v = chart.values[i][static_cast<std::size_t>(s)];
            // With a largest value of 120, a value of 30 gets a bar of 95 units, and its number is
            // written from 170 + 95 + 4 = 269.
            double length = largest > 0 ? v / largest * barRoom : 0;
            int y = top + s * barHeight;
            out += "<rect class=\"bar s" + std::to_string(s) + "\" x=\"" +
                   std::to_string(labelWidth) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                   numberText(std::round(length * 10) / 10) + "\" height=\"" +
                   std::to_string(barHeight - 2) + "\"><title>" +
                   escaped(chart.series[static_cast<std::size_t>(s)]) + ": " + numberText(v) +
                   "</title></rect><text x=\"" +
                   numberText(std::round((labelWidth + length + 4) * 10) / 10) + "\" y=\"" +
                   std::to_string(y + barHeight - 3) + "\">" + numberText(v) + "</text>";
        }
    }
    return out + "</svg>";
}

namespace {

// The table of a section, its long lists cut with their total said.
std::string tableHtml(const Table& table, const Section& s) {
    std::string page = "<div class=\"scroll\"><table>\n<thead><tr>";
    for (const std::string& c : table.columns) page += "<th>" + escaped(c) + "</th>";
    page += "</tr></thead>\n<tbody>\n";
    for (const auto& row : table.rows) {
        page += "<tr>";
        for (const kit::FigureValue& v : row) {
            // Numbers are aligned right. Other cells let the browser choose the direction from
            // their text, so names in a right-to-left script read properly.
            bool number = std::holds_alternative<long long>(v) || std::holds_alternative<double>(v);
            page += number ? "<td class=\"n\">" : "<td dir=\"auto\">";
            page += escaped(cellText(v)) + "</td>";
        }
        page += "</tr>\n";
    }
    page += "</tbody>\n</table></div>\n";
    if (table.total > table.rows.size())
        page += "<p class=\"note\">" + std::to_string(table.total) + " rows in all; " +
                std::to_string(table.rows.size()) + " shown (the first " +
                std::to_string(reportRows) +
                (s.group.empty() ? "" : " of each " + std::string(s.group)) +
                "). <code>kintaly --print " + std::string(s.screen) +
                " FILE --format tsv</code> writes them all.</p>\n";
    return page;
}

// The fan of root's ancestors, and root's descendants by generation.
std::string fanSections(const model::PersonTable& t, long long root, bool asked) {
    // Root is 0 for a file without persons, and a number asked for may lie beyond the last person;
    // both sections are then left out.
    if (root < 1 || root > t.personTotal) return {};
    Table places;
    std::string fan = fanSvg(t, root, places);
    std::string who = escaped(model::nameOf(t, root));
    std::string page =
        "<section id=\"fan\">\n<h2>Ancestors</h2>\n<p class=\"caption\" dir=\"auto\">Five "
        "generations of the ancestors of " +
        who + std::string(asked ? "" : ", the person with the deepest ancestry of the file") +
        ": parents by birth, the father's "
        "side on the left; a place no one fills is left pale, and a person met at two places "
        "is marked with the same number (=1).</p>\n<figure>\n" +
        fan + "\n<figcaption class=\"caption\">The ancestors of " + who +
        "</figcaption>\n</figure>\n" + tableHtml(places, {"fan", "", "", ""}) + "</section>\n";
    // Unlike the fan, the descendants are not limited to a number of generations here; each one
    // found becomes a bar and a row.
    model::Lineage down = model::descendantsOf(t, root);
    BarChart chart{
        "Descendants of " + model::nameOf(t, root) + " by generation", {}, {"persons"}, {}};
    Table generations;
    generations.columns = {"generation", "persons"};
    for (const model::Generation& g : down.generations) {
        chart.labels.push_back("generation " + std::to_string(g.number));
        chart.values.push_back({static_cast<double>(g.persons.size())});
        generations.rows.push_back(
            {static_cast<long long>(g.number), static_cast<long long>(g.persons.size())});
        ++generations.total;
    }
    page +=
        "<section id=\"descendants\">\n<h2>Descendants</h2>\n<p class=\"caption\" "
        "dir=\"auto\">The different persons of each generation of descendants of " +
        who + " (1: children).</p>\n";
    // Someone without descendants gets no chart, only the table with its headings.
    if (!chart.labels.empty())
        page += "<figure>\n" + chartSvg(chart) + "\n<figcaption class=\"caption\">" +
                escaped(chart.title) + "</figcaption>\n</figure>\n";
    page += tableHtml(generations, {"descendants", "", "", ""}) + "</section>\n";
    return page;
}

}  // namespace

// Returns the whole page as one string and writes nothing itself. The contents are put in before
// the tables exist, which works because their links come from the fixed section list.
std::string htmlReport(const DataRequest& request, const model::PersonTable& t) {
    std::string page;
    std::string_view base = t.loadedFile;
    // Only the file's own name goes into the title and heading, so the folders it was loaded from
    // do not show there.
    if (std::size_t slash = base.rfind('/'); slash != std::string_view::npos)
        base.remove_prefix(slash + 1);
    std::string file = escaped(base);
    page +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        file + ": a report by " + std::string(kit::programTitle) + "</title>\n<style>" +
        std::string(styleSheet) + "</style>\n</head>\n<body>\n<header>\n<h1 dir=\"auto\">" + file +
        "</h1>\n<p class=\"note\">" + std::to_string(t.personTotal) + " persons; " +
        std::string(kit::programTitle) +
        (t.keptPrivate ? "; the living, the unknown and the restricted are kept private" : "") +
        ".</p>\n</header>\n<nav>\n<h2>Contents</h2>\n<ol>\n";
    for (const Section& s : sections)
        page += "<li><a href=\"#" + std::string(s.screen) + "\">" + std::string(s.title) +
                "</a></li>\n";
    page +=
        "<li><a href=\"#fan\">Ancestors</a></li>\n<li><a href=\"#descendants\">"
        "Descendants</a></li>\n</ol>\n</nav>\n<main>\n";
    // The person of the fan: the one asked for (report=N), else the deepest ancestry.
    long long root = request.record > 0 ? request.record : t.personTotal > 0 ? 1 : 0;
    // Every table is read from the table alone, so they are made side by side; the checks run
    // once, and their two tables come when the findings are there.
    constexpr std::size_t count = std::size(sections);
    // One element per section, and each task writes only its own, so the tasks need no lock among
    // themselves.
    std::array<Table, count> tables;
    const reports::CheckSettings& settings = checkSettingsOf(request);
    reports::CheckFigures findings;
    DataRequest checked = request;
    // Points at a local that is still empty here; it is filled by the first batch and read by the
    // second.
    checked.findings = &findings;
    auto needsFindings = [](const Section& s) { return s.screen.starts_with("check"); };
    std::vector<std::function<void()>> first, then;
    first.emplace_back([&] { findings = reports::checkData(t, request.today, settings); });
    // The index is captured by value because the loop changes it before the tasks run. The other
    // captures are locals of this function, which outlive both batches.
    for (std::size_t i = 0; i < count; ++i)
        (needsFindings(sections[i]) ? then : first).emplace_back([&, i] {
            tables[i] = collect(sections[i], checked, t);
        });
    text::runTasks(first, request.threads);
    // Must come after the first batch has ended: the two check tables read the findings that a
    // task of that batch writes.
    text::runTasks(then, request.threads);
    // Follows the section list, not the order in which the tasks ended, so the number of threads
    // does not change the order of the page.
    for (std::size_t i = 0; i < count; ++i) {
        const Section& s = sections[i];
        const Table& table = tables[i];
        // When no person was asked for, the first row of the deepest_ancestry list replaces the
        // default root, person 1. Cells are read by position: the list's name, the place in it,
        // the record number. This has to happen before fanSections is called below.
        if (s.screen == "records" && request.record == 0)
            for (const auto& row : table.rows)
                if (cellText(row[0]) == "deepest_ancestry" && cellText(row[1]) == "1")
                    root = static_cast<long long>(numberOf(row[2]));
        page += "<section id=\"" + std::string(s.screen) + "\" data-screen=\"" +
                std::string(s.screen) + "\">\n<h2>" + std::string(s.title) +
                "</h2>\n<p class=\"caption\">" + escaped(s.caption) + "</p>\n";
        for (const BarChart& chart : chartsOf(s.screen, table))
            page += "<figure>\n" + chartSvg(chart) + "\n<figcaption class=\"caption\">" +
                    escaped(chart.title) + "</figcaption>\n</figure>\n";
        page += tableHtml(table, s);
        page += "</section>\n";
    }
    page += fanSections(t, root, request.record > 0);
    page += "</main>\n</body>\n</html>\n";
    return page;
}

// Makes the page in memory, writes it beside the tree or else in the state folder, and tells the
// user where it went. The request's record stays 0, so the fan shows the deepest ancestry.
void writeReportPage(Session& session) {
    const model::PersonTable& t = session.table;
    DataRequest request;
    request.checkSettings = &session.checkSettings;
    request.marksFolder = session.checkMarks.stateFolder;
    request.threads = session.threads;
    // The day comes from the screen's clock hook, so whatever replaces that hook also sets the
    // date the checks count from.
    request.today = reports::jdnOf(session.screen.hooks.now());
    std::string page = htmlReport(request, t);
    std::string tree = t.loadedPath.empty() ? t.loadedFile : t.loadedPath;
    // A dot counts as the start of an extension only after the last slash: "/home/x.ged" becomes
    // "/home/x.html", while "/a.b/tree" becomes "/a.b/tree.html" and not "/a.html".
    std::size_t slash = tree.rfind('/'), dot = tree.rfind('.');
    std::string path = (dot != std::string::npos && (slash == std::string::npos || dot > slash)
                            ? tree.substr(0, dot)
                            : tree) +
                       ".html";
    // An empty text means the file was written; anything else is the reason it was not.
    std::string why = text::writeFileSafely(path, page);
    const std::string& state = session.checkMarks.stateFolder;
    if (!why.empty() && !state.empty()) {  // the tree's folder takes no new file
        // Kept so that, if the second place fails too, the message can give both reasons.
        std::string besideWhy = why;
        why = text::makeFolders(state);
        if (why.empty()) {
            // Path is changed as well, since the message below names the place where the report
            // really is. The name is made from the tree's path by keptFileName, not by swapping
            // the extension.
            path = state + "/" + text::keptFileName(tree, ".html");
            why = text::writeFileSafely(path, page);
        }
        if (!why.empty()) why = besideWhy + "; under " + state + ": " + why;
    }
    console::Screen& screen = session.screen;
    kit::drawBanner(screen, kit::titleOf(t), "Web Page Report");
    std::string said = why.empty() ? "The report is written to " + path +
                                         ": open it in any browser, or send it as it is."
                                   : "The report could not be written: " + why;
    // The message may hold a long path or two reasons, so it is wrapped and printed one screen row
    // per line, from row 8 down.
    int row = 8;
    for (const std::string& line : kit::wrappedLines(said, 76, 2)) {
        console::locate(screen, row++, 3);
        console::setColor(screen, why.empty() ? kit::colour::lightGreen : kit::colour::yellow);
        console::printUtf8(screen, line, console::Ending::stay);
    }
    // Puts the usual yellow back after a green message, before the prompt is drawn on row 24.
    console::setColor(screen, kit::colour::yellow);
    console::locate(screen, 24, 1);
    kit::pagerPrompt(screen);
}

}  // namespace kintaly::shell
