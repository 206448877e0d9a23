#include "reports/century_table.hpp"

#include <map>

#include "console/cell_screen.hpp"
#include "screen/paged_lines.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;

namespace {

// Years before Christ come as astronomical years (1 BC is 0), so the key of 100 to 1 BC is -1.
int centuryKey(int year) {
    return year >= 1 ? year / 100 : -((-year) / 100) - 1;
}

std::string labelOf(int key) {
    if (key >= 0)
        return std::to_string(key == 0 ? 1 : key * 100) + "-" + std::to_string(key * 100 + 99);
    return std::to_string(-key * 100) + "-" + std::to_string((-key - 1) * 100 + 1) + " BC";
}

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
template <typename LaterYear>
CenturyTable tableOf(const loader::PersonTable& t, LaterYear laterYear) {
    CenturyTable table;
    std::map<int, Values> byCentury;
    Values whole;
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::optional<std::optional<int>> later = laterYear(slot);
        if (!later) continue;  // not one the table is about (a person never married)
        std::optional<int> birth = birthYearOf(t, slot);
        if (!birth) {
            ++table.noBirthYear;
        } else if (!*later) {
            ++table.noLaterYear;
        } else if (**later < *birth) {
            ++table.laterBeforeBirth;
        } else {
            char sex = t.sex[static_cast<std::size_t>(slot)].view() == "M"   ? 'M'
                       : t.sex[static_cast<std::size_t>(slot)].view() == "F" ? 'F'
                                                                             : ' ';
            byCentury[centuryKey(*birth)].add(sex, **later - *birth);
            whole.add(sex, **later - *birth);
        }
    }
    for (const auto& [key, values] : byCentury) table.rows.push_back(values.row(labelOf(key)));
    table.whole = whole.row("All");
    return table;
}

std::string groupText(const Spread& s) {
    if (s.n == 0) return rightAligned("0", 6);
    return rightAligned(std::to_string(s.n), 6) + rightAligned(oneDecimal(s.mean), 6) +
           rightAligned(oneDecimal(s.median), 6) + rightAligned(std::to_string(s.largest), 4);
}

constexpr int groupColumns[] = {13, 35, 57};

kit::ScreenLine rowLine(const CenturyRow& row, int labelColour) {
    return {{2, labelColour, row.label},
            {groupColumns[0], colour::lightGreen, groupText(row.men)},
            {groupColumns[1], colour::lightGreen, groupText(row.women)},
            {groupColumns[2], colour::lightGreen, groupText(row.all)}};
}

void addTable(std::vector<kit::ScreenLine>& lines, std::string_view title,
              const CenturyTable& table, std::vector<LeftOut> leftOut) {
    lines.push_back({{2, colour::lightBlue, std::string(title)}});
    for (const CenturyRow& row : table.rows) lines.push_back(rowLine(row, colour::yellow));
    lines.push_back(rowLine(table.whole, colour::lightMagenta));
    for (const std::string& text : restsOnLines(table.whole.all.n, leftOut, 76))
        lines.push_back({{4, colour::cyan, text}});
}

}  // namespace

std::string centuryOf(int year) {
    return labelOf(centuryKey(year));
}

CenturyFigures countByCentury(const loader::PersonTable& t) {
    std::vector<FirstMarriage> first = firstMarriagesOf(t);
    return {tableOf(t,
                    [&t](long long slot) -> std::optional<std::optional<int>> {
                        return deathYearOf(t, slot);
                    }),
            tableOf(t, [&first](long long slot) -> std::optional<std::optional<int>> {
                const FirstMarriage& m = first[static_cast<std::size_t>(slot)];
                if (!m.married) return std::nullopt;
                return m.year;
            })};
}

void showCenturyTable(console::Screen& screen, const loader::PersonTable& t,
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
    addTable(lines, "Life span in years (death or burial year less birth year)", f.lifeSpan,
             {{f.lifeSpan.noBirthYear, "without a birth year"},
              {f.lifeSpan.noLaterYear, "without a death or burial year"},
              {f.lifeSpan.laterBeforeBirth, "with death before birth"}});
    lines.push_back({});
    addTable(lines, "Age at first marriage (married persons)", f.firstMarriage,
             {{f.firstMarriage.noBirthYear, "without a birth year"},
              {f.firstMarriage.noLaterYear, "without a marriage year"},
              {f.firstMarriage.laterBeforeBirth, "with marriage before birth"}});
    kit::showPagedLines(screen, loader::titleOf(t), "Life Span and Marriage Age by Century",
                        headings, lines, open);
}

}  // namespace kintaly::reports
