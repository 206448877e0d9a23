/*
 * Checks the reading that goes by record structure, with level, cross-reference, tag and value,
 * instead of by patterns in the line. After direct tests of the line parser, the other tests load
 * files built in place and read the outcome from the person table, where persons have slots
 * numbered from 1 in file order. Events and names share one frame: a list of cases supplies the
 * lines of person 1 and a function that picks the figure to compare.
 */
#include "loader/structured_scanner.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "loader/gedcom_line.hpp"
#include "model/date_reading.hpp"
#include "model/person_table.hpp"
#include "model/spouse_index.hpp"
#include "screen_test_support.hpp"

namespace kintaly::loader {

using namespace model;
namespace {

using StructuredScannerTest = testing::StructuredTest;

TEST(GedcomLine, TakesLevelXrefTagAndValueWhateverTheBlanks) {
    // A line needs a whole number as its level, then an optional cross-reference closed by a
    // second at sign, then a tag. "12ab" fails on the level, "0 @broken INDI" on the open
    // reference and "1" on the missing tag. Blanks around the parts are dropped, those inside the
    // value stay.
    struct Case {
        const char* text;
        bool parsed;
        int level;
        const char* xref;
        const char* tag;
        const char* value;
    } cases[] = {
        {"0 @I12@ INDI", true, 0, "I12", "INDI", ""},
        {"  \t1 NAME  John /Smith/  ", true, 1, "", "NAME", "John /Smith/"},  // Issue166.ged
        {"0 @Abraham_Simpson@ INDI", true, 0, "Abraham_Simpson", "INDI", ""},
        {"1 FAMS @F0000@", true, 1, "", "FAMS", "@F0000@"},
        {"2 DATE", true, 2, "", "DATE", ""},
        {"NAME John", false, 0, "", "", ""},
        {"", false, 0, "", "", ""},
        {"1", false, 0, "", "", ""},
        {"12ab NAME", false, 0, "", "", ""},
        {"0 @broken INDI", false, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        GedcomLine line;
        ASSERT_EQ(parseGedcomLine(c.text, line), c.parsed) << c.text;
        if (!c.parsed) continue;
        EXPECT_EQ(line.level, c.level) << c.text;
        EXPECT_EQ(line.xref, c.xref) << c.text;
        EXPECT_EQ(line.tag, c.tag) << c.text;
        EXPECT_EQ(line.value, c.value) << c.text;
    }
    // A person is opened by level 0 and a tag that is exactly INDI; the cross-reference may be
    // missing. Text that merely quotes such a line does not count.
    EXPECT_TRUE(opensPersonRecord("0 @I1@ INDI"));
    EXPECT_TRUE(opensPersonRecord("  0 INDI"));
    EXPECT_FALSE(opensPersonRecord("1 NOTE see 0 @I1@ INDI"));
    EXPECT_FALSE(opensPersonRecord("0 @N1@ NOTE @ INDI"));
    EXPECT_FALSE(opensPersonRecord("0 @I1@ INDIVIDUAL"));
    // The number comes from the digits of the reference and is 0 where there are none, so it can't
    // tell two such persons apart.
    EXPECT_EQ(model::recordNumber("I12"), 12);
    EXPECT_EQ(model::recordNumber("PERSON6"), 6);
    EXPECT_EQ(model::recordNumber("Abraham_Simpson"), 0);
    EXPECT_EQ(pointerTarget("@F1@"), "F1");
    EXPECT_EQ(pointerTarget("F1"), "");
    EXPECT_EQ(pointerTarget("@@"), "");
}

// Each case is a person record (and what follows it) as the shared files write them; the
// figure is read from the person in slot 1.
struct PersonCase {
    const char* what;
    // Goes between "0 @I1@ INDI" and "0 TRLR", so it must end with a line end or the trailer would
    // run into its last line.
    const char* lines;
    std::function<std::string(const PersonTable&)> figure;
    const char* expected;
};

std::string birthDate(const PersonTable& t) {
    return std::string(t.shownBirthDate(1).view());
}
std::string birthPlace(const PersonTable& t) {
    return std::string(t.shownBirthPlace(1).view());
}
std::string deathDate(const PersonTable& t) {
    return std::string(t.shownDeathDate(1).view());
}
// The bar marks where the given name ends, so a blank kept there is part of the comparison; "|"
// alone means both parts are empty.
std::string names(const PersonTable& t) {
    return std::string(t.givenName(1).view()) + "|" + std::string(t.surname(1).view());
}

TEST_F(StructuredScannerTest, DatesAndPlacesBelongToTheirEvent) {
    // A birth date comes from BIRT if it has one, then from CHR, then from BAPM, whatever their
    // order in the file. Date and place are chosen apart: when BIRT has only York and CHR has 1865
    // and Leeds, the date is the CHR's and the place stays York. Only the first BIRT counts, even
    // an empty one, so a second with 1800 loses to a CHR of 1801.
    const PersonCase cases[] = {
        {"pres2020 @I1@: OCCU before BIRT",
         "1 OCCU President\n2 DATE 20 JAN 1993\n1 BIRT\n2 DATE 19 AUG 1946\n2 PLAC Hope\n",
         birthDate, " 19 AUG 1946"},
        {"pres2020 @I1675@: a RESI date after the birth",
         "1 BIRT\n2 DATE 12 AUG 1869\n1 RESI\n2 DATE 1900\n", birthDate, " 12 AUG 1869"},
        {"royal92 George V: BIRT before CHR",
         "1 BIRT\n2 DATE 3 JUN 1865\n1 CHR\n2 DATE 7 JUL 1865\n", birthDate, " 3 JUN 1865"},
        {"CHR first, BIRT later", "1 CHR\n2 DATE 7 JUL 1865\n1 BIRT\n2 DATE 3 JUN 1865\n",
         birthDate, " 3 JUN 1865"},
        {"a BIRT without a date: the CHR stands in",
         "1 BIRT\n2 PLAC York\n1 CHR\n2 DATE 7 JUL 1865\n2 PLAC Leeds\n", birthDate, " 7 JUL 1865"},
        {"... but the BIRT's place stays",
         "1 BIRT\n2 PLAC York\n1 CHR\n2 DATE 7 JUL 1865\n2 PLAC Leeds\n", birthPlace, " York"},
        {"BAPM after CHR", "1 BAPM\n2 DATE 1 MAY 1700\n1 CHR\n2 DATE 2 MAY 1700\n", birthDate,
         " 2 MAY 1700"},
        {"BAPM alone", "1 BAPM\n2 DATE 1 MAY 1700\n", birthDate, " 1 MAY 1700"},
        {"the first BIRT only", "1 BIRT\n1 BIRT\n2 DATE 1800\n1 CHR\n2 DATE 1801\n", birthDate,
         " 1801"},
        {"the first DATE of the event", "1 BIRT\n2 DATE 1800\n2 DATE 1805\n", birthDate, " 1800"},
        {"a level-3 line keeps the event", "1 BIRT\n2 PLAC York\n3 MAP\n2 DATE 1800\n", birthDate,
         " 1800"},
        {"bourbon @I1@: CHAN and EVEN are no death",
         "1 DEAT\n2 DATE 14 MAY 1643\n1 EVEN\n2 PLAC Reims\n1 CHAN\n2 DATE 4 FEB 2018\n", deathDate,
         " 14 MAY 1643"},
        {"BURI is no death", "1 BURI\n2 DATE 1700\n", deathDate, ""},
        {"a date under the record, not an event", "2 DATE 1700\n", birthDate, ""},
        {"values keep one leading blank", "1 BIRT\n2 DATE    1 JAN 1900   \n", birthDate,
         " 1 JAN 1900"},
        {"a long date is cut to 16 characters", "1 BIRT\n2 DATE BET 1 JAN 1900 AND 1910\n",
         birthDate, " BET 1 JAN 1900 "},
        {"a level-0 record ends the person", "0 @S1@ SOUR\n1 BIRT\n2 DATE 1700\n", birthDate, ""},
    };
    for (const PersonCase& c : cases) {
        load(std::string("0 HEAD\n0 @I1@ INDI\n") + c.lines + "0 TRLR\n");
        EXPECT_EQ(c.figure(table()), c.expected) << c.what;
    }
}

// Places met again are kept once: more distinct places than are remembered, places alike in
// their first 24 bytes, and each event still has its own place, region and date.
TEST_F(StructuredScannerTest, PlacesMetAgainAreKeptOnce) {
    const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN"};
    // Days run from 1 to 28, which suits each month. Person 7 gets 8 FEB 1601; every third person
    // gets a form like ABT 1503 instead, so exact and approximate dates are mixed.
    auto dateOf = [&](int i) {
        return i % 3 == 0 ? "ABT " + std::to_string(1500 + i % 400)
                          : std::to_string(1 + i % 28) + " " + months[i % 6] + " " +
                                std::to_string(1600 + i / 7 % 300);
    };
    // The first half more places than are remembered, the second a few, again and again.
    const int persons = 40000;
    // 61 and 97 share no factor, so the first half meets 61 * 97 = 5917 different places. The
    // second half has 4 * 97 = 388, each met at least 51 times.
    auto regionOf = [&](int i) { return i <= persons / 2 ? i % 61 : i % 4; };
    // The texts are alike for their first 30 characters, so places told apart by their beginning
    // alone would be mixed up.
    auto placeOf = [&](int i) {
        return "Saint Mary the Virgin, Parish " + std::to_string(i % 97) + ", Region " +
               std::to_string(regionOf(i));
    };
    std::string file = "0 HEAD\n";
    for (int i = 1; i <= persons; ++i)
        file += "0 @I" + std::to_string(i) + "@ INDI\n1 BIRT\n2 DATE " + dateOf(i) + "\n2 PLAC " +
                placeOf(i) + "\n";
    load(file + "0 TRLR\n");
    const PersonTable& t = table();
    ASSERT_EQ(t.personCount, persons);
    for (int i = 1; i <= persons; ++i) {
        const Event* e = t.personEvent(t.birthDateAt, i);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(t.value(e->date), dateOf(i)) << i;
        // The date text is read afresh and compared with the reading kept in the event, so text
        // and reading must belong together.
        DateValue read = readDateValue(dateOf(i)), kept = e->when();
        ASSERT_TRUE(read.first == kept.first && read.last == kept.last && read.kind == kept.kind &&
                    read.reported.year == kept.reported.year)
            << dateOf(i);
        ASSERT_EQ(t.value(e->place), placeOf(i)) << i;
        // Region numbers count from 1 while regions is indexed from 0, hence the step back.
        ASSERT_EQ(t.regions[t.birthRegion[static_cast<std::size_t>(i)] - 1],
                  "Region " + std::to_string(regionOf(i)));
    }
    // Counts the different bits among the places, so repeats of one text must share theirs. Only
    // the second half is taken, since the first has more places than are remembered. The limit
    // works out at 426 in whole numbers, 38 above the 388 distinct places.
    std::set<std::uint64_t> kept;
    for (int i = persons / 2 + 1; i <= persons; ++i)
        kept.insert(t.personEvent(t.birthPlaceAt, i)->place.bits);
    EXPECT_LE(kept.size(), 97U * 4U * 11 / 10);  // once but for the odd hashes that clash
}

TEST_F(StructuredScannerTest, NamesAreSplitWholeThenCut) {
    // The name is split at its slashes first and each part cut afterwards: the given name to 29
    // characters with its leading blank, the surname to 28. GIVN and SURN count only for a name
    // without slashes. The accented capital becomes one byte, and its expected text is written in
    // two pieces because the d that follows would otherwise be read as part of the hex escape.
    const PersonCase cases[] = {
        {"ordinary", "1 NAME John /Smith/\n", names, " John |Smith"},
        {"royal92 Elizabeth II: the slash past character 30",
         "1 NAME Elizabeth_II Alexandra Mary /Windsor/\n", names,
         " Elizabeth_II Alexandra Mary |Windsor"},
        {"royal92 @I117@: empty surname", "1 NAME (Frederick) Christian Charles//\n", names,
         " (Frederick) Christian Charle|"},
        {"bourbon: no slash is all given name", "1 NAME \u00C9douard\n", names,
         " \x90"
         "douard|"},
        {"no closing slash", "1 NAME Mary /Jones\n", names, " Mary |Jones"},
        {"surname first", "1 NAME /Smith/ John\n", names, " |Smith"},
        {"pres2020: a later NAME is an alias", "1 NAME Henry /Percy/\n1 NAME Hotspur\n", names,
         " Henry |Percy"},
        {"GIVN and SURN give the parts of a name without slashes",
         "1 NAME Louis XVI\n2 GIVN Louis\n2 SURN Capet\n", names, " Louis|Capet"},
        {"GIVN and SURN do not change a name with slashes",
         "1 NAME Louis /Capet/\n2 GIVN Ludwig\n2 SURN Kapet\n", names, " Louis |Capet"},
        {"parts cut to 29 and 28",
         "1 NAME Abcdefghijklmnopqrstuvwxyzabcdef /Abcdefghijklmnopqrstuvwxyzabcdef/\n", names,
         " Abcdefghijklmnopqrstuvwxyzab|Abcdefghijklmnopqrstuvwxyzab"},
        {"no name", "1 SEX M\n", names, "|"},
    };
    for (const PersonCase& c : cases) {
        load(std::string("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n") + c.lines + "0 TRLR\n");
        EXPECT_EQ(c.figure(table()), c.expected) << c.what;
    }
    load(
        "0 @I1@ INDI\n1 NAME Abcdefghijklmnopqrstuvwxyzabcdef "
        "/Abcdefghijklmnopqrstuvwxyzabcdef/\n");
    // ...while the table keeps the name whole.
    EXPECT_EQ(table().nameValueOf(1),
              "Abcdefghijklmnopqrstuvwxyzabcdef /Abcdefghijklmnopqrstuvwxyzabcdef/");
    EXPECT_EQ(table().surnameValueOf(1), "Abcdefghijklmnopqrstuvwxyzabcdef");
    // Whole parts where their places in the name are too far to keep, and parts of their own.
    const std::string far(65000, 'a');
    // Person 2 has no slash in the name, so both parts come from their own lines, here with SURN
    // before GIVN. Person 3's short name must still come out right after the two long ones.
    load("0 @I1@ INDI\n1 NAME " + far + " /Surname/\n0 @I2@ INDI\n1 NAME " + far +
         "\n2 SURN Capet\n2 GIVN Louis\n0 @I3@ INDI\n1 NAME Ann /Ashe/\n");
    EXPECT_EQ(table().givenValueOf(1), far + " ");
    EXPECT_EQ(table().surnameValueOf(1), "Surname");
    EXPECT_EQ(table().givenValueOf(2), "Louis");
    EXPECT_EQ(table().surnameValueOf(2), "Capet");
    EXPECT_EQ(table().givenValueOf(3), "Ann ");
    EXPECT_EQ(table().surnameValueOf(3), "Ashe");
    // A name that grows past 64 KiB in UTF-8.
    load("0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME " + std::string(40000, '\xE9') + " /Sur/\n");
    // Each E9 byte takes two bytes in UTF-8, so 40000 become 80000, and the blank before the slash
    // makes 80001.
    EXPECT_EQ(table().givenValueOf(1).size(), 80001U);
    EXPECT_EQ(table().surnameValueOf(1), "Sur");
}

TEST_F(StructuredScannerTest, FamiliesLinkThroughCrossReferencesInAnyOrder) {
    // bourbon.ged: the family record comes before its members; Simpsons: names as xrefs.
    load(
        "0 HEAD\n"
        "0 @F0000@ FAM\n1 HUSB @Homer_Simpson@\n1 WIFE @Marge_Simpson@\n1 MARR\n2 DATE 1980\n"
        "1 DIV\n2 DATE 2011\n"
        "0 @Homer_Simpson@ INDI\n1 NAME Homer /Simpson/\n1 SEX M\n1 FAMS @F0000@\n"
        "0 @Marge_Simpson@ INDI\n1 NAME Marge /Simpson/\n1 SEX F\n1 FAMS @F0000@\n"
        "0 @PERSON6@ INDI\n1 NAME Bart /Simpson/\n1 FAMS @F9@\n"
        "0 @F2@ FAM\n1 HUSB @I404@\n1 WIFE @PERSON6@\n1 MARR\n2 DATE 2000\n"
        "0 TRLR\n");
    const PersonTable& t = table();
    // The slots are Homer 1, Marge 2 and Bart 3. Homer's record number is 0 and yet he is linked,
    // so links have to go by the whole text of the reference, not by its number.
    ASSERT_EQ(t.personTotal, 3);
    EXPECT_EQ(t.dataRecord(1), 0);  // no digits in the cross-reference
    EXPECT_EQ(t.dataRecord(3), 6);
    EXPECT_EQ(wifeOf(t, 1), 2);
    EXPECT_EQ(husbandOf(t, 2), 1);
    EXPECT_EQ(t.shownMarriageDate(1).view(), " 1980");  // MARR, not DIV
    EXPECT_EQ(t.shownMarriageDate(2).view(), " 1980");
    // The FAMS names a family that is not there; F2 names Bart as its WIFE (with a husband
    // who is not there): that link is his marriage.
    EXPECT_EQ(husbandOf(t, 3), 0);
    EXPECT_EQ(t.shownMarriageDate(3).view(), " 2000");
    // F9 is named only by a FAMS line and gets no entry. The families are indexed from 0 in file
    // order, while husband and wife hold person slots from 1, which leaves 0 free to mean nobody.
    ASSERT_EQ(t.families.size(), 2u);
    EXPECT_EQ(t.families[1].husband, 0u);  // HUSB to a person that is not there
    EXPECT_EQ(t.families[1].wife, 3u);
    EXPECT_EQ(t.families[0].marriage.year, 1980);
}

// A person's marriage on the record page and in the lists is the first: the earliest by day,
// a dated one before an undated one, file order on a true tie.
TEST_F(StructuredScannerTest, TheFirstMarriageIsTheEarliestByDay) {
    struct Case {
        const char* first;   // the date of the family written first ("" for none)
        const char* second;  // of the family written second
        const char* shown;   // the marriage shown for the husband
        long long wife;      // and the wife shown
    } cases[] = {
        {"31 DEC 1925", "1 JAN 1925", " 1 JAN 1925", 3},
        {"1925", "1925", " 1925", 2},
        {"", "1930", " 1930", 3},
        {"", "", "", 2},
        {"BEF 1900", "1899", " 1899", 3},  // BEF stands at its last day
    };
    for (const Case& c : cases) {
        // An empty date leaves out the MARR line too, so in the case with two empty dates neither
        // family has a marriage event and file order decides.
        auto marriage = [](const char* date) {
            return *date ? "1 MARR\n2 DATE " + std::string(date) + "\n" : std::string();
        };
        // Person 1 is the husband in both families, with person 2 as wife in F1 and person 3 in
        // F2, so the wife shown tells which family was chosen. For 31 DEC 1925 against 1 JAN 1925
        // the year ties, the day decides, and the wife is 3.
        load(
            "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
            "0 @I2@ INDI\n1 NAME C /D/\n1 SEX F\n1 FAMS @F1@\n"
            "0 @I3@ INDI\n1 NAME E /F/\n1 SEX F\n1 FAMS @F2@\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n" +
            marriage(c.first) + "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n" + marriage(c.second) +
            "0 TRLR\n");
        EXPECT_EQ(table().shownMarriageDate(1).view(), c.shown) << c.first << " / " << c.second;
        EXPECT_EQ(wifeOf(table(), 1), c.wife) << c.first << " / " << c.second;
    }
}

TEST_F(StructuredScannerTest, CountsPersonsByTheirRecords) {
    // Neither the INDI text in the note nor the one in its CONT line opens a person. A small f
    // counts as female, and U goes into neither total.
    load(
        "0 HEAD\n0 @N1@ NOTE a note on 0 @I9@ INDI\n1 CONT 0 @I8@ INDI\n"
        "0 @I1@ INDI\n1 SEX M\n1 SEX F\n0 @I2@ INDI\n1 SEX f\n0 @I3@ INDI\n1 SEX U\n0 TRLR\n");
    const PersonTable& t = table();
    EXPECT_EQ(t.personTotal, 3);
    EXPECT_EQ(t.personCount, 3);
    EXPECT_EQ(t.maleCount, 1);  // the first SEX line of a person
    EXPECT_EQ(t.femaleCount, 1);
}

TEST_F(StructuredScannerTest, HeaderValuesComeFromTheHeaderAndItsSubmitter) {
    // The submitter may stand after the persons. The one the header points to wins over an earlier
    // one, as U2 over U1; without a pointer the first is taken. The slashes in the name are
    // dropped, and a value that is present keeps one leading blank.
    struct Case {
        const char* what;
        const char* text;
        const char* software;
        const char* date;
        const char* genealogist;
    } cases[] = {
        {"submitter after the persons, named by the header",
         "0 HEAD\n1 SOUR FTM\n2 NAME Family Tree Maker\n1 DATE 6 JUL 2020\n1 SUBM @U2@\n"
         "0 @I1@ INDI\n1 NAME A /B/\n1 SOUR x\n0 @U1@ SUBM\n1 NAME Not /Me/\n"
         "0 @U2@ SUBM\n1 NAME Paul E /Stobbe/\n0 TRLR\n",
         " FTM", " 6 JUL 2020", " Paul E Stobbe"},
        {"the first submitter when the header names none",
         "0 HEAD\n1 SOUR PAF\n0 @U1@ SUBM\n1 NAME Denis R. Reid\n0 @I1@ INDI\n", " PAF", "",
         " Denis R. Reid"},
        {"level-2 and record lines are no header values",
         "0 HEAD\n1 GEDC\n2 DATE 1999\n0 @I1@ INDI\n1 DATE 2000\n1 NAME A /B/\n", "", "", ""},
    };
    // The cases load one after another into the same fixture, so the last also shows that values
    // from earlier loads are cleared.
    for (const Case& c : cases) {
        load(c.text);
        EXPECT_EQ(table().sourceSoftware, c.software) << c.what;
        EXPECT_EQ(table().fileDate, c.date) << c.what;
        EXPECT_EQ(table().genealogistName, c.genealogist) << c.what;
    }
}

TEST_F(StructuredScannerTest, FilesWithoutPersonsLoad) {
    // An empty file, a bare header and blank lines each load without an error here, whereas the
    // record scanner's test accepts a past-end error for files without persons.
    for (const char* text : {"", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 TRLR\n", "\n\n"}) {
        load(text);
        EXPECT_EQ(table().personTotal, 0) << text;
        EXPECT_EQ(table().families.size(), 0u) << text;
    }
    EXPECT_EQ(beeps(), 0);  // the beep sounds at the first person
    load("0 HEAD\n0 @I1@ INDI\n");
    EXPECT_EQ(beeps(), 1);
}

}  // namespace
}  // namespace kintaly::loader
