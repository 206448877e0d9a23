#include "browse/name_list.hpp"

#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "gedcom_builder.hpp"
#include "kit/page_browser.hpp"
#include "kit/screen_kit.hpp"
#include "screen_test_support.hpp"
#include "text/text_width.hpp"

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
    ASSERT_TRUE(run(showClassicNameList));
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
        ASSERT_TRUE(run(showClassicNameList));
        ASSERT_EQ(waits().size(), c.promptRows.size());
        for (std::size_t i = 0; i < c.promptRows.size(); ++i)
            EXPECT_EQ(textOf(waits()[i], c.promptRows[i], 1, 5), "Press")
                << c.withoutDeath << "+" << c.withDeath;
    }
    resetKeys();
    press("q");
    ASSERT_TRUE(run(showClassicNameList));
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
    // Cut in the given names so that the surname stays; the date column stays where it is.
    expectRow(waits()[0], 7, "1       Nonstandard M. Filelinks     1870");
}

// 30 persons of one row each, 14 a page: pages start with persons 1, 15 and 29. The first 15
// are Zed, the others Adams.
// Three pages of sixteen rows: 1-16, 17-32, 33-40.
std::string fortyPersons() {
    std::string g = "0 HEAD\n";
    for (int i = 1; i <= 40; ++i)
        g += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) + " /" +
             (i <= 20 ? "Zed" : "Adams") + "/\n1 SEX M\n";
    return g + "0 TRLR\n";
}

class NameBrowserTest : public testing::StructuredTest {
  protected:
    void SetUp() override {
        StructuredTest::SetUp();
        load(fortyPersons());
    }
    // The number of the first person of a page.
    static int firstOf(const console::Screen& s) { return std::stoi(rowOf(s, 7)); }
    static std::string key(char scan) { return console::extendedKey(scan); }
};

TEST_F(NameBrowserTest, PagesBothWaysAndToTheEnds) {
    using namespace console;
    // Home from the last page (page 3), where it lands apart from PgUp; End from the first.
    for (const std::string& k :
         {key(scanCode::pageDown), std::string("b"), key(scanCode::end), key(scanCode::home),
          key(scanCode::end), key(scanCode::pageUp), std::string(" "), std::string("\x1b")})
        press(k);
    ASSERT_TRUE(run(showNameList));
    const int firsts[] = {1, 17, 1, 33, 1, 33, 17, 33};
    ASSERT_EQ(waits().size(), std::size(firsts));
    for (std::size_t i = 0; i < std::size(firsts); ++i)
        EXPECT_EQ(firstOf(waits()[i]), firsts[i]) << i;
    // The persons fill rows 7 to 22; the prompt stands on row 24, as under every list.
    EXPECT_EQ(std::stoi(rowOf(waits()[0], 22)), 16);
    expectRow(waits()[0], 23, "");
    expectRow(waits()[0], 24,
              "PgDn/Space, PgUp/b, Home, End, Enter opens, a-z jumps, o sorts, Q quits");
    EXPECT_EQ(waits()[0].at(24, 1).fg, kit::colour::pagerBlink);
    EXPECT_EQ(textOf(waits()[0], 6, 1, 10), "File order");
}

TEST_F(NameBrowserTest, LettersJumpAndOSortsBySurname) {
    type("a");  // the first Adams, person 21, is on the second page
    type("o");  // by surname: the Adams first, each by given name
    type("Z");  // the first Zed in that order
    type("o");  // file order again
    type("q");
    ASSERT_TRUE(run(showNameList));
    ASSERT_EQ(waits().size(), 5u);
    EXPECT_EQ(firstOf(waits()[1]), 17);
    EXPECT_EQ(firstOf(waits()[2]), 21);
    EXPECT_EQ(textOf(waits()[2], 6, 1, 10), "By surname");
    EXPECT_EQ(firstOf(waits()[3]), 37);  // the second page: P37 to P40 Adams, then P1 Zed
    EXPECT_EQ(firstOf(waits()[4]), 1);
}

// Names in many scripts with their own letters: a wide name takes its columns and the dates
// after it stand where they stand after any other; a name longer than its column is cut in its
// given names, so that the surname stays.
TEST_F(StructuredNameListTest, NamesInEveryScriptKeepTheirColumns) {
    loadPath(testing::fixture("scripts_utf8.ged").string());
    press("q");
    ASSERT_TRUE(run(showNameList));
    const console::Screen& s = waits()[0];
    const char* rows[] = {
        "1       Лев Николаевич Толстой       9 SEP 1828      Ясная Поляна, Тульская губе",
        "                                     20 NOV 1910     Астапово",
        "2       Σοφία Παπαδοπούλου           1 JAN 1901      Θεσσαλονίκη",
        "3       דוד כהן                      1850            ירושלים",
        "4       小明 王                      12 MAY 1923     北京市东城区",
        "                                     3 JUN 1999      上海",
        "5       Antonín Dvořák               8 SEP 1841      Nelahozeves",
        "                                     1 MAY 1904      Praha",
        "6       Jan Łukasiewicz              21 DEC 1878     Lwów",
        "                                     13 FEB 1956     Dublin",
        "7       Søren Aabye Kierkegaard      5 MAY 1813      København",
        "                                     11 NOV 1855     København",
        "8       Ana García                   ABT 1900        Sevilla",
        "9       G. Wachtmeister af Johannis… 12 MAY 1923     Stockholm, Stockholms län,",
    };
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        std::string row = console::rowUtf8(s, 7 + i);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        EXPECT_EQ(row, rows[i]) << "row " << 7 + i;
    }
    EXPECT_EQ(s.at(11, 9).ch, U'小');
    EXPECT_EQ(s.at(11, 10).ch, console::wideTail);
}

// A letter of any script jumps, whatever its case or marks; the sorted list shows the surname
// first, so that its order can be seen.
TEST_F(StructuredNameListTest, AnyLetterJumpsAndTheSortedListShowsSurnamesFirst) {
    std::string g = "0 HEAD\n1 CHAR UTF-8\n";
    for (int i = 1; i <= 40; ++i)
        g += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Лев" + std::to_string(i) + " /" +
             (i <= 17   ? "Zed"
              : i <= 20 ? "Толстой"
                        : "Érard") +
             "/\n";
    load(g + "0 TRLR\n");
    type("т");  // the first Толстой, person 18, is on the second page
    type("e");  // the first Érard, person 21, likewise
    type("o");
    type("q");
    ASSERT_TRUE(run(showNameList));
    ASSERT_EQ(waits().size(), 4u);
    EXPECT_EQ(std::stoi(rowOf(waits()[1], 7)), 17);
    EXPECT_EQ(std::stoi(rowOf(waits()[2], 7)), 17);
    EXPECT_EQ(console::rowUtf8(waits()[3], 7).substr(0, 24), "21      Érard, Лев21");
}

// Alphabetical order folds case and accents as the search does; equal names keep file order.
TEST_F(StructuredNameListTest, SortsBySurnameThenGivenNameFolded) {
    load(
        "0 HEAD\n1 CHAR UTF-8\n"
        "0 @I1@ INDI\n1 NAME \u00C9mile /\u00E9clair/\n"
        "0 @I2@ INDI\n1 NAME adam /Eclair/\n"
        "0 @I3@ INDI\n1 NAME Zoe /Abel/\n"
        "0 @I4@ INDI\n1 NAME Emile /ECLAIR/\n0 TRLR\n");
    type("o");
    type("q");
    ASSERT_TRUE(run(showNameList));
    std::vector<int> shown;
    for (int r = 7; r <= 10; ++r) shown.push_back(std::stoi(rowOf(waits()[1], r)));
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 4}));
}

TEST_F(NameBrowserTest, EnterOpensTheHighlightedPersonAndComesBack) {
    using namespace console;
    press(key(scanCode::down));
    press(key(scanCode::down));
    type("\r");    // person 3
    type("q");     // back from the record
    type("29\r");  // a record by its number
    type("q");
    type("q");
    ASSERT_TRUE(run(showNameList));
    ASSERT_EQ(waits().size(), 9u);  // the list, 2 moves, a record, the list, 2 digits, ...
    EXPECT_EQ(testing::colourOf(waits()[0].at(7, 10)),
              std::make_pair(int(kit::colour::lightMagenta), kit::colour::highlight));
    EXPECT_EQ(waits()[0].at(8, 5).bg, kit::colour::blue);
    EXPECT_EQ(waits()[2].at(9, 5).bg, kit::colour::highlight);  // the third line highlighted
    EXPECT_EQ(textOf(waits()[3], 6, 1, 13), "Person #: 3  ");
    EXPECT_EQ(waits()[4].at(9, 5).bg, kit::colour::highlight);  // the same line again on return
    EXPECT_EQ(textOf(waits()[7], 6, 1, 14), "Person #: 29  ");
}

// A record number has no more digits than the file's largest: a third digit for 31 persons beeps
// and is dropped, and the echo stays where it is.
TEST_F(NameBrowserTest, DigitsPastTheLargestNumberBeep) {
    type("123\r");
    type("q");
    type("q");
    int before = beeps();
    ASSERT_TRUE(run(showNameList));
    EXPECT_EQ(beeps() - before, 1);
    const console::Screen& typed = waits()[3];  // the list, "1", "2", then the refused "3"
    std::string prompt = kit::pagerPromptText(true, true, true);
    int row = 1;
    while (row < 25 && rowOf(typed, row).rfind(prompt, 0) != 0) ++row;
    ASSERT_LT(row, 25);
    EXPECT_EQ(textOf(typed, row, static_cast<int>(prompt.size()) + 1, 3), "12 ");
    EXPECT_EQ(textOf(waits()[4], 6, 1, 14), "Person #: 12  ");
}

}  // namespace
}  // namespace kintaly::browse

namespace kintaly::kit {
namespace {

// The one way a name is cut: whole while it fits; then the nickname goes, the given names become
// initials from the last on and are left out from the last on; the surname is cut last, always
// with its mark; a name the file does not part is cut with the mark.
TEST(NameCutting, GivenNamesGoBeforeTheSurname) {
    struct Case {
        const char* given;
        const char* surname;
        int width;
        const char* shown;
    } cases[] = {
        {"Elizabeth Angela Marguerite", "Bowes-Lyon", 40, "Elizabeth Angela Marguerite Bowes-Lyon"},
        {"Elizabeth Angela Marguerite", "Bowes-Lyon", 26, "Elizabeth A. M. Bowes-Lyon"},
        {"Elizabeth Angela Marguerite", "Bowes-Lyon", 20, "E. A. M. Bowes-Lyon"},
        {"Elizabeth Angela Marguerite", "Bowes-Lyon", 14, "E. Bowes-Lyon"},
        {"Elizabeth Angela Marguerite", "Bowes-Lyon", 10, "E. Bowes-…"},
        {"Elizabeth Angela Marguerite", "Bowes-Lyon", 6, "Bowes…"},
        {"Lt. Cmndr. Joseph \"John\"", "de Allen", 33, "Lt. Cmndr. Joseph \"John\" de Allen"},
        {"Lt. Cmndr. Joseph \"John\"", "de Allen", 26, "Lt. Cmndr. Joseph de Allen"},
        {"Lt. Cmndr. Joseph \"John\"", "de Allen", 20, "Lt. C. J. de Allen"},
        {"Лев Николаевич", "Толстой", 14, "Лев Н. Толстой"},
        {"Maria de_las_Mercedes of_Bourbon", "", 25, "Maria de_las_Mercedes of…"},
        {"", "Featherstonehaugh-Smythe", 12, "Featherston…"},
        {"", "", 10, ""},
    };
    for (const Case& c : cases) {
        std::string shown = fittedName(c.given, c.surname, c.width);
        EXPECT_EQ(shown, c.shown) << c.given << " / " << c.surname << " in " << c.width;
        EXPECT_LE(text::textWidth(shown), c.width);
    }
    EXPECT_EQ(personLabel("Wilhelmina Anastasia", "Featherstonehaugh", 123456, 29),
              "W. Featherstonehaugh [123456]");
    EXPECT_EQ(personLabel("Wilhelmina Anastasia", "Featherstonehaugh", 123456, 24),
              "W. Featherston… [123456]");
    EXPECT_EQ(personLabel("", "", 7, 20), "(no name) [7]");
}

// Lines too long for the screen wrap between words, a word wider than a line between its
// characters; wide letters count two columns.
TEST(WrappedLines, BreakBetweenWordsAndInsideWordsNoLineHolds) {
    struct Case {
        std::string_view text;
        int width, indent;
        std::vector<std::string> lines;
    } cases[] = {
        {"through Tom Lee [1] and Ann Ray [2]",
         20,
         2,
         {"through Tom Lee [1]", "  and Ann Ray [2]"}},
        {"a great-great-great-grandson", 10, 0, {"a", "great-grea", "t-great-gr", "andson"}},
        {"王小明 王小明", 7, 0, {"王小明", "王小明"}},
        {"  two  blanks  ", 20, 0, {"two blanks"}},
        {"", 10, 0, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrappedLines(c.text, c.width, c.indent), c.lines) << c.text;
}

}  // namespace
}  // namespace kintaly::kit
