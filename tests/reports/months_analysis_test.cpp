/*
 * Checks how births, marriages and deaths are counted by month, in the literal reading that
 * ScreenTest sets and in the structured one of StructuredTest. A test loads GEDCOM data into the
 * fixture's table, then either calls a counting function on it or queues keys, runs the report
 * screen and looks at the screens captured at its key waits. Keys have to be queued before run,
 * which returns false once the screen asks for more than the script holds.
 */
#include "reports/months_analysis.hpp"

#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "gedcom_builder.hpp"
#include "model/person_table.hpp"
#include "screen_test_support.hpp"

namespace kintaly::reports {
namespace {

using MonthsAnalysisTest = testing::ScreenTest;

// Builds one person per date line, numbered @I1@, @I2@ and so on. The line goes in untouched,
// level and tag included, so a case can leave out the blank after DATE, which matters to the
// literal reading.
std::string birthsOn(const std::vector<std::string>& dateLines) {
    std::string g = "0 HEAD\n";
    int n = 0;
    for (const std::string& d : dateLines)
        g += "0 @I" + std::to_string(++n) + "@ INDI\n1 BIRT\n" + d + "\n";
    return g + "0 TRLR\n";
}

// The stored value keeps the blank after DATE, so BET JAN AND MAR takes exactly 16 characters and
// March still counts, while in BET 1 JAN 1900 AND 3 MAR 1901 the 16 end with the blank after 1900.
// One person can thus add to two months.
TEST_F(MonthsAnalysisTest, CountsAbbreviationsFromTheSecondCharacter) {
    struct Case {
        const char* dateLine;
        std::vector<int> months;
    } cases[] = {
        {"2 DATE 12 JAN 1900", {1}},
        {"2 DATE 12 jan 1900", {1}},
        {"2 DATE JAN 1900", {1}},  // stored with its leading blank
        {"2 DATEJAN 1900", {}},    // stored starting with the abbreviation
        {"2 DATE BET JAN AND MAR", {1, 3}},
        {"2 DATE BET 1 JAN 1900 AND 3 MAR 1901", {1}},  // March lies past the 16 characters kept
        {"2 DATE ABT MAY 1900", {5}},
        {"2 DATE 12 JANUARY 1900", {1}},
        {"2 DATE 1900", {}},
    };
    for (const Case& c : cases) {
        load(birthsOn({c.dateLine}));
        MonthCounts counts = countClassicMonths(table(), DateColumn::birth);
        for (int m = 1; m <= 12; ++m) {
            bool expected = std::find(c.months.begin(), c.months.end(), m) != c.months.end();
            EXPECT_EQ(counts[static_cast<std::size_t>(m)], expected ? 1 : 0)
                << c.dateLine << " month " << m;
        }
    }
}

TEST_F(MonthsAnalysisTest, DrawsTheThreeBlocks) {
    // The second birth counts in both January and March, so two persons give a total of 3. The one
    // June marriage counts once for each spouse and shows as 2.
    load(testing::gedcomOf({{"I1", "", "M", "12 JAN 1900", "", "3 DEC 1950", "", {"F1"}},
                            {"I2", "", "F", "BET JAN AND MAR", "", "", "", {"F1"}}},
                           {{"F1", "I1", "I2", "JUN 1920"}}));
    // One key is enough to leave the screen; without it run would return false.
    press("x");
    ASSERT_TRUE(run(showClassicMonthsAnalysis));
    const console::Screen& s = waits()[0];
    struct Row {
        int row;
        const char* text;
    } rows[] = {
        {5, " \xBA  Months Analysis"},
        {7, "                        Birthday Distribution"},
        {8, " MONTH   JAN  FEB   MAR   APR   MAY   JUN   JUL   AUG   SEP   OCT   NOV   DEC"},
        {9, " Total:   2     0     1     0     0     0     0     0     0     0     0     0"},
        {10, " Total With Month Specified:   3"},
        {11, ""},
        {12, "                        Marriage Distribution"},
        {14, " Total:   0     0     0     0     0     2     0     0     0     0     0     0"},
        {15, " Total With Month Specified:   2"},
        {16, ""},
        {17, "                        Death Distribution"},
        {18, "  MONTH  JAN  FEB   MAR   APR   MAY   JUN   JUL   AUG   SEP   OCT   NOV   DEC"},
        {19, " Total:   0     0     0     0     0     0     0     0     0     0     0     1"},
        {20, " Total With Month Specified:   1"},
        {21, "Press Q to quit or any other key to continue"},
    };
    // Below the title box expectRow pads the text to the full width, so the empty texts for rows
    // 11 and 16 demand blank rows.
    for (const Row& r : rows) expectRow(s, r.row, r.text);
    testing::expectColours(s, {{7, 25, 2},
                               {8, 2, 2},
                               {8, 10, 2},
                               {9, 2, 13},
                               {9, 11, 13},
                               {10, 2, 13},
                               {12, 25, 9},
                               {13, 10, 9},
                               {17, 25, 3},
                               {18, 3, 3},
                               {19, 77, 13},
                               {21, 1, 26}});
}

using StructuredMonthsTest = testing::StructuredTest;

// The default reading: the month of the (first) date, once, for Gregorian and Julian months.
TEST_F(StructuredMonthsTest, CountsTheMonthOfTheFirstDateOnce) {
    // Month 0 equals no m from 1 to 12, so such a case demands twelve zero counts. JANUARY in full
    // and BET JAN AND MAR, which the literal reading counts, are among them.
    struct Case {
        const char* dateLine;
        int month;  // 0: none
    } cases[] = {
        {"2 DATE 12 JAN 1900", 1},
        {"2 DATE 12 jan 1900", 1},
        {"2 DATE BET JAN 1900 AND MAR 1900", 1},
        {"2 DATE BET 1 JAN 1900 AND 3 MAR 1901", 1},
        {"2 DATE FROM MAY 1900 TO JUN 1900", 5},
        {"2 DATE TO JUN 1900", 6},
        {"2 DATE @#DJULIAN@ 12 FEB 1700", 2},
        {"2 DATE @#DHEBREW@ 1 TSH 5785", 0},
        {"2 DATE @#DFRENCH R@ 2 PLUV 1", 0},
        {"2 DATE 12 JANUARY 1900", 0},
        {"2 DATE BET JAN AND MAR", 0},
        {"2 DATE 1900", 0},
    };
    for (const Case& c : cases) {
        load(birthsOn({c.dateLine}));
        MonthCounts counts = countMonths(table(), DateColumn::birth);
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(counts[static_cast<std::size_t>(m)], m == c.month ? 1 : 0)
                << c.dateLine << " month " << m;
    }
    // A marriage counts once per family, not once per spouse.
    load(testing::gedcomOf(
        {{"I1", "", "M", "", "", "", "", {"F1"}}, {"I2", "", "F", "", "", "", "", {"F1"}}},
        {{"F1", "I1", "I2", "JUN 1920"}, {"F2", "", "", "2 JUL 1921"}}));
    // F2 names no spouse, so its July count has to come from the family record itself; F1 with two
    // spouses still gives 1.
    MonthCounts marriages = countMonths(table(), DateColumn::marriage);
    EXPECT_EQ(marriages[6], 1);
    EXPECT_EQ(marriages[7], 1);
}

// Enter on each month's figure of births and deaths lists exactly that month's persons, as many
// as the figure counts.
TEST_F(StructuredMonthsTest, EnterOnEachMonthListsThatMonthsPersons) {
    loadPath(std::string(KINTALY_DATA) + "/sample.ged");
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    // Three blocks of twelve months make 36 figures. On each, Enter opens the list, q leaves it
    // and the right arrow moves on; the marriage lists are opened on the way but not checked
    // below.
    for (int figure = 0; figure < 36; ++figure) {
        type("\r");
        type("q");  // the list
        press(console::extendedKey(console::scanCode::right));
    }
    type("q");
    ASSERT_TRUE(run(showMonthsAnalysis));
    struct Block {
        const char* word;
        DateColumn column;
        const model::Column<std::uint32_t>* dateAt;
    } blocks[] = {{"Births in ", DateColumn::birth, &table().birthDateAt},
                  {"Deaths in ", DateColumn::death, &table().deathDateAt}};
    for (const Block& b : blocks) {
        MonthCounts counts = countMonths(table(), b.column);
        for (int m = 1; m <= 12; ++m) {
            std::string title = std::string(b.word) + months[m - 1] + " (";
            const console::Screen& list = waits()[waitShowing(title)];
            // Only rows 8 to 22 of one screen are read, so the comparison needs a sample with at
            // most 15 persons in a month.
            std::vector<long long> listed = listedRecords(list);
            EXPECT_EQ(static_cast<long long>(listed.size()), counts[static_cast<std::size_t>(m)])
                << title;
            for (long long slot : listed)
                EXPECT_EQ(table().reportedDate(*b.dateAt, slot).month, m) << title << slot;
        }
    }
}

}  // namespace
}  // namespace kintaly::reports
