/*
 * Drives the two family list screens with queued keys and compares the screens captured at each
 * wait for a key. Each test loads its records, queues its keys, runs the screen function and then
 * reads the captures, so keys must be queued before the run. The classic list and the structured
 * one differ in name format, page length and prompt, and have a fixture each.
 */
#include "browse/family_list.hpp"

#include <gtest/gtest.h>

#include "gedcom_builder.hpp"
#include "screen_test_support.hpp"

namespace kintaly::browse {
namespace {

using testing::FamilyLines;
using testing::PersonLines;
using FamilyListTest = testing::ScreenTest;

// couples couples, each a husband then a wife, all numbered in file order.
std::string couples(int count) {
    std::vector<PersonLines> p;
    std::vector<FamilyLines> f;
    for (int i = 1; i <= count; ++i) {
        // Couple 3 is husband I5 and wife I6 in family F3. The number is glued to the date as
        // well, so couple 1 has "1 JAN 191", which the expected rows rely on.
        std::string n = std::to_string(i), fam = "F" + n;
        p.push_back({"I" + std::to_string(2 * i - 1),
                     "Husband" + n + " /Hus/",
                     "M",
                     "",
                     "",
                     "",
                     "",
                     {fam}});
        p.push_back(
            {"I" + std::to_string(2 * i), "Wife" + n + " /Wif/", "F", "", "", "", "", {fam}});
        f.push_back(
            {fam, "I" + std::to_string(2 * i - 1), "I" + std::to_string(2 * i), "1 JAN 19" + n});
    }
    return testing::gedcomOf(p, f);
}

TEST_F(FamilyListTest, ListsEachCoupleFromTheWifesRow) {
    load(couples(2));
    press("x");
    ASSERT_TRUE(run(showClassicFamilyList));
    const console::Screen& s = waits()[0];
    EXPECT_EQ(textOf(s, 5, 5, 11), "Family List");
    EXPECT_EQ(textOf(s, 7, 1, 63),
              "      Wife                     Husband                     Date");
    EXPECT_EQ(textOf(s, 8, 1, 70),
              " 1    Wife1  Wif               Husband1  Hus               1 JAN 191  ");
    EXPECT_EQ(textOf(s, 9, 1, 5), " 2   ");
    // The prompt follows the last couple directly: two couples on rows 8 and 9 put it on row 10.
    EXPECT_EQ(textOf(s, 10, 1, 45), "Press Q to quit or any other key to continue ");
    testing::expectColours(s, {{7, 7, 14}, {8, 2, 14}, {8, 7, 3}, {8, 32, 10}, {8, 60, 14}});
}

TEST_F(FamilyListTest, ThirteenLinesAPageNumberedOn) {
    // Couples start on row 8, so thirteen end on row 20 and the prompt stands on 21. A page filled
    // exactly is followed by one with the heading only, its prompt on row 8; a fourteenth couple
    // moves that prompt to row 9.
    struct Case {
        int couples;
        std::vector<std::pair<int, int>> prompts;  // row, column
    } cases[] = {{0, {{8, 1}}}, {13, {{21, 1}, {8, 1}}}, {14, {{21, 1}, {9, 1}}}};
    for (const Case& c : cases) {
        if (c.couples == 0) {
            emptyTable();
        } else {
            load(couples(c.couples));
        }
        resetKeys();
        for (std::size_t i = 0; i < c.prompts.size(); ++i) press("x");
        ASSERT_TRUE(run(showClassicFamilyList));
        // Stops the test before the loop below could index past the captured screens.
        ASSERT_EQ(waits().size(), c.prompts.size()) << c.couples;
        for (std::size_t i = 0; i < c.prompts.size(); ++i)
            EXPECT_EQ(textOf(waits()[i], c.prompts[i].first, c.prompts[i].second, 5), "Press")
                << c.couples;
    }
    // Reads the screens of the last case, so the one with 14 couples must stay last.
    EXPECT_EQ(textOf(waits()[waitShowing(" Wife14 ")], 8, 1, 4), " 14 ");
    resetKeys();
    press("q");
    ASSERT_TRUE(run(showClassicFamilyList));
    // The same 14 couples took two waits above; Q on the first page ends the list after one.
    EXPECT_EQ(waits().size(), 1u);
}

TEST_F(FamilyListTest, ShowsTheRightHusbandWhenIdsAreOutOfOrder) {
    // The ids match neither the order nor the number of the records: I9 is the first person and
    // I31 the second. A husband looked up by the digits of his id would be wrong or absent. Family
    // F3 names I77, who has no record, and its row must still appear with that column blank.
    load(testing::gedcomOf({{"I9", "Joan /Ellery/", "F", "", "", "", "", {"F2"}},
                            {"I31", "Peter /Ash/", "M", "", "", "", "", {"F2"}},
                            {"I2", "Lone /Wife/", "F", "", "", "", "", {"F3"}}},
                           {{"F2", "I31", "I9", "7 AUG 1954"}, {"F3", "I77", "I2", ""}}));
    press("x");
    ASSERT_TRUE(run(showClassicFamilyList));
    EXPECT_EQ(text(8, 1, 45), " 1    Joan  Ellery             Peter  Ash    ");
    EXPECT_EQ(text(9, 1, 45), " 2    Lone  Wife                             ");  // no such husband
}

using StructuredFamilyListTest = testing::StructuredTest;

// The default reading lists every family record with a wife and a husband, in the wives' order,
// wherever the records stand.
TEST_F(StructuredFamilyListTest, ListsEveryCoupleWhereverItsRecordsStand) {
    // F2 stands before its persons and F1 after them, so links must resolve in both directions.
    // Ann's own FAMS lines name F1 first, yet F2 is expected on the first row: her couples follow
    // the order of the family records, not her links or the marriage dates.
    load(
        "0 HEAD\n"
        "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I2@\n1 MARR\n2 DATE 1920\n"
        "0 @I1@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Ann /Ray/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"
        "0 @I3@ INDI\n1 NAME Sam /Hill/\n1 SEX M\n1 FAMS @F2@\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1900\n"
        "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I9@\n0 TRLR\n");
    press(" ");
    ASSERT_TRUE(run(showFamilyList));
    const console::Screen& s = waits()[0];
    EXPECT_EQ(textOf(s, 8, 1, 67),
              "1       Ann Ray [2]                 Sam Hill [3]              1920 ");
    EXPECT_EQ(textOf(s, 9, 1, 67),
              "2       Ann Ray [2]                 Tom Lee [1]               1900 ");
    EXPECT_EQ(textOf(s, 24, 1, 62),
              "PgDn/Space, PgUp/b, Home, End, Enter opens, a-z jumps, Q quits");
}

// The wife's column stays where it is however long the line numbers grow.
TEST_F(StructuredFamilyListTest, LongLineNumbersKeepTheirBlank) {
    load(couples(10000));
    // At fifteen lines a page 10000 couples take 667 pages, so 770 keys are enough to reach the
    // end. The last page starts at 666 * 15 + 1 = 9991.
    for (int page = 0; page < 770; ++page) press(" ");
    ASSERT_TRUE(run(showFamilyList));
    const console::Screen& s = waits()[waitShowing("10000   Wife10000")];
    EXPECT_EQ(textOf(s, 8, 1, 20), "9991    Wife9991 Wif");  // fifteen lines a page
    EXPECT_EQ(textOf(s, 15, 1, 20), "9998    Wife9998 Wif");
    // The number and its blanks share eight columns: five digits leave three blanks where four
    // digits leave four, and the wife still starts in column 9.
    EXPECT_EQ(textOf(s, 17, 1, 20), "10000   Wife10000 Wi");
}
// Long names end a blank before the next column, cut with their mark, the record number whole.
TEST_F(StructuredFamilyListTest, LongNamesStopBeforeTheNextColumn) {
    load(testing::gedcomOf(
        {{"I1", "Bartholomew Maximilian /Fitzgerald-Worthington/", "M", "", "", "", "", {"F1"}},
         {"I2", "Wilhelmina Anastasia /Featherstonehaugh-Smythe/", "F", "", "", "", "", {"F1"}}},
        {{"F1", "I1", "I2", "1900"}}));
    press(" ");
    ASSERT_TRUE(run(showFamilyList));
    // The cut counts bytes, not columns: the row is 66 columns up to the end of the date, and each
    // of the two "…" takes three bytes, which makes 70. The wife's label ends in column 35 and the
    // husband's starts in 37; his ends in 61 and the date starts in 63.
    EXPECT_EQ(console::rowUtf8(waits()[0], 8).substr(0, 70),
              "1       W. Featherstonehaugh-S… [2] B. Fitzgerald-Worthi… [1] 1900");
}
}  // namespace
}  // namespace kintaly::browse
