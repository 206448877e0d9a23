// Compare With Another File: the file asked for, the summary and the lines of changes with
// their colours, Enter opening a person here or, for one only the other file has, there; a
// name that opens nothing asked again.
#include "shell/compare_flow.hpp"

#include <gtest/gtest.h>

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "screen_test_support.hpp"

namespace kintaly::shell {
namespace {

using CompareFlowTest = testing::StructuredTest;
namespace colour = kit::colour;

constexpr const char* before =
    "0 HEAD\n0 @I1@ INDI\n1 NAME Anna Maria /Wolkenkratzerbauerin-Überlandstraße/\n1 SEX F\n"
    "1 BIRT\n2 DATE 3 MAR 1850\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Иван /Петров/\n1 SEX M\n"
    "1 FAMS @F1@\n0 @I3@ INDI\n1 NAME Gone /Away/\n0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n"
    "0 @I5@ INDI\n1 NAME Same /Person/\n0 TRLR\n";
constexpr const char* after =
    "0 HEAD\n0 @I1@ INDI\n1 NAME Anna Maria /Wolkenkratzerbauerin-Überlandstraße/\n1 SEX F\n"
    "1 BIRT\n2 DATE 3 MAR 1851\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Иван /Петров/\n1 SEX M\n"
    "1 FAMS @F1@\n1 DEAT\n2 DATE 1900\n0 @I4@ INDI\n1 NAME 李 /小龙/\n0 @F1@ FAM\n1 HUSB @I2@\n"
    "1 WIFE @I1@\n0 @I5@ INDI\n1 NAME Same /Person/\n0 TRLR\n";

// A row as the screen shows it, in UTF-8, from its first column.
std::string shown(const console::Screen& s, int row) {
    std::string text = console::rowUtf8(s, row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(CompareFlowTest, TheChangesArePagedAndEnterOpensThePerson) {
    load(after, "after.ged");
    writeFile("before.ged", before);
    answer("nothing-there.ged");  // said and asked again
    answer("before.ged");
    // The first person is highlighted; the fourth is the removed Gone Away, in the other file.
    for (int i = 0; i < 3; ++i) press(console::extendedKey(console::scanCode::down));
    press("\r");
    EXPECT_FALSE(run(runComparison));
    EXPECT_EQ(shown(session_.screen, 8), "NAME:   Gone Away");

    resetKeys();
    answer("before.ged");
    EXPECT_FALSE(run(runComparison));
    struct Row {
        int row;
        const char* text;
    } rows[] = {
        {7, " With before.ged"},
        {9, " The files share cross-references: persons are matched by them."},
        {10, " Matched by reference 3, by identity 0, ambiguous 0"},
        {11, " Persons   added 1         removed 1         changed 2"},
        {12, " Families  added 0         removed 0         changed 0"},
        {13, " Changed: birth 1, death 1"},
        {15, " Changed persons"},
        {16, " A. Wolkenkratzerbauerin-Üb… [1] birth 3 MAR 1850 → 3 MAR 1851"},
        {17, " Иван Петров [2]                 new: death 1900"},
        {19, " Added persons"},
        {20, " 李 小龙 [3]"},
    };
    for (const Row& r : rows) EXPECT_EQ(shown(session_.screen, r.row), r.text) << r.row;
    testing::expectColours(session_.screen, {{15, 2, colour::green},
                                             {16, 2, colour::lightMagenta},
                                             {16, 34, colour::cyan},
                                             {11, 2, colour::lightGreen}});

    resetKeys();
    answer("before.ged");
    press("\r");  // the first changed person, here
    EXPECT_FALSE(run(runComparison));
    EXPECT_EQ(shown(session_.screen, 8),
              "NAME:   Anna Maria Wolkenkratzerbauerin-Überlandstraße  F");
}

}  // namespace
}  // namespace kintaly::shell
