#include "model/kinship.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "model/birth_range.hpp"
#include "model/calendars.hpp"
#include "model/living.hpp"
#include "screen_test_support.hpp"

namespace kintaly::model {
namespace {

// A tree written as families: "F1 I1 I2 : I3 I4" is I1 and I2 with their children I3 and I4
// ("-" for no spouse). Every person is "Pn" by name with the given sex.
std::string treeOf(const std::map<std::string, std::string>& sexes,
                   const std::vector<std::string>& families,
                   const std::map<std::string, std::string>& extra = {}) {
    std::map<std::string, std::vector<std::string>> links;
    for (const std::string& f : families) {
        std::istringstream in(f);
        std::string id, husband, wife, colon, child;
        in >> id >> husband >> wife >> colon;
        if (husband != "-") links[husband].push_back("1 FAMS @" + id + "@");
        if (wife != "-") links[wife].push_back("1 FAMS @" + id + "@");
        while (in >> child) links[child].push_back("1 FAMC @" + id + "@");
    }
    std::string g = "0 HEAD\n";
    for (const auto& [id, sex] : sexes) {
        g += "0 @" + id + "@ INDI\n1 NAME P" + id.substr(1) + " /X/\n1 SEX " + sex + "\n";
        if (auto e = extra.find(id); e != extra.end()) g += e->second;
        for (const std::string& l : links[id]) g += l + "\n";
    }
    for (const std::string& f : families) {
        std::istringstream in(f);
        std::string id, husband, wife, colon, child;
        in >> id >> husband >> wife >> colon;
        g += "0 @" + id + "@ FAM\n";
        if (husband != "-") g += "1 HUSB @" + husband + "@\n";
        if (wife != "-") g += "1 WIFE @" + wife + "@\n";
        while (in >> child) g += "1 CHIL @" + child + "@\n";
    }
    return g + "0 TRLR\n";
}

using KinshipTest = testing::StructuredTest;

// Slots follow the order of the map: I1, I10, I11, ... so persons are found by number.
long long slotOf(const PersonTable& t, std::string_view xref) {
    for (long long s = 1; s <= t.personTotal; ++s)
        if (t.value(t.personXref[static_cast<std::size_t>(s)]) == xref) return s;
    return 0;
}

// How the second person of each case is related to the first holds the phrase given.
struct PhraseCase {
    std::string first, second, phrase;
};
void expectPhrases(const PersonTable& t, const std::vector<PhraseCase>& cases) {
    for (const PhraseCase& c : cases) {
        Relationship r = relationshipOf(t, slotOf(t, c.first), slotOf(t, c.second));
        std::string phrase = relationshipPhrase(t, r);
        EXPECT_NE(phrase.find(c.phrase), std::string::npos)
            << c.first << " -> " << c.second << ": " << phrase;
    }
}

TEST_F(KinshipTest, EveryKindOfRelationshipHasItsPhrase) {
    // I1+I2: I3, I4. I3+I5: I6, I7; I3+I19: I20. I4+I8: I9, I10. I6+I11: I12. I9+I13: I14.
    // I12+I15: I16. I14+I17: I18. I16: I23 (no spouse), I23: I24. I19+I22: I21.
    std::map<std::string, std::string> sexes = {
        {"I1", "M"},  {"I2", "F"},  {"I3", "M"},  {"I4", "F"},  {"I5", "F"},  {"I6", "M"},
        {"I7", "F"},  {"I8", "M"},  {"I9", "F"},  {"I10", "M"}, {"I11", "F"}, {"I12", "M"},
        {"I13", "M"}, {"I14", "F"}, {"I15", "F"}, {"I16", "M"}, {"I17", "M"}, {"I18", "F"},
        {"I19", "F"}, {"I20", "M"}, {"I21", "M"}, {"I22", "M"}, {"I23", "M"}, {"I24", "F"}};
    load(treeOf(sexes,
                {"F1 I1 I2 : I3 I4", "F2 I3 I5 : I6 I7", "F3 I3 I19 : I20", "F4 I8 I4 : I9 I10",
                 "F5 I6 I11 : I12", "F6 I13 I9 : I14", "F7 I12 I15 : I16", "F8 I17 I14 : I18",
                 "F9 I16 - : I23", "F10 I23 - : I24", "F11 I22 I19 : I21"}));
    const PersonTable& t = table();
    expectPhrases(t, {
                         {"I3", "I1", "is the father of"},
                         {"I1", "I3", "is the son of"},
                         {"I6", "I2", "is the grandmother of"},
                         {"I12", "I1", "is the great-grandfather of"},
                         {"I24", "I1", "is the 4th great-grandfather of"},
                         {"I1", "I24", "is the 4th great-granddaughter of"},
                         {"I3", "I4", "is a sister of"},
                         {"I6", "I20", "is a half-brother of"},
                         {"I6", "I4", "is an aunt of"},
                         {"I12", "I4", "is a great-aunt of"},
                         {"I3", "I10", "is a nephew of"},
                         {"I3", "I14", "is a great-niece of"},
                         {"I6", "I9", "is a first cousin of"},
                         {"I12", "I9", "is a first cousin once removed of"},
                         {"I16", "I9", "is a first cousin twice removed of"},
                         {"I12", "I14", "is a second cousin of"},
                         {"I16", "I14", "is a second cousin once removed of"},
                         {"I16", "I18", "is a third cousin of"},
                         {"I3", "I5", "is the wife of"},
                         {"I5", "I1", "is the father-in-law of"},
                         {"I1", "I5", "is the daughter-in-law of"},
                         {"I5", "I4", "is a sister-in-law of"},
                         {"I4", "I5", "is a sister-in-law of"},
                         {"I3", "I21", "is a step-son of"},
                         {"I21", "I3", "is a step-father of"},
                         // Every in-law phrase, as English: a relative of a spouse, the
                         // spouse of a relative, and the in-law words.
                         {"I5", "I9", "is a niece of P3 X [18], the husband of P5 X [20]"},
                         {"I13", "I6", "is a first cousin of P9 X [24], the wife of P13 X [5]"},
                         {"I6", "I13", "is the husband of P9 X [24], a first cousin of P6 X"},
                         {"I5", "I2", "is the mother-in-law of"},
                         {"I2", "I8", "is the son-in-law of"},
                         {"I8", "I3", "is a brother-in-law of"},
                         {"I1", "I22", "No relationship is found between"},
                     });
    // The nearest common ancestors of second cousins are a couple, named once, with both lines.
    Relationship r = relationshipOf(t, slotOf(t, "I12"), slotOf(t, "I14"));
    ASSERT_FALSE(r.blood.empty());
    const Kinship& k = r.blood.front();
    EXPECT_EQ(k.up, 3);
    EXPECT_EQ(k.down, 3);
    EXPECT_EQ(std::set<std::uint32_t>({k.ancestor, k.partner}),
              std::set<std::uint32_t>({static_cast<std::uint32_t>(slotOf(t, "I1")),
                                       static_cast<std::uint32_t>(slotOf(t, "I2"))}));
    EXPECT_EQ(k.firstLine.size(), 4u);
    EXPECT_EQ(k.secondLine.back(), slotOf(t, "I14"));
    EXPECT_EQ(r.blood.size(), 1u);  // the couple's own parents are no lower common ancestors
}

// The words by generations up and down, past what the tree above reaches: removed three times
// and more, half cousins, and the greats counted past two.
TEST(KinWords, EveryDistanceHasItsWord) {
    struct Case {
        int up, down;
        const char* sex;
        bool half;
        const char* word;
    } cases[] = {
        {0, 0, "M", false, "same person"},
        {2, 5, "M", false, "first cousin 3 times removed"},
        {6, 2, "F", false, "first cousin 4 times removed"},
        {4, 7, "", false, "third cousin 3 times removed"},
        {3, 3, "F", true, "half second cousin"},
        {1, 1, "", true, "half-sibling"},
        {1, 3, "M", false, "great-nephew"},
        {4, 1, "F", false, "great-great-aunt"},
        {4, 0, "M", false, "great-great-grandfather"},
        {5, 0, "M", false, "3rd great-grandfather"},
        {1, 17, "M", false, "15th great-nephew"},
        {11, 0, "M", false, "9th great-grandfather"},
        {12, 0, "F", false, "10th great-grandmother"},
        {1000, 0, "M", false, "998th great-grandfather"},
        {0, 100001, "", false, "99999th great-grandchild"},
        {12, 13, "M", false, "11th cousin once removed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kinWord(c.up, c.down, c.sex, c.half), c.word) << c.up << " " << c.down;
}

TEST_F(KinshipTest, AncestorsCountLinesAndPersonsWithPedigreeCollapse) {
    // I5 and I6 are first cousins (grandparents I1, I2) and the parents of I7.
    load(treeOf({{"I1", "M"},
                 {"I2", "F"},
                 {"I3", "M"},
                 {"I4", "F"},
                 {"I5", "M"},
                 {"I6", "F"},
                 {"I7", "M"},
                 {"I8", "F"},
                 {"I9", "M"}},
                {"F1 I1 I2 : I3 I4", "F2 I3 I8 : I5", "F3 I9 I4 : I6", "F4 I5 I6 : I7"}));
    const PersonTable& t = table();
    Lineage a = ancestorsOf(t, slotOf(t, "I7"));
    ASSERT_EQ(a.generations.size(), 3u);
    EXPECT_EQ(a.generations[0].persons.size(), 2u);  // I5, I6
    EXPECT_EQ(a.generations[1].persons.size(), 4u);  // I3, I8, I9, I4
    EXPECT_EQ(a.generations[2].found, 4u);           // I1 and I2 twice each
    EXPECT_EQ(a.generations[2].persons.size(), 2u);
    EXPECT_EQ(a.distinct, 8);
    EXPECT_EQ(a.found, 10u);
    EXPECT_EQ(percentOf(a.generations[2].found, possibleAt(3)), "50.0");
    Lineage d = descendantsOf(t, slotOf(t, "I1"));
    ASSERT_EQ(d.generations.size(), 3u);
    EXPECT_EQ(d.generations[2].persons.size(), 1u);  // I7, by two lines
    EXPECT_EQ(d.generations[2].found, 2u);
    EXPECT_EQ(d.distinct, 5);
    EXPECT_EQ(count128Text(possibleAt(126)), "85070591730234615865843651857942052864");
}

// Children of one family are full kin though the family records one parent only; children of
// two families of one parent are half kin.
TEST_F(KinshipTest, OneFamilyMakesFullKinWithOneParentRecorded) {
    load(treeOf(
        {{"I1", "M"}, {"I2", "F"}, {"I3", "F"}, {"I4", "M"}, {"I5", "M"}, {"I6", "F"}, {"I7", "F"}},
        {"F1 I1 - : I2 I3", "F2 I1 I7 : I4", "F3 I5 I2 : I6"}));
    const PersonTable& t = table();
    expectPhrases(t, {
                         {"I2", "I3", "is a sister of"},
                         {"I2", "I4", "is a half-brother of"},
                         {"I3", "I6", "is a niece of"},
                     });
}

// A parent's spouse is a step-parent only where their life and the marriage meet the child's:
// not one dead before the child's birth, nor one married after the child's death.
TEST_F(KinshipTest, AStepParentSharesTheChildsLife) {
    auto person = [](const std::string& id, const std::string& sex, const std::string& born,
                     const std::string& died, const std::string& links) {
        return "0 @" + id + "@ INDI\n1 NAME P" + id.substr(1) + " /X/\n1 SEX " + sex +
               "\n1 BIRT\n2 DATE " + born + "\n1 DEAT\n2 DATE " + died + "\n" + links;
    };
    auto family = [](const std::string& id, const std::string& wife, const std::string& married,
                     const std::string& child) {
        return "0 @" + id + "@ FAM\n1 HUSB @I1@\n1 WIFE @" + wife + "@\n1 MARR\n2 DATE " + married +
               "\n" + (child.empty() ? "" : "1 CHIL @" + child + "@\n");
    };
    load("0 HEAD\n" +
         person("I1", "M", "1850", "1970", "1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n1 FAMS @F4@\n") +
         person("I2", "F", "1855", "1890", "1 FAMS @F1@\n") +
         person("I3", "F", "1860", "1930", "1 FAMS @F2@\n") +
         person("I4", "M", "1880", "1950", "1 FAMC @F1@\n") +
         person("I5", "F", "1840", "1870", "1 FAMS @F3@\n") +
         person("I6", "F", "1900", "1990", "1 FAMS @F4@\n") + family("F1", "I2", "1879", "I4") +
         family("F2", "I3", "1895", "") + family("F3", "I5", "1860", "") +
         family("F4", "I6", "1960", "") + "0 TRLR\n");
    const PersonTable& t = table();
    expectPhrases(t, {
                         {"I4", "I3", "is a step-mother of P4 X"},
                         {"I3", "I4", "is a step-son of P3 X"},
                         {"I4", "I5", "is the wife of P1 X [1], the father of P4 X"},
                         {"I5", "I4", "is the son of P1 X [1], the husband of P5 X"},
                         {"I4", "I6", "is the wife of P1 X [1], the father of P4 X"},
                     });
}

// Every parents' family counts, by its kind: blood through every birth family (the second
// FAMC, a CHIL alone), adoption and fostering named and never blood, a disproven link none.
TEST_F(KinshipTest, EveryParentFamilyCountsByItsKind) {
    auto person = [](const std::string& id, const std::string& sex, const std::string& links) {
        return "0 @" + id + "@ INDI\n1 NAME P" + id.substr(1) + " /X/\n1 SEX " + sex + "\n" + links;
    };
    load("0 HEAD\n" + person("I1", "M", "1 FAMS @F1@\n") + person("I2", "F", "1 FAMS @F1@\n") +
         person("I3", "M", "1 FAMC @F1@\n1 FAMC @F2@\n2 PEDI adopted\n") +
         person("I4", "M", "1 FAMS @F2@\n") + person("I5", "F", "1 FAMS @F2@\n") +
         person("I6", "F", "1 FAMC @F2@\n") + person("I7", "F", "1 FAMC @F2@\n2 PEDI FOSTER\n") +
         person("I8", "M", "1 FAMC @F3@\n1 FAMC @F4@\n") + person("I9", "M", "1 FAMS @F4@\n") +
         person("I10", "F", "1 FAMS @F4@\n") + person("I11", "M", "") +
         person("I12", "M", "1 FAMC @F1@\n2 STAT disproven\n") +
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I12@\n"
         "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 CHIL @I3@\n1 CHIL @I6@\n1 CHIL @I7@\n"
         "0 @F3@ FAM\n1 CHIL @I8@\n"
         "0 @F4@ FAM\n1 HUSB @I9@\n1 WIFE @I10@\n1 CHIL @I8@\n1 CHIL @I11@\n1 CHIL @I11@\n"
         "0 TRLR\n");
    const PersonTable& t = table();
    expectPhrases(t, {
                         {"I1", "I3", "is the son of P1 X"},
                         {"I4", "I3", "is the adopted son of P4 X"},
                         {"I3", "I4", "is the adoptive father of P3 X"},
                         {"I5", "I7", "is a foster daughter of P5 X"},
                         {"I7", "I5", "is a foster mother of P7 X"},
                         {"I9", "I8", "is the son of P9 X"},  // through the second FAMC
                         {"I8", "I11", "is a brother of P8 X"},
                         {"I1", "I12", "No relationship is found"},
                         {"I3", "I6", "No relationship is found"},
                     });
    EXPECT_EQ(ancestorsOf(t, slotOf(t, "I3")).distinct, 2);
    EXPECT_EQ(descendantsOf(t, slotOf(t, "I4")).distinct, 1);
    EXPECT_EQ(ancestorsOf(t, slotOf(t, "I8")).distinct, 2);
    // Every link once, in file order, with its kind; a CHIL alone links too.
    std::span<const ParentLink> links = t.parentLinksOf(slotOf(t, "I3"));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].kind, Pedigree::birth);
    EXPECT_EQ(links[1].kind, Pedigree::adopted);
    EXPECT_TRUE(links[1].byFamc && links[1].byChil);
    ASSERT_EQ(t.parentLinksOf(slotOf(t, "I11")).size(), 1u);
    EXPECT_FALSE(t.parentLinksOf(slotOf(t, "I11"))[0].byFamc);
    EXPECT_EQ(t.parentLinksOf(slotOf(t, "I12"))[0].status, LinkStatus::disproven);
    EXPECT_EQ(t.birthFamily[static_cast<std::size_t>(slotOf(t, "I8"))], 3u);  // F3 comes first
    // A child listed twice is one child of the family; children come in their list's order.
    auto childrenOf = [&](std::size_t f) {
        std::vector<long long> c;
        for (std::uint32_t s : t.childrenOf(f)) c.push_back(s);
        return c;
    };
    EXPECT_EQ(childrenOf(3), (std::vector<long long>{slotOf(t, "I8"), slotOf(t, "I11")}));
    EXPECT_EQ(childrenOf(0), (std::vector<long long>{slotOf(t, "I3"), slotOf(t, "I12")}));
}

TEST_F(KinshipTest, ALoopInParentageEndsEveryWalk) {
    // I1 and I2 are each other's parent.
    load(treeOf({{"I1", "M"}, {"I2", "F"}}, {"F1 I1 - : I2", "F2 - I2 : I1"}));
    const PersonTable& t = table();
    Lineage a = ancestorsOf(t, 1), d = descendantsOf(t, 1);
    EXPECT_EQ(a.distinct, 1);  // I2; then I1 itself, where the line stops
    EXPECT_FALSE(a.loops.empty());
    EXPECT_EQ(d.distinct, 1);
    EXPECT_FALSE(d.loops.empty());
    Relationship r = relationshipOf(t, 1, 2);
    // Both the daughter and the mother of I1: either is the nearest.
    EXPECT_NE(relationshipPhrase(t, r).find(" of P1 X [1]"), std::string::npos)
        << relationshipPhrase(t, r);
    EXPECT_TRUE(probablyLiving(t, 2461193)[1]);
}

TEST_F(KinshipTest, ProbablyLivingByTheEarliestDateOfThePerson) {
    // Today: 1 JUN 2026. 110 years before: 1 JUN 1916.
    const std::int32_t today = 2461193;
    struct Case {
        std::string lines;
        bool living;
    };
    const std::vector<Case> cases = {
        {"", true},                                             // no date at all
        {"1 BIRT\n2 DATE 1950\n", true},                        //
        {"1 BIRT\n2 DATE 1900\n", false},                       //
        {"1 BIRT\n2 DATE 1950\n1 DEAT Y\n", false},             // died, no date
        {"1 BIRT\n2 DATE 1950\n1 BURI\n", false},               //
        {"1 BIRT\n2 DATE 1950\n1 CREM\n", false},               //
        {"1 CHR\n2 DATE 1905\n", false},                        // christening as the birth
        {"1 RESI\n2 DATE 1901\n1 CENS\n2 DATE 1931\n", false},  // the earliest event
        {"1 BIRT\n2 DATE AFT 1900\n", true},                    // may be any later day
        {"1 BIRT\n2 DATE BEF 1915\n", false},                   //
        {"1 BIRT\n2 DATE 1917\n", true},                        //
    };
    for (const Case& c : cases) {
        load("0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n" + c.lines + "0 TRLR\n");
        EXPECT_EQ(probablyLiving(table(), today)[1], c.living) << c.lines;
    }
    // A person with no date of their own, by a child's birth less 15 years.
    load(treeOf({{"I1", "M"}, {"I2", "M"}}, {"F1 I1 - : I2"}, {{"I2", "1 BIRT\n2 DATE 1925\n"}}));
    EXPECT_FALSE(probablyLiving(table(), today)[1]);
    load(treeOf({{"I1", "M"}, {"I2", "M"}}, {"F1 I1 - : I2"}, {{"I2", "1 BIRT\n2 DATE 1940\n"}}));
    EXPECT_TRUE(probablyLiving(table(), today)[1]);
    // ... else by a parent's birth plus 60 years (I2 is I1's child).
    load(treeOf({{"I1", "M"}, {"I2", "M"}}, {"F1 I1 - : I2"}, {{"I1", "1 BIRT\n2 DATE 1800\n"}}));
    EXPECT_FALSE(probablyLiving(table(), today)[2]);
    load(treeOf({{"I1", "M"}, {"I2", "M"}}, {"F1 I1 - : I2"}, {{"I1", "1 BIRT\n2 DATE 1870\n"}}));
    EXPECT_TRUE(probablyLiving(table(), today)[2]);  // 1930 is within 110 years
}

// The birth range of an undated person comes from dated relatives at any distance: three
// generations above a birth of 1000 is no one living; a person no date reaches is unknown; dates
// that contradict each other and a loop of parentage leave the pass ending.
TEST_F(KinshipTest, BirthRangesReachEveryDatedRelative) {
    const std::int32_t today = 2461193;  // 1 JUN 2026
    // I1 > I2 > I3 > I4 (born 1000); I5 married to I1; I6 alone; I7 and I8 each other's parent.
    load(treeOf({{"I1", "M"},
                 {"I2", "M"},
                 {"I3", "M"},
                 {"I4", "F"},
                 {"I5", "F"},
                 {"I6", "M"},
                 {"I7", "M"},
                 {"I8", "F"}},
                {"F1 I1 I5 : I2", "F2 I2 - : I3", "F3 I3 - : I4", "F4 I7 - : I8", "F5 - I8 : I7"},
                {{"I4", "1 BIRT\n2 DATE 1000\n"},
                 {"I7", "1 BIRT\n2 DATE 1950\n"},
                 {"I8", "1 BIRT\n2 DATE 1960\n"}}));
    const PersonTable& t = table();
    std::vector<BirthRange> r = birthRanges(t, RangeSettings{});
    auto year = [](std::int32_t jdn) { return gregorianDateOf(jdn).year; };
    auto s = [&](const char* x) { return static_cast<std::size_t>(slotOf(t, x)); };
    EXPECT_EQ(year(r[s("I3")].to), 988);    // a father at least 12 years older
    EXPECT_EQ(year(r[s("I3")].from), 920);  // at most 80
    EXPECT_EQ(year(r[s("I1")].to), 964);
    EXPECT_EQ(year(r[s("I5")].to), 964);  // the mother of I2 as well as his wife
    EXPECT_TRUE(r[s("I6")].unknown());
    LivingState state = livingState(t, today, r);
    EXPECT_FALSE(state.living[s("I1")] || state.unknown[s("I1")]);
    EXPECT_TRUE(state.unknown[s("I6")]);
    EXPECT_FALSE(state.living[s("I6")]);
    EXPECT_TRUE(state.living[s("I7")]);  // the loop's own dates stand
    EXPECT_EQ(year(r[s("I8")].from), 1960);
}

// A tree large enough for the persons' own events to be read on several threads: the ranges
// are those of one.
TEST_F(KinshipTest, BirthRangesOnSeveralThreadsAreThoseOfOne) {
    std::string tree = "0 HEAD\n";
    const int persons = 70000;
    for (int i = 1; i <= persons; ++i) {
        tree += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME A /B/\n";
        if (i % 3 == 0) tree += "1 BIRT\n2 DATE " + std::to_string(1700 + i % 200) + "\n";
        if (i % 5 == 0) tree += "1 DEAT\n2 DATE ABT " + std::to_string(1760 + i % 200) + "\n";
        if (i % 7 == 0) tree += "1 BIRT\n2 DATE 3 MAR " + std::to_string(1650 + i % 300) + "\n";
        if (i > 2) tree += "1 FAMC @F" + std::to_string(i / 2) + "@\n";
    }
    for (int f = 1; f <= persons / 2; ++f)
        tree += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" + std::to_string(f) +
                "@\n1 MARR\n2 DATE " + std::to_string(1720 + f % 200) + "\n";
    load(tree);
    const PersonTable& t = table();
    std::vector<BirthRange> one = birthRanges(t, RangeSettings{}, 24, 1);
    std::vector<BirthRange> several = birthRanges(t, RangeSettings{}, 24, 8);
    ASSERT_EQ(one.size(), several.size());
    std::size_t differ = 0, known = 0;
    for (std::size_t s = 0; s < one.size(); ++s) {
        differ += one[s].from != several[s].from || one[s].to != several[s].to;
        known += !one[s].unknown();
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_GT(known, static_cast<std::size_t>(persons / 2));
}

TEST_F(KinshipTest, KeptPrivateLeavesTheSurnameOnly) {
    load(treeOf({{"I1", "M"}, {"I2", "F"}}, {"F1 I1 I2 :"},
                {{"I1", "1 BIRT\n2 DATE 1980\n2 PLAC Oslo\n1 OCCU Baker\n2 DATE 2001\n"},
                 {"I2", "1 BIRT\n2 DATE 1800\n1 DEAT\n2 DATE 1870\n"}}));
    PersonTable& t = session().table;
    std::vector<bool> living = probablyLiving(t, 2461193);
    keepPrivate(t, living);
    EXPECT_EQ(nameOf(t, 1), "Living X");
    EXPECT_EQ(t.dateOf(t.birthDateAt, 1), "");
    EXPECT_EQ(t.placeOf(t.birthPlaceAt, 1), "");
    for (const Event& e : t.eventsOf(1)) EXPECT_TRUE(e.date.empty() && e.place.empty());
    EXPECT_FALSE(t.birthEvent(1).known);
    EXPECT_EQ(nameOf(t, 2), "P2 X");
    EXPECT_EQ(t.dateOf(t.birthDateAt, 2), "1800");
}

}  // namespace
}  // namespace kintaly::model
