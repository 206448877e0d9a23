/*
 * Counts how long the persons of a table lived and shows the result as a screen or as named data
 * rows, in two readings. Both readings run through countSpans, which gets each person's dates and
 * span from a callback and sums them into AgeFigures: the default one takes completed years and
 * leaves out impossible ages, the classic one subtracts years. The drawing functions are shared
 * too, and an AgeNumbers table of functions decides how numbers are written. On the default screen
 * a figure can be opened to list its persons, which personsOfAgeFigure finds by testing the table
 * again, so its tests must stay in step with the counting.
 */
#include "reports/age_analysis.hpp"

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/page_browser.hpp"
#include "kit/screen_kit.hpp"
#include "model/ages.hpp"
#include "model/person_data.hpp"
#include "model/person_table.hpp"
#include "reports/check_days.hpp"
#include "reports/life_events.hpp"
#include "text/number_format.hpp"
#include "text/text_ops.hpp"

namespace kintaly::reports {

using namespace console;
using namespace text;
namespace colour = kit::colour;

namespace {

// Column k counts the spans s for which its test holds; tests are independent.
bool inSpanColumn(int k, double s) {
    // For whole years the columns do not overlap: column 2 takes more than 10 and less than 21, so
    // 11 to 20. A span of 10.5 would pass both columns 1 and 2. Column 1 has no lower limit and
    // takes negative numbers as well, so callers must first check that the span is not negative.
    switch (k) {
        case 1:
            return s < 11;
        case 10:
            return s > 90;
        default:
            return s > 10.0 * (k - 1) && s < 10.0 * k + 1;
    }
}

}  // namespace

// Works in single precision on purpose of its type: 1 of 4 gives 25, while 1 of 3 gives a value
// near 33.33 with a float's few digits. A whole of 0 gives 0 instead of a division by zero.
double percentOf(long long part, long long whole) {
    return whole > 0
               ? static_cast<double>(static_cast<float>(part) * 100.0f / static_cast<float>(whole))
               : 0;
}

namespace {

// Below zero, so it stays out of the columns, and different from -1, so countSpans can count it
// separately.
constexpr double impossibleSpan = -2;

// The spans of slots 1 to personTotal, each person's years from `yearsOf`.
template <class Years>
AgeFigures countSpans(const model::PersonTable& t, Years yearsOf) {
    AgeFigures f;
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::size_t s = static_cast<std::size_t>(slot);
        // Not initialised here: yearsOf must set both flags for each person, and the span whenever
        // both flags are true.
        bool hasBirth, hasDeath;
        double span;  // negative: death before birth
        yearsOf(s, hasBirth, hasDeath, span);
        if (hasBirth && hasDeath) {
            // Counted before the span is judged, so a person with a negative or impossible span is
            // among those with both dates but in no column. The default screen explains that
            // difference.
            ++f.bothDatesCount;
            // Keeps negative spans out of the columns, the sum, the longest and the shortest.
            // Column 1 would otherwise accept them.
            if (span >= 0) {
                for (int k = 10; k >= 1; --k)
                    if (inSpanColumn(k, span)) ++f.spanColumn[static_cast<std::size_t>(k)];
                if (span < f.shortestSpan) f.shortestSpan = span;
                if (span > f.longestSpan) f.longestSpan = span;
                f.spanSum += span;
                ++f.spanCount;
            } else if (span == impossibleSpan) {
                ++f.impossibleCount;
            }
        } else if (hasBirth) {
            ++f.onlyBirthCount;
        } else if (hasDeath) {
            ++f.onlyDeathCount;
        } else {
            ++f.neitherDateCount;
        }
    }
    // With no span counted, the shortest still holds its starting value, which is no result, so it
    // becomes 0.
    if (f.spanCount == 0) f.shortestSpan = 0;
    return f;
}

}  // namespace

namespace {

// The life span the default reading counts: the completed years from birth to death (one age
// for every screen); -1 for a death before the birth, impossibleSpan for an age at death the
// checks call impossible.
double spanOf(const model::PersonTable& t, std::size_t s) {
    // Expects a person with a year in both dates; the callers test that first.
    auto slot = static_cast<long long>(s);
    const model::Event *born = t.personEvent(t.birthDateAt, slot),
                       *died = t.personEvent(t.deathDateAt, slot);
    // Asked before the age is worked out, so an age the checks refuse does not reach the columns
    // as an ordinary span.
    if (impossibleAgeAtDeath(t, born, died, defaultCheckSettings())) return impossibleSpan;
    model::Age age = model::ageBetween(born, died);
    // An age that ageBetween cannot tell gives -1 too, so it is left out along with the negative
    // ones.
    return age.known && !age.negative ? static_cast<double>(age.years) : -1;
}

}  // namespace

// Counts by the default reading. A date counts as present when it has a year, and spanOf is called
// just for persons with both; the -1 for the others is not read by countSpans.
AgeFigures countLifeSpans(const model::PersonTable& t) {
    return countSpans(t, [&t](std::size_t s, bool& hasBirth, bool& hasDeath, double& span) {
        auto slot = static_cast<long long>(s);
        hasBirth = t.birthEvent(slot).hasYear();
        hasDeath = t.deathEvent(slot).hasYear();
        span = hasBirth && hasDeath ? spanOf(t, s) : -1;
    });
}

// Counts by the classic reading, from the classic date fields. The span is the plain difference of
// the years: born 1900 and died 1980 gives 80, even if death came before the birthday that year. A
// year of 0 or less means no date.
AgeFigures countClassicLifeSpans(const model::PersonTable& t) {
    return countSpans(t, [&t](std::size_t s, bool& hasBirth, bool& hasDeath, double& span) {
        double b = yearOfDate(t.classic.birthDate[s].view());
        double d = yearOfDate(t.classic.deathDate[s].view());
        hasBirth = b > 0;
        hasDeath = d > 0;
        span = d - b;
    });
}

namespace {

// How a report writes its numbers: counts and years in `width` columns, a share of all
// persons, the average span. The first versions' pictures, or every digit rounded once.
struct AgeNumbers {
    // Takes the ending as an argument, so that a share can follow on the same row; the other three
    // end the row themselves.
    void (*count)(console::Screen&, double value, std::size_t width, Ending ending);
    void (*percent)(console::Screen&, long long part, long long whole);
    void (*mean)(console::Screen&, const AgeFigures& f);
    // Gets the figures as well as the value, because a value of 0 alone does not tell whether a
    // span was counted.
    void (*span)(console::Screen&, const AgeFigures& f, double longestOrShortest);
};

// What a mean, longest or shortest of no life span shows: a dash, not a zero.
void printNone(console::Screen& screen, std::size_t width) {
    // The dash is outside ASCII, so it goes through the UTF-8 printing.
    printUtf8(screen, rightAligned("–", width), Ending::newline);
}

// The entries stand in the order of AgeNumbers: count, percent, mean, span. The lambdas capture
// nothing, which is what lets them become plain function pointers.
constexpr AgeNumbers wholeNumbers{
    printCount,
    [](console::Screen& screen, long long part, long long whole) {
        // Multiplying by 100 first keeps the division in whole numbers up to the rounding: 1 of 3
        // becomes 100 over 3 and shows as 33, set right in four columns before the sign.
        printText(screen, rightAligned(roundedText(100 * part, whole, 0), 4) + "%",
                  Ending::newline);
    },
    [](console::Screen& screen, const AgeFigures& f) {
        // Without this test the mean would be a division by zero.
        if (f.spanCount == 0) return printNone(screen, 5);
        // The spans summed in the default reading are completed years, so turning the sum into a
        // whole number loses nothing.
        printText(screen,
                  rightAligned(roundedText(static_cast<long long>(f.spanSum),
                                           static_cast<long long>(f.spanCount)),
                               5),
                  Ending::newline);
    },
    [](console::Screen& screen, const AgeFigures& f, double value) {
        if (f.spanCount == 0) return printNone(screen, 3);
        printCount(screen, value, 3, Ending::newline);
    }};
// The classic way writes the values through picture patterns and does not ask whether a span was
// counted, so it shows numbers where the default way shows a dash.
constexpr AgeNumbers classicNumbers{
    printClassicCount,
    [](console::Screen& screen, long long part, long long whole) {
        printUsing(screen, "  ##%", percentOf(part, whole), Ending::newline);
    },
    [](console::Screen& screen, const AgeFigures& f) {
        printUsing(screen, "###.#", f.averageSpan(), Ending::newline);
    },
    [](console::Screen& screen, const AgeFigures&, double value) {
        printClassicCount(screen, value, 3, Ending::newline);
    }};

// Sixteen blanks after a label of 33 characters that starts in column 5 put the number in column
// 54, the same column as in the date lines further down.
const std::string_view gap = "                ";

// Rows 8 to 10: the persons, men and women.
void drawTotals(console::Screen& screen, const model::PersonTable& t, const AgeNumbers& n) {
    setColor(screen, colour::lightBlue);
    locate(screen, 8, 5);
    printText(screen, "Total Individuals in file:       ", Ending::stay);
    printText(screen, gap, Ending::stay);
    n.count(screen, static_cast<double>(t.personTotal), 4, Ending::newline);
    locate(screen, 9, 5);
    printText(screen, "Total Males in file:             ", Ending::stay);
    printText(screen, gap, Ending::stay);
    // Stays on the row so that the share lands right behind the count.
    n.count(screen, static_cast<double>(t.maleCount), 4, Ending::stay);
    n.percent(screen, t.maleCount, t.personTotal);
    locate(screen, 10, 5);
    printText(screen, "Total Females in file:           ", Ending::stay);
    printText(screen, gap, Ending::stay);
    n.count(screen, static_cast<double>(t.femaleCount), 4, Ending::stay);
    n.percent(screen, t.femaleCount, t.personTotal);
}

// Rows 11 to 13: the span columns; gives the persons they count.
double drawSpanColumns(console::Screen& screen, const AgeFigures& f, const AgeNumbers& n) {
    setColor(screen, colour::green);
    locate(screen, 11, 25);
    printText(screen, "Life Span Analysis", Ending::newline);
    locate(screen, 12, 5);
    printText(screen, "Age:", Ending::newline);
    setColor(screen, colour::lightMagenta);
    locate(screen, 13, 3);
    printText(screen, "Total:", Ending::newline);
    setColor(screen, colour::green);
    locate(screen, 12, 10);
    printText(screen, "0-10  11-20  21-30  31-40  41-50  51-60  61-70  71-80  81-90   91+",
              Ending::newline);
    double inColumns = 0;
    for (int k = 1; k <= 10; ++k) {
        // Steps of 7 follow the heading's spacing: column 1 is written at 11, column 2 at 18 and
        // column 10 at 74. ageFigures works out its spots by the same formula, so the two must
        // change together.
        locate(screen, 13, 7 * k + 4);
        setColor(screen, colour::lightMagenta);
        double count = f.spanColumn[static_cast<std::size_t>(k)];
        n.count(screen, count, 3, Ending::newline);
        // The sum is handed back because the callers need it: the classic screen shows it as the
        // number with both dates, the default one subtracts it to find who was left out.
        inColumns += count;
    }
    return inColumns;
}

// Rows 15 to 21: the persons by the dates they have, then the average, longest and shortest
// span.
void drawDateLines(console::Screen& screen, const AgeFigures& f, const AgeNumbers& n,
                   double bothDates) {
    // The label comes in two parts that add up to 49 characters on each line, so that the values
    // line up in column 54.
    struct DateLine {
        int row;
        std::string_view first, second;
        double value;
    };
    // Rows 15 to 18 are also the spots of figures 10 to 13 in ageFigures, and their order is that
    // of dateLineLabels.
    const DateLine dateLines[] = {
        {15, "Total Individuals with both birth", " & death dates: ", bothDates},
        {16, "Total Individuals with only birth", " date:          ", f.onlyBirthCount},
        {17, "Total Individuals with only death", " date:          ", f.onlyDeathCount},
        {18, "Total Individuals with neither", " date:             ", f.neitherDateCount},
    };
    for (const DateLine& line : dateLines) {
        // No colour is set before these rows, so they take the one the caller left.
        locate(screen, line.row, 5);
        printText(screen, line.first, Ending::stay);
        printText(screen, line.second, Ending::stay);
        n.count(screen, line.value, 4, Ending::newline);
    }
    setColor(screen, colour::yellow);
    locate(screen, 19, 5);
    printText(screen, "Total Average Span: ", Ending::stay);
    n.mean(screen, f);
    locate(screen, 20, 5);
    printText(screen, "Longest Life Span:  ", Ending::stay);
    n.span(screen, f, f.longestSpan);
    locate(screen, 21, 5);
    printText(screen, "Shortest Life Span: ", Ending::stay);
    n.span(screen, f, f.shortestSpan);
}

// Draws the whole screen from figures already counted, so it can be called again after a list of
// persons without going through the table a second time.
void drawAgeAnalysis(console::Screen& screen, const model::PersonTable& t, const AgeFigures& f) {
    kit::drawBanner(screen, kit::titleOf(t), "Age Analysis");
    drawTotals(screen, t, wholeNumbers);
    // So that men, women and the rest add up to every person.
    locate(screen, 8, 61);
    printText(screen,
              "Unknown sex: " +
                  std::to_string(t.personTotal - t.maleCount - t.femaleCount - t.otherSexCount),
              Ending::newline);
    if (t.otherSexCount > 0) {  // SEX X: a sex of its own
        locate(screen, 9, 61);
        printText(screen, "Other sex: " + std::to_string(t.otherSexCount), Ending::newline);
    }
    // What the columns leave out of those with both dates, and why.
    auto inColumns = static_cast<long long>(drawSpanColumns(screen, f, wholeNumbers));
    auto both = static_cast<long long>(f.bothDatesCount);
    setColor(screen, colour::cyan);
    locate(screen, 14, 5);
    auto impossible = static_cast<long long>(f.impossibleCount);
    // What is left once the columns and the impossible ages are taken from those with both dates:
    // 200 with both, 190 in the columns and 3 impossible leave 7.
    long long before = both - inColumns - impossible;
    // The reasons in the words that fit the row: 75 columns from column 5.
    auto line = [&](std::string_view beforeWords, std::string_view impossibleWords) {
        std::string reasons;
        // A reason with a count of 0 is left out, and the comma comes in when both are there.
        if (before > 0) reasons = std::to_string(before) + std::string(beforeWords);
        if (impossible > 0)
            reasons += (reasons.empty() ? "" : ", ") + std::to_string(impossible) +
                       std::string(impossibleWords);
        return "In the columns: " + std::to_string(inColumns) + " of " + std::to_string(both) +
               "; left out: " + reasons;
    };
    std::string text =
        line(" with death before birth", impossible == 1 ? " age the checks call impossible"
                                                         : " ages the checks call impossible");
    // Two shorter wordings are tried in turn. With 190 of 200 in the columns, 7 before birth and 3
    // impossible, the first text has 98 characters and the second 82, so the last one is used,
    // with 65.
    if (text.size() > 75)
        text = line(" with death before birth",
                    impossible == 1 ? " impossible age" : " impossible ages");
    if (text.size() > 75) text = line(" dying first", " impossible");
    printText(screen,
              inColumns == both ? "In the columns: all " + std::to_string(both) + " with both dates"
                                : text,
              Ending::newline);
    // Set for the rows of drawDateLines, which would otherwise come out in the cyan of the line
    // above.
    setColor(screen, colour::lightMagenta);
    drawDateLines(screen, f, wholeNumbers, f.bothDatesCount);
    setColor(screen, colour::cyan);
    // Written beside the longest and shortest spans, which are already drawn on rows 20 and 21
    // from column 5.
    locate(screen, 20, 32);
    printText(screen, "Ages: completed years from birth to death;", Ending::stay);
    locate(screen, 21, 32);
    printText(screen, "dates of a year only give the years between.", Ending::stay);
    setColor(screen, colour::yellow);
    if (t.keptPrivate) {  // their dates are gone, so they are among "neither date"
        setColor(screen, colour::cyan);
        locate(screen, 22, 5);
        printText(screen,
                  "Kept private: " + std::to_string(t.privateCount) +
                      " (living, unknown, RESN), counted with neither date",
                  Ending::newline);
        // Puts back the yellow set before the private line, so that the screen is left in the same
        // colour with or without it.
        setColor(screen, colour::yellow);
    }
    printText(screen, "", Ending::newline);
}

// The classic screen has no line for those left out. It gives the sum of the columns as the number
// with both dates, so the columns have to be drawn first.
void drawClassicAgeAnalysis(console::Screen& screen, const model::PersonTable& t,
                            const AgeFigures& f) {
    kit::drawBanner(screen, kit::titleOf(t), "Age Analysis");
    drawTotals(screen, t, classicNumbers);
    double inColumns = drawSpanColumns(screen, f, classicNumbers);
    drawDateLines(screen, f, classicNumbers, inColumns);
    printText(screen, "", Ending::newline);
}

// The figures of the report that list persons: the ten span columns, then the four date lines.
constexpr std::string_view spanLabels[10] = {"0-10",  "11-20", "21-30", "31-40", "41-50",
                                             "51-60", "61-70", "71-80", "81-90", "91+"};
// For figures 10 to 13, so the index is the figure's number less 10.
constexpr std::string_view dateLineLabels[4] = {"with both birth & death dates",
                                                "with only a birth date", "with only a death date",
                                                "with neither date"};

// The place of a spot in this list is its figure number: 0 to 9 are the span columns, 10 to 13 the
// date lines. personsOfAgeFigure and the banners of showAgeAnalysis rely on that order.
std::vector<kit::Spot> ageFigures() {
    std::vector<kit::Spot> spots;
    // Starts where drawSpanColumns writes the count and ends just before the next one: 11 to 16
    // for the first column, 18 to 23 for the second.
    for (int k = 1; k <= 10; ++k) spots.push_back({13, 1, 7 * k + 4, 7 * k + 9});
    // Columns 54 to 57 are the four that the counts of the date lines take up.
    for (int row = 15; row <= 18; ++row) spots.push_back({row, 1, 54, 57});
    return spots;
}

// The persons a figure counts, by the same tests as countLifeSpans (default reading).
std::vector<long long> personsOfAgeFigure(const model::PersonTable& t, int figure) {
    std::vector<long long> slots;
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::size_t s = static_cast<std::size_t>(slot);
        bool hasBirth = t.birthEvent(slot).hasYear(), hasDeath = t.deathEvent(slot).hasYear();
        double span = hasBirth && hasDeath ? spanOf(t, s) : -1;
        // Figures start at 0 and columns at 1, so figure 2 asks for column 3, spans of 21 to 30.
        // The span is tested for being negative first, since column 1 would take in -1 and
        // impossibleSpan. Figure 10 lists those left out of the columns as well, to agree with
        // bothDatesCount.
        bool in = figure < 10 ? hasBirth && hasDeath && span >= 0 && inSpanColumn(figure + 1, span)
                  : figure == 10 ? hasBirth && hasDeath
                  : figure == 11 ? hasBirth && !hasDeath
                  : figure == 12 ? !hasBirth && hasDeath
                                 : !hasBirth && !hasDeath;
        if (in) slots.push_back(slot);
    }
    return slots;
}

}  // namespace

void showAgeAnalysis(console::Screen& screen, const model::PersonTable& t,
                     const kit::RecordOpener& open) {
    // Drawn before the counting, so the screen shows something while the table is gone through.
    kit::drawBanner(screen, kit::titleOf(t), "Age Analysis");
    locate(screen, 8, 5);
    printText(screen, "Examining....", Ending::newline);
    AgeFigures f = countLifeSpans(t);
    drawAgeAnalysis(screen, t, f);
    // Without an opener a person cannot be opened from a list, so the screen just waits at the
    // prompt.
    if (!open) {
        kit::pagerPrompt(screen);
        return;
    }
    // Both callbacks hold f and the table by reference, so they are good only until this function
    // returns. The first shows the persons behind the chosen figure, the second draws the analysis
    // again from the same figures.
    kit::browseFigures(
        screen, ageFigures(),
        [&](int figure) {
            std::string banner = figure < 10
                                     ? "Life span " + std::string(spanLabels[figure])
                                     : "Persons " + std::string(dateLineLabels[figure - 10]);
            showPersonsOf(screen, t, banner, personsOfAgeFigure(t, figure), open);
        },
        [&] { drawAgeAnalysis(screen, t, f); });
}

// Shows the classic reading and then waits at the prompt; its figures cannot be opened.
void showClassicAgeAnalysis(console::Screen& screen, const model::PersonTable& t) {
    kit::drawBanner(screen, kit::titleOf(t), "Age Analysis");
    locate(screen, 8, 5);
    printText(screen, "Examining....", Ending::newline);
    drawClassicAgeAnalysis(screen, t, countClassicLifeSpans(t));
    kit::pagerPrompt(screen);
}

namespace {

// Parts of the row names in the data, with underscores where the screen has dashes. They stand in
// the order of the columns, so column k is at k - 1.
const char* const spanNames[] = {"0_10",  "11_20", "21_30", "31_40", "41_50",
                                 "51_60", "61_70", "71_80", "81_90", "91_up"};

// The rows both readings give: the persons and their shares, the span columns, the persons by
// the dates they have and the spans.
void ageRows(const model::PersonTable& t, const AgeFigures& f, kit::FigureOut& out,
             kit::FigureValue (*percent)(long long part, long long whole), double bothDates,
             kit::FigureValue averageSpan) {
    // The share is worked out by the function passed in, as the two readings round differently. It
    // is a plain function pointer, so the lambdas given for it must capture nothing.
    kit::figureRows(out, {
                             {"persons", t.personTotal},
                             {"males", t.maleCount},
                             {"males_percent", percent(t.maleCount, t.personTotal)},
                             {"females", t.femaleCount},
                             {"females_percent", percent(t.femaleCount, t.personTotal)},
                             {"other_sex", t.otherSexCount},
                         });
    for (std::size_t k = 1; k <= 10; ++k)
        out.row({std::string("span_") + spanNames[k - 1], kit::wholeFigure(f.spanColumn[k])});
    // The number with both dates and the average come ready from the caller, because the readings
    // differ in them; the longest and shortest span are written the same way for both.
    for (auto& [name, value] : std::initializer_list<std::pair<std::string, kit::FigureValue>>{
             {"both_dates", kit::wholeFigure(bothDates)},
             {"only_birth_date", kit::wholeFigure(f.onlyBirthCount)},
             {"only_death_date", kit::wholeFigure(f.onlyDeathCount)},
             {"neither_date", kit::wholeFigure(f.neitherDateCount)},
             {"average_span", averageSpan},
             {"longest_span", kit::shownFigure("###", f.longestSpan)},
             {"shortest_span", kit::shownFigure("###", f.shortestSpan)}})
        out.row({name, value});
}

// The same sum that drawSpanColumns returns, for the data, where nothing is drawn.
double inColumns(const AgeFigures& f) {
    double n = 0;
    for (std::size_t k = 1; k <= 10; ++k) n += f.spanColumn[k];
    return n;
}

}  // namespace

void ageData(const model::PersonTable& t, kit::FigureOut& out) {
    AgeFigures f = countLifeSpans(t);
    auto percent = [](long long part, long long whole) -> kit::FigureValue {
        // The rounding gives a text, which is read back so that the row holds a whole number: 1 of
        // 3 becomes 33.
        return std::stoll(text::roundedText(100 * part, whole, 0));
    };
    // Here the number with both dates includes persons whose span is in no column, as on the
    // default screen.
    ageRows(t, f, out, percent, f.bothDatesCount,
            kit::decimalFigure(text::roundedText(static_cast<long long>(f.spanSum),
                                                 static_cast<long long>(f.spanCount))));
    out.row({"unknown_sex", t.personTotal - t.maleCount - t.femaleCount});
    out.row({"left_out_death_before_birth", kit::wholeFigure(f.bothDatesCount - inColumns(f))});
}

// Gives the rows of the classic reading. As on its screen, the number with both dates is the sum
// of the columns, and the average and the shares are written through picture patterns.
void classicAgeData(const model::PersonTable& t, kit::FigureOut& out) {
    AgeFigures f = countClassicLifeSpans(t);
    auto percent = [](long long part, long long whole) -> kit::FigureValue {
        return kit::shownFigure("###", percentOf(part, whole));
    };
    ageRows(t, f, out, percent, inColumns(f), kit::shownFigure("###.#", f.averageSpan()));
}

}  // namespace kintaly::reports
