// The pedigree chart as the record page opens it (P): its boxes, lines and colours, places no
// one fills, a person met twice, and moving and re-rooting with the keys.
#include "browse/pedigree_chart.hpp"

#include <gtest/gtest.h>

#include <string>

#include "browse/record_family.hpp"
#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "screen_test_support.hpp"
#include "text/cp437.hpp"
#include "text/text_ops.hpp"

namespace kintaly::browse {
namespace {

using PedigreeChartTest = testing::StructuredTest;
namespace colour = kit::colour;
using console::extendedKey;
namespace scan = console::scanCode;

// The text of `width` cells from (row, column), in UTF-8, without the blanks around it.
std::string at(const console::Screen& s, int row, int column, int width) {
    std::string out;
    for (int c = column; c < column + width && c <= console::screenColumns; ++c)
        if (s.at(row, c).ch != console::wideTail) text::appendUtf8(out, s.at(row, c).ch);
    return std::string(text::trimBlanks(out));
}

// Elizabeth II (52) of royal92: her parents, four grandparents and eight great-grandparents,
// each in its box: the person at the left, each generation 20 columns on, each name cut to
// the box by the one rule (initials first, then the name with its mark, the number whole).
TEST_F(PedigreeChartTest, ElizabethTheSecondAndThreeGenerationsOfHerAncestors) {
    std::filesystem::path royal = testing::sharedGedcom("royal92.ged");
    if (royal.empty()) GTEST_SKIP() << "no shared files";
    loadPath(royal.string());
    type("p");
    type("q");
    type("q");
    ASSERT_TRUE(run([this] { openRecord(screen(), table(), 52); }));
    const console::Screen& s = waits()[waitShowing("Pedigree")];
    struct Box {
        int row, column;
        const char* name;
        const char* years;
    } boxes[] = {
        {14, 1, "E. A. Windsor [52]", "born 1926"},  {10, 21, "G. Windsor [32]", "1895-1952"},
        {18, 21, "E. Bowes-Lyon [51]", "born 1900"}, {8, 41, "G. Windsor [14]", "1865-1936"},
        {12, 41, "Mary_of_Teck… [30]", "1867-1953"}, {16, 41, "C. Bowes-Ly… [145]", "1855-1944"},
        {20, 41, "C. Cavendis… [146]", "1862-1938"}, {7, 61, "E. Wettin [4]", "1841-1910"},
        {9, 61, "Alexandra of… [12]", "1844-1925"},  {11, 61, "Francis [137]", "1837-1900"},
        {13, 61, "Mary Adelai… [136]", "1833-1897"}, {15, 61, "C. Bowes-Ly… [182]", "1824-1904"},
        {17, 61, "F. D. Smith [183]", "1833-1922"},  {19, 61, "C. Cavendis… [207]", "1817-1865"},
        {21, 61, "C. Burnaby [208]", "1832-1918"},
    };
    for (const Box& b : boxes) {
        EXPECT_EQ(at(s, b.row, b.column, 19), b.name);
        EXPECT_EQ(at(s, b.row + 1, b.column + 1, 18), b.years) << b.name;
        EXPECT_EQ(s.at(b.row, b.column).fg, b.column == 1 ? colour::lightGreen : colour::yellow)
            << b.name;
        EXPECT_EQ(s.at(b.row + 1, b.column + 1).fg, colour::cyan) << b.name;
    }
    // The lines: the person's joins the parents' rows 10 and 18 in column 20, a tee at row 14.
    EXPECT_EQ(s.at(10, 20).ch, U'┌');
    EXPECT_EQ(s.at(12, 20).ch, U'│');
    EXPECT_EQ(s.at(14, 20).ch, U'┤');
    EXPECT_EQ(s.at(18, 20).ch, U'└');
    EXPECT_EQ(s.at(14, 1).bg, colour::highlight);  // the root is chosen first
    EXPECT_EQ(s.at(10, 21).bg, colour::blue);
}

// A person without parents: two places no one fills, dim, and nothing beyond them; a person
// who is their own grandfather (a loop) is marked with one number at both places.
TEST_F(PedigreeChartTest, EmptyPlacesAreDimAndAPersonMetTwiceIsMarked) {
    load(
        "0 HEAD\n0 @I1@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1900\n"
        "1 FAMC @F2@\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Ann /Ray/\n1 SEX F\n1 FAMS @F1@\n"
        "0 @I3@ INDI\n1 NAME Sam /Lee/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
        "0 @I4@ INDI\n1 NAME Eve /Lone/\n1 SEX F\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
        "0 @F2@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n0 TRLR\n");
    press("q");
    ASSERT_TRUE(run([this] { showPedigree(screen(), table(), 4, recordOpener()); }));
    const console::Screen& lone = waits()[0];
    EXPECT_EQ(at(lone, 10, 21, 19), "(not recorded)");
    EXPECT_EQ(at(lone, 18, 21, 19), "(not recorded)");
    EXPECT_EQ(lone.at(10, 21).fg, colour::dim);
    for (int r = 7; r <= 22; ++r) EXPECT_EQ(at(lone, r, 41, 40), "") << r;

    resetKeys();
    press("q");
    ASSERT_TRUE(run([this] { showPedigree(screen(), table(), 3, recordOpener()); }));
    const console::Screen& loop = waits()[0];
    EXPECT_EQ(at(loop, 14, 1, 19), "Sam Lee [3]");
    EXPECT_EQ(at(loop, 15, 2, 18), "=1");  // Sam again as his father's father
    EXPECT_EQ(at(loop, 8, 41, 19), "Sam Lee [3]");
    EXPECT_EQ(at(loop, 9, 42, 18), "=1");
    Pedigree places = pedigreeOf(table(), 3);
    EXPECT_EQ(places[2], 1u);
    EXPECT_EQ(places[8], 1u);  // the loop goes on to the chart's edge, no further
    EXPECT_EQ(collapseMarks(places)[2], 2);
}

// Right goes to the father, Down to the next box of the column, Enter makes that person the
// root, Backspace goes back to the root before; an empty place cannot be the root.
TEST_F(PedigreeChartTest, ArrowsMoveEnterReRootsBackspaceGoesBack) {
    load(
        "0 HEAD\n0 @I1@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Ann /Ray/\n1 SEX F\n1 FAMC @F2@\n1 FAMS @F1@\n"
        "0 @I3@ INDI\n1 NAME Sam /Lee/\n1 SEX M\n1 FAMC @F1@\n"
        "0 @I4@ INDI\n1 NAME Bob /Ray/\n1 SEX M\n1 FAMS @F2@\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
        "0 @F2@ FAM\n1 HUSB @I4@\n1 CHIL @I2@\n0 TRLR\n");
    press(extendedKey(scan::right));  // Tom
    press(extendedKey(scan::down));   // Ann
    press(extendedKey(scan::right));  // Ann's father, Bob
    press(extendedKey(scan::left));   // Ann again
    type("\r");                       // Ann's chart
    press(extendedKey(scan::down));   // no box below her in the column: she stays chosen
    type("\b");                       // Sam's again
    type("q");
    ASSERT_TRUE(run([this] { showPedigree(screen(), table(), 3, recordOpener()); }));
    ASSERT_EQ(waits().size(), 8u);
    EXPECT_EQ(waits()[1].at(10, 21).bg, colour::highlight);  // Tom
    EXPECT_EQ(waits()[2].at(18, 21).bg, colour::highlight);  // Ann
    EXPECT_EQ(waits()[3].at(16, 41).bg, colour::highlight);  // Bob
    EXPECT_EQ(waits()[4].at(18, 21).bg, colour::highlight);
    EXPECT_EQ(at(waits()[5], 14, 1, 19), "Ann Ray [2]");
    EXPECT_EQ(at(waits()[5], 10, 21, 19), "Bob Ray [4]");
    EXPECT_EQ(waits()[6].at(14, 1).bg, colour::highlight);
    EXPECT_EQ(at(waits()[7], 14, 1, 19), "Sam Lee [3]");
}

}  // namespace
}  // namespace kintaly::browse
