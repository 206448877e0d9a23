#include "browse/record_viewer.hpp"

#include <gtest/gtest.h>

#include "console/cell_screen.hpp"
#include "gedcom_builder.hpp"
#include "screen_test_support.hpp"

namespace kintaly::browse {
namespace {

using testing::FamilyLines;
using testing::PersonLines;

// Five records chosen for their gaps: record 2 has no death, 3 no sex, 4 no birth and a family
// without a wife, and 5 a death ten years before the birth. The tests refer to them by their
// position in this list, so inserting or reordering persons shifts the expected numbers.
class RecordViewerTest : public testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        load(testing::gedcomOf(
            {
                {"I1", "Tom /Lee/", "M", "1 JAN 1900", "Ashford", "2 FEB 1975", "Kendal", {"F1"}},
                {"I2", "Ann /Ray/", "F", "1880", "", "", "", {"F1"}},
                {"I3", "Pat /Moor/", "", "1900", "", "1900", "", {}},
                {"I4", "Sam /Hill/", "M", "", "", "1950", "", {"F2"}},
                {"I5", "Eve /Ash/", "F", "1950", "", "1940", "", {}},
            },
            {{"F1", "I1", "I2", "5 JUN 1925"}, {"F2", "I4", "", ""}}));
    }
};

TEST_F(RecordViewerTest, ShowsOneRecordWithAgeAndSpouse) {
    answer("1");
    // Only one answer is queued, so the prompt that follows the record finds nothing to read and
    // run returns false.
    ASSERT_FALSE(run(showClassicRecord));
    const console::Screen& ask = waits()[0];
    EXPECT_EQ(textOf(ask, 6, 1, 34), "Enter record number from 1 to  5  ");
    EXPECT_EQ(textOf(ask, 7, 1, 29), "Enter number [0 to exit]: ?  ");
    struct Line {
        int row;
        const char* text;
    } lines[] = {
        {6, "Person #:  1  Data Record #:  1  "},
        {7, "          "},
        {8, "NAME:   Tom   Lee           M "},
        {9, "BIRTH:  1 JAN 1900 "},
        {10, "at  Ashford "},
        {11, "DEATH:  2 FEB 1975 [ 75 yrs.] "},
        {12, "at  Kendal "},
        {13, "Marriage:  5 JUN 1925 "},
        {14, " to:  Ann  Ray "},
        {15, "     "},
        {16, "Enter record number from 1 to  5  "},
        {17, "Enter number [0 to exit]: ?  "},
    };
    // Trailing blanks in the expected texts count, since the width compared is the length of each
    // text. Row 7 held the prompt on the first screen and must be blank now. The age in row 11 is
    // 1975 - 1900 = 75.
    for (const Line& l : lines)
        EXPECT_EQ(text(l.row, 1, static_cast<int>(std::string(l.text).size())), l.text) << l.row;
    // Each triple is a row, a column and a colour: captions take 14, values 10 and the prompt 9.
    // In row 6, for example, column 12 is the typed number and column 31 the data record number.
    testing::expectColours(screen(), {
                                         {6, 1, 14},
                                         {6, 12, 10},
                                         {6, 14, 14},
                                         {6, 31, 10},
                                         {8, 1, 14},
                                         {8, 9, 10},
                                         {8, 15, 10},
                                         {8, 29, 10},
                                         {9, 8, 10},
                                         {11, 20, 10},
                                         {11, 23, 10},
                                         {14, 2, 14},
                                         {14, 7, 10},
                                         {16, 1, 9},
                                         {17, 1, 9},
                                         {17, 26, 9},
                                     });
}

// Numbers are printed with a place for the sign, so 2.6 stands after two blanks and -4 after one.
TEST_F(RecordViewerTest, NumbersAgesAndSpousesAtTheirEdges) {
    struct Case {
        const char* typed;
        int row;
        const char* text;
    } cases[] = {
        {"2.6", 6, "Person #:  2.6  Data Record #:  3  "},  // the slot is the number rounded
        {"0.3", 6, "Person #:  .3  Data Record #:  0  "},   // the empty slot 0
        {"0.3", 8, "NAME:                              "},
        {"-4", 6, "Person #: -4  Data Record #:  0  "},  // below 0 shows the empty slot too
        {"3", 11, "DEATH:  1900    "},                   // the same year: no age
        {"3", 14, " to:      "},  // no sex: nothing after " to: ", and the prompt one row up
        {"3", 15, "Enter record number from 1 to  5 "},
        {"3", 16, "Enter number [0 to exit]: ? "},
        {"4", 11, "DEATH:  1950    "},  // no birth year: no age
        {"4", 14, " to:    "},          // no wife: the empty slot
        {"5", 11, "DEATH:  1940    "},  // death before birth: no age
        {"2", 14, " to:  Tom  Lee "},
    };
    // Keys left from the previous case must not answer this one's prompt. Run has to end false
    // even for 0.3 and -4: they show the empty slot and the viewer asks again instead of leaving.
    for (const Case& c : cases) {
        resetKeys();
        answer(c.typed);
        ASSERT_FALSE(run(showClassicRecord));
        EXPECT_EQ(text(c.row, 1, static_cast<int>(std::string(c.text).size())), c.text) << c.typed;
    }
}

TEST_F(RecordViewerTest, LeavesOnZeroANonNumberOrTooLargeANumber) {
    // The typed value decides, not the slot it rounds to: 0 leaves, while 0.3 shows slot 0. An
    // empty line and abc leave as quietly as 0 does; 6 is one past the five records.
    for (const char* typed : {"0", "", "abc", "6"}) {
        resetKeys();
        answer(typed);
        EXPECT_TRUE(run(showClassicRecord)) << typed;
    }
    EXPECT_EQ(beeps(), 1 + 1);  // the load's header beep and the one for 6
}

TEST_F(RecordViewerTest, FindsTheSpouseByPersonNumberInUnorderedFiles) {
    // This replaces the persons from SetUp. I40 becomes record 1 and I12 record 2, so the numbers
    // in the references are no use as positions: both lie past the two records, and the spouse has
    // to be found by comparing person numbers.
    load(testing::gedcomOf({{"I40", "Kit /Vane/", "F", "", "", "", "", {"F9"}},
                            {"I12", "Rob /Dale/", "M", "", "", "", "", {"F9"}}},
                           {{"F9", "I12", "I40", "1901"}}));
    answer("1");
    answer("2");
    ASSERT_FALSE(run(showClassicRecord));
    EXPECT_EQ(textOf(waits()[waitShowing(" to:  Rob  Dale")], 14, 1, 16), " to:  Rob  Dale ");
    EXPECT_EQ(text(14, 1, 16), " to:  Kit  Vane ");
}

using StructuredRecordViewerTest = testing::StructuredTest;

// The default reading: the record number from the cross-reference, the age from the years as
// the date grammar reads them, the spouse through the family's cross-references.
TEST_F(StructuredRecordViewerTest, ShowsTheRecordAsTheFileHoldsIt) {
    load(
        "0 HEAD\n"
        "0 @F7@ FAM\n1 HUSB @PERSON12@\n1 WIFE @W@\n1 MARR\n2 DATE 9 JAN 1692\n1 CHAN\n"
        "2 DATE 4 FEB 2018\n"
        "0 @PERSON12@ INDI\n1 NAME Louis /Bourbon/\n1 SEX M\n1 OCCU King\n2 DATE 1700\n"
        "1 BIRT\n2 DATE ABT 1601\n2 PLAC Fontainebleau\n1 DEAT\n2 DATE 14 MAY 1643\n"
        "1 EVEN\n2 PLAC Reims\n1 FAMS @F7@\n1 CHAN\n2 DATE 4 FEB 2018\n"
        "0 @W@ INDI\n1 NAME Anne /Autriche/\n1 SEX F\n1 FAMS @F7@\n0 TRLR\n");
    answer("1");
    type("q");  // from the record page back to the prompt
    answer("0");
    ASSERT_TRUE(run(showIndividualRecord));
    const console::Screen& s = waits()[waitShowing("Person #")];
    expectRow(s, 16, "  1692 Anne Autriche [2]");
    struct Row {
        int row;
        const char* text;
    } rows[] = {
        {6, "Person #: 1   Data Record #: 12"},
        {8, "NAME:   Louis Bourbon  M"},
        {9, "BIRTH:  ABT 1601"},
        {10, "at  Fontainebleau"},
        {11, "DEATH:  14 MAY 1643 [about 42 yrs.]"},
        {12, "at"},
        {13, "Marriage:  9 JAN 1692"},
        {14, " to:  Anne Autriche [2]"},
    };
    for (const Row& r : rows) expectRow(s, r.row, r.text);
}

// Numbers as they are: a reference of 400 digits keeps its first digits and a mark, and a name
// longer than the row is cut before the sex letter instead of wrapping.
// A person without a birth date shows the range their dated relatives allow, in cyan.
TEST_F(StructuredRecordViewerTest, AnUndatedBirthShowsItsEstimatedRange) {
    load(
        "0 HEAD\n0 @I1@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Sue "
        "/Lee/\n1 BIRT\n2 DATE 1900\n1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 TRLR\n");
    answer("1");
    type("q");
    answer("2");
    type("q");
    answer("0");
    ASSERT_TRUE(run(showIndividualRecord));
    std::size_t first = waitShowing("Person #");
    const console::Screen& s = waits()[first];
    expectRow(s, 9, "BIRTH:  about 1820-1888 (estimated)");  // a father 12 to 80 years older
    EXPECT_EQ(s.at(9, 9).fg, kit::colour::cyan);
    expectRow(waits()[waitShowing("Person #", first + 1)], 9, "BIRTH:  1900");
}

// The row under the numbers tells the first title and occupation and how many notes (NOTE and
// SNOTE) and sources the record has; cut with its mark at the edge; empty when there are none.
TEST_F(StructuredRecordViewerTest, TitleOccupationNotesAndSources) {
    load(
        "0 HEAD\n0 @N1@ SNOTE Shared\n0 @I1@ INDI\n1 NAME Tom /Lee/\n1 TITL Dr\n1 TITL Sir\n"
        "1 OCCU Miner\n2 DATE 1900\n1 NOTE one\n1 NOTE two\n1 SNOTE @N1@\n1 SOUR @S1@\n"
        "0 @I2@ INDI\n1 NAME Sue /Lee/\n1 OCCU " +
        std::string(90, 'x') +
        "\n"
        "0 @I3@ INDI\n1 NAME Ann /Lee/\n0 TRLR\n");
    for (const char* n : {"1", "2", "3"}) {
        answer(n);
        type("q");
    }
    answer("0");
    ASSERT_TRUE(run(showIndividualRecord));
    std::size_t first = waitShowing("Person #");
    expectRow(waits()[first], 7, "Title: Dr   Occupation: Miner   3 notes, 1 source");
    EXPECT_EQ(waits()[first].at(7, 1).fg, kit::colour::cyan);
    std::size_t second = waitShowing("Person #", first + 1);
    EXPECT_EQ(console::rowUtf8(waits()[second], 7), "Occupation: " + std::string(66, 'x') + "… ");
    expectRow(waits()[waitShowing("Person #", second + 1)], 7, "");
}

// Numbers as they are: a reference of 400 digits keeps its first digits and a mark, and a name
// longer than the row is cut before the sex letter instead of wrapping.
TEST_F(StructuredRecordViewerTest, LongReferencesAndNamesStayOnTheirRow) {
    std::string digits(400, '7');
    load("0 HEAD\n0 @I" + digits +
         "@ INDI\n1 NAME Ostrida Regenwaldsdatter [Countess Of Orn] "
         "/Ostrida Regenwaldsdatter Regenwaldsdóttir, Orkney/\n1 SEX F\n1 BIRT\n2 DATE 44 BC\n"
         "0 TRLR\n");
    answer("1");
    type("q");
    answer("0");
    ASSERT_TRUE(run(showIndividualRecord));
    const console::Screen& s = waits()[waitShowing("Person #")];
    // The full 80 columns are compared: 29 for the captions and record number, 24 digits, one for
    // the mark and 26 blanks.
    EXPECT_EQ(console::rowUtf8(s, 6),
              "Person #: 1   Data Record #: " + std::string(24, '7') + "…" + std::string(26, ' '));
    // The name stops at column 77, two blanks follow, and the sex letter takes column 80, the last
    // one.
    EXPECT_EQ(console::rowUtf8(s, 8),
              "NAME:   Ostrida Regenwaldsdatter [Countess Of Orn] Ostrida Regenwaldsdatter R  F");
    expectRow(s, 9, "BIRTH:  44 BC");
}
}  // namespace
}  // namespace kintaly::browse
