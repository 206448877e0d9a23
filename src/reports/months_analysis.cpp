/*
 * Counts births, marriages and deaths by calendar month and gives the result as three blocks on a
 * screen or as twelve data rows. The default reading uses the months already found in the table's
 * dates, while the classic one searches the date texts for month abbreviations. examine and
 * monthRows take the counting function as a parameter, so both readings go through them. On the
 * default screen, figures are numbered 0 to 35 by block and month, and personsOfMonthFigure turns
 * such a number back into persons.
 */
#include "reports/months_analysis.hpp"

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/page_browser.hpp"
#include "kit/paged_lines.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_data.hpp"
#include "model/person_table.hpp"
#include "reports/life_events.hpp"
#include "text/number_format.hpp"
#include "text/text_ops.hpp"

namespace kintaly::reports {

using namespace console;
using namespace text;
namespace colour = kit::colour;

namespace {

// In capitals because countClassicMonths compares them with an upper-cased date; the screens print
// them too.
constexpr std::string_view monthAbbreviations[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string_view dateOf(const model::PersonTable& t, DateColumn column, std::size_t s) {
    switch (column) {
        case DateColumn::birth:
            return t.classic.birthDate[s].view();
        case DateColumn::marriage:
            return t.classic.marriageDate[s].view();
        case DateColumn::death:
            return t.classic.deathDate[s].view();
    }
    // Reached only for a value outside the three columns; it gives an empty date, in which no
    // month is found.
    return {};
}

// Where the default reading's month cell m begins: six columns each, the count right-aligned.
int monthColumn(int m) {
    // January's cell takes columns 8 to 13 and December's 74 to 79, so twelve cells of six fit a
    // screen 80 columns wide.
    return 6 * m + 2;
}

}  // namespace

MonthCounts countMonths(const model::PersonTable& t, DateColumn column) {
    // The braces set the counts to 0, which the increments below depend on.
    MonthCounts monthCount{};
    // The month of each date as read, once; marriages once per family.
    if (column == DateColumn::marriage) {
        // The month is the index itself. A marriage without a month lands in entry 0, which is
        // cleared at the end so that it does not reach a caller.
        for (const model::PersonTable::Family& f : t.families) ++monthCount[f.marriage.month];
    } else {
        const auto& dates = column == DateColumn::birth ? t.birthDateAt : t.deathDateAt;
        for (long long slot = 1; slot <= t.personTotal; ++slot)
            ++monthCount[t.reportedDate(dates, slot).month];
    }
    monthCount[0] = 0;  // dates without a month
    return monthCount;
}

MonthCounts countClassicMonths(const model::PersonTable& t, DateColumn column) {
    MonthCounts monthCount{};
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::string date = upperCase(dateOf(t, column, static_cast<std::size_t>(slot)));
        // The search does not stop at the first hit, so a text holding two abbreviations, such as
        // a range of dates, adds to two months. A hit at position 0 or 1 does not count, which
        // leaves out a text without an abbreviation.
        for (std::size_t m = 0; m < 12; ++m)
            if (positionOf(date, monthAbbreviations[m]) >= 2) ++monthCount[m + 1];
    }
    return monthCount;
}

// Takes four rows: title, month names, counts, total. With a title on row 7 the counts are on row
// 9; showMonthsAnalysis lists 9, 14 and 19 as the rows to choose from, so the two must change
// together.
void drawDistribution(console::Screen& screen, const MonthCounts& monthCount,
                      std::string_view title, int blockColour, int titleRow) {
    setColor(screen, blockColour);
    locate(screen, titleRow, 25);
    printText(screen, title, Ending::newline);
    // Each count whole, right under its month, with a blank between the cells.
    kit::ScreenLine header{{2, blockColour, "MONTH"}}, counts{{2, colour::lightMagenta, "Total:"}};
    long long total = 0;
    for (int m = 1; m <= 12; ++m) {
        auto count = static_cast<long long>(monthCount[static_cast<std::size_t>(m)]);
        // Name and count share one column and one width, which keeps their right edges in line.
        header.push_back(
            {monthColumn(m), blockColour, rightAligned(std::string(monthAbbreviations[m - 1]), 6)});
        counts.push_back(
            {monthColumn(m), colour::lightMagenta, rightAligned(std::to_string(count), 6)});
        total += count;
    }
    kit::drawLine(screen, titleRow + 1, header);
    kit::drawLine(screen, titleRow + 2, counts);
    setColor(screen, blockColour);
    locate(screen, titleRow + 3, 1);
    printText(screen, " Total With Month Specified: " + std::to_string(total), Ending::newline);
}

void drawClassicDistribution(console::Screen& screen, const MonthCounts& monthCount,
                             std::string_view title, int blockColour, int titleRow,
                             int labelColumn) {
    setColor(screen, blockColour);
    locate(screen, titleRow, 25);
    printText(screen, title, Ending::newline);
    locate(screen, titleRow + 1, labelColumn);
    printText(screen, "MONTH", Ending::newline);
    setColor(screen, colour::lightMagenta);
    locate(screen, titleRow + 2, 2);
    printText(screen, "Total:", Ending::newline);
    setColor(screen, blockColour);
    locate(screen, titleRow + 1, 10);
    printText(screen, "JAN  FEB   MAR   APR   MAY   JUN   JUL   AUG   SEP   OCT   NOV   DEC",
              Ending::newline);
    double total = 0;
    for (int m = 1; m <= 12; ++m) {
        // The count cells start at 6 * m + 3, so at 9 for January and 15 for February. They have a
        // formula of their own and do not follow monthColumn.
        locate(screen, titleRow + 2, 6 * m + 3);
        setColor(screen, colour::lightMagenta);
        double count = monthCount[static_cast<std::size_t>(m)];
        printUsing(screen, "###", count, Ending::newline);
        total += count;
    }
    // No locate is needed: the newline after December's count has already moved the cursor to the
    // row below.
    printText(screen, " Total With Month Specified: ", Ending::stay);
    printUsing(screen, "###", total, Ending::newline);
}

namespace {

constexpr std::string_view monthNames[12] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};

// The persons of a month's figure: 0-11 births, 12-23 marriages (both spouses of each family),
// 24-35 deaths, by the same tests as countMonths.
std::vector<long long> personsOfMonthFigure(const model::PersonTable& t, int figure) {
    // Figure 17 is in block 17 / 12 = 1, marriages, with month 17 % 12 + 1 = 6, June. Figure 30 is
    // in block 2, deaths, with month 7, July.
    auto month = static_cast<std::uint8_t>(figure % 12 + 1);
    std::vector<long long> slots;
    if (figure / 12 == 1) {
        // Both spouses are listed though the family counts once, so a figure of 5 can list up to
        // ten persons. Someone with two marriages in that month, in whatever years, appears twice.
        for (const model::PersonTable::Family& f : t.families)
            if (f.marriage.month == month)
                for (std::uint32_t spouse : {f.husband, f.wife})
                    if (spouse != 0) slots.push_back(spouse);
        return slots;
    }
    const auto& dates = figure < 12 ? t.birthDateAt : t.deathDateAt;
    for (long long slot = 1; slot <= t.personTotal; ++slot)
        if (t.reportedDate(dates, slot).month == month) slots.push_back(slot);
    return slots;
}

}  // namespace

namespace {

struct Distributions {
    MonthCounts births, marriages, deaths;
};

// The three counts, "Examining...." shown meanwhile.
Distributions examine(console::Screen& screen, const model::PersonTable& t,
                      MonthCounts (*count)(const model::PersonTable&, DateColumn)) {
    kit::drawBanner(screen, kit::titleOf(t), "Months Analysis");
    locate(screen, 8, 5);
    printText(screen, "Examining....", Ending::newline);
    // The order is that of the members, births, marriages, deaths; they share one type, so a
    // mix-up would compile.
    Distributions d{count(t, DateColumn::birth), count(t, DateColumn::marriage),
                    count(t, DateColumn::death)};
    // The notice is wiped before the blocks are drawn, because row 8 also holds the month names of
    // the first block, whose title is on row 7.
    locate(screen, 8, 5);
    printText(screen, std::string(25, ' '), Ending::newline);
    return d;
}

}  // namespace

void showMonthsAnalysis(console::Screen& screen, const model::PersonTable& t,
                        const kit::RecordOpener& open) {
    // Counted once and kept for the whole browse, so a redraw does not go through the table again.
    Distributions d = examine(screen, t, countMonths);
    auto draw = [&] {
        drawDistribution(screen, d.births, "Birthday Distribution", colour::green, 7);
        drawDistribution(screen, d.marriages, "Marriage Distribution", colour::lightBlue, 12);
        drawDistribution(screen, d.deaths, "Death Distribution", colour::cyan, 17);
    };
    draw();
    if (!open) {
        kit::pagerPrompt(screen);
        return;
    }
    // Pushed block by block, twelve months each, which gives the numbers personsOfMonthFigure
    // expects: row 9 holds 0-11, row 14 holds 12-23 and row 19 holds 24-35. A spot is as wide as a
    // month cell, six columns.
    std::vector<kit::Spot> figures;
    for (int row : {9, 14, 19})
        for (int m = 1; m <= 12; ++m)
            figures.push_back({row, 1, monthColumn(m), monthColumn(m) + 5});
    kit::browseFigures(
        screen, figures,
        [&](int figure) {
            const char* what[] = {"Births in ", "Marriages in ", "Deaths in "};
            showPersonsOf(screen, t, what[figure / 12] + std::string(monthNames[figure % 12]),
                          personsOfMonthFigure(t, figure), open);
        },
        [&] {
            // The first drawing had its banner from examine, so the redraw has to supply it before
            // the blocks.
            kit::drawBanner(screen, kit::titleOf(t), "Months Analysis");
            draw();
        });
}

void showClassicMonthsAnalysis(console::Screen& screen, const model::PersonTable& t) {
    // The names bind to the members of Distributions by position, so reordering that struct would
    // change which block gets which counts.
    auto [births, marriages, deaths] = examine(screen, t, countClassicMonths);
    drawClassicDistribution(screen, births, "Birthday Distribution", colour::green, 7, 2);
    drawClassicDistribution(screen, marriages, "Marriage Distribution", colour::lightBlue, 12, 2);
    drawClassicDistribution(screen, deaths, "Death Distribution", colour::cyan, 17, 3);
    kit::pagerPrompt(screen);
}

namespace {

// Writes twelve rows even when a month has no events, with the cells in the order of the column
// names. Entry 0 of the counts is skipped.
void monthRows(MonthCounts (*count)(const model::PersonTable&, DateColumn),
               const model::PersonTable& t, kit::FigureOut& out) {
    MonthCounts births = count(t, DateColumn::birth);
    MonthCounts marriages = count(t, DateColumn::marriage);
    MonthCounts deaths = count(t, DateColumn::death);
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    out.columns({"month", "name", "births", "marriages", "deaths"});
    for (std::size_t m = 1; m <= 12; ++m)
        out.row({static_cast<long long>(m), names[m - 1], kit::wholeFigure(births[m]),
                 kit::wholeFigure(marriages[m]), kit::wholeFigure(deaths[m])});
}

}  // namespace

void monthData(const model::PersonTable& t, kit::FigureOut& out) {
    monthRows(countMonths, t, out);
}
void classicMonthData(const model::PersonTable& t, kit::FigureOut& out) {
    monthRows(countClassicMonths, t, out);
}

}  // namespace kintaly::reports
