#include "browse/record_family.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/keyboard.hpp"
#include "model/date_reading.hpp"
#include "model/person_table.hpp"
#include "screen_test_support.hpp"
#include "text/text_width.hpp"

namespace kintaly::browse {
namespace {

// Tom and Ann's children Joe and Kate; Joe married Eve in 1900 and had Sam.
constexpr const char* family =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Ann /Ray/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Joe /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1875\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I4@ INDI\n1 NAME Kate /Lee/\n1 SEX F\n1 BIRT\n2 DATE 1878\n1 FAMC @F1@\n"
    "0 @I5@ INDI\n1 NAME Eve /Hart/\n1 SEX F\n1 FAMS @F2@\n"
    "0 @I6@ INDI\n1 NAME Sam /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1901\n1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
    "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I5@\n1 MARR\n2 DATE 1900\n1 CHIL @I6@\n0 TRLR\n";

using RecordFamilyTest = testing::StructuredTest;

// Up and Down go through the spouses, then the father and mother, then the children.
TEST_F(RecordFamilyTest, MarriagesParentsAndChildrenWithTheirNumbers) {
    load(family);
    FamilyPart joe = familyPartOf(table(), 3);
    ASSERT_EQ(joe.relatives.size(), 4u);
    EXPECT_EQ(joe.relatives[0].text, "1900 Eve Hart [5]");
    EXPECT_EQ(joe.relatives[1].text, "father Tom Lee [1]");
    EXPECT_EQ(joe.relatives[2].text, "mother Ann Ray [2]");
    EXPECT_EQ(joe.relatives[3].text, "Sam Lee [6], born 1901");
    EXPECT_EQ(joe.relatives[3].column, 43);
    EXPECT_EQ(joe.relatives[3].row, 16);
    FamilyPart tom = familyPartOf(table(), 1);
    ASSERT_EQ(tom.relatives.size(), 3u);  // Ann, and both children
    EXPECT_EQ(tom.relatives[2].text, "Kate Lee [4], born 1878");
    EXPECT_TRUE(tom.more.empty());
}

// Every parents' family is listed with its kind, and a child with the kind of its link.
TEST_F(RecordFamilyTest, EveryParentsFamilyWithItsKind) {
    load(
        "0 HEAD\n0 @I1@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Sue /Lee/\n1 FAMC @F2@\n1 FAMC @F1@\n2 PEDI adopted\n2 STAT proven\n"
        "0 @I3@ INDI\n1 NAME Ann /Ray/\n1 SEX F\n1 FAMS @F2@\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @F2@ FAM\n1 WIFE @I3@\n0 TRLR\n");
    FamilyPart sue = familyPartOf(table(), 2);
    ASSERT_EQ(sue.relatives.size(), 2u);
    EXPECT_EQ(sue.relatives[0].text, "mother Ann Ray [3]");
    EXPECT_EQ(sue.relatives[1].text, "adoptive father Tom Lee [1] (proven)");
    FamilyPart tom = familyPartOf(table(), 1);
    ASSERT_EQ(tom.relatives.size(), 1u);
    EXPECT_EQ(tom.relatives[0].text, "Sue Lee [2], adopted (proven)");
}

// A family that names no spouse is still listed: its marriage year and its children.
TEST_F(RecordFamilyTest, AFamilyWithoutASpouseKeepsItsMarriageAndChildren) {
    load(
        "0 HEAD\n0 @I1@ INDI\n1 NAME Tom /Lee/\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Sue /Lee/\n1 FAMC @F1@\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 1880\n1 CHIL @I2@\n0 TRLR\n");
    FamilyPart tom = familyPartOf(table(), 1);
    ASSERT_EQ(tom.notes.size(), 1u);
    EXPECT_EQ(tom.notes[0].text, "1880 (no spouse named)");
    ASSERT_EQ(tom.relatives.size(), 1u);
    EXPECT_EQ(tom.relatives[0].text, "Sue Lee [2]");
    type("q");
    ASSERT_TRUE(run([this] { openRecord(screen(), table(), 1); }));
    EXPECT_EQ(textOf(waits()[0], 16, 3, 22), "1880 (no spouse named)");
    EXPECT_EQ(textOf(waits()[0], 16, 43, 11), "Sue Lee [2]");
}

// Every relative of every person of the shared files and a fixture of long names in many scripts
// fits its half of the screen with the record number, and the birth year, whole.
TEST_F(RecordFamilyTest, EveryEntryKeepsItsNumberAndYearWhole) {
    std::vector<std::filesystem::path> files{testing::fixture("scripts_utf8.ged")};
    for (const char* name : {"royal92.ged", "Queen.ged", "bourbon.ged"})
        if (std::filesystem::path p = testing::sharedGedcom(name); !p.empty()) files.push_back(p);
    for (const std::filesystem::path& path : files) {
        loadPath(path.string());
        for (long long slot = 1; slot <= table().personTotal; ++slot) {
            for (const Relative& r : familyPartOf(table(), slot).relatives) {
                SCOPED_TRACE(path.filename().string() + " " + std::to_string(slot) + ": " + r.text);
                EXPECT_LE(text::textWidth(r.text), 37);
                std::string number = " [" + std::to_string(r.slot) + "]";
                std::size_t at = r.text.find(number);
                ASSERT_NE(at, std::string::npos);
                std::string rest = r.text.substr(at + number.size());
                if (!rest.empty()) {
                    EXPECT_TRUE(rest.starts_with(", born ")) << rest;
                    const model::EventDate b = table().birthEvent(r.slot);
                    EXPECT_EQ(rest.substr(7), model::yearText(b.year));
                }
            }
        }
    }
}

// Down and Enter open a relative; Backspace goes back along the records opened, and from the
// first record leaves.
TEST_F(RecordFamilyTest, EnterOpensARelativeAndBackspaceGoesBack) {
    load(family);
    using namespace console;
    press(extendedKey(scanCode::down));
    type("\r");  // Joe's father
    type("\r");  // Tom's wife
    type("\b");
    type("\b");
    type("\b");
    ASSERT_TRUE(run([this] { openRecord(screen(), table(), 3); }));
    ASSERT_EQ(waits().size(), 6u);
    const char* shown[] = {"Person #: 3  ", "Person #: 3  ", "Person #: 1  ",
                           "Person #: 2  ", "Person #: 1  ", "Person #: 3  "};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(textOf(waits()[i], 6, 1, 13), shown[i]) << i;
    expectRow(waits()[0], 15, " Marriages and parents:                 Children:");
    EXPECT_EQ(textOf(waits()[0], 16, 3, 17), "1900 Eve Hart [5]");
    EXPECT_EQ(waits()[0].at(16, 3).bg, kit::colour::highlight);  // the first relative highlighted
    EXPECT_EQ(waits()[1].at(17, 3).bg,
              kit::colour::highlight);  // after one move, the father (left half, row 17)
    EXPECT_EQ(waits()[1].at(17, 45).bg, kit::colour::blue);
    expectRow(waits()[0], 24,
              "Up/Down Enter Bksp A ancestors D descendants R relation T timeline P pedigree Q");
}

TEST_F(RecordFamilyTest, HistoryKeepsTheLastFiftyRecords) {
    load(family);
    // Joe and his father, back and forth 30 times: 61 records opened, 50 kept.
    for (int i = 0; i < 30; ++i) {
        press(console::extendedKey(console::scanCode::down));
        type("\r");  // Tom (the father of Joe is the second relative)
        press(console::extendedKey(console::scanCode::down));
        type("\r");  // Tom's second relative, Joe
    }
    // The 49 records before the last lead back to the 12th opened, Tom (without a limit, to the
    // 11th, Joe); the 50th Backspace leaves.
    for (int i = 0; i < 50; ++i) type("\b");
    ASSERT_TRUE(run([this] { openRecord(screen(), table(), 3); }));
    EXPECT_EQ(textOf(waits().back(), 6, 1, 13), "Person #: 1  ");
}

}  // namespace
}  // namespace kintaly::browse
