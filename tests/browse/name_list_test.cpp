#include "browse/name_list.hpp"

#include <gtest/gtest.h>

#include "gedcom_builder.hpp"
#include "screen_test_support.hpp"

namespace kintaly::browse {
namespace {

using testing::PersonLines;
using NameListTest = testing::ScreenTest;

std::vector<PersonLines> persons(int withoutDeath, int withDeath) {
    std::vector<PersonLines> p;
    for (int i = 1; i <= withoutDeath + withDeath; ++i)
        p.push_back({"I" + std::to_string(i),
                     "Given" + std::to_string(i) + " /Sur/",
                     "M",
                     "1 JAN 1900",
                     "Ashford",
                     "",
                     i > withoutDeath ? "Kendal" : "",
                     {}});
    return p;
}

TEST_F(NameListTest, DrawsHeadingAndEntries) {
    load(testing::gedcomOf(
        {{"I1", "Tom /Lee/", "M", "1 JAN 1900", "Ashford", "2 FEB 1975", "Kendal", {}},
         {"I2", "Ann /Ray/", "F", "", "", "", "Leeds", {}},
         {"I3", "A very long given name /And surname/", "F", "1901", "", "", "", {}}}));
    press("x");
    ASSERT_TRUE(run(showNameList));
    const console::Screen& s = waits()[0];
    EXPECT_EQ(rowOf(s, 5),
              " #   Name                      Birthdate      Place" + std::string(29, ' '));
    EXPECT_EQ(textOf(s, 6, 1, 40), "                               Deathdate");
    EXPECT_EQ(textOf(s, 7, 1, 60), " 1  Tom  Lee                   1 JAN 1900     Ashford       ");
    EXPECT_EQ(textOf(s, 8, 1, 60), "                               2 FEB 1975     Kendal        ");
    EXPECT_EQ(textOf(s, 9, 1, 60), " 2  Ann  Ray                                                ");
    EXPECT_EQ(textOf(s, 10, 1, 60), "                                              Leeds         ");
    EXPECT_EQ(textOf(s, 11, 1, 36),
              " 3  A very long given name  An 1901 ");  // cut at 30, covered by the date
    EXPECT_EQ(textOf(s, 12, 1, 45), "Press Q to quit or any other key to continue ");
    testing::expectColours(s, {{5, 2, 14},
                               {7, 2, 2},
                               {7, 5, 13},
                               {7, 10, 13},
                               {7, 32, 10},
                               {7, 47, 10},
                               {8, 32, 3},
                               {8, 47, 3}});
}

TEST_F(NameListTest, BreaksPagesAtRowTwentyOne) {
    struct Case {
        int withoutDeath, withDeath;
        std::vector<int> promptRows;  // the row of each pager prompt
    } cases[] = {
        {0, 0, {7}},
        {13, 1, {22, 7}},  // an entry ending on row 21 fills the page: one more
                           // page, heading only
        {14, 0, {21, 7}},
        {15, 0, {21, 8}},
        {0, 7, {21, 7}},
    };
    for (const Case& c : cases) {
        if (c.withoutDeath + c.withDeath == 0) {
            emptyTable();
        } else {
            load(testing::gedcomOf(persons(c.withoutDeath, c.withDeath)));
        }
        resetKeys();
        for (std::size_t i = 0; i < c.promptRows.size(); ++i) press("x");
        ASSERT_TRUE(run(showNameList));
        ASSERT_EQ(waits().size(), c.promptRows.size());
        for (std::size_t i = 0; i < c.promptRows.size(); ++i)
            EXPECT_EQ(textOf(waits()[i], c.promptRows[i], 1, 5), "Press")
                << c.withoutDeath << "+" << c.withDeath;
    }
    resetKeys();
    press("q");
    ASSERT_TRUE(run(showNameList));
    EXPECT_EQ(waits().size(), 1u);
}

using StructuredNameListTest = testing::StructuredTest;

// The default reading's longer names stop before the date column: nothing of them shows after
// a shorter date.
TEST_F(StructuredNameListTest, LongNamesStopBeforeTheDates) {
    load(testing::gedcomOf(
        {{"I1", "Nonstandard Multimedia /Filelinks/", "M", "1870", "", "", "", {}}}));
    press(" ");
    ASSERT_TRUE(run(showNameList));
    expectRow(waits()[0], 7, " 1  Nonstandard Multimedia  Fi 1870");
}
}  // namespace
}  // namespace kintaly::browse
