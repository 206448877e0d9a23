#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "console/keyboard.hpp"
#include "reports/check_data.hpp"
#include "reports/check_kinds.hpp"
#include "reports/check_marks.hpp"
#include "reports/check_rules.hpp"
#include "reports/check_screen.hpp"
#include "screen_test_support.hpp"
#include "text/radix_sort.hpp"
#include "text/text_ops.hpp"

namespace kintaly::reports {
namespace {

constexpr std::int32_t today = 2461398;  // 23 Dec 2026

// A person's lines: "I1", then its level-1 lines after the INDI line.
std::string person(const std::string& id, const std::string& lines) {
    return "0 @" + id + "@ INDI\n" + lines;
}
std::string family(const std::string& id, const std::string& lines) {
    return "0 @" + id + "@ FAM\n" + lines;
}
std::string born(const std::string& date) {
    return "1 BIRT\n2 DATE " + date + "\n";
}
std::string died(const std::string& date) {
    return "1 DEAT\n2 DATE " + date + "\n";
}
std::string event(const std::string& tag, const std::string& date) {
    return "1 " + tag + "\n2 DATE " + date + "\n";
}

// A couple and their children, each child's birth given.
std::string couple(const std::string& his, const std::string& hers, const std::string& married,
                   const std::vector<std::string>& children) {
    std::string g = person("H", "1 NAME Him /Lee/\n1 SEX M\n" + his + "1 FAMS @F@\n") +
                    person("W", "1 NAME Her /Ray/\n1 SEX F\n" + hers + "1 FAMS @F@\n");
    std::string fam = "1 HUSB @H@\n1 WIFE @W@\n" + (married.empty() ? "" : event("MARR", married));
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::string id = "C" + std::to_string(i + 1);
        g += person(id, "1 NAME Kid" + std::to_string(i + 1) + " /Lee/\n1 SEX M\n" + children[i] +
                            "1 FAMC @F@\n");
        fam += "1 CHIL @" + id + "@\n";
    }
    return g + family("F", fam);
}

using DataChecksTest = testing::StructuredTest;

// Each kind: the case it must find, and the nearest case it must not.
TEST_F(DataChecksTest, EveryKindFindsItsCaseAndNotTheNearestOther) {
    const std::string lone = "1 NAME A /B/\n1 SEX M\n";
    struct Case {
        CheckKind kind;
        std::string found, notFound;
    } cases[] = {
        {CheckKind::deathBeforeBirth, person("I1", lone + born("1900") + died("1890")),
         // AFT 1936 may be any day after: no finding against a birth in 1937.
         person("I1", lone + born("19 SEP 1937") + died("AFT 1936"))},
        {CheckKind::deathBeforeBirth, person("I1", lone + born("2 JAN 1900") + died("1 JAN 1900")),
         person("I1", lone + born("BET 1890 AND 1900") + died("1895"))},
        {CheckKind::baptismBeforeBirth,
         person("I1", lone + born("10 MAY 1900") + event("CHR", "1 MAY 1900")),
         person("I1", lone + born("MAY 1900") + event("CHR", "1 MAY 1900"))},
        {CheckKind::deathBeforeBaptism,
         person("I1", lone + event("BAPM", "5 MAY 1900") + died("1 MAY 1900")),
         person("I1", lone + event("BAPM", "5 MAY 1900") + died("5 MAY 1900"))},
        {CheckKind::burialBeforeDeath,
         person("I1", lone + died("5 MAY 1900") + event("BURI", "1 MAY 1900")),
         person("I1", lone + died("5 MAY 1900") + event("BURI", "7 MAY 1900"))},
        {CheckKind::burialBeforeBirth, person("I1", lone + born("1900") + event("BURI", "1899")),
         person("I1", lone + born("1900") + event("BURI", "1900"))},
        {CheckKind::eventBeforeBirth, person("I1", lone + born("1900") + event("RESI", "1899")),
         person("I1", lone + born("ABT 1900") + event("RESI", "1899"))},
        {CheckKind::eventAfterDeath, person("I1", lone + died("1900") + event("CENS", "1901")),
         // probate is after the death by its nature
         person("I1", lone + died("1900") + event("PROB", "1901"))},
        {CheckKind::impossibleAge, person("I1", lone + born("1700") + died("1830")),
         person("I1", lone + born("1700") + died("1810"))},
        {CheckKind::oldAge, person("I1", lone + born("1700") + died("1810")),
         person("I1", lone + born("1700") + died("1800"))},
        {CheckKind::marriageBeforeBirth, couple(born("1329"), "", "17 JUL 1328", {}),
         couple(born("1329"), "", "1329", {})},
        {CheckKind::marriageAfterDeath, couple(born("1800") + died("1850"), "", "1900", {}),
         couple(born("1800") + died("1850"), "", "ABT 1850", {})},
        {CheckKind::youngMarriage, couple(born("1900"), "", "1910", {}),
         couple(born("1900"), "", "1916", {})},
        {CheckKind::oldMarriage, couple(born("1800"), "", "1890", {}),
         couple(born("1800"), "", "1870", {})},
        {CheckKind::spouseAgeGap, couple(born("1800"), born("1881"), "", {}),
         couple(born("1800"), born("1820"), "", {})},
        {CheckKind::parentBornAfterChild, couple(born("1900"), "", "", {born("1880")}),
         couple(born("1850"), "", "", {born("1880")})},
        // A mother dead on 1 Jan 1880 cannot bear a child on 1 Jun 1880 (the same year).
        {CheckKind::childAfterMotherDeath,
         couple("", born("1850") + died("1 JAN 1880"), "", {born("1 JUN 1880")}),
         couple("", born("1850") + died("1 JUN 1880"), "", {born("1 JAN 1880")})},
        // Nine months after the father's death is possible; a year is not.
        {CheckKind::childAfterFatherDeath,
         couple(born("1850") + died("1 JAN 1880"), "", "", {born("1 FEB 1881")}),
         couple(born("1850") + died("1 JAN 1880"), "", "", {born("1 OCT 1880")})},
        {CheckKind::youngMother, couple("", born("1900"), "", {born("1910")}),
         couple("", born("1900"), "", {born("1920")})},
        {CheckKind::oldMother, couple("", born("1800"), "", {born("1860")}),
         couple("", born("1800"), "", {born("1850")})},
        {CheckKind::youngFather, couple(born("1900"), "", "", {born("1910")}),
         couple(born("1900"), "", "", {born("1920")})},
        {CheckKind::oldFather, couple(born("1800"), "", "", {born("1890")}),
         couple(born("1800"), "", "", {born("1870")})},
        // Twins a day apart pass; five months apart do not.
        {CheckKind::siblingsTooClose,
         couple("", born("1850"), "", {born("1 JAN 1880"), born("1 JUN 1880")}),
         couple("", born("1850"), "", {born("1 JAN 1880"), born("2 JAN 1880")})},
        {CheckKind::childrenSpan, couple("", born("1800"), "", {born("1820"), born("1850")}),
         couple("", born("1800"), "", {born("1820"), born("1840")})},
        {CheckKind::possibleDuplicate,
         person("I1", lone + born("1900")) + person("I2", lone + born("1901")),
         person("I1", lone + born("1900")) + person("I2", lone + born("1910"))},
        {CheckKind::noName, person("I1", "1 SEX M\n"), person("I1", lone)},
        // A phrase alone is a date of GEDCOM's own: read, with no day in it.
        {CheckKind::unreadDate, person("I1", lone + born("Sunday")),
         person("I1", lone + born("(in the war)"))},
        {CheckKind::unknownSex, person("I1", "1 NAME A /B/\n"), person("I1", lone)},
        {CheckKind::disconnected, person("I1", lone), couple("", "", "", {})},
        {CheckKind::noDeathButOld, person("I1", lone + born("1900")),
         person("I1", lone + born("1950"))},
        // A death recorded without a date is a death.
        {CheckKind::noDeathButOld, person("I1", lone + born("1900")),
         person("I1", lone + born("1900") + "1 DEAT Y\n")},
        {CheckKind::noDeathButOld, person("I1", lone + born("1900")),
         person("I1", lone + born("1900") + "1 DEAT\n2 PLAC Leeds\n")},
        {CheckKind::emptyFamily, family("F1", "1 NOTE nothing\n"),
         person("I1", lone + "1 FAMS @F1@\n") + family("F1", "1 HUSB @I1@\n")},
        {CheckKind::sexRole,
         person("I1", "1 NAME A /B/\n1 SEX F\n1 FAMS @F1@\n") + family("F1", "1 HUSB @I1@\n"),
         person("I1", lone + "1 FAMS @F1@\n") + family("F1", "1 HUSB @I1@\n")},
        {CheckKind::repeatedLink,
         person("I1", lone + "1 FAMC @F1@\n") + family("F1", "1 CHIL @I1@\n1 CHIL @I1@\n"),
         person("I1", lone + "1 FAMC @F1@\n") + family("F1", "1 CHIL @I1@\n")},
        {CheckKind::wrongRecordType, person("I1", lone + "1 FAMS @I1@\n"),
         person("I1", lone + "1 FAMS @F1@\n") + family("F1", "1 HUSB @I1@\n")},
        {CheckKind::xrefCase, person("I1", lone + "1 FAMS @f1@\n") + family("F1", "1 NOTE x\n"),
         person("I1", lone + "1 FAMS @F1@\n") + family("F1", "1 HUSB @I1@\n")},
        {CheckKind::missingRecord, person("I1", lone + "1 FAMS @F9@\n"),
         person("I1", lone + "1 FAMS @I1@\n")},  // a person, not a missing record
        {CheckKind::severalParentFamilies,
         person("I1", lone + "1 FAMC @F1@\n1 FAMC @F2@\n") + family("F1", "1 CHIL @I1@\n") +
             family("F2", "1 CHIL @I1@\n"),
         person("I1", lone + "1 FAMC @F1@\n1 FAMC @F1@\n") + family("F1", "1 CHIL @I1@\n")},
        {CheckKind::missingBackLink, person("I1", lone) + family("F1", "1 CHIL @I1@\n"),
         person("I1", lone + "1 FAMC @F1@\n") + family("F1", "1 CHIL @I1@\n")},
        // The back link of a second FAMC is found too; one missing there is reported.
        {CheckKind::missingBackLink,
         person("I1", lone + "1 FAMC @F1@\n1 FAMC @F2@\n") + family("F1", "1 CHIL @I1@\n") +
             family("F2", "1 NOTE x\n"),
         person("I1", lone + "1 FAMC @F1@\n1 FAMC @F2@\n") + family("F1", "1 CHIL @I1@\n") +
             family("F2", "1 CHIL @I1@\n")},
        // A parent's age no one has a child at: a mother of 7, a father of 101; not 8 or 100.
        {CheckKind::impossibleMotherAge,
         couple(born("1900"), born("1 JAN 1900"), "", {born("31 DEC 1907")}),
         couple(born("1900"), born("1 JAN 1900"), "", {born("1 JAN 1908")})},
        {CheckKind::impossibleFatherAge,
         couple(born("1 JAN 1800"), born("1880"), "", {born("1 JAN 1902")}),
         couple(born("1 JAN 1800"), born("1880"), "", {born("31 DEC 1900")})},
        // An event within the range of a NO line of its tag; one outside it is no finding.
        {CheckKind::contradictedNo,
         person("I1", lone + event("EMIG", "1750") + event("NO EMIG", "FROM 1700 TO 1800")),
         person("I1", lone + event("EMIG", "1850") + event("NO EMIG", "FROM 1700 TO 1800") +
                          "1 NO IMMI\n")},
        {CheckKind::contradictedNo,
         person("I1", lone + "1 FAMS @F1@\n") + family("F1", "1 HUSB @I1@\n1 DIV Y\n1 NO DIV\n"),
         person("I1", lone + "1 FAMS @F1@\n") + family("F1", "1 HUSB @I1@\n1 DIV Y\n1 NO MARR\n")},
        // Two birth families naming other fathers; not an adoptive one, nor one naming none.
        {CheckKind::severalBirthFamilies,
         person("I1", lone + "1 FAMC @F1@\n1 FAMC @F2@\n") + person("I2", lone) +
             person("I3", lone) + family("F1", "1 HUSB @I2@\n") + family("F2", "1 HUSB @I3@\n"),
         person("I1", lone + "1 FAMC @F1@\n1 FAMC @F2@\n2 PEDI adopted\n1 FAMC @F3@\n") +
             person("I2", lone) + person("I3", lone) + family("F1", "1 HUSB @I2@\n") +
             family("F2", "1 HUSB @I3@\n") + family("F3", "1 NOTE x\n")},
        // A loop of two: each the other's father.
        {CheckKind::ownAncestor,
         person("I1", lone + "1 FAMC @F1@\n1 FAMS @F2@\n") +
             person("I2", "1 NAME C /D/\n1 SEX M\n1 FAMC @F2@\n1 FAMS @F1@\n") +
             family("F1", "1 HUSB @I2@\n1 CHIL @I1@\n") +
             family("F2", "1 HUSB @I1@\n1 CHIL @I2@\n"),
         person("I1", lone + "1 FAMC @F1@\n") + person("I2", "1 NAME C /D/\n1 FAMS @F1@\n") +
             family("F1", "1 HUSB @I2@\n1 CHIL @I1@\n")},
    };
    for (const Case& c : cases) {
        std::string code(kindInfo(c.kind).code);
        for (bool expected : {true, false}) {
            SCOPED_TRACE(code + (expected ? ": found" : ": not found"));
            load("0 HEAD\n1 CHAR UTF-8\n" + (expected ? c.found : c.notFound) + "0 TRLR\n");
            CheckFigures f = checkData(table(), today);
            EXPECT_EQ(f.count[static_cast<std::size_t>(c.kind)] > 0, expected);
        }
    }
}

// One child named a million times is one child: one finding, not a million.
TEST_F(DataChecksTest, AChildNamedOftenIsCheckedOnce) {
    std::string fam = "1 WIFE @W@\n";
    for (int i = 0; i < 1000; ++i) fam += "1 CHIL @C@\n";
    load("0 HEAD\n" + person("W", "1 NAME W /X/\n1 SEX F\n" + born("1900") + "1 FAMS @F@\n") +
         person("C", "1 NAME C /X/\n1 SEX M\n" + born("1905") + "1 FAMC @F@\n") + family("F", fam) +
         "0 TRLR\n");
    CheckFigures f = checkData(table(), today);
    EXPECT_EQ(f.count[static_cast<std::size_t>(CheckKind::impossibleMotherAge)], 1);  // aged 5
    EXPECT_EQ(f.count[static_cast<std::size_t>(CheckKind::repeatedLink)], 1);
}

// Duplicates by the folded names: "Evwpg" and "Rqaah" share the low half of their names' hash,
// so they meet in one group of the sort and must still be told apart; case and marks are not.
TEST_F(DataChecksTest, PossibleDuplicatesAreTheSameFoldedNameNotTheSameHashHalf) {
    load("0 HEAD\n1 CHAR UTF-8\n" + person("I1", "1 NAME Evwpg /Smith/\n" + born("1900")) +
         person("I2", "1 NAME Rqaah /Smith/\n" + born("1900")) +
         person("I3", "1 NAME EVWPG /SMÍTH/\n" + born("1901")) +
         person("I4", "1 NAME Rqaah /Smith/\n" + born("1950")) + "0 TRLR\n");
    CheckFigures f = checkData(table(), today);
    std::vector<std::pair<long long, long long>> pairs;
    for (const Finding& x : f.findings)
        if (x.kind == CheckKind::possibleDuplicate) pairs.emplace_back(x.slot, x.other);
    EXPECT_EQ(pairs, (std::vector<std::pair<long long, long long>>{{1, 3}}));
}

// A tree large enough for the duplicate search to spread over threads finds on eight what it
// finds on one, in the same order: names in several scripts, each shared by a few persons far
// apart in the file (and "Evwpg" and "Rqaah", whose hashes share a low half), births near and
// far, unknown and opposite sexes, brothers and sisters.
TEST_F(DataChecksTest, LargeTreesFindTheSameDuplicatesOnSeveralThreads) {
    const char* given[] = {"Evwpg", "Rqaah", "Ölaf", "Иван", "李", "Ἀλέξανδρος", "Mary Ann"};
    const char* sex[] = {"M", "F", "", "X"};
    std::string tree = "0 HEAD\n1 CHAR UTF-8\n";
    const int persons = 70000, names = 9000;
    for (int i = 1; i <= persons; ++i) {
        int name = i % names;
        tree += person("I" + std::to_string(i),
                       "1 NAME " + std::string(given[name % 7]) + std::to_string(name / 7) +
                           " /Sur" + std::to_string(name % 13) + "/\n1 SEX " + sex[i % 4] +
                           "\n" + (i % 5 == 0 ? "" : born(std::to_string(1700 + i % 211))) +
                           (i % 3 == 0 ? "1 FAMC @F" + std::to_string(i % 500) + "@\n" : ""));
    }
    for (int k = 0; k < 500; ++k) tree += family("F" + std::to_string(k), "");
    load(tree + "0 TRLR\n");
    CheckSettings settings;
    CheckFigures one = checkData(table(), today, settings);
    settings.threads = 8;
    CheckFigures many = checkData(table(), today, settings);
    auto duplicates = [](const CheckFigures& f) {
        std::vector<std::pair<long long, long long>> pairs;
        for (const Finding& x : f.findings)
            if (x.kind == CheckKind::possibleDuplicate) pairs.emplace_back(x.slot, x.other);
        return pairs;
    };
    EXPECT_GT(one.count[static_cast<std::size_t>(CheckKind::possibleDuplicate)], 10000);
    EXPECT_EQ(many.count, one.count);
    EXPECT_EQ(duplicates(many), duplicates(one));
}

// Settings by code: a threshold, off and on, how far ABT reaches; anything else is refused with
// its reason, never ignored.
TEST(CheckSettings, TakeEveryCodeAndRefuseWhatIsNone) {
    struct Case {
        std::string setting;
        const char* refusal;  // "" when taken
    } cases[] = {
        {"old-age=100", ""},
        {" old-age = 90 ", ""},
        {"possible-duplicate=off", ""},
        {"possible-duplicate=on", ""},
        {"about-years=0", ""},
        {"old-age", "a setting is CODE=VALUE, not 'old-age'"},
        {"old-age=x", "old-age takes a number from 1 to 10000, on or off, not 'x'"},
        {"old-age=0", "old-age takes a number from 1 to 10000, on or off, not '0'"},
        {"death-before-birth=3",
         "death-before-birth has no threshold; it takes on or off, not '3'"},
        {"nothing=3", "no data check is called 'nothing'"},
        {"about-years=-1", "about-years takes a number of years from 0 to 100, not '-1'"},
        // Outside input is quoted with its control bytes shown, never sent to the terminal.
        {"old-age=\x1b]0;owned\x07",
         "old-age takes a number from 1 to 10000, on or off, not "
         "'\\x1b]0;owned\\x07'"},
        {std::string("no\0body\xc2\x9b=1", 10), "no data check is called 'no\\x00body\\u009b'"},
        // Two bounds: LOW-HIGH, or the high one alone.
        {"impossible-mother-age=9-60", ""},
        {"impossible-father-age=90", ""},
        {"impossible-mother-age=70-8",
         "impossible-mother-age takes LOW-HIGH years (HIGH from 1 to 10000), on or off, not "
         "'70-8'"},
        {"old-age=1-90", "old-age takes a number from 1 to 10000, on or off, not '1-90'"},
        // How far apart relatives' births lie, for the birth ranges.
        {"birth-range-mother=14-50", ""},
        {"birth-range-spouses=20", ""},
        {"birth-range-spouses=1-20",
         "birth-range-spouses takes a number of years from 1 to 200, not '1-20'"},
        {"birth-range-father=90-80",
         "birth-range-father takes LEAST-MOST years (up to 200), not "
         "'90-80'"},
    };
    for (const Case& c : cases) {
        CheckSettings settings;
        EXPECT_EQ(settings.set(c.setting), c.refusal) << c.setting;
    }
    CheckSettings settings;
    EXPECT_EQ(readCheckSettings("# mine\nold-age = 90\r\n\nunknown-sex = off # noisy\n", settings),
              "");
    EXPECT_EQ(settings.differences(), "old-age=90, unknown-sex=off");
    CheckSettings bounds;
    EXPECT_EQ(readCheckSettings("impossible-mother-age=9-60\nbirth-range-mother=14-50\n", bounds),
              "");
    EXPECT_EQ(bounds.differences(), "birth-range-mother=14-50, impossible-mother-age=9-60");
    EXPECT_EQ(bounds.ranges.motherLeast, 14);
    EXPECT_EQ(readCheckSettings("old-age = 90\nbogus\n", settings),
              "line 2: a setting is CODE=VALUE, not 'bogus'");
    // A byte order mark, and tabs around "=".
    CheckSettings tabs;
    EXPECT_EQ(readCheckSettings("\xef\xbb\xbfold-age\t=\t100\t\n", tabs), "");
    EXPECT_EQ(tabs.differences(), "old-age=100");
}

// A threshold set moves the finding; a kind turned off finds nothing; ABT reaches as far as set.
TEST_F(DataChecksTest, SettingsMoveTheFindings) {
    load("0 HEAD\n" + person("I1", "1 NAME A /B/\n1 SEX M\n" + born("1700") + died("1795")) +
         person("I2", "1 NAME C /D/\n1 SEX M\n" + born("ABT 1900") + died("1898")) + "0 TRLR\n");
    CheckSettings settings;
    auto count = [&](CheckKind k) {
        return checkData(table(), today, settings).count[static_cast<std::size_t>(k)];
    };
    EXPECT_EQ(count(CheckKind::oldAge), 0);
    EXPECT_EQ(count(CheckKind::deathBeforeBirth), 0);  // ABT 1900 reaches back into 1898
    EXPECT_EQ(settings.set("old-age=90"), "");
    EXPECT_EQ(settings.set("about-years=1"), "");
    EXPECT_EQ(count(CheckKind::oldAge), 1);
    EXPECT_EQ(count(CheckKind::deathBeforeBirth), 1);
    EXPECT_EQ(settings.set("old-age=off"), "");
    EXPECT_EQ(count(CheckKind::oldAge), 0);
}

// A heading says the threshold in force: every kind with one, set to another value, and the
// screen's summary and group heading under a setting.
TEST_F(DataChecksTest, HeadingsSayTheThresholdsInForce) {
    CheckSettings settings;
    for (std::size_t k = 0; k < checkKinds; ++k) {
        const CheckKindInfo& info = kindInfo(static_cast<CheckKind>(k));
        std::string shown = checkTitle(static_cast<CheckKind>(k), defaultCheckSettings());
        EXPECT_EQ(shown.find('{'), std::string::npos) << shown;
        if (info.title.find("{}") == std::string_view::npos) {  // none, or not in the words
            EXPECT_EQ(shown, info.title);
            continue;
        }
        std::string high = std::to_string(info.threshold + 7), low = std::to_string(info.low + 1);
        EXPECT_NE(shown.find(std::to_string(info.threshold)), std::string::npos) << shown;
        ASSERT_EQ(settings.set(std::string(info.code) + "=" + (info.low ? low + "-" : "") + high),
                  "");
        std::string set = checkTitle(static_cast<CheckKind>(k), settings);
        EXPECT_NE(set.find(high), std::string::npos) << set;
        if (info.low) {
            EXPECT_NE(set.find("under " + low + " "), std::string::npos) << set;
        }
    }
    EXPECT_EQ(checkTitle(CheckKind::impossibleMotherAge, settings),
              "Mother under 9 or over 77 at a birth");
    load("0 HEAD\n" + person("I1", "1 NAME A /B/\n1 SEX M\n1 FAMS @F1@\n" + born("1900")) +
         person("I2", "1 NAME C /D/\n1 SEX F\n1 FAMS @F1@\n" + born("1911")) +
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1920\n0 TRLR\n");
    CheckSettings younger;
    ASSERT_EQ(younger.set("young-marriage=10"), "");
    type("q");
    ASSERT_TRUE(run([&](console::Screen& s, const model::PersonTable& t) {
        showDataChecks(
            s, t, [](long long) { return false; }, younger);
    }));
    std::string page;
    for (int r = 7; r <= 22; ++r) page += textOf(waits()[0], r, 1, 80) + "\n";
    EXPECT_EQ(page.find("Marriage under the age of 14"), std::string::npos) << page;
    EXPECT_NE(page.find("Marriage under the age of 10"), std::string::npos) << page;
}

// Ages are whole calendar years: a death on the 99th birthday is 99, the day before 98.
TEST_F(DataChecksTest, AgesAreWholeCalendarYears) {
    load("0 HEAD\n" +
         person("I1", "1 NAME A /B/\n1 SEX M\n" + born("1 JAN 1900") + died("1 JAN 1999")) +
         person("I2", "1 NAME C /D/\n1 SEX M\n" + born("2 JAN 1900") + died("1 JAN 1999")) +
         "0 TRLR\n");
    CheckSettings settings;
    EXPECT_EQ(settings.set("old-age=98"), "");
    std::vector<std::string> reasons;
    for (const Finding& f : checkData(table(), today, settings).findings)
        if (f.kind == CheckKind::oldAge) reasons.push_back(f.reason);
    EXPECT_EQ(reasons, std::vector<std::string>{"born 1 JAN 1900, died 1 JAN 1999: 99 years"});
}

// X marks the highlighted finding checked and keeps it beside the file; H hides the checked; a
// new run shows them checked; the GEDCOM file is not written.
TEST_F(DataChecksTest, MarksAreKeptBesideTheFile) {
    std::string gedcom =
        "0 HEAD\n" + person("I1", "1 NAME A /B/\n1 SEX M\n" + born("1900") + died("1890")) +
        person("I2", "1 NAME C /D/\n1 SEX F\n" + born("1900") + died("1880")) + "0 TRLR\n";
    writeFile("tree.ged", gedcom);
    loadPath((folder() / "tree.ged").string());
    CheckMarks marks;
    auto show = [&marks](console::Screen& s, const model::PersonTable& t) {
        showDataChecks(
            s, t, [](long long) { return false; }, {}, &marks);
    };
    type("x");  // the first finding: death before birth of I1
    type("q");
    ASSERT_TRUE(run(show));
    ASSERT_EQ(marks.keys, std::vector<std::string>{"death-before-birth I1 - -"});
    std::ifstream kept(folder() / "tree.ged.checked");
    std::string all((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_NE(all.find("\ndeath-before-birth I1 - -\n"), std::string::npos);
    std::ifstream again(folder() / "tree.ged");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), gedcom);
    // A new run reads the marks; H hides the checked finding.
    CheckMarks fresh;
    auto showFresh = [&fresh](console::Screen& s, const model::PersonTable& t) {
        showDataChecks(
            s, t, [](long long) { return false; }, {}, &fresh);
    };
    resetKeys();
    type("h");
    type("q");
    ASSERT_TRUE(run(showFresh));
    std::string first;
    for (int r = 7; r <= 22; ++r) first += textOf(waits()[0], r, 1, 80) + "\n";
    EXPECT_NE(first.find("2 (1 checked)"), std::string::npos) << first;
    std::string hidden;
    for (int r = 7; r <= 22; ++r) hidden += textOf(waits()[1], r, 1, 80) + "\n";
    EXPECT_NE(hidden.find("checked findings hidden"), std::string::npos) << hidden;
}

// A tree whose folder takes no new file (/proc/self/fd, where root may not write either) keeps
// its marks under the state folder, made for them, and the screen says where; the next run
// finds them there.
TEST_F(DataChecksTest, MarksGoToTheStateFolderWhenTheTreesFolderRefusesThem) {
    writeFile("tree.ged",
              "0 HEAD\n" + person("I1", "1 NAME A /B/\n1 SEX M\n" + born("1900") + died("1890")) +
                  "0 TRLR\n");
    int fd = ::open((folder() / "tree.ged").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } closing{fd};
    std::string tree = "/proc/self/fd/" + std::to_string(fd);
    loadPath(tree);
    const std::string state = (folder() / "state" / "kintaly").string();
    CheckMarks marks;
    marks.stateFolder = state;
    type("x");
    type("q");
    ASSERT_TRUE(run([&marks](console::Screen& s, const model::PersonTable& t) {
        showDataChecks(
            s, t, [](long long) { return false; }, {}, &marks);
    }));
    EXPECT_EQ(marks.path, stateMarksPath(state, tree));
    EXPECT_EQ(marks.path, state + "/%proc%self%fd%" + std::to_string(fd) + ".checked");
    std::ifstream kept(marks.path);
    std::string all((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_NE(all.find("\ndeath-before-birth I1 - -\n"), std::string::npos) << all;
    std::string said;  // the settings line, wrapped over the rows it needs
    for (int r = 7; r <= 10; ++r) said += text::trimBlanks(console::rowUtf8(waits().back(), r));
    EXPECT_NE(said.find("marks kept in" + state), std::string::npos) << said;
    CheckMarks next;
    next.stateFolder = state;
    readMarks(table(), next);
    EXPECT_TRUE(next.elsewhere);
    EXPECT_EQ(next.keys, std::vector<std::string>{"death-before-birth I1 - -"});
}

// A finding naming two persons: Enter opens the first, Right and Enter the second.
TEST_F(DataChecksTest, RightReachesTheSecondPersonOfAFinding) {
    load("0 HEAD\n" + couple("", born("1900"), "", {born("1910")}) + "0 TRLR\n");
    std::vector<long long> opened;
    auto show = [&opened](console::Screen& s, const model::PersonTable& t) {
        CheckSettings quiet;
        for (const char* code : {"disconnected", "unknown-sex"})
            quiet.set(std::string(code) + "=off");
        showDataChecks(
            s, t,
            [&opened](long long slot) {
                opened.push_back(slot);
                return true;
            },
            quiet);
    };
    type("\r");
    press(console::extendedKey(console::scanCode::right));
    type("\r");
    type("q");
    ASSERT_TRUE(run(show));
    // W (slot 2) is the mother under 13; C1 (slot 3) her child.
    EXPECT_EQ(opened, (std::vector<long long>{2, 3}));
}

// A folder that refuses the file: writing says so, and nothing is left behind.
TEST_F(DataChecksTest, MarksThatCannotBeWrittenSaySo) {
    CheckMarks marks;
    marks.path = (folder() / "no-such-folder" / "tree.ged.checked").string();
    marks.toggle("old-age I1 - -");
    EXPECT_FALSE(writeMarks(marks));
    EXPECT_FALSE(std::filesystem::exists(folder() / "no-such-folder"));
    marks.path = (folder() / "tree.ged.checked").string();
    EXPECT_TRUE(writeMarks(marks));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 1);
}

std::string contentOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whatever stands at the marks file's name or at the old temporary name, the tree and any file
// a link names keep their bytes; a link is replaced by the marks, a folder, FIFO, device or an
// oversized file is said and left as it is, and the marks last for the run.
TEST_F(DataChecksTest, MarksNeverWriteThroughWhatStandsAtTheirName) {
    namespace fs = std::filesystem;
    const std::string gedcom =
        "0 HEAD\n" + person("I1", "1 NAME A /B/\n1 SEX M\n" + born("1900") + died("1890")) +
        "0 TRLR\n";
    const std::string key = "death-before-birth I1 - -";
    enum class Put { hardLinkToTree, linkOutside, temporaryLinks, fifo, folder, device, huge };
    struct Case {
        Put put;
        bool written;
        std::string problem;
    } cases[] = {
        {Put::hardLinkToTree, true, ""},
        {Put::linkOutside, true, "the marks file is a link, not followed"},
        {Put::temporaryLinks, true, ""},
        {Put::fifo, false, "the marks file is no regular file: marks last for this run"},
        {Put::folder, false, "the marks file is no regular file: marks last for this run"},
        {Put::device, true, "the marks file is a link, not followed"},
        {Put::huge, false, "the marks file is over 64 MiB: marks last for this run"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder());
        fs::create_directories(folder());
        std::string tree = writeFile("tree.ged", gedcom);
        std::string outside = writeFile("outside.txt", "keep me\n");
        fs::path checked = folder() / "tree.ged.checked";
        switch (c.put) {
            case Put::hardLinkToTree:
                fs::create_hard_link(tree, checked);
                break;
            case Put::linkOutside:
                fs::create_symlink(outside, checked);
                break;
            case Put::temporaryLinks:
                fs::create_hard_link(tree, folder() / "tree.ged.checked.new");
                fs::create_symlink(outside, folder() / ".tree.ged.checked.XXXXXX");
                break;
            case Put::fifo:
                ASSERT_EQ(mkfifo(checked.c_str(), 0600), 0);
                break;
            case Put::folder:
                fs::create_directory(checked);
                break;
            case Put::device:
                fs::create_symlink("/dev/zero", checked);
                break;
            case Put::huge:
                writeFile("tree.ged.checked", "");
                fs::resize_file(checked, largestMarksFile + 1);  // sparse: costs no disk
                break;
        }
        loadPath(tree);
        CheckMarks marks;
        readMarks(table(), marks);
        EXPECT_EQ(marks.problem, c.problem) << static_cast<int>(c.put);
        marks.toggle(key);
        EXPECT_EQ(writeMarks(marks), c.written) << static_cast<int>(c.put);
        EXPECT_TRUE(marks.has(key));  // for the run at least
        EXPECT_EQ(contentOf(tree), gedcom) << static_cast<int>(c.put);
        EXPECT_EQ(contentOf(outside), "keep me\n") << static_cast<int>(c.put);
        if (c.written) {
            EXPECT_FALSE(fs::is_symlink(checked));
            EXPECT_NE(contentOf(checked).find("\n" + key + "\n"), std::string::npos);
        }
    }
}

// Two runs marking the same tree keep both their marks, and lines that are not marks are read
// as nothing and not written again.
TEST_F(DataChecksTest, TwoRunsKeepEachOthersMarks) {
    std::string tree =
        writeFile("tree.ged",
                  "0 HEAD\n" + person("I1", "1 NAME A /B/\n1 SEX M\n" + born("1900")) + "0 TRLR\n");
    writeFile("tree.ged.checked",
              "# mine\nold-age I1 - -\nsecret text\n\x1b]0;x\x07\n"
              "bogus-code I1 - -\nold-age I1 -\n");
    loadPath(tree);
    CheckMarks first, second;
    readMarks(table(), first);
    readMarks(table(), second);
    EXPECT_EQ(first.keys, std::vector<std::string>{"old-age I1 - -"});
    first.toggle("death-before-birth I1 - -");
    ASSERT_TRUE(writeMarks(first));
    second.toggle("old-age I1 - -");  // unmarked by the second run
    second.toggle("unknown-sex I1 - -");
    ASSERT_TRUE(writeMarks(second));
    EXPECT_EQ(second.keys,
              (std::vector<std::string>{"death-before-birth I1 - -", "unknown-sex I1 - -"}));
    EXPECT_EQ(contentOf(folder() / "tree.ged.checked"),
              "# Data checks marked as checked: code, cross-references of the persons and the "
              "family\ndeath-before-birth I1 - -\nunknown-sex I1 - -\n");
}

// The duplicate search's hash tells apart keys that differ in one byte or in length only (the
// last word's bytes and zeros included), and the radix sort orders by the bits asked for,
// keeping the order of equal keys, across its eight-bit digits.
TEST(CheckRules, HashAndSortAreSound) {
    std::string key = "anne\0mortimer-plantagenet";
    std::set<std::uint64_t> seen;
    for (std::size_t length = 0; length <= key.size(); ++length) {
        std::string_view k(key.data(), length);
        EXPECT_EQ(keyHash(k), keyHash(std::string(k)));
        EXPECT_TRUE(seen.insert(keyHash(k)).second) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed(k);
            changed[at] = static_cast<char>(changed[at] ^ 1);
            EXPECT_TRUE(seen.insert(keyHash(changed)).second) << length << " " << at;
        }
    }
    EXPECT_NE(keyHash(std::string_view("ab")), keyHash(std::string_view("ab\0", 3)));
    std::vector<std::pair<std::uint64_t, int>> v = {{0x30000, 0}, {0x10002, 1}, {0x20001, 2},
                                                    {0x10002, 3}, {0x1ffff, 4}, {0x1ff, 5},
                                                    {0x700000000, 6}};
    text::radixSort(v, [](const auto& p) { return p.first; }, 0, 32);
    EXPECT_EQ(v, (std::vector<std::pair<std::uint64_t, int>>{{0x700000000, 6}, {0x1ff, 5},
                                                             {0x10002, 1}, {0x10002, 3},
                                                             {0x1ffff, 4}, {0x20001, 2},
                                                             {0x30000, 0}}));
    v.emplace_back(0x400000000, 7);  // no bit below 34 but the 35th: all its bits asked are 0
    text::radixSort(v, [](const auto& p) { return p.first; }, 4, 34);  // a last digit of six bits
    EXPECT_EQ(v.front().second, 7);
    EXPECT_EQ(v[1].second, 5);
    EXPECT_EQ(v.back().second, 6);
}

// Every kind has its code, a severity and a title; the codes are distinct, and a kind's heading
// ("Title: 1234567 (code)") fits the screen.
TEST(CheckKinds, HaveDistinctCodes) {
    std::set<std::string_view> codes;
    for (std::size_t k = 0; k < checkKinds; ++k) {
        const CheckKindInfo& info = kindInfo(static_cast<CheckKind>(k));
        EXPECT_FALSE(info.code.empty());
        EXPECT_FALSE(info.title.empty());
        EXPECT_TRUE(codes.insert(info.code).second) << info.code;
        EXPECT_LE(
            checkTitle(static_cast<CheckKind>(k), defaultCheckSettings()).size() + info.code.size(),
            63u)
            << info.code;
    }
}

}  // namespace
}  // namespace kintaly::reports
