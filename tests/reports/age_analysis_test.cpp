/*
 * Checks the age report in its two readings: the classic one, which takes a year from the last
 * four characters of a date, and the default one, which reads dates by a grammar and counts
 * completed years. The tests build a small GEDCOM text or open a sample, load it into the
 * fixture's table, queue the keys and then run the report. Keys must be queued before the run,
 * which takes them as its input, and the screens in waits() are read after it. The classic figures
 * are also tested without a screen, through countClassicLifeSpans.
 */
#include "reports/age_analysis.hpp"

#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "console/screen_text.hpp"
#include "gedcom_builder.hpp"
#include "model/ages.hpp"
#include "model/person_table.hpp"
#include "screen_test_support.hpp"

namespace kintaly::reports {
namespace {

using testing::PersonLines;
using AgeAnalysisTest = testing::ScreenTest;

// The number is read from the start of the last four characters, after blanks, and ends at the
// first character that is no digit. So " 1880?" leaves "880?" and gives 880, " 10 FEB 1799/00"
// leaves "9/00" and gives 9, and " 4 JUL 76" leaves "L 76", which starts with a letter and gives
// 0. A date shorter than four characters is read whole: " 76" gives 76.
TEST(YearOfDate, ReadsTheLastFourCharacters) {
    struct Case {
        const char* date;
        double year;
    } cases[] = {
        {" 12 JAN 1900", 1900},
        {" JAN 1900", 1900},
        {" 1900", 1900},
        {" AFT 1900", 1900},
        {" ABT 1900", 1900},
        {" 4 JUL 76", 0},
        {" 10 FEB 1799/00", 9},
        {" 1880?", 880},
        {" BET 1 JAN 1900 ", 900},
        {"", 0},
        {" 76", 76},
        {" 1900 B.C.", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(yearOfDate(c.date), c.year) << c.date;
}

// Turns pairs of birth and death dates straight into classic figures, so the counting can be
// tested apart from the drawing.
class AgeFiguresTest : public testing::ScreenTest {
  protected:
    // Each call loads a new file over the last one, so figures do not add up between calls. An
    // empty string stands for a date not given.
    AgeFigures figures(const std::vector<std::pair<std::string, std::string>>& lives) {
        std::vector<PersonLines> p;
        for (std::size_t i = 0; i < lives.size(); ++i)
            p.push_back({"I" + std::to_string(i + 1),
                         "",
                         "M",
                         lives[i].first,
                         "",
                         lives[i].second,
                         "",
                         {}});
        load(testing::gedcomOf(p));
        return countClassicLifeSpans(table());
    }
};

// Column 1 holds spans of 0 to 10 years, column k from 2 to 9 those of 10k-9 to 10k, and column 10
// those of 91 and more. The cases sit on the edges: 20 years is in column 2 and 21 in column 3, 90
// in column 9 and 91 in column 10. "1880?" reads as 880, so a death in 1930 gives 1050 years and
// column 10. A year read as 0 counts as no date: "4 JUL 76" to 1900 is in no column, not a span of
// 1900 years.
TEST_F(AgeFiguresTest, CountsEachSpanInItsColumn) {
    struct Case {
        const char* birth;
        const char* death;
        int column;  // 0: in no column
    } cases[] = {
        {"1 JAN 1900", "31 DEC 1910", 1},
        {"1900", "1911", 2},
        {"1900", "1920", 2},
        {"1900", "1921", 3},
        {"1900", "1990", 9},
        {"1900", "1991", 10},
        {"1900", "1901", 1},
        {"1900", "1900", 1},
        {"1880?", "1930", 10},
        {"1900", "1899", 0},
        {"4 JUL 76", "1900", 0},
        {"1900", "", 0},
    };
    for (const Case& c : cases) {
        AgeFigures f = figures({{c.birth, c.death}});
        // All ten columns are compared, so a span counted twice or in a second column fails too;
        // for a case with column 0 all ten must be 0.
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(f.spanColumn[static_cast<std::size_t>(k)], k == c.column ? 1 : 0)
                << c.birth << "-" << c.death << " k=" << k;
    }
    // Two persons have a usable span, 50 and 61 years, hence the mean of 55.5. The last one, dead
    // before birth, must change neither the mean nor the shortest span, and is in none of the
    // three counts of missing dates.
    AgeFigures f = figures({{"1900", "1950"},
                            {"1900", "1961"},
                            {"1880", ""},
                            {"", "1930"},
                            {"", ""},
                            {"1900", "1890"}});
    EXPECT_EQ(f.averageSpan(), 55.5);
    EXPECT_EQ(f.longestSpan, 61);
    EXPECT_EQ(f.shortestSpan, 50);
    EXPECT_EQ(f.onlyBirthCount, 1);
    EXPECT_EQ(f.onlyDeathCount, 1);
    EXPECT_EQ(f.neitherDateCount, 1);
    // The misread years carry through to the spans: 1930 less 880 is 1050, and 1800 less 9 is
    // 1791, the longest.
    f = figures({{"1880?", "1930"}, {"10 FEB 1799/00", "1800"}, {"1900", "1900"}});
    EXPECT_EQ(f.longestSpan, 1791);
    EXPECT_EQ(f.shortestSpan, 0);  // death in the birth year counts as a span of 0
    f = figures({{"1900", ""}});
    EXPECT_EQ(f.shortestSpan, 0);  // no span at all
    EXPECT_EQ(f.averageSpan(), 0);
}

// Five persons cover each line: spans of 50 and 61 years, a birth alone, a death alone, and
// neither. Three males of five make the 60%.
TEST_F(AgeAnalysisTest, DrawsTheWholeReport) {
    load(testing::gedcomOf({{"I1", "", "M", "1900", "", "1950", "", {}},
                            {"I2", "", "F", "1900", "", "1961", "", {}},
                            {"I3", "", "M", "1880", "", "", "", {}},
                            {"I4", "", "F", "", "", "1930", "", {}},
                            {"I5", "", "M", "", "", "", "", {}}}));
    // A key other than Q ends the wait at the foot of the report.
    press("x");
    ASSERT_TRUE(run(showClassicAgeAnalysis));
    const console::Screen& s = waits()[0];
    struct Row {
        int row;
        const char* text;
    } rows[] = {
        {5, " \xBA  Age Analysis"},
        {7, ""},
        {8, "    Total Individuals in file:                          5"},
        {9, "    Total Males in file:                                3  60%"},
        {10, "    Total Females in file:                              2  40%"},
        {11, "                        Life Span Analysis"},
        {12, "    Age: 0-10  11-20  21-30  31-40  41-50  51-60  61-70  71-80  81-90   91+"},
        {13, "  Total:    0      0      0      0      1      0      1      0      0      0"},
        {14, ""},
        {15, "    Total Individuals with both birth & death dates:    2"},
        {16, "    Total Individuals with only birth date:             1"},
        {17, "    Total Individuals with only death date:             1"},
        {18, "    Total Individuals with neither date:                1"},
        {19, "    Total Average Span:  55.5"},
        {20, "    Longest Life Span:   61"},
        {21, "    Shortest Life Span:  50"},
        {22, ""},
        {23, "Press Q to quit or any other key to continue"},
    };
    for (const Row& r : rows) expectRow(s, r.row, r.text);
    // Each entry is a row, a column and the colour expected there, sampled at labels and figures
    // instead of along whole rows.
    testing::expectColours(s, {{8, 5, 9},
                               {8, 57, 9},
                               {9, 62, 9},
                               {11, 25, 2},
                               {12, 5, 2},
                               {12, 10, 2},
                               {13, 3, 13},
                               {13, 41, 13},
                               {15, 5, 13},
                               {18, 57, 13},
                               {19, 5, 14},
                               {21, 27, 14},
                               {23, 1, 26}});
    // The left edge of the title's frame, in box-drawing bytes: a tee in row 4 and the lower
    // corner in row 6, with the upright \xBA of row 5 between them.
    EXPECT_EQ(textOf(s, 4, 2, 1), "\xCC");
    EXPECT_EQ(textOf(s, 6, 2, 1), "\xC8");
}

TEST_F(AgeAnalysisTest, SharesOverflowAndEmptyTables) {
    load(testing::gedcomOf(
        {{"I1", "", "M", "", "", "", "", {}}, {"I2", "", "M", "", "", "", "", {}}}));
    press("x");
    ASSERT_TRUE(run(showClassicAgeAnalysis));
    // A share of 100 is too wide for its two digits: a % is put before the number and the rest
    // moves right, so the closing % stands in column 64 instead of 62.
    EXPECT_EQ(text(9, 54, 9), "   2  %10");
    EXPECT_EQ(text(9, 58, 7), "  %100%");
    EXPECT_EQ(text(10, 58, 5), "   0%");
    // With no persons the shares and the mean have nothing to divide by and must show as 0.
    emptyTable();
    press("x");
    ASSERT_TRUE(run(showClassicAgeAnalysis));
    EXPECT_EQ(text(9, 58, 5), "   0%");
    EXPECT_EQ(text(19, 25, 5), "  0.0");
    EXPECT_EQ(text(21, 25, 3), "  0");
}

using StructuredAgeTest = testing::StructuredTest;

// With no life span the default reading has no mean, longest or shortest: a dash, where the
// first versions' screen (above) says 0.
TEST_F(StructuredAgeTest, NoSpanShowsADashNotAZero) {
    load(testing::gedcomOf({{"I1", "", "M", "1900", "", "", "", {}}}));
    press("x");
    ASSERT_TRUE(run(showAgeAnalysis));
    std::string page;
    // The dash takes several bytes in UTF-8, so the page is searched as text and not by column.
    // The first row must end at the dash; the other two go on after it with the note on ages.
    console::appendScreenText(page, waits()[0], {});
    for (const char* row : {"\n    Total Average Span:     –\n", "\n    Longest Life Span:    – ",
                            "\n    Shortest Life Span:   – "})
        EXPECT_NE(page.find(row), std::string::npos) << row << page;
}

// The default reading: years by the date grammar; every person with both years counts in the
// both-dates line, so the four date lines add up to the persons.
TEST_F(StructuredAgeTest, CountsPersonsWithBothYearsWhateverTheirSpan) {
    // I1 lives 50 years, I4 23 and I6 48, from 1738 BC to 1690 BC, so the mean is 121 / 3 = 40.3.
    // I2 is the fourth with both years but in no column. I3 has a death year alone; I5, whose date
    // gives no year, and I7 have neither: 4 + 0 + 1 + 2 = 7.
    load(testing::gedcomOf({{"I1", "", "M", "ABT 1900", "", "BET 1950 AND 1952", "", {}},
                            {"I2", "", "F", "1900", "", "1890", "", {}},   // death before birth
                            {"I3", "", "M", "1880?", "", "1930", "", {}},  // "?": no year
                            {"I4", "", "F", "4 JUL 76", "", "1 JAN 100", "", {}},
                            {"I5", "", "M", "1402 (or '08?)", "", "", "", {}},
                            {"I6", "", "F", "ABT 1738 BC", "", "1690 BC", "", {}},
                            {"I7", "", "", "", "", "", "", {}}}));
    press("x");
    ASSERT_TRUE(run(showAgeAnalysis));
    const console::Screen& s = waits()[0];
    struct Row {
        int row;
        const char* text;
    } rows[] = {
        {13, "  Total:    0      0      1      0      2      0      0      0      0      0"},
        {15, "    Total Individuals with both birth & death dates:    4"},
        {16, "    Total Individuals with only birth date:             0"},
        {17, "    Total Individuals with only death date:             1"},
        {18, "    Total Individuals with neither date:                2"},
        // Completed years: 4 JUL 76 to 1 JAN 100 is 23; ABT 1900 to BET 1950 AND 1952 the
        // years' difference, 50, within the 49 to 52 the days allow.
        {19, "    Total Average Span:  40.3"},
        {20, "    Longest Life Span:   50    Ages: completed years from birth to death;"},
        {21, "    Shortest Life Span:  23    dates of a year only give the years between."},
        // The figures add up where they stand: the persons of no recorded sex (I7), and the one
        // with both years the columns leave out.
        {8, "    Total Individuals in file:                          7   Unknown sex: 1"},
        {14, "    In the columns: 3 of 4; left out: 1 with death before birth"},
    };
    for (const Row& r : rows) expectRow(s, r.row, r.text);
}

using AgeDrillDownTest = testing::StructuredTest;

// The arrows choose a figure of the report and Enter lists the persons it counts: for 81-90,
// exactly those whose age at death is 81 to 90.
TEST_F(AgeDrillDownTest, EnterListsThePersonsOfAFigure) {
    loadPath(std::string(KINTALY_DATA) + "/sample.ged");
    // The expected slots are worked out from the model's own ages, apart from the report's
    // counting. Slots run from 1 to personTotal inclusive.
    std::vector<long long> expected;
    for (long long slot = 1; slot <= table().personTotal; ++slot) {
        model::Age age = model::ageBetween(table().personEvent(table().birthDateAt, slot),
                                           table().personEvent(table().deathDateAt, slot));
        if (age.known && age.years >= 81 && age.years <= 90) expected.push_back(slot);
    }
    // Fixes the number that the list's heading and the cell must show, and keeps the comparison
    // below from passing on two empty lists.
    ASSERT_EQ(expected.size(), 6u);
    // The highlight starts on the 0-10 cell, so eight steps right bring it to 81-90, the ninth.
    for (int i = 0; i < 8; ++i) press(console::extendedKey(console::scanCode::right));
    type("\r");
    type("q");  // the list
    type("q");  // the report
    ASSERT_TRUE(run(showAgeAnalysis));
    // waits()[0] is the report before any key, so index 8 is the screen after the eighth arrow.
    const console::Screen& report = waits()[8];
    EXPECT_EQ(report.at(13, 67).bg, kit::colour::highlight);  // the 81-90 cell highlighted
    // Column 60 lies in the 71-80 cell, which the highlight has just left.
    EXPECT_EQ(report.at(13, 60).bg, kit::colour::blue);
    const console::Screen& list = waits()[waitShowing("Life span 81-90 (6 persons)")];
    std::vector<long long> listed = listedRecords(list);
    // The order counts as well: the list must run by slot, as expected was filled.
    EXPECT_EQ(listed, expected);
    EXPECT_NE(rowOf(waits().back(), 13).find("6"), std::string::npos);  // the report again
}

}  // namespace
}  // namespace kintaly::reports
