/*
 * Checks the reading that finds patterns anywhere in a line and takes values from fixed positions.
 * Single lines are tried first; then whole files are loaded through the screen fixture and the
 * table is compared with known figures. For family links a second, slow reading of the same file,
 * loadLiterally, gives the expected values, and expectSameLinks compares the two slot by slot.
 * Shared GEDCOM files that are absent are passed over.
 */
#include "loader/record_scanner.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/person_table.hpp"
#include "model/spouse_index.hpp"
#include "screen_test_support.hpp"
#include "text/basic_error.hpp"
#include "text/number_format.hpp"
#include "text/text_file.hpp"

namespace kintaly::loader {

using namespace model;
namespace {

using RecordScannerTest = testing::ScreenTest;
using testing::fixture;

TEST(LineTests, FindEveryPatternAnywhereInTheLine) {
    using namespace lineTest;
    // The tests are bits in one word and a line may set several: "@ FAMS" also holds "@ FAM", so
    // it sets fam and famsAt together. "1 FAMS @F3@" sets famsLink alone, because there the at
    // sign follows the tag.
    struct Case {
        const char* line;
        std::uint32_t tests;
    } cases[] = {
        {"0 @I12@ INDI", indi},
        {"0 @F3@ FAM", fam},
        {"1 FAMS @F3@", famsLink},
        {"2 X @ FAMS 4", fam | famsAt},
        {"1 NAME John /Smith/", name},
        {"1 SEX M", sex},
        {"1 SEX", 0},
        {"2 DATE 1 JAN 1900", date},
        {"2 PLAC Ashford", plac},
        {"1 HUSB @I1@", husb},
        {"1 WIFE @I2@", wife},
        {"1 OCCU x", occu},
        {"1 IMMI", immi},
        {"1 DEAT Y", deat},
        {"1 BURI", buri},
        {"2 NAME x", 0},
        {"10 NAME x", 0},
        {"3 CONT see 1 DEAT and 2 PLAC @ INDI", deat | plac | indi},
        {"1 DATEX", 0},
        {"2 DATE", date},
        {"2 DAT", 0},
        {"1 FAMC @F1@", 0},
        {"", 0},
        {" ", 0},
        {"@ FAMS", fam | famsAt},
    };
    for (const Case& c : cases) EXPECT_EQ(lineTests(c.line), c.tests) << c.line;
    // The blank between the at sign and INDI is part of the pattern, but what comes before does
    // not matter, so a note can pass for a person.
    EXPECT_TRUE(holdsPersonRecord("0 @I1@ INDI"));
    EXPECT_TRUE(holdsPersonRecord("note @ INDI"));
    EXPECT_FALSE(holdsPersonRecord("0 @I1@INDI"));
    EXPECT_FALSE(holdsPersonRecord("@ IND"));
}

TEST_F(RecordScannerTest, FollowsTheRecordStatesAndFixedPositions) {
    loadPath(fixture("state_chain.ged").string());
    const PersonTable& t = table();
    EXPECT_EQ(t.personTotal, 4);  // the note quoting "@ INDI" counts
    EXPECT_EQ(t.personCount, 4);
    EXPECT_EQ(t.maleCount, 1);
    EXPECT_EQ(t.femaleCount, 1);
    EXPECT_EQ(t.familyLinkCount, 2);
    EXPECT_EQ(t.classic.personId[1], 1);
    EXPECT_EQ(t.classic.fullName[1].view(), " John /Smith/");
    EXPECT_EQ(t.givenName(1).view(), " John ");
    EXPECT_EQ(t.surname(1).view(), "Smith");
    EXPECT_EQ(t.sex[1].view(), "M");
    EXPECT_EQ(t.shownBirthDate(1).view(), " 8 JAN 1900");  // the christening replaces the birth
    EXPECT_EQ(t.shownBirthPlace(1).view(), " Ashford, Kent");
    EXPECT_EQ(t.shownDeathDate(1).view(), " 12 MAR 1975");  // the burial is ignored
    EXPECT_EQ(t.shownDeathPlace(1).view(), " Kendal, Westmorland");
    EXPECT_EQ(t.classic.fullName[2].view(), " Mary Elizabeth Catherine Anne");
    EXPECT_EQ(t.shownBirthDate(2).view(), " BET 1 JAN 1900 ");
    EXPECT_EQ(t.shownBirthDate(2).view().size(), dateWidth);
    EXPECT_EQ(t.shownBirthPlace(2).view(), " A place with a name far longe");
    EXPECT_EQ(t.sex[3].view(), "");
    EXPECT_EQ(t.classic.personId[4], 0);  // "@NOTE1@" holds no number
    // Persons 1 and 2 share a family, and each spouse's slot holds the whole couple: husband, wife
    // and date.
    for (std::size_t s : {std::size_t{1}, std::size_t{2}}) {
        EXPECT_EQ(t.classic.husbandId[s], 1);
        EXPECT_EQ(t.classic.wifeId[s], 2);
        EXPECT_EQ(t.shownMarriageDate(static_cast<long long>(s)).view(), " 5 JUN 1925");
    }
    EXPECT_EQ(t.shownMarriageDate(3).view(), "");  // a child link (FAMC) is no family link
    EXPECT_EQ(t.sourceSoftware, " STATECHAIN");
    EXPECT_EQ(t.fileDate, " 2 FEB 2020");
    EXPECT_EQ(t.genealogistName, " Ann Brown");
    EXPECT_EQ(t.classic.fullName[0].view(), "");

    // Columns 5, 30 and 41 are where the message, "stand by" and the figure 4 begin, so one cell
    // of each shows its colour.
    EXPECT_EQ(text(10, 1, 42), "    Analyzing Family Data... stand by.. 4 ");
    EXPECT_EQ(cell(10, 5).fg, 26);
    EXPECT_EQ(cell(10, 30).fg, 21);
    EXPECT_EQ(cell(10, 41).fg, 14);
}

// The linking rule read literally: every HUSB, WIFE and family DATE line visits every person read
// so far. Slow, but the plainest statement of what the table must hold.
struct LiteralTable {
    std::vector<double> familyId, husbandId, wifeId;
    std::vector<std::string> marriageDate;
};

// Reads the file line by line, with a state for the kind of record or event met last. Only state
// 6, a family, is acted on; the other numbers just end it. A family stays open until such a line
// comes, so a DATE in a later record of another kind can still reach its persons.
LiteralTable loadLiterally(const std::string& path) {
    LiteralTable r;
    // Persons start at slot 1. Slot 0 takes a FAMS link read before the first person, while count
    // is still 0, and the matching loop never looks at it.
    r.familyId.assign(1, 0);
    r.husbandId.assign(1, 0);
    r.wifeId.assign(1, 0);
    r.marriageDate.assign(1, "");
    auto has = [](std::string_view line, const char* p) {
        return line.find(p) != std::string_view::npos;
    };
    // Positions count from 1: in "1 FAMS @F3@" the 3 stands at 10, in "0 @F3@ FAM" at 5. This fits
    // references with one letter before the number; a line too short gives 0.
    auto from = [](std::string_view line, std::size_t pos) {
        return line.size() >= pos ? text::numericValue(line.substr(pos - 1)) : 0.0;
    };
    text::InputFile in;
    text::openInput(in, path);
    int state = 0;
    double currentFamily = 0;
    std::size_t count = 0;
    while (!text::atEnd(in)) {
        std::string line(text::readLine(in));
        if (has(line, "@ INDI")) {
            state = 1;
            ++count;
            r.familyId.push_back(0);
            r.husbandId.push_back(0);
            r.wifeId.push_back(0);
            r.marriageDate.push_back("");
        } else if (has(line, "1 OCCU")) {
            state = 2;
        } else if (has(line, "1 IMMI")) {
            state = 3;
        } else if (has(line, "1 DEAT")) {
            state = 4;
        } else if (has(line, "1 BURI")) {
            state = 5;
        } else if (has(line, "FAMS @")) {
            r.familyId[count] = from(line, 10);
        } else if (has(line, "@ FAM")) {
            state = 6;
            currentFamily = from(line, 5);
        }
        // Tested outside the chain, because an "@ FAMS" line also matches "@ FAM" above and would
        // never reach a later branch.
        if (has(line, "@ FAMS")) r.familyId[count] = from(line, 10);
        // Visits only the persons read so far, so a family written before a spouse's record can't
        // reach that spouse. Later lines overwrite earlier ones, and a currentFamily of 0 matches
        // each person without a family link.
        for (std::size_t i = 1; i <= count && state == 6; ++i) {
            if (r.familyId[i] != currentFamily) continue;
            if (has(line, "1 HUSB")) r.husbandId[i] = from(line, 10);
            if (has(line, "1 WIFE")) r.wifeId[i] = from(line, 10);
            // Index 6 is just past "2 DATE" at the start of a line, so the blank before the value
            // is kept. A line holding the pattern has at least 6 characters, which keeps substr
            // from throwing.
            if (has(line, "2 DATE")) r.marriageDate[i] = line.substr(6, dateWidth);
        }
    }
    text::closeInput(in);
    return r;
}

// A failed ASSERT leaves only this function, so the caller goes on to its next check or file. The
// sizes are compared first because the loop indexes the table by the literal reading's slots.
void expectSameLinks(const PersonTable& t, const std::string& path) {
    LiteralTable r = loadLiterally(path);
    ASSERT_EQ(static_cast<std::size_t>(t.personCount) + 1, r.familyId.size()) << path;
    for (std::size_t i = 1; i < r.familyId.size(); ++i) {
        ASSERT_EQ(t.classic.familyId[i], r.familyId[i]) << path << " slot " << i;
        ASSERT_EQ(t.classic.husbandId[i], r.husbandId[i]) << path << " slot " << i;
        ASSERT_EQ(t.classic.wifeId[i], r.wifeId[i]) << path << " slot " << i;
        ASSERT_EQ(t.shownMarriageDate(static_cast<long long>(i)).view(), r.marriageDate[i])
            << path << " slot " << i;
    }
}

TEST_F(RecordScannerTest, LinksFamiliesExactlyAsTheLiteralRule) {
    std::string path = fixture("family_links.ged").string();
    loadPath(path);
    expectSameLinks(table(), path);
    const PersonTable& t = table();
    EXPECT_EQ(t.classic.wifeId[1], 0);             // F5 came before its wife's record...
    EXPECT_EQ(t.shownMarriageDate(7).view(), "");  // ...so neither spouse is linked to it
    EXPECT_EQ(t.classic.wifeId[2], 4);             // the second FAMS link wins
    EXPECT_EQ(t.shownMarriageDate(2).view(), " 4 AUG 1950");  // DATE lines after the last family
    EXPECT_EQ(t.shownMarriageDate(3).view(), " 1 MAY 1920");
    EXPECT_EQ(t.classic.husbandId[5], 2);  // @FX@ reads as family 0: every unlinked person
    EXPECT_EQ(t.classic.husbandId[1], 2);
    EXPECT_EQ(t.classic.familyId[6], 2);  // "@ FAMS" sets the link without counting it
    EXPECT_EQ(t.familyLinkCount, 5);

    for (const char* name :
         {"royal92.ged", "pres2020.ged", "Queen.ged", "TGC55CLF.ged", "ANSEL.GED", "maximal70.ged",
          "generated-1000.ged", "Simpsons+Cartoon+Family+Tree.ged"}) {
        std::filesystem::path shared = testing::sharedGedcom(name);
        if (shared.empty()) continue;
        loadPath(shared.string());
        expectSameLinks(table(), shared.string());
    }
}

TEST_F(RecordScannerTest, ReloadingGivesWhatAFirstLoadGives) {
    writeFile("big.ged",
              "0 HEAD\n1 DATE 1 JAN 2000\n0 @I1@ INDI\n1 SEX F\n0 @I2@ INDI\n1 SEX M\n1 DEAT\n2 "
              "DATE 1950\n0 TRLR\n");
    writeFile("small.ged", "0 HEAD\n0 @I1@ INDI\n1 SEX M\n0 TRLR\n");
    // The bigger file goes first so that leftovers would show: person 2's death date, the female
    // count and the header date must all be gone, though small.ged sets none of them.
    loadPath(folder() / "big.ged");
    loadPath(folder() / "small.ged");
    const PersonTable& t = table();
    EXPECT_EQ(t.personTotal, 1);
    EXPECT_EQ(t.maleCount, 1);
    EXPECT_EQ(t.femaleCount, 0);
    EXPECT_EQ(t.shownDeathDate(2).view(), "");
    EXPECT_EQ(t.fileDate, "");
    // The same file once more: the count must start afresh, not add up to 2.
    loadPath(folder() / "small.ged");
    EXPECT_EQ(t.maleCount, 1);
}

TEST_F(RecordScannerTest, LoadsEverySharedFileWhole) {
    struct Known {
        const char* name;
        long long lines, persons, families;
    } known[] = {
        {"royal92.ged", 30682, 3010, -1},
        {"pres2020.ged", 49431, 2322, -1},
        {"Queen.ged", 105707, 4683, -1},
        {"bourbon.ged", 6216, 303, -1},
        {"TGC551.ged", 2163, 15, -1},
        {"ANSEL.GED", 315, 35, -1},
        {"unicode-littleendian-crlf.ged", 329, 35, -1},
        {"5.5.1 sample 4.ged", 58, 1, -1},
    };
    // This one file stands for the whole folder: without it the test is skipped, and its parent
    // path is the folder walked below.
    std::filesystem::path any = testing::sharedGedcom("royal92.ged");
    if (any.empty()) GTEST_SKIP() << "no shared GEDCOM files beside the project";
    for (const auto& entry : std::filesystem::directory_iterator(any.parent_path())) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".ged" && entry.path().extension() != ".GED") continue;
        try {
            loadPath(entry.path().string());
        } catch (const text::BasicError& e) {
            // Only a file without persons may fail: its header reader reads past the end.
            EXPECT_EQ(e.code, text::errorCode::inputPastEnd) << name;
            EXPECT_EQ(table().personTotal, 0) << name;
            continue;
        }
        const PersonTable& t = table();
        EXPECT_EQ(t.personCount, t.personTotal) << name;
        for (const Known& k : known) {
            if (name != k.name) continue;
            EXPECT_EQ(t.lineCount, k.lines) << name;
            EXPECT_EQ(t.personTotal, k.persons) << name;
        }
    }
    // royal92 checked by hand: the first person and the family of Victoria's parents.
    loadPath(any.string());
    // A directory is walked in no fixed order, so the loop may end on any file; that is why
    // royal92 is loaded again before its persons are read.
    const PersonTable& t = table();
    EXPECT_EQ(t.givenName(1).view(), " Victoria  ");
    EXPECT_EQ(t.surname(1).view(), "Hanover");
    EXPECT_EQ(t.sex[1].view(), "F");
    EXPECT_EQ(t.shownBirthDate(1).view(), " 24 MAY 1819");
    EXPECT_EQ(t.sourceSoftware, " PAF 2.2");
}

}  // namespace
}  // namespace kintaly::loader
