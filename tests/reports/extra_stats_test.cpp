// The extra statistics over a fixture that holds each rule and each reason for leaving a person
// out (tests/fixtures/extra_stats.ged, with its expected figures worked out by hand).
#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "console/screen_text.hpp"
#include "gedcom_builder.hpp"
#include "reports/century_table.hpp"
#include "reports/check_data.hpp"
#include "reports/check_rules.hpp"
#include "reports/check_screen.hpp"
#include "reports/family_stats.hpp"
#include "reports/name_counts.hpp"
#include "reports/place_counts.hpp"
#include "reports/record_holders.hpp"
#include "screen_test_support.hpp"

namespace kintaly::reports {
namespace {

// The fixture file is loaded afresh for each test, and the counts and slots below depend on its
// persons and their order. Adding or moving a person there shifts figures in several tests at
// once.
class ExtraStatsTest : public testing::StructuredTest {
  protected:
    // The base class is set up first because loadPath and table() come from it. A fatal failure
    // here makes GoogleTest skip the test body, so a wrong person total is reported once instead
    // of as many wrong figures.
    void SetUp() override {
        StructuredTest::SetUp();
        loadPath(testing::fixture("extra_stats.ged").string());
        ASSERT_EQ(table().personTotal, 14);
    }
};

// The checks are EXPECT, not ASSERT, so one failure still lets the other three figures be
// reported. A failure points at a line in this helper, so "what" is needed to tell which call it
// came from.
void expectSpread(const Spread& s, long long n, double mean, double median, int largest,
                  const char* what) {
    EXPECT_EQ(s.n, n) << what;
    EXPECT_DOUBLE_EQ(s.mean, mean) << what;
    EXPECT_DOUBLE_EQ(s.median, median) << what;
    EXPECT_EQ(s.largest, largest) << what;
}

TEST_F(ExtraStatsTest, LifeSpansAndFirstMarriagesByCentury) {
    CenturyFigures f = countByCentury(table());
    const CenturyTable& span = f.lifeSpan;
    ASSERT_EQ(span.rows.size(), 2u);
    EXPECT_EQ(span.rows[0].label, "100-1 BC");   // Caesar, 100 to 44 BC: 56 years
    EXPECT_EQ(span.rows[1].label, "1800-1899");  // the man of 1700 to 1830 is left out
    expectSpread(span.rows[0].men, 1, 56, 56, 56, "BC men");
    expectSpread(span.rows[1].men, 2, 45, 45, 70, "1800s men");
    expectSpread(span.rows[1].women, 2, 62.5, 62.5, 70, "1800s women (a burial stands in)");
    expectSpread(span.rows[1].all, 4, 53.75, 62.5, 70, "1800s all");
    expectSpread(span.whole.men, 3, 146.0 / 3, 56, 70, "all men");
    expectSpread(span.whole.all, 5, 271.0 / 5, 56, 70, "everyone");
    EXPECT_EQ(span.noBirthYear, 2);       // an unreadable date, and the duplicate without one
    EXPECT_EQ(span.noLaterYear, 5);       // the living
    EXPECT_EQ(span.impossible, 1);        // 1700 to 1830: an age the checks call impossible
    EXPECT_EQ(span.laterBeforeBirth, 1);  // death before birth
    const CenturyTable& married = f.firstMarriage;
    ASSERT_EQ(married.rows.size(), 1u);
    expectSpread(married.whole.men, 1, 28, 28, 28, "husbands");
    expectSpread(married.whole.women, 2, 17, 17, 23, "wives");
    EXPECT_EQ(married.noBirthYear + married.noLaterYear + married.laterBeforeBirth, 0);
    EXPECT_EQ(married.laterAfterDeath, 1);  // Husband Two, died 1900, "married" 1901
    EXPECT_EQ(centuryOf(1), "1-99");
    EXPECT_EQ(centuryOf(0), "100-1 BC");  // 1 BC
    EXPECT_EQ(centuryOf(-100), "200-101 BC");
    EXPECT_EQ(centuryOf(2000), "2000-2099");
}

TEST_F(ExtraStatsTest, NamesFoldedAsTheSearchFoldsThem) {
    SurnameFigures s = countSurnames(table());
    EXPECT_EQ(s.withSurname, 13);
    EXPECT_EQ(s.noSurname, 1);
    ASSERT_EQ(s.ranked.size(), 9u);  // Smith, smith and Smíth are one surname
    EXPECT_EQ(s.ranked[0].name, "Smith");
    EXPECT_EQ(s.ranked[0].count, 4);
    // Ranking is by count before name, which is why "Two" precedes "Caesar". Nine persons remain
    // for the eight surnames after Smith, so "Two" has two bearers and the others one each.
    EXPECT_EQ(s.ranked[1].name, "Two");
    EXPECT_EQ(s.ranked[2].name, "Caesar");  // ties by name
    GivenNameFigures g = countGivenNames(table());
    // Named and unnamed men, named women and the person of unknown sex add up to the 14 persons: 6
    // + 1 + 6 + 1.
    EXPECT_EQ(g.menNamed, 6);
    EXPECT_EQ(g.menUnnamed, 1);
    EXPECT_EQ(g.womenNamed, 6);
    EXPECT_EQ(g.unknownSex, 1);
    EXPECT_EQ(g.men.size(), 6u);
}

using NameFoldingTest = testing::StructuredTest;

// Names are counted folded by the letters of every script: case and marks go, a letter with no
// decomposition counts as its plain Latin (Łukasiewicz as Lukasiewicz), scripts stay apart.
TEST_F(NameFoldingTest, SurnamesFoldCaseMarksAndPlainLetters) {
    load(testing::gedcomOf({{"I1", "Лев /Толстой/", "M", "", "", "", "", {}},
                            {"I2", "Мария /Иванова/", "F", "", "", "", "", {}},
                            {"I3", "Ольга /Петрова/", "F", "", "", "", "", {}},
                            {"I4", "Ана /ТОЛСТОЙ/", "F", "", "", "", "", {}},
                            {"I5", "Ana /Garci\u0301a/", "F", "", "", "", "", {}},
                            {"I6", "Jose /GARCIA/", "M", "", "", "", "", {}},
                            {"I7", "Jan /Łukasiewicz/", "M", "", "", "", "", {}},
                            {"I8", "Jan /Lukasiewicz/", "M", "", "", "", "", {}}}));
    SurnameFigures s = countSurnames(table());
    ASSERT_EQ(s.ranked.size(), 5u);
    EXPECT_EQ(s.ranked[0].name, "Garc\u00EDa");  // the first spelling, composed
    EXPECT_EQ(s.ranked[0].count, 2);
    EXPECT_EQ(s.ranked[1].name, "Łukasiewicz");
    EXPECT_EQ(s.ranked[1].count, 2);
    EXPECT_EQ(s.ranked[2].name, "Толстой");
    EXPECT_EQ(s.ranked[2].count, 2);
    for (std::size_t i = 3; i < s.ranked.size(); ++i) EXPECT_EQ(s.ranked[i].count, 1);
    GivenNameFigures g = countGivenNames(table());
    EXPECT_EQ(g.men.size(), 3u);  // Лев, Jose, Jan
}

TEST_F(ExtraStatsTest, FamiliesChildrenAndParentsAges) {
    FamilyFigures f = countFamilies(table());
    EXPECT_EQ(f.families, 3);
    EXPECT_EQ(f.withChildren, 2);
    // One family has three children and the other one, so the family without children is left out
    // of the list of largest families.
    EXPECT_EQ(f.children, 4);  // a CHIL naming no record and @VOID@ are no child
    EXPECT_EQ(f.mostChildren, 3);
    ASSERT_EQ(f.largest.size(), 2u);
    EXPECT_EQ(f.largest[0], 0u);
    // There is one age for each child, not for each mother: two families with children yield four
    // ages. Extreme ages are kept: 10, two that sum to 55, and 70 make 135 / 4 = 33.75.
    expectSpread(f.mothers.ages, 4, 33.75, 27.5, 70, "mothers");
    EXPECT_EQ(f.mothers.youngest, 10);
    expectSpread(f.fathers.ages, 4, 40, 32.5, 75, "fathers");
    EXPECT_EQ(f.fathers.youngest, 20);
}

TEST_F(ExtraStatsTest, RecordHolders) {
    RecordFigures r = findRecords(table());
    ASSERT_EQ(r.oldest.size(), 5u);
    EXPECT_EQ(r.impossibleAges, 1);  // 1700 to 1830 is left out
    EXPECT_EQ(r.oldest[0].slot, 1);  // 70 years, before Anne's 70 by file order
    EXPECT_EQ(r.oldest[0].age, 70);
    EXPECT_EQ(r.oldest[1].slot, 3);
    EXPECT_EQ(r.youngestAtMarriage[0].slot, 11);
    EXPECT_EQ(r.youngestAtMarriage[0].age, 11);
    EXPECT_EQ(r.oldestAtMarriage[0].slot, 2);
    EXPECT_EQ(r.youngestAtMarriage[1].slot, 1);  // Husband Two married after his death
    EXPECT_EQ(r.marriageAgesLeftOut[1], 1);
    EXPECT_EQ(r.oldestAtMarriage[1].age, 28);
    ASSERT_EQ(r.longestMarriages.size(), 1u);
    EXPECT_EQ(r.longestMarriages[0].years, 32);  // 1828 to the wife's death in 1860
    EXPECT_EQ(r.marriagesLeftOut, 2);
    ASSERT_EQ(r.largestGaps.size(), 2u);
    EXPECT_EQ(r.largestGaps[0].years, 10);
    EXPECT_EQ(r.couplesLeftOut, 1);
}

TEST_F(ExtraStatsTest, PlacesByTheirLastPart) {
    PlaceFigures p = countPlaces(table());
    EXPECT_EQ(p.withBirthPlace, 4);
    EXPECT_EQ(p.withoutBirthPlace, 10);
    // Four birth places in three groups leave one each for the other two, so Wales comes last by
    // name.
    ASSERT_EQ(p.births.size(), 3u);
    EXPECT_EQ(p.births[0].name, "England");
    EXPECT_EQ(p.births[0].count, 2);
    EXPECT_EQ(p.births[2].name, "Wales");
    EXPECT_EQ(p.withDeathPlace, 1);
}

// The screens say what each figure rests on, with the reasons for leaving persons out.
TEST_F(ExtraStatsTest, ScreensStateWhatTheyRestOn) {
    type("q");
    ASSERT_TRUE(run(showCenturyTable));
    std::size_t w = waitShowing("Life span in completed years");
    expectRow(waits()[w], 13,
              "   n = 5; left out: 2 without a birth year, 5 without a death or burial year,");
    expectRow(waits()[w], 14,
              "     1 with death before birth, 1 with an age the checks call impossible");
    testing::expectColours(waits()[w], {{9, 2, kit::colour::lightBlue},
                                        {12, 2, kit::colour::lightMagenta},
                                        {13, 4, kit::colour::cyan}});
    expectRow(waits()[w], 7, " Born in          Men                   Women                 All");
    // No woman's span: a dash for her mean, median and largest, not a zero or a gap.
    std::string page;
    console::appendScreenText(page, waits()[w], {});
    EXPECT_NE(page.find("\n 100-1 BC          1  56.0  56.0  56     0     –     –   –     1  56.0  "
                        "56.0  56\n"),
              std::string::npos)
        << page;
}

// The figures of the century table list their persons: the women born 1800-1899 with a life span.
TEST_F(ExtraStatsTest, ACenturyCellListsItsPersons) {
    for (int i = 0; i < 4; ++i) press(console::extendedKey(console::scanCode::down));
    type("\r");
    type("q");  // the list
    type("q");  // the table
    ASSERT_TRUE(run(showCenturyTable));
    EXPECT_EQ(waits()[4].at(11, 38).bg, kit::colour::highlight);  // 1800-1899, women
    const console::Screen& list =
        waits()[waitShowing("Life span, born 1800-1899, women (2 persons)")];
    EXPECT_EQ(textOf(list, 8, 2, 14), "Mary smith [2]");
    EXPECT_EQ(textOf(list, 9, 2, 14), "Anne Smith [3]");
    EXPECT_EQ(personsByCentury(table(), false, std::nullopt, 'A').size(), 3u);
}

// A surname, a given name and a place list the persons behind their counts.
TEST_F(ExtraStatsTest, NamesAndPlacesListTheirPersons) {
    struct Case {
        void (*show)(console::Screen&, const model::PersonTable&, const kit::RecordOpener&);
        int moves;
        const char* banner;
        std::vector<std::string> persons;
    } cases[] = {
        {showSurnames,
         0,
         "Surname Smith (4 persons)",
         {"John Smith [1]", "Mary smith [2]", "Anne Smith [3]", "Peter Sm\xA1th [4]"}},
        {showGivenNames, 1, "Women named Anne (1 person)", {"Anne Smith [3]"}},
        {showPlaces, 0, "Born in England (2 persons)", {"John Smith [1]", "Mary smith [2]"}},
    };
    for (const Case& c : cases) {
        resetKeys();
        for (int i = 0; i < c.moves; ++i) press(console::extendedKey(console::scanCode::right));
        type("\r");
        type("q");
        type("q");
        ASSERT_TRUE(run(c.show)) << c.banner;
        const console::Screen& list = waits()[waitShowing(c.banner)];
        for (std::size_t i = 0; i < c.persons.size(); ++i)
            EXPECT_EQ(
                textOf(list, 8 + static_cast<int>(i), 2, static_cast<int>(c.persons[i].size())),
                c.persons[i])
                << c.banner;
    }
}

}  // namespace
}  // namespace kintaly::reports
