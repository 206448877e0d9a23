/*
 * Counts how old wives and husbands were at marriage and which of the two dates they have, then
 * shows the counts as a screen or writes them as data rows. Two readings share the drawing and row
 * code: the default one walks the family records and uses completed years between events, the
 * classic one walks person slots and subtracts the years in the date texts. Both fill a
 * MarriageFigures through SideCounts, and a MarriageNumbers value picks how the numbers are
 * printed. On the default screen a figure's number, set by its place in marriageFigures, leads
 * back to the persons it counts, so the counting and listing tests must stay in step.
 */
#include "reports/marriage_analysis.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/page_browser.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_data.hpp"
#include "model/person_table.hpp"
#include "model/spouse_index.hpp"
#include "reports/age_analysis.hpp"
#include "reports/life_events.hpp"
#include "text/number_format.hpp"

namespace kintaly::reports {

using namespace console;
using namespace text;
namespace colour = kit::colour;

namespace {

// Column k counts the ages a for which its test holds; tests are independent.
bool inAgeColumn(int k, double a) {
    // Both bounds are exclusive, so a whole age falls in exactly one column: 15 is below 16 and
    // lands in column 1, while 16 is above 15 and below 21 and lands in column 2. A fraction such
    // as 15.5 would pass both tests. Entry 0 is a filler that no age passes, and a negative age
    // passes column 1.
    static constexpr double lower[] = {0, -1e30, 15, 20, 25, 30, 40, 50, 60};
    static constexpr double upper[] = {0, 16, 21, 26, 31, 41, 51, 61, 1e30};
    return a > lower[k] && a < upper[k];
}

// A year as this report reads it: a date ending in "?" gives none.
double markedYear(std::string_view date) {
    // 0 stands for no year, which SideCounts::count recognises by testing for a year above 0.
    if (!date.empty() && date.back() == '?') return 0;
    return yearOfDate(date);
}

// One side of a MarriageFigures, held by reference: counting here changes the figures themselves,
// and a copy of this struct still adds to the same counters. The MarriageFigures must outlive it.
struct SideCounts {
    std::array<double, 9>& columns;
    double &both, &onlyBirth, &onlyMarriage, &neither, &beforeBirth;

    // The classic rule, on bare years. Birth 1900 and marriage 1890 give -10, which still counts,
    // in column 1. With a year missing the difference means nothing, but the other overload reads
    // the age only when both are present.
    void count(double birthYear, double marriageYear) {
        count(birthYear > 0, marriageYear > 0, marriageYear - birthYear, true);
    }
    // An age below 0 is left out of the columns unless the literal rules count it.
    void count(bool hasBirth, bool hasMarriage, double age, bool negativeAges) {
        if (hasBirth && hasMarriage) {
            // Counted before the age is looked at, so for whole ages both equals the sum of the
            // eight columns plus beforeBirth.
            ++both;
            if (age >= 0 || negativeAges) {
                for (int k = 8; k >= 1; --k)
                    if (inAgeColumn(k, age)) ++columns[static_cast<std::size_t>(k)];
            } else {
                ++beforeBirth;
            }
        } else if (hasBirth) {
            ++onlyBirth;
        } else if (hasMarriage) {
            ++onlyMarriage;
        } else {
            ++neither;
        }
    }
};

// The counts of wives and of husbands, into f.
std::pair<SideCounts, SideCounts> sidesOf(MarriageFigures& f) {
    // The members are filled by position and are nearly all plain double references, so a swapped
    // pair would compile and silently exchange two counts. Keep this order equal to the
    // declaration in SideCounts.
    return {SideCounts{f.wifeAgeColumn, f.womenBothCount, f.womenOnlyBirthCount,
                       f.womenOnlyMarriageCount, f.womenNeitherCount, f.wivesBeforeBirth},
            SideCounts{f.husbandAgeColumn, f.menBothCount, f.menOnlyBirthCount,
                       f.menOnlyMarriageCount, f.menNeitherCount, f.husbandsBeforeBirth}};
}

// "[483]", at least three digits wide.
std::string bracketed(long long n) {
    std::string text = rightAligned(std::to_string(n), 3);
    text.insert(text.begin(), '[');
    text.push_back(']');
    return text;
}

// A spouse's completed years at the marriage (one age for every screen); -1 for a marriage
// before the birth or a date without a year.
double ageAtMarriage(const model::PersonTable& t, std::uint32_t spouse,
                     const model::PersonTable::Family& family) {
    // yearsBetween gives no negative years, so -1 cannot be mistaken for a real age. A marriage in
    // the first year of life gives 0, which does count.
    std::optional<int> age = yearsBetween(birthEventOf(t, spouse), marriageEventOf(t, family));
    return age ? *age : -1;
}

double total(const std::array<double, 9>& columns) {
    double sum = 0;
    // Starts at 1 because entry 0 of the array is not a column.
    for (int k = 1; k <= 8; ++k) sum += columns[static_cast<std::size_t>(k)];
    return sum;
}

}  // namespace

// Goes by family, so a person married in three families is counted three times, with the age at
// each marriage.
MarriageFigures countMarriageAges(const model::PersonTable& t) {
    MarriageFigures f;
    // women and men refer into f, so the counting below fills the value that is returned.
    auto [women, men] = sidesOf(f);
    // Every family once: its wife and its husband, where the record names them.
    for (const model::PersonTable::Family& family : t.families) {
        const model::EventDate& m = family.marriage;
        for (auto [spouse, side] : {std::pair{family.wife, &women}, {family.husband, &men}}) {
            // 0 means the record names no such spouse. That side then gets no count at all, not
            // even under neither date, so the four date counts of a side can add up to less than
            // the number of families.
            if (spouse == 0) continue;
            const model::EventDate b = t.birthEvent(spouse);
            // With false, an age of -1 goes to the married-before-birth count and not into column
            // 1.
            side->count(b.hasYear(), m.hasYear(), ageAtMarriage(t, spouse, family), false);
        }
    }
    return f;
}

// Goes by person slot, not by family, and takes the marriage date from the slot itself but the
// birth dates from the slots of the wife and husband it refers to. Both sides are counted at each
// visited slot, so the four date counts of a side add up to the number of slots visited.
MarriageFigures countClassicMarriageAges(const model::PersonTable& t) {
    MarriageFigures f;
    auto [women, men] = sidesOf(f);
    long long visited = std::min(t.familyLinkCount, t.personTotal);
    for (long long slot = 1; slot <= visited; ++slot) {
        std::size_t s = static_cast<std::size_t>(slot);
        // Inside this loop the name hides the birthYearOf that life_events.hpp brings into the
        // namespace; this one takes a person reference and reads the classic date text.
        auto birthYearOf = [&](double reference) {
            return markedYear(
                t.classic.birthDate[static_cast<std::size_t>(model::spouseSlot(t, reference))]
                    .view());
        };
        double m = markedYear(t.classic.marriageDate[s].view());
        women.count(birthYearOf(t.classic.wifeId[s]), m);
        men.count(birthYearOf(t.classic.husbandId[s]), m);
    }
    return f;
}

double marriageCount(const model::PersonTable& t) {
    return static_cast<double>(t.families.size());
}
double classicMarriageCount(const model::PersonTable& t) {
    return static_cast<double>(t.familyLinkCount);
}

namespace {

// How a reading writes the report: its counts, the first column's label and the columns' sums.
struct MarriageNumbers {
    void (*count)(console::Screen&, double value, std::size_t width, Ending ending);
    std::string_view ageHeading;
    void (*sum)(console::Screen&, double sum);
};

// The first column counts 15 too; the first versions labelled it "< 15".
constexpr MarriageNumbers wholeNumbers{
    printCount, "0-15  16-20  21-25  26-30  31-40  41-50  51-60   61+",
    [](console::Screen& screen, double sum) {
        printText(screen, bracketed(static_cast<long long>(sum)), Ending::newline);
    }};
constexpr MarriageNumbers classicNumbers{
    printClassicCount, "< 15  16-20  21-25  26-30  31-40  41-50  51-60   61+",
    [](console::Screen& screen, double sum) { printUsing(screen, "[###]", sum, Ending::newline); }};

// Rows 8 to 12: the marriages and the age columns of wives and husbands.
void drawAgeColumns(console::Screen& screen, const model::PersonTable& t, double marriages,
                    const MarriageFigures& f, const MarriageNumbers& n) {
    kit::drawBanner(screen, kit::titleOf(t), "Marriage Analysis");
    setColor(screen, colour::lightBlue);
    locate(screen, 8, 5);
    printText(screen, "Total # of Marriages in file:      ", Ending::stay);
    printText(screen, "                ", Ending::stay);
    n.count(screen, marriages, 4, Ending::newline);

    setColor(screen, colour::green);
    locate(screen, 9, 25);
    printText(screen, "Marriage Age Analysis", Ending::newline);
    locate(screen, 10, 5);
    printText(screen, "Age:", Ending::newline);
    setColor(screen, colour::lightMagenta);
    locate(screen, 11, 3);
    printText(screen, "Female", Ending::newline);
    setColor(screen, colour::lightMagenta);
    locate(screen, 12, 3);
    printText(screen, "Male", Ending::newline);
    setColor(screen, colour::green);
    locate(screen, 10, 10);
    printText(screen, n.ageHeading, Ending::newline);
    for (int k = 1; k <= 8; ++k) {
        // Cells are seven columns apart: column 1 starts at 11 and column 8 at 60. A count of up
        // to three digits therefore leaves four blanks before the next cell. marriageFigures
        // repeats this formula and must change with it.
        locate(screen, 11, 7 * k + 4);
        setColor(screen, colour::lightMagenta);
        n.count(screen, f.wifeAgeColumn[static_cast<std::size_t>(k)], 3, Ending::newline);
        locate(screen, 12, 7 * k + 4);
        setColor(screen, colour::lightMagenta);
        n.count(screen, f.husbandAgeColumn[static_cast<std::size_t>(k)], 3, Ending::newline);
    }
    for (int row : {11, 12}) {
        // A blank between the cells whatever the counts.
        locate(screen, row, std::max(64, cursorColumn(screen) + 1));
        n.sum(screen, total(row == 11 ? f.wifeAgeColumn : f.husbandAgeColumn));
    }
}

// Rows 14 to 23: the wives and the husbands by the dates they have.
void drawDateBlocks(console::Screen& screen, const MarriageFigures& f, const MarriageNumbers& n) {
    struct CountLine {
        int row;
        std::string_view text;
        double value;
    };
    // Draws a heading and its lines, each line at the row it names. Counts start at column 50 and
    // are four wide, the same columns 50 to 53 that marriageFigures marks.
    auto block = [&screen, &n](int row, int c, std::string_view heading,
                               std::initializer_list<CountLine> lines) {
        setColor(screen, c);
        locate(screen, row, 5);
        printText(screen, heading, Ending::newline);
        for (const CountLine& line : lines) {
            locate(screen, line.row, 8);
            printText(screen, line.text, Ending::newline);
            locate(screen, line.row, 50);
            n.count(screen, line.value, 4, Ending::newline);
        }
    };
    block(14, colour::lightBlue, "Married Females Statistics:",
          {{15, "Women with both birth & marriage date:", f.womenBothCount},
           {16, "Women with only birth date:", f.womenOnlyBirthCount},
           {17, "Women with only marriage date:", f.womenOnlyMarriageCount},
           {18, "Women with neither date:", f.womenNeitherCount}});
    block(19, colour::yellow, "Married Males Statistics:",
          {{20, "Men with both birth & marriage date:", f.menBothCount},
           {21, "Men with only birth date:", f.menOnlyBirthCount},
           {22, "Men with only marriage date:", f.menOnlyMarriageCount},
           {23, "Men with neither date:", f.menNeitherCount}});
}

// Counts and draws from scratch, so it serves both for the first showing and as the redraw during
// browsing.
void drawMarriageAnalysis(console::Screen& screen, const model::PersonTable& t) {
    MarriageFigures f = countMarriageAges(t);
    drawAgeColumns(screen, t, marriageCount(t), f, wholeNumbers);
    // What the columns leave out of those with both dates, and why.
    setColor(screen, colour::cyan);
    locate(screen, 13, 5);
    auto whole = [](double v) { return std::to_string(static_cast<long long>(v)); };
    // Row 13 is the free row between the age columns and the date blocks. The two counts cannot be
    // negative, so a sum of 0 means both are 0.
    printText(screen,
              f.wivesBeforeBirth + f.husbandsBeforeBirth == 0
                  ? std::string("Every spouse with both dates is in the columns")
                  : "Left out of the columns, married before birth: " + whole(f.wivesBeforeBirth) +
                        " women, " + whole(f.husbandsBeforeBirth) + " men",
              Ending::newline);
    drawDateBlocks(screen, f, wholeNumbers);
}

// The figures that list persons: wives' columns, husbands' columns, then the eight date lines.
std::vector<kit::Spot> marriageFigures() {
    // The position in this list is the figure number: 0-7 wives' columns, 8-15 husbands' columns,
    // 16-19 the women's date lines, 20-23 the men's. personsOfMarriageFigure and the banner in
    // showMarriageAnalysis decode it by arithmetic, so a spot added or moved here has to be
    // matched there.
    std::vector<kit::Spot> spots;
    for (int row : {11, 12})
        for (int k = 1; k <= 8; ++k) spots.push_back({row, 1, 7 * k + 4, 7 * k + 9});
    for (int row : {15, 16, 17, 18, 20, 21, 22, 23}) spots.push_back({row, 1, 50, 53});
    return spots;
}

// Indexed by figure % 8, so entry 0 belongs to column 1 of the counts.
constexpr std::string_view ageLabels[8] = {"0-15",  "16-20", "21-25", "26-30",
                                           "31-40", "41-50", "51-60", "61+"};
// In the order of rows 15 to 18 and again 20 to 23, indexed by (figure - 16) % 4.
constexpr std::string_view dateLines[4] = {"with both birth & marriage date",
                                           "with only birth date", "with only marriage date",
                                           "with neither date"};

// The spouses a figure counts, a family at a time, by the same tests as countMarriageAges.
std::vector<long long> personsOfMarriageFigure(const model::PersonTable& t, int figure) {
    // Figure 10 is a husbands' figure with 10 % 8 + 1 = 3, ages 21-25. Figure 21 is also the
    // husbands', with line (21 - 16) % 4 = 1, birth date only.
    bool wives = figure < 8 || (figure >= 16 && figure < 20);
    std::vector<long long> slots;
    for (const model::PersonTable::Family& family : t.families) {
        std::uint32_t spouse = wives ? family.wife : family.husband;
        if (spouse == 0) continue;
        const model::EventDate b = t.birthEvent(spouse);
        const model::EventDate& m = family.marriage;
        bool in;
        if (figure < 16) {
            double age = ageAtMarriage(t, spouse, family);
            in = b.hasYear() && m.hasYear() && age >= 0 && inAgeColumn(figure % 8 + 1, age);
        } else {
            int line = (figure - 16) % 4;
            in = line == 0   ? b.hasYear() && m.hasYear()
                 : line == 1 ? b.hasYear() && !m.hasYear()
                 : line == 2 ? !b.hasYear() && m.hasYear()
                             : !b.hasYear() && !m.hasYear();
        }
        // A spouse is added once for each matching family, so a person can appear twice and the
        // list stays as long as the figure it explains.
        if (in) slots.push_back(spouse);
    }
    return slots;
}

}  // namespace

void showMarriageAnalysis(console::Screen& screen, const model::PersonTable& t,
                          const kit::RecordOpener& open) {
    drawMarriageAnalysis(screen, t);
    // Without an opener there is nothing to browse for, so the screen just waits at the prompt.
    if (!open) {
        kit::pagerPrompt(screen);
        return;
    }
    locate(screen, 24, 1);
    auto listPersons = [&](int figure) {
        bool wives = figure < 8 || (figure >= 16 && figure < 20);
        // Figure 10 gives "Husbands married at 21-25", figure 21 "Husbands with only birth date".
        // The date form needs the blank after the first word because dateLines entries begin
        // without one.
        std::string banner = figure < 16 ? std::string(wives ? "Wives" : "Husbands") +
                                               " married at " + std::string(ageLabels[figure % 8])
                                         : std::string(wives ? "Wives " : "Husbands ") +
                                               std::string(dateLines[(figure - 16) % 4]);
        showPersonsOf(screen, t, banner, personsOfMarriageFigure(t, figure), open);
    };
    kit::browseFigures(screen, marriageFigures(), listPersons,
                       [&] { drawMarriageAnalysis(screen, t); });
}

// Negative ages are in the first column in this reading, so it draws no line about spouses left
// out, and its figures cannot be opened.
void showClassicMarriageAnalysis(console::Screen& screen, const model::PersonTable& t) {
    MarriageFigures f = countClassicMarriageAges(t);
    drawAgeColumns(screen, t, classicMarriageCount(t), f, classicNumbers);
    drawDateBlocks(screen, f, classicNumbers);
    kit::pagerPrompt(screen);
}

namespace {

// The rows both readings give: the marriages, the age columns and their sums, the spouses by
// the dates they have.
void marriageRows(const MarriageFigures& f, double marriages, kit::FigureOut& out) {
    kit::figureRows(out, {{"marriages", kit::wholeFigure(marriages)}});
    const char* ages[] = {"0_15", "16_20", "21_25", "26_30", "31_40", "41_50", "51_60", "61_up"};
    // The pairs hold pointers to the two arrays, so the counts are read in place and not copied.
    for (auto [who, columns] :
         {std::pair{"wives", &f.wifeAgeColumn}, std::pair{"husbands", &f.husbandAgeColumn}}) {
        double sum = 0;
        for (std::size_t k = 1; k <= 8; ++k) {
            out.row({std::string(who) + "_age_" + ages[k - 1], kit::wholeFigure((*columns)[k])});
            sum += (*columns)[k];
        }
        // The sum of the eight columns, the number the screen shows in brackets. It can be smaller
        // than the both-dates row by those married before birth.
        out.row({std::string(who) + "_counted", kit::wholeFigure(sum)});
    }
    for (auto& [name, value] : std::initializer_list<std::pair<std::string, kit::FigureValue>>{
             {"women_both_dates", kit::wholeFigure(f.womenBothCount)},
             {"women_only_birth_date", kit::wholeFigure(f.womenOnlyBirthCount)},
             {"women_only_marriage_date", kit::wholeFigure(f.womenOnlyMarriageCount)},
             {"women_neither_date", kit::wholeFigure(f.womenNeitherCount)},
             {"men_both_dates", kit::wholeFigure(f.menBothCount)},
             {"men_only_birth_date", kit::wholeFigure(f.menOnlyBirthCount)},
             {"men_only_marriage_date", kit::wholeFigure(f.menOnlyMarriageCount)},
             {"men_neither_date", kit::wholeFigure(f.menNeitherCount)}})
        out.row({name, value});
}

}  // namespace

void marriageData(const model::PersonTable& t, kit::FigureOut& out) {
    MarriageFigures f = countMarriageAges(t);
    marriageRows(f, marriageCount(t), out);
    // Written only for the default reading: the classic one puts negative ages into the first
    // column, so these two counts would be 0 there.
    out.row({"women_married_before_birth", kit::wholeFigure(f.wivesBeforeBirth)});
    out.row({"men_married_before_birth", kit::wholeFigure(f.husbandsBeforeBirth)});
}

void classicMarriageData(const model::PersonTable& t, kit::FigureOut& out) {
    marriageRows(countClassicMarriageAges(t), classicMarriageCount(t), out);
}

}  // namespace kintaly::reports
