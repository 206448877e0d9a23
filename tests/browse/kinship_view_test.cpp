// The kinship screens as the record page opens them: A, then Enter on a generation; R with a
// record number typed; T.
#include "browse/kinship_view.hpp"

#include <gtest/gtest.h>

#include "browse/record_family.hpp"
#include "browse/timeline_view.hpp"
#include "console/keyboard.hpp"
#include "console/screen_text.hpp"
#include "kit/screen_kit.hpp"
#include "model/kinship.hpp"
#include "reports/check_data.hpp"
#include "reports/check_rules.hpp"
#include "reports/check_screen.hpp"
#include "screen_test_support.hpp"

namespace kintaly::browse {
namespace {

// Tom and Ann's children Joe and Kate; Joe married Eve in 1900 and had Sam.
constexpr const char* family =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1840\n1 DEAT\n2 DATE 3 MAR 1890\n"
    "1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Ann /Ray/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Joe /Lee/\n1 SEX M\n1 BIRT\n2 DATE 2 FEB 1875\n2 PLAC Leeds\n"
    "1 OCCU Miner\n2 DATE 1895\n1 DEAT\n2 DATE 1950\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I4@ INDI\n1 NAME Kate /Lee/\n1 SEX F\n1 BIRT\n2 DATE 1878\n1 FAMC @F1@\n"
    "0 @I5@ INDI\n1 NAME Eve /Hart/\n1 SEX F\n1 FAMS @F2@\n"
    "0 @I6@ INDI\n1 NAME Sam /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1901\n1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
    "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I5@\n1 MARR\n2 DATE 1 JUN 1900\n1 CHIL @I6@\n0 TRLR\n";

using KinshipViewTest = testing::StructuredTest;

TEST_F(KinshipViewTest, TheRecordPageOpensEachKinshipScreen) {
    load(family);
    type("a");    // Joe's ancestors
    type("\r");   // generation 1: his parents
    type("q");    // back to the generations
    type("q");    // back to the record
    type("r");    // how is ...
    answer("6");  // ... Sam related to Joe
    type("q");
    type("t");  // Joe's timeline
    type("q");
    type("q");
    ASSERT_TRUE(run([this] { openRecord(screen(), table(), 3); }));

    const console::Screen& ancestors = waits()[waitShowing("Ancestors")];
    expectRow(ancestors, 7, " Of  Joe Lee [3]");
    expectRow(ancestors, 9,
              " Generation                            Possible       Found   Persons  Per cent");
    expectRow(ancestors, 10,
              "   1  parents                                 2           2         2     100.0");
    expectRow(ancestors, 12, " Different ancestors:        2");
    EXPECT_EQ(ancestors.at(10, 2).bg, kit::colour::highlight);  // Enter lists this generation
    const console::Screen& parents = waits()[waitShowing("different persons")];
    expectRow(parents, 8, " Generation 1: parents, 2 different persons");
    expectRow(parents, 9, " Tom Lee [1]");
    expectRow(parents, 10, " Ann Ray [2]");

    const console::Screen& relation = waits()[waitShowing("is the son of")];
    expectRow(relation, 9, " Sam Lee [6] is the son of Joe Lee [3]");
    EXPECT_EQ(relation.at(9, 2).fg, kit::colour::yellow);
    expectRow(relation, 11, " Nearest common ancestors: Joe Lee [3]");

    const console::Screen& timeline = waits()[waitShowing("Timeline")];
    expectRow(timeline, 8, " Date                  Age       Event");
    expectRow(timeline, 9, " 2 FEB 1875                      Birth");
    expectRow(timeline, 10, "                                 at Leeds");
    expectRow(timeline, 11, " 1878                  2 or 3    Birth of his sister Kate Lee [4]");
    EXPECT_EQ(timeline.at(11, 34).fg, kit::colour::cyan);  // a relative's event, marked
    EXPECT_EQ(timeline.at(9, 34).fg, kit::colour::lightBlue);
    expectRow(timeline, 12, " 3 MAR 1890            15        Death of his father Tom Lee [1]");
    expectRow(timeline, 13, " 1895                  19 or 20  Occupation");
    expectRow(timeline, 14, " 1 JUN 1900            25        Marriage with Eve Hart [5]");
    expectRow(timeline, 15, " 1901                  25 or 26  Birth of his son Sam Lee [6]");
    expectRow(timeline, 16, " 1950                  74 or 75  Death");
}

// Where both lines of descent have a person, each half of the row opens its own.
TEST_F(KinshipViewTest, EachPersonOfBothLinesOpens) {
    load(family);
    for (int i = 0; i < 3; ++i) press(console::extendedKey(console::scanCode::down));
    type("\r");  // the right half of the second row: Kate
    type("q");
    type("q");
    ASSERT_TRUE(run([this] { showRelationship(screen(), table(), 3, 4, recordOpener()); }));
    const console::Screen& lines = waits()[0];
    expectRow(lines, 14, " Tom Lee [1]                            Tom Lee [1]");
    expectRow(lines, 15, " Joe Lee [3]                            Kate Lee [4]");
    EXPECT_EQ(waits()[3].at(15, 45).bg, kit::colour::highlight);
    EXPECT_EQ(waits()[3].at(15, 5).bg, kit::colour::blue);
    EXPECT_NE(waitShowing("Person #: 4"), 0u);
}

// Double first cousins: the second couple of grandparents, named at length, is listed under
// "Other common ancestors" in lines that wrap at their column instead of running off the row.
TEST_F(KinshipViewTest, OtherCommonAncestorsWrapAtTheirColumn) {
    std::string g = "0 HEAD\n";
    const char* names[] = {"Bartholomew Maximilian /Featherstonehaugh-Worthington/",
                           "Wilhelmina Anastasia /Featherstonehaugh-Worthington/",
                           "Christopher Augustus /Montgomery-Fitzwilliam/",
                           "Georgiana Theodora /Montgomery-Fitzwilliam/",
                           "Adam /Feather/",
                           "Bob /Feather/",
                           "Cara /Mont/",
                           "Dora /Mont/",
                           "Ed /Feather/",
                           "Flo /Feather/"};
    for (int i = 1; i <= 10; ++i)
        g += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME " + names[i - 1] + "\n";
    // Adam and Bob, sons of the first couple, married Cara and Dora, daughters of the second.
    g += "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I5@\n1 CHIL @I6@\n"
         "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 CHIL @I7@\n1 CHIL @I8@\n"
         "0 @F3@ FAM\n1 HUSB @I5@\n1 WIFE @I7@\n1 CHIL @I9@\n"
         "0 @F4@ FAM\n1 HUSB @I6@\n1 WIFE @I8@\n1 CHIL @I10@\n0 TRLR\n";
    load(g);
    press("q");
    ASSERT_TRUE(run([this] { showRelationship(screen(), table(), 9, 10, recordOpener()); }));
    const console::Screen& s = waits()[0];
    int other = 0;
    for (int r = 1; r <= 25; ++r)
        if (console::rowUtf8(s, r).find("Other common ancestors (1):") != std::string::npos)
            other = r;
    ASSERT_NE(other, 0);
    expectRow(s, other + 1,
              " first cousin                through Christopher Augustus Montgomery-Fitzwilliam");
    expectRow(s, other + 2,
              "                               [3] and Georgiana Theodora Montgomery-Fitzwilliam");
}

}  // namespace
}  // namespace kintaly::browse

namespace kintaly::browse {
namespace {

// A child named only by the family's CHIL (Joe) and one named only by her own FAMC (Kate) are
// children of Tom and Ann alike on every screen; the checks still report both one-sided links.
TEST_F(KinshipViewTest, AOneSidedLinkIsParentageEverywhere) {
    load(
        "0 HEAD\n"
        "0 @I1@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1840\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Ann /Ray/\n1 SEX F\n1 FAMS @F1@\n"
        "0 @I3@ INDI\n1 NAME Joe /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1875\n"
        "0 @I4@ INDI\n1 NAME Kate /Lee/\n1 SEX F\n1 BIRT\n2 DATE 1878\n1 FAMC @F1@\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n");
    const model::PersonTable& t = table();
    for (long long child : {3, 4}) {
        std::string phrase = model::relationshipPhrase(t, model::relationshipOf(t, 1, child));
        EXPECT_NE(phrase.find(child == 3 ? "is the son of Tom" : "is the daughter of Tom"),
                  std::string::npos)
            << phrase;
        EXPECT_EQ(model::ancestorsOf(t, child).distinct, 2) << child;
        std::vector<long long> onRecord;
        for (const Relative& r : familyPartOf(t, child).relatives) onRecord.push_back(r.slot);
        EXPECT_EQ(onRecord, (std::vector<long long>{1, 2})) << child;
    }
    EXPECT_NE(
        model::relationshipPhrase(t, model::relationshipOf(t, 3, 4)).find("is a sister of Joe"),
        std::string::npos);
    EXPECT_EQ(model::descendantsOf(t, 1).distinct, 2);
    std::vector<long long> children;
    for (const Relative& r : familyPartOf(t, 1).relatives) children.push_back(r.slot);
    EXPECT_EQ(children, (std::vector<long long>{2, 3, 4}));
    std::vector<std::string> said;
    for (const TimelineEntry& e : timelineOf(t, 1)) said.push_back(e.what);
    EXPECT_EQ(said,
              (std::vector<std::string>{"Birth", "Birth of his son", "Birth of his daughter"}));
    std::vector<std::string> reasons;
    for (const reports::Finding& f : reports::checkData(t, 2461398).findings)
        if (f.kind == reports::CheckKind::missingBackLink) reasons.push_back(f.reason);
    EXPECT_EQ(reasons, (std::vector<std::string>{"CHIL without the child's FAMC",
                                                 "FAMC without the family's CHIL"}));
}

// Every event is on the timeline, dated or not, by its name with its TYPE after it (EVEN's
// TYPE is its name), a NO line as what did not happen, an ordinance with its STAT; the
// record's CREA, UID, EXID and SNOTE are no events; an extension the header's SCHMA documents
// shows its URI.
TEST_F(KinshipViewTest, TheTimelineNamesEveryEventAsTheFileMeansIt) {
    load(
        "0 HEAD\n1 SCHMA\n2 TAG _MILT https://example.org/military\n2 TAG _MILT https://other\n"
        "0 @N1@ SNOTE Shared\n1 DATE 1850\n"
        "0 @I1@ INDI\n1 UID 1234\n2 DATE 1801\n1 EXID 99\n2 DATE 1802\n1 SNOTE @N1@\n"
        "1 _MILT\n2 DATE 1861\n1 _OTHR\n2 DATE 1862\n1 NAME Tom /Lee/\n1 SEX M\n1 BIRT\n2 TYPE at "
        "home\n2 DATE 1840\n"
        "1 EVEN\n2 TYPE Voyage\n2 DATE 1860\n1 NO MARR\n2 DATE FROM 1870 TO 1900\n"
        "1 BAPL\n2 STAT COMPLETED\n3 DATE 1 JAN 1990\n1 DEAT Y\n1 CREA\n2 DATE 1 JAN 2020\n"
        "0 TRLR\n");
    std::vector<std::pair<std::string, std::string>> said;
    for (const TimelineEntry& e : timelineOf(table(), 1))
        said.emplace_back(std::string(table().value(e.event->date)), e.what);
    EXPECT_EQ(said, (std::vector<std::pair<std::string, std::string>>{
                        {"1840", "Birth (at home)"},
                        {"1860", "Voyage"},
                        {"1861", "_MILT (https://example.org/military)"},
                        {"1862", "_OTHR"},
                        {"FROM 1870 TO 1900", "No marriage"},
                        {"", "Baptism (LDS), COMPLETED"},
                        {"", "Death"},
                    }));
}

// Counts that outgrow their ten columns are written exactly where they can be (2^k), rounded
// and marked otherwise, and at the bound of the counts as a bound, never as 0.
TEST(KinshipCounts, FitTheirColumns) {
    using model::Count128;
    struct Case {
        Count128 n;
        bool beyond;
        const char* shown;
    } cases[] = {
        {8589934592, false, "8589934592"},  // 2^33, ten digits
        {Count128{1} << 40, false, "2^40"},      {(Count128{1} << 40) + 1, false, "≈1.10e12"},
        {Count128{3} << 100, false, "≈3.80e30"}, {model::countBound, true, "≥ 2^127"},
    };
    for (const Case& c : cases) EXPECT_EQ(fittedCount(c.n, c.beyond, 10), c.shown);
    EXPECT_EQ(generationPercent(Count128{1} << 126, false, 127), "50.0");
    EXPECT_EQ(generationPercent(3, false, 2), "75.0");
    EXPECT_EQ(generationPercent(model::countBound, true, 200), "–");
}

// A pedigree that collapses in every generation (each couple's parents are one couple): the
// lines double while the persons stay two, past 2^64 and 2^127, and every column stays apart.
TEST_F(KinshipViewTest, ACollapsingPedigreeKeepsItsColumns) {
    std::string g = "0 HEAD\n0 @C@ INDI\n1 NAME Child /X/\n1 FAMC @F1@\n";
    constexpr int generations = 130;
    for (int k = 1; k <= generations; ++k) {
        std::string n = std::to_string(k), up = std::to_string(k + 1);
        for (const char* who : {"H", "W"}) {
            g += "0 @" + std::string(who) + n + "@ INDI\n1 NAME " + who + n + " /X/\n1 FAMS @F" +
                 n + "@\n";
            if (k < generations) g += "1 FAMC @F" + up + "@\n";
        }
    }
    for (int k = 1; k <= generations; ++k) {
        std::string n = std::to_string(k), down = std::to_string(k - 1);
        g += "0 @F" + n + "@ FAM\n1 HUSB @H" + n + "@\n1 WIFE @W" + n + "@\n";
        g += k == 1 ? "1 CHIL @C@\n" : "1 CHIL @H" + down + "@\n1 CHIL @W" + down + "@\n";
    }
    load(g + "0 TRLR\n");
    std::string all;
    for (int page = 0; page < 12; ++page) press(console::extendedKey(console::scanCode::pageDown));
    type("q");
    ASSERT_TRUE(run([](console::Screen& s, const model::PersonTable& t,
                       const kit::RecordOpener& open) { showAncestors(s, t, 1, open); }));
    for (const console::Screen& s : waits()) console::appendScreenText(all, s, {});
    for (const char* row :
         {"\n  33  31st great-grandparents        8589934592  8589934592         2     100.0\n",
          "\n  40  38th great-grandparents              2^40        2^40         2     100.0\n",
          "\n 126  124th great-grandparents            2^126       2^126         2     100.0\n",
          "\n 128  126th great-grandparents            2^128     ≥ 2^127         2         –\n"})
        EXPECT_NE(all.find(row), std::string::npos) << row;
}

}  // namespace
}  // namespace kintaly::browse
