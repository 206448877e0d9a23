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
    ASSERT_TRUE(run(showFamilyList));
    const console::Screen& s = waits()[0];
    EXPECT_EQ(textOf(s, 5, 5, 11), "Family List");
    EXPECT_EQ(textOf(s, 7, 1, 63),
              "      Wife                     Husband                     Date");
    EXPECT_EQ(textOf(s, 8, 1, 70),
              " 1    Wife1  Wif               Husband1  Hus               1 JAN 191  ");
    EXPECT_EQ(textOf(s, 9, 1, 5), " 2   ");
    EXPECT_EQ(textOf(s, 10, 1, 45), "Press Q to quit or any other key to continue ");
    testing::expectColours(s, {{7, 7, 14}, {8, 2, 14}, {8, 7, 3}, {8, 32, 10}, {8, 60, 14}});
}

TEST_F(FamilyListTest, ThirteenLinesAPageNumberedOn) {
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
        ASSERT_TRUE(run(showFamilyList));
        ASSERT_EQ(waits().size(), c.prompts.size()) << c.couples;
        for (std::size_t i = 0; i < c.prompts.size(); ++i)
            EXPECT_EQ(textOf(waits()[i], c.prompts[i].first, c.prompts[i].second, 5), "Press")
                << c.couples;
    }
    EXPECT_EQ(textOf(waits()[1], 8, 1, 4), " 14 ");
    resetKeys();
    press("q");
    ASSERT_TRUE(run(showFamilyList));
    EXPECT_EQ(waits().size(), 1u);
}

TEST_F(FamilyListTest, ShowsTheRightHusbandWhenIdsAreOutOfOrder) {
    load(testing::gedcomOf({{"I9", "Joan /Ellery/", "F", "", "", "", "", {"F2"}},
                            {"I31", "Peter /Ash/", "M", "", "", "", "", {"F2"}},
                            {"I2", "Lone /Wife/", "F", "", "", "", "", {"F3"}}},
                           {{"F2", "I31", "I9", "7 AUG 1954"}, {"F3", "I77", "I2", ""}}));
    press("x");
    ASSERT_TRUE(run(showFamilyList));
    EXPECT_EQ(text(8, 1, 45), " 1    Joan  Ellery             Peter  Ash    ");
    EXPECT_EQ(text(9, 1, 45), " 2    Lone  Wife                             ");  // no such husband
}

}  // namespace
}  // namespace kintaly::browse
