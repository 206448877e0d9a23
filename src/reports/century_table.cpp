/*
 * Groups the persons of a table by century of birth and sex, and gives the spread of their life
 * spans and of their ages at first marriage as a screen page, as data rows, or as the persons
 * behind one cell. forEachCounted decides who counts and with what value, and the Later handed to
 * it decides which of the two tables is meant. tableOf gathers the values of that walk into rows;
 * personsByCentury repeats the walk to name the persons, so a list follows the same rules as its
 * cell. Nothing is kept between calls.
 */
#include "reports/century_table.hpp"

#include <functional>
#include <map>
#include <optional>

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "model/person_data.hpp"
#include "reports/check_days.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;

namespace {

// Years before Christ come as astronomical years (1 BC is 0), so the key of 100 to 1 BC is -1.
int centuryKey(int year) {
    // Integer division cuts toward zero, so each side of year 1 needs its own formula: 1850 gives
    // 18 and 99 gives 0, while 0 and -99 both give -1 and -100 (101 BC) gives -2. Without the last
    // - 1, the years 100 to 1 BC would share key 0 with 1 to 99.
    return year >= 1 ? year / 100 : -((-year) / 100) - 1;
}

// Different keys give different labels, and personsByCentury relies on that when it picks a
// century by its label. Key 0 starts at 1 instead of 0.
std::string labelOf(int key) {
    if (key >= 0)
        return std::to_string(key == 0 ? 1 : key * 100) + "-" + std::to_string(key * 100 + 99);
    // Key -2 gives 2 * 100 = 200 and (2 - 1) * 100 + 1 = 101, so "200-101 BC".
    return std::to_string(-key * 100) + "-" + std::to_string((-key - 1) * 100 + 1) + " BC";
}

// The values of one row before they are summed up. A person whose sex is neither M nor F goes into
// all alone, so three men, two women and one blank make 3, 2 and 6: all can exceed men and women
// together.
struct Values {
    std::vector<int> men, women, all;
    void add(char sex, int value) {
        if (sex == 'M') men.push_back(value);
        if (sex == 'F') women.push_back(value);
        all.push_back(value);
    }
    CenturyRow row(std::string label) const {
        return {std::move(label), spreadOf(men), spreadOf(women), spreadOf(all)};
    }
};

// The table of a later year (death, first marriage) against the birth year.
// Each person a table counts: the slot, the century of birth, the sex (M, F or blank) and the
// years; the others counted by the reason they are left out.
template <typename LaterYear, typename Each>
void forEachCounted(const model::PersonTable& t, LaterYear laterYear, CenturyTable& table,
                    Each each) {
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        // The outer optional is empty for a person the table is not about, who is not counted
        // anywhere; the inner one is empty when the event applies but its year is unknown, which
        // is counted as noLaterYear.
        std::optional<std::optional<int>> later = laterYear(slot);
        if (!later) continue;  // not one the table is about (a person never married)
        std::optional<int> birth = birthYearOf(t, slot);
        // The tests form one chain, so a person left out is counted under one reason, the first
        // that fits: with neither year known, only noBirthYear goes up.
        if (!birth) {
            ++table.noBirthYear;
        } else if (!*later) {
            // From here on both optionals hold a value, which the double dereferences below need.
            ++table.noLaterYear;
        } else if (**later < *birth) {
            ++table.laterBeforeBirth;
        } else if (std::optional<int> died = deathYearOf(t, slot);
                   laterYear.afterDeathLeftOut && died && **later > *died) {
            // An unknown death year leaves nothing to compare, and a marriage in the year of death
            // still counts.
            ++table.laterAfterDeath;
        } else if (laterYear.impossible(slot)) {
            ++table.impossible;
        } else {
            std::string_view sex = t.sex[static_cast<std::size_t>(slot)].view();
            // The value comes from the two events where yearsBetween can tell, otherwise from the
            // years alone: 1850 and 1900 give 50.
            each(slot, centuryKey(*birth),
                 sex == "M"   ? 'M'
                 : sex == "F" ? 'F'
                              : ' ',
                 yearsBetween(birthEventOf(t, slot), laterYear.event(slot))
                     .value_or(**later - *birth));
        }
    }
}

// Builds one table in a single walk, which also fills the left-out counts. The row for everyone
// needs its own copy of the values, since a median cannot be worked out from the medians of the
// centuries.
template <typename LaterYear>
CenturyTable tableOf(const model::PersonTable& t, LaterYear laterYear) {
    CenturyTable table;
    std::map<int, Values> byCentury;
    Values whole;
    forEachCounted(t, laterYear, table, [&](long long, int key, char sex, int years) {
        byCentury[key].add(sex, years);
        whole.add(sex, years);
    });
    // The map runs through its keys in ascending order, so centuries before Christ (-2, -1) come
    // ahead of 0 and 18. A century with no counted person has no entry and so no row.
    for (const auto& [key, values] : byCentury) table.rows.push_back(values.row(labelOf(key)));
    table.whole = whole.row("All");
    return table;
}

// What each table counts: completed years from birth to death (or burial), and to the first
// marriage.
struct Later {
    // Held by reference, so the table must outlive this object. The members are filled in the
    // order they stand, and lifeSpan has to come before afterDeathLeftOut, whose default reads it.
    const model::PersonTable& t;
    std::vector<FirstMarriage> first;
    bool lifeSpan;
    bool afterDeathLeftOut = !lifeSpan;  // no one marries after death
    std::optional<std::optional<int>> operator()(long long slot) const {
        // This return has to come before the lookup below: for life spans, first is left empty and
        // indexing it would run past its end.
        if (lifeSpan) return deathYearOf(t, slot);
        const FirstMarriage& m = first[static_cast<std::size_t>(slot)];
        if (!m.married) return std::nullopt;
        return m.year;
    }
    // An age at death the checks call impossible (impossible-age).
    bool impossible(long long slot) const {
        // Stays false for the marriage table. The age is judged by the default check settings, not
        // by settings a caller might have changed.
        return lifeSpan &&
               impossibleAgeAtDeath(t, birthEventOf(t, slot), event(slot), defaultCheckSettings());
    }
    // The event of that year, for the completed years.
    const model::Event* event(long long slot) const {
        if (lifeSpan) return deathEventOf(t, slot);
        // Asked only for a slot whose marriage year is known, so the person is married and family
        // is a place in families, counted from 0.
        return marriageEventOf(t, t.families[first[static_cast<std::size_t>(slot)].family]);
    }
};

// Each group takes 6 + 6 + 6 + 4 = 22 columns, hence the steps from 15 to 37 to 59. The widths in
// addGroup, the heading texts and the + 21 in addTable must change along with these.
constexpr int groupColumns[] = {15, 37, 59};

// n, mean, median and largest as pieces of their own: a figure wider than its column moves the
// next one on instead of running into it.
void addGroup(kit::ScreenLine& line, int column, const Spread& s) {
    line.push_back({column, colour::lightGreen, rightAligned(std::to_string(s.n), 6)});
    if (s.n == 0) {  // no mean, median or largest of nothing
        for (int at : {6, 12})
            line.push_back({column + at, colour::lightGreen, rightAligned("–", 6)});
        line.push_back({column + 18, colour::lightGreen, rightAligned("–", 4)});
        return;
    }
    line.push_back({column + 6, colour::lightGreen, rightAligned(meanText(s), 6)});
    line.push_back({column + 12, colour::lightGreen, rightAligned(medianText(s), 6)});
    line.push_back({column + 18, colour::lightGreen, rightAligned(std::to_string(s.largest), 4)});
}

kit::ScreenLine rowLine(const CenturyRow& row, int labelColour) {
    kit::ScreenLine line{{2, labelColour, row.label}};
    addGroup(line, groupColumns[0], row.men);
    addGroup(line, groupColumns[1], row.women);
    addGroup(line, groupColumns[2], row.all);
    return line;
}

// The table's lines, and for each row the figures of men, women and all that list persons.
void addTable(std::vector<kit::ScreenLine>& lines,
              std::vector<std::vector<kit::LineFigure>>& figures, std::string_view title,
              const CenturyTable& table, std::vector<LeftOut> leftOut,
              const std::function<void(std::optional<std::string>, char)>& list) {
    // Keeps figures in step with lines, one entry for each line. The resize first fills in empty
    // entries for lines that were added without going through here.
    auto add = [&](kit::ScreenLine line, std::vector<kit::LineFigure> f = {}) {
        lines.push_back(std::move(line));
        figures.resize(lines.size() - 1);
        figures.push_back(std::move(f));
    };
    // An empty century stands for the whole table. Each handler takes its own copy of list,
    // century and sex, as it is called after addTable has returned.
    auto cells = [&](std::optional<std::string> century) {
        std::vector<kit::LineFigure> f;
        const char sexes[] = {'M', 'F', 'A'};
        for (int g = 0; g < 3; ++g)
            f.push_back({groupColumns[g], groupColumns[g] + 21,
                         [list, century, sex = sexes[g]] { list(century, sex); }});
        return f;
    };
    add({{2, colour::lightBlue, std::string(title)}});
    for (const CenturyRow& row : table.rows) add(rowLine(row, colour::yellow), cells(row.label));
    add(rowLine(table.whole, colour::lightMagenta), cells(std::nullopt));
    for (const std::string& text : restsOnLines(table.whole.all.n, leftOut, 76))
        add({{4, colour::cyan, text}});
}

}  // namespace

std::string centuryOf(int year) {
    return labelOf(centuryKey(year));
}

CenturyFigures countByCentury(const model::PersonTable& t) {
    std::vector<FirstMarriage> first = firstMarriagesOf(t);
    return {tableOf(t, Later{t, {}, true}), tableOf(t, Later{t, std::move(first), false})};
}

// Walks the persons by the rules of the table itself and returns slots in ascending order. The
// left-out counts land in a table that is thrown away.
std::vector<long long> personsByCentury(const model::PersonTable& t, bool lifeSpan,
                                        std::optional<std::string> century, char sex) {
    std::vector<long long> slots;
    CenturyTable ignored;
    Later later{t, lifeSpan ? std::vector<FirstMarriage>{} : firstMarriagesOf(t), lifeSpan};
    forEachCounted(t, later, ignored, [&](long long slot, int key, char s, int) {
        // A asks for everyone, including persons with a blank sex, whom neither M nor F would
        // match.
        if ((!century || labelOf(key) == *century) && (sex == 'A' || s == sex))
            slots.push_back(slot);
    });
    return slots;
}

void showCenturyTable(console::Screen& screen, const model::PersonTable& t,
                      const kit::RecordOpener& open) {
    CenturyFigures f = countByCentury(t);
    std::vector<kit::ScreenLine> headings = {
        {{2, colour::green, "Born in"},
         {groupColumns[0] + 4, colour::green, "Men"},
         {groupColumns[1] + 4, colour::green, "Women"},
         {groupColumns[2] + 4, colour::green, "All"}},
        {{groupColumns[0], colour::green, "     n  mean   med max"},
         {groupColumns[1], colour::green, "     n  mean   med max"},
         {groupColumns[2], colour::green, "     n  mean   med max"}}};
    std::vector<kit::ScreenLine> lines;
    std::vector<std::vector<kit::LineFigure>> figures;
    auto lister = [&](bool lifeSpan) {
        // lifeSpan is copied because it is a parameter of lister, gone once lister returns. The
        // rest is held by reference, so the handlers may run only while showCenturyTable is still
        // active.
        return [&, lifeSpan](std::optional<std::string> century, char sex) {
            // Gives, for instance, "Life span, born 1800-1899, men", or "First marriage, all" for
            // the bottom row with both sexes.
            std::string banner = std::string(lifeSpan ? "Life span" : "First marriage") + ", " +
                                 (century ? "born " + *century : std::string("all")) +
                                 (sex == 'M'   ? ", men"
                                  : sex == 'F' ? ", women"
                                               : "");
            showPersonsOf(screen, t, banner, personsByCentury(t, lifeSpan, century, sex), open);
        };
    };
    // Deaths after death are not a reason here and impossible ages are not one for marriages:
    // those two counts stay 0, so each table names four reasons.
    addTable(lines, figures, "Life span in completed years (birth to death or burial)", f.lifeSpan,
             {{f.lifeSpan.noBirthYear, "without a birth year"},
              {f.lifeSpan.noLaterYear, "without a death or burial year"},
              {f.lifeSpan.laterBeforeBirth, "with death before birth"},
              {f.lifeSpan.impossible, "with an age the checks call impossible"}},
             lister(true));
    lines.push_back({});
    figures.emplace_back();
    addTable(lines, figures, "Age at first marriage (married persons)", f.firstMarriage,
             {{f.firstMarriage.noBirthYear, "without a birth year"},
              {f.firstMarriage.noLaterYear, "without a marriage year"},
              {f.firstMarriage.laterBeforeBirth, "with marriage before birth"},
              {f.firstMarriage.laterAfterDeath, "with marriage after death"}},
             lister(false));
    kit::showPagedLines(screen, kit::titleOf(t), "Life Span and Marriage Age by Century", headings,
                        lines, open, {}, figures);
}

void centuryData(const model::PersonTable& t, kit::FigureOut& out) {
    reports::CenturyFigures f = reports::countByCentury(t);
    out.columns({"table", "century", "sex", "n", "mean", "median", "largest"});
    auto spread = [](const reports::Spread& s) -> std::vector<kit::FigureValue> {
        // With nobody counted, n is 0 and the other three cells stay empty, so the row keeps its
        // seven columns and no mean of 0 appears.
        if (s.n == 0) return {0LL, {}, {}, {}};
        return {s.n, kit::decimalFigure(reports::meanText(s)),
                kit::decimalFigure(reports::medianText(s)), static_cast<long long>(s.largest)};
    };
    for (auto [name, part] :
         {std::pair{"life_span", &f.lifeSpan}, std::pair{"first_marriage", &f.firstMarriage}}) {
        // A copy, so that the row for everyone can be added at the end without changing the table.
        std::vector<reports::CenturyRow> rows = part->rows;
        rows.push_back(part->whole);
        for (const reports::CenturyRow& row : rows) {
            for (auto [sex, s] : {std::pair{"men", &row.men}, std::pair{"women", &row.women},
                                  std::pair{"all", &row.all}}) {
                std::vector<kit::FigureValue> r{name, row.label, sex};
                for (kit::FigureValue& v : spread(*s)) r.push_back(std::move(v));
                out.row(std::move(r));
            }
        }
        // All five reasons are written for both tables, including the one that is 0 by its nature,
        // so the two have the same set of rows.
        for (auto [reason, count] : {std::pair{"no_birth_year", part->noBirthYear},
                                     std::pair{"no_later_year", part->noLaterYear},
                                     std::pair{"later_before_birth", part->laterBeforeBirth},
                                     std::pair{"later_after_death", part->laterAfterDeath},
                                     std::pair{"impossible_age", part->impossible}})
            out.row({name, "left out", reason, count, {}, {}, {}});
    }
}

}  // namespace kintaly::reports
