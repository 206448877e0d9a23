/*
 * Plays the classic and the structured search against a loaded table and checks the screens they
 * draw. Each test loads persons, queues the answers in the order the prompts take them, runs the
 * search to its end and only then looks at the cells. Screens from along the way come from
 * waits(), one for each stop for a key, and text() reads what is left at the end. Text and field
 * prompts alternate, so the queue has to end with field 0, or with q at a page break.
 */
#include "browse/search.hpp"

#include <gtest/gtest.h>

#include "gedcom_builder.hpp"
#include "screen_test_support.hpp"

namespace kintaly::browse {
namespace {

using testing::PersonLines;

class SearchTest : public testing::ScreenTest {
  protected:
    // Only record 1 has a death date and only odd records have a birth date, so a count tells
    // which field was searched. Called with 1 and 2, it gives births to records 1 and 3. All
    // records name F1, which holds the marriage date.
    void loadPersons(int smiths, int others) {
        std::vector<PersonLines> p;
        for (int i = 1; i <= smiths + others; ++i)
            p.push_back({"I" + std::to_string(i),
                         "Ann" + std::to_string(i) + (i <= smiths ? " /Smith/" : " /Jones/"),
                         "F",
                         i % 2 ? "1 JAN 1900" : "",
                         "",
                         i == 1 ? "3 MAR 1950" : "",
                         "",
                         {"F1"}});
        load(testing::gedcomOf(p, {{"F1", "", "I1", "4 APR 1920"}}));
    }
};

TEST_F(SearchTest, AsksThenListsMatchesWithTheCount) {
    loadPersons(2, 1);
    answer("Smith");
    answer("1");
    answer("");
    answer("0");
    ASSERT_TRUE(run(runClassicSearch));
    const console::Screen& first = waits()[0];
    EXPECT_EQ(textOf(first, 5, 5, 6), "Search");
    EXPECT_EQ(textOf(first, 9, 7, 25), "Enter the search text: ? ");
    EXPECT_EQ(first.at(9, 7).fg, 10);
    EXPECT_EQ(first.at(9, 30).fg, 14);
    const console::Screen& field = waits()[waitShowing("Which Search FIELD")];
    EXPECT_EQ(textOf(field, 10, 1, 54), "Which Search FIELD? [0=QUIT, 1=Last Name, 2=First Name");
    EXPECT_EQ(textOf(field, 11, 1, 52), "      3=Birthdate, 4=Marriagedate, 5=Death Date] ?  ");
    EXPECT_EQ(field.at(11, 1).fg, 10);
    EXPECT_EQ(field.at(11, 49).fg, 10);
    EXPECT_EQ(field.at(11, 50).fg, 14);

    std::size_t resultAt = waitShowing("Found  2  Occurrences.");  // the next text prompt
    const console::Screen& result = waits()[resultAt];
    EXPECT_EQ(textOf(result, 8, 1, 60),
              "    REC   LAST                FIRST                   BIRTH ");
    EXPECT_EQ(result.at(8, 5).fg, 10);
    EXPECT_EQ(textOf(result, 9, 1, 65),
              "     1   Smith                Ann1                     1 JAN 1900");
    EXPECT_EQ(textOf(result, 10, 1, 40), "     2   Smith                Ann2      ");
    EXPECT_EQ(result.at(9, 6).fg, 14);
    EXPECT_EQ(textOf(result, 12, 1, 30), "      Found  2  Occurrences.  ");
    EXPECT_EQ(textOf(result, 13, 5, 25), "Enter the search text: ? ");
    // Looking starts from the result screen, or the field prompt of the first round would be found
    // instead.
    const console::Screen& again = waits()[waitShowing("Which Search FIELD", resultAt)];
    EXPECT_EQ(textOf(again, 14, 5, 54), "Which Search FIELD? [0=QUIT, 1=Last Name, 2=First Name");
    EXPECT_EQ(textOf(again, 15, 1, 48), "     3=Birthdate, 4=Marriagedate, 5=Death Date] ");
    EXPECT_EQ(textOf(again, 16, 5, 3), "?  ");
}

TEST_F(SearchTest, FieldsLabelsAndEmptyText) {
    loadPersons(1, 2);
    // Empty text matches wherever the field holds something: birth finds records 1 and 3, marriage
    // finds all three through F1. Letter case counts, so jan finds nothing where JAN finds two. A
    // field that is no choice, such as 6, 2.5 or -1, still leads to a count, of 0.
    struct Case {
        const char* text;
        const char* field;
        const char* label;  // at row 8, column 55
        int found;
    } cases[] = {
        {"", "1", "BIRTH", 3},    {"", "3", "BIRTH", 2},   {"jan", "3", "BIRTH", 0},
        {"JAN", "3", "BIRTH", 2}, {"", "4", "MARRY", 3},   {"MAR", "5", "DEATH", 1},
        {"x", "6", "     ", 0},   {"", "2.5", "BIRTH", 0}, {"", "-1", "BIRTH", 0},
        {"Ann", "2", "BIRTH", 3},
    };
    for (const Case& c : cases) {
        resetKeys();
        answer(c.text);
        answer(c.field);
        answer("");
        answer("0");
        ASSERT_TRUE(run(runClassicSearch)) << c.field;
        // The last wait is the field prompt that takes the 0, so the one before it is the text
        // prompt under the results.
        const console::Screen& s = waits()[waits().size() - 2];
        EXPECT_EQ(textOf(s, 8, 55, 5), c.label) << c.text << " in " << c.field;
        // Matches start at row 9 and a blank row follows them, so no match puts the count on row
        // 10 and three put it on row 13.
        EXPECT_EQ(textOf(s, 10 + c.found, 5, 24),
                  "  Found  " + std::to_string(c.found) + "  Occurrences.")
            << c.text << " in " << c.field;
    }
}

TEST_F(SearchTest, ElevenMatchesFillAPage) {
    // Eleven matches fill rows 9 to 19, and the pause comes at once, though the one record left is
    // a Jones.
    loadPersons(11, 1);
    answer("Smith");
    answer("1");
    press("x");  // turns the page
    answer("");
    answer("0");
    ASSERT_TRUE(run(runClassicSearch));
    std::size_t fullAt = waitShowing("Press Q to quit");
    const console::Screen& full = waits()[fullAt];
    EXPECT_EQ(textOf(full, 19, 1, 14), "     11  Smith");
    EXPECT_EQ(textOf(full, 20, 1, 45), "Press Q to quit or any other key to continue ");
    // The count runs on over the pages, but this page has no match on it, so the count stands on
    // row 10.
    const console::Screen& after = waits()[waitShowing("Found  11", fullAt)];
    EXPECT_EQ(textOf(after, 9, 1, 10), "          ");
    EXPECT_EQ(textOf(after, 10, 5, 20), "  Found  11  Occurre");
}

TEST_F(SearchTest, QAtThePageBreakLeavesWithoutTheCount) {
    loadPersons(12, 0);
    answer("Smith");
    answer("1");
    // No answer is queued after the q, so it has to end the search itself and not just the page. A
    // small q does as well as the capital in the prompt.
    press("q");
    ASSERT_TRUE(run(runClassicSearch));
    EXPECT_EQ(text(20, 1, 5), "Press");
}

TEST_F(SearchTest, ACommaIsRefused) {
    loadPersons(1, 0);
    // The refused line costs only itself: the next answer is taken as the text, after a bare
    // question mark, and the 0 goes to the field prompt.
    answer("a,b");
    answer("Smith");
    answer("0");
    ASSERT_TRUE(run(runClassicSearch));
    EXPECT_EQ(text(10, 1, 15), "Redo from start");
    EXPECT_EQ(text(11, 1, 10), "? Smith   ");
}

using StructuredSearchTest = testing::StructuredTest;

// The default reading folds case and marks by the letters of every script on both sides (a
// letter with no decomposition as its plain Latin, an underscore as a blank, no script as
// another), and says how many it found above the results.
TEST_F(StructuredSearchTest, FoldsCaseAndMarksInEveryScript) {
    // Record 1 has its accents composed and record 6 has a separate mark after the i, so both
    // spellings have to fold alike.
    load(
        "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ren\u00E9e /M\u00FCller/\n"
        "0 @I2@ INDI\n1 NAME Rene /Muller/\n0 @I3@ INDI\n1 NAME Anna /Meyer/\n"
        "0 @I4@ INDI\n1 NAME Лев /Толстой/\n0 @I5@ INDI\n1 NAME Antonín /Dvořák/\n"
        "0 @I6@ INDI\n1 NAME Ana /Garci\u0301a/\n0 @I7@ INDI\n1 NAME Мария /Иванова/\n"
        "0 @I8@ INDI\n1 NAME Σοφία /Παπαδοπούλου/\n0 @I9@ INDI\n1 NAME Jan /Łukasiewicz/\n"
        "0 @I10@ INDI\n1 NAME Søren /Østergaard/\n0 @I11@ INDI\n1 NAME Ægidius /Œhlenschläger/\n"
        "0 @I12@ INDI\n1 NAME Elizabeth_II /Windsor/\n0 @I13@ INDI\n1 NAME Þóra /Đurić/\n"
        "0 @I14@ INDI\n1 NAME Heinz /Großmann/\n0 TRLR\n");
    struct Case {
        const char* text;
        const char* field;
        // The text may be a part of the name: rene is found in Rene and in Renée, which folds to
        // renee, but RENÉE is found only in the latter.
        int found;
    } cases[] = {
        {"muller", "1", 2},       {"MÜLLER", "1", 2},
        {"RENÉE", "2", 1},        {"rene", "2", 2},
        {"толстой", "1", 1},      {"dvorak", "1", 1},
        {"garcia", "1", 1},       {"ИВАНОВА", "1", 1},
        {"παπαδοπουλου", "1", 1}, {"σοφια", "2", 1},
        {"Zz", "1", 0},           {"lukasiewicz", "1", 1},
        {"ostergaard", "1", 1},   {"soren", "2", 1},
        {"aegidius", "2", 1},     {"oehlenschlager", "1", 1},
        {"elizabeth ii", "2", 1}, {"thora", "2", 1},
        {"duric", "1", 1},        {"grossmann", "1", 1},
        {"tolstoj", "1", 0},  // a Latin query finds no Cyrillic name
    };
    for (const Case& c : cases) {
        resetKeys();
        answer(c.text);
        answer(c.field);
        // Results wait for a key and an empty result does not, so a blank queued there would end
        // up in the next search text.
        if (c.found > 0) type(" ");  // past the results
        answer("");
        answer("0");
        ASSERT_TRUE(run(runSearch)) << c.text;
        // The next search stands where the first stood, under the count of this one.
        EXPECT_EQ(text(7, 1, 30), "    Found  " + std::to_string(c.found) + "  Occurrences.    ")
            << c.text;
        EXPECT_EQ(text(9, 5, 23), "Enter the search text: ") << c.text;
        if (c.found > 0) {
            EXPECT_EQ(textOf(waits()[waitShowing(" found")], 5, 60, 8),
                      std::to_string(c.found) + " found ")
                << c.text;
        }
    }
}

// The columns stay where they are whatever the width of the record number.
TEST_F(StructuredSearchTest, LongRecordNumbersKeepTheirBlank) {
    std::vector<PersonLines> p;
    for (int i = 1; i <= 2710; ++i)
        p.push_back({"I" + std::to_string(i),
                     i == 2710 ? "Ann /Bee/" : "Tom /Lee/",
                     "F",
                     "",
                     "",
                     "",
                     "",
                     {}});
    load(testing::gedcomOf(p));
    answer("Bee");
    answer("1");
    type(" ");  // past the results
    answer("");
    answer("0");
    ASSERT_TRUE(run(runSearch));
    const console::Screen& found = waits()[waitShowing("1 found")];
    EXPECT_EQ(textOf(found, 9, 1, 36), "2710    Bee                     Ann ");
    EXPECT_EQ(textOf(found, 10, 1, 36), "                                    ");
}
// A long surname stops a blank before the given names, a long given name before the dates.
TEST_F(StructuredSearchTest, LongPartsStopBeforeTheNextColumn) {
    load(testing::gedcomOf({{"I1",
                             "Wilhelmina Anastasia Theodora Maximiliana /Featherstonehaugh-"
                             "Smythe-Worthington/",
                             "F",
                             "1 JAN 1900",
                             "",
                             "",
                             "",
                             {}}}));
    answer("feather");
    answer("1");
    type(" ");  // past the results
    answer("");
    answer("0");
    ASSERT_TRUE(run(runSearch));
    // The surname is cut to 23 characters in columns 9 to 31 and the given names to 25 in columns
    // 33 to 57, which leaves 32 and 58 blank and starts the date at 59.
    EXPECT_EQ(textOf(waits()[waitShowing("1 found")], 9, 1, 70),
              "1       Featherstonehaugh-Smyth Wilhelmina Anastasia Theo 1 JAN 1900  ");
}
}  // namespace
}  // namespace kintaly::browse
