/*
 * Checks the marriage age statistics in two readings, the figures themselves and the rows drawn on
 * screen. The classic reading goes by persons and their family links, so one couple linked from
 * both sides is counted twice. The structured reading goes by family records and counts a family
 * once. The tests build a small GEDCOM text, load it into the fixture's person table and then
 * count or draw from that table. For a drawn report the keys must be queued before run, and the
 * screen is read as it stood at its first wait for a key.
 */
#include "reports/marriage_analysis.hpp"

#include <gtest/gtest.h>

#include "gedcom_builder.hpp"
#include "model/person_table.hpp"
#include "screen_test_support.hpp"

namespace kintaly::reports {
namespace {

using testing::FamilyLines;
using testing::PersonLines;

// Holds the classic reading's tests; the structured reading has its own fixture below, because the
// two count the same file differently.
class MarriageAnalysisTest : public testing::ScreenTest {
  protected:
    // One couple, husband in slot 1 and wife in slot 2, both linked to the family.
    MarriageFigures couple(const std::string& husbandBirth, const std::string& wifeBirth,
                           const std::string& married) {
        // Record order sets the slots, and both persons carry the F1 link. Those two links are why
        // the tests below expect 2 wherever one couple is counted.
        load(testing::gedcomOf({{"I1", "", "M", husbandBirth, "", "", "", {"F1"}},
                                {"I2", "", "F", wifeBirth, "", "", "", {"F1"}}},
                               {{"F1", "I1", "I2", married}}));
        return countClassicMarriageAges(table());
    }
};

TEST_F(MarriageAnalysisTest, CountsEachAgeInItsColumn) {
    // The ages sit on both edges of the columns, such as 20 in column 2 and 21 in column 3. A wife
    // born after the marriage (-5) still lands in column 1 here, while the structured reading
    // leaves such an age out.
    struct Case {
        int age;
        int column;
    } cases[] = {{15, 1}, {16, 2}, {20, 2}, {21, 3}, {25, 3}, {26, 4}, {30, 4}, {31, 5},
                 {40, 5}, {41, 6}, {50, 6}, {51, 7}, {60, 7}, {61, 8}, {-5, 1}};
    for (const Case& c : cases) {
        // The birth year is worked back from a marriage in 1900: age 15 gives 1885, and -5 gives
        // 1905.
        MarriageFigures f = couple("1800", std::to_string(1900 - c.age), "1900");
        // Columns are numbered from 1. Checking all eight also catches a couple counted in a
        // second column.
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(f.wifeAgeColumn[static_cast<std::size_t>(k)], k == c.column ? 2 : 0)
                << c.age << " k=" << k;
    }
}

TEST_F(MarriageAnalysisTest, QuestionMarksAndMissingYears) {
    // A question mark makes a date count as missing, so the wife has only a marriage date while
    // her husband, born 1875, keeps both.
    MarriageFigures f = couple("1875", "1880?", "1900");
    EXPECT_EQ(f.womenOnlyMarriageCount, 2);
    EXPECT_EQ(f.menBothCount, 2);
    // Here the marriage year is the one lost, which moves both partners to the lines for a birth
    // date only.
    f = couple("1875", "1880", "ABT 1900?");
    EXPECT_EQ(f.womenOnlyBirthCount, 2);
    EXPECT_EQ(f.menOnlyBirthCount, 2);
    f = couple("", "", "");
    EXPECT_EQ(f.womenNeitherCount, 2);
    // A child without a spouse link in slot 1 of a file with one link counts once in each neither
    // line.
    load(testing::gedcomOf(
        {{"I1", "", "M", "1900", "", "", "", {}}, {"I2", "", "F", "1900", "", "", "", {"F1"}}},
        {{"F1", "", "I2", "1920"}}));
    f = countClassicMarriageAges(table());
    EXPECT_EQ(f.womenNeitherCount + f.menNeitherCount, 2);
    // More links than persons: the visits stop at the last person.
    load("0 HEAD\n0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n0 TRLR\n");
    // Links are counted even though the file has no F1, F2 or F3 record, so three links stand
    // against one person.
    EXPECT_EQ(table().familyLinkCount, 3);
    f = countClassicMarriageAges(table());
    EXPECT_EQ(f.womenNeitherCount, 1);
}

TEST_F(MarriageAnalysisTest, DrawsTheWholeReportCountingTheCoupleTwice) {
    // Called only to load the couple; the returned figures are not needed. The wife is 20 and the
    // husband 25, which fills the 16-20 and 21-25 columns.
    couple("1875", "1880", "1900");
    press("x");
    ASSERT_TRUE(run(showClassicMarriageAnalysis));
    const console::Screen& s = waits()[0];
    struct Row {
        int row;
        const char* text;
    } rows[] = {
        {5, " \xBA  Marriage Analysis"},
        {8, "    Total # of Marriages in file:                         2"},
        {9, "                        Marriage Age Analysis"},
        {10, "    Age: < 15  16-20  21-25  26-30  31-40  41-50  51-60   61+"},
        {11, "  Female    0      2      0      0      0      0      0      0 [  2]"},
        {12, "  Male      0      0      2      0      0      0      0      0 [  2]"},
        {13, ""},
        {14, "    Married Females Statistics:"},
        {15, "       Women with both birth & marriage date:       2"},
        {16, "       Women with only birth date:                  0"},
        {17, "       Women with only marriage date:               0"},
        {18, "       Women with neither date:                     0"},
        {19, "    Married Males Statistics:"},
        {20, "       Men with both birth & marriage date:         2"},
        {21, "       Men with only birth date:                    0"},
        {22, "       Men with only marriage date:                 0"},
        {23, "       Men with neither date:                       0"},
        {24, "Press Q to quit or any other key to continue"},
    };
    for (const Row& r : rows) expectRow(s, r.row, r.text);
    // Each entry gives a row, a column and the colour expected there.
    testing::expectColours(s, {{8, 5, 9},
                               {8, 59, 9},
                               {9, 25, 2},
                               {10, 5, 2},
                               {11, 3, 13},
                               {12, 20, 13},
                               {11, 64, 13},
                               {14, 5, 9},
                               {18, 53, 9},
                               {19, 5, 14},
                               {23, 8, 14},
                               {24, 1, 26}});
}

using StructuredMarriageTest = testing::StructuredTest;

// The default reading counts every family record once, from its wife and its husband.
TEST_F(StructuredMarriageTest, CountsEachFamilyOnce) {
    // Three wives and three husbands are found in four families: F3's husband has no record and F4
    // names no wife, and an absent partner adds to no line. I2 counts once for each of her two
    // marriages.
    load(testing::gedcomOf(
        {{"I1", "", "M", "1875", "", "", "", {"F1"}},
         {"I2", "", "F", "1880", "", "", "", {"F1", "F2"}},  // married twice
         {"I3", "", "M", "1890", "", "", "", {"F2"}},
         {"I4", "", "F", "1910", "", "", "", {"F3"}},
         {"I5", "", "M", "", "", "", "", {"F4"}}},
        {{"F1", "I1", "I2", "1895"},    // wife 15, husband 20
         {"F2", "I3", "I2", "1920"},    // wife 40, husband 30
         {"F3", "I9", "I4", "1900"},    // a husband who is not in the file; the wife is -10
         {"F4", "I5", "", "1930?"}}));  // no wife; "?" gives no year
    press("x");
    ASSERT_TRUE(run(showMarriageAnalysis));
    const console::Screen& s = waits()[0];
    struct Row {
        int row;
        const char* text;
    } rows[] = {
        {8, "    Total # of Marriages in file:                         4"},
        {10, "    Age: 0-15  16-20  21-25  26-30  31-40  41-50  51-60   61+"},
        {11, "  Female    1      0      0      0      1      0      0      0 [  2]"},
        {12, "  Male      0      1      0      1      0      0      0      0 [  2]"},
        {13, "    Left out of the columns, married before birth: 1 women, 0 men"},  // F3's wife
        {15, "       Women with both birth & marriage date:       3"},
        {16, "       Women with only birth date:                  0"},
        {17, "       Women with only marriage date:               0"},
        {18, "       Women with neither date:                     0"},
        {20, "       Men with both birth & marriage date:         2"},
        {21, "       Men with only birth date:                    0"},
        {22, "       Men with only marriage date:                 0"},
        {23, "       Men with neither date:                       1"},
    };
    // F3's wife has both dates, so she is among the 3 women of row 15, but her age of -10 keeps
    // her out of the columns, whose total in row 11 is 2.
    for (const Row& r : rows) expectRow(s, r.row, r.text);
}

}  // namespace
}  // namespace kintaly::reports
