/*
 * Runs print mode with the words a user would type and checks the exit status, standard output and
 * standard error it gives. Most tests first write or copy their input into the fixture's folder,
 * then call print, whose Output carries all three results; the write-error test calls runPrintMode
 * itself because it needs its own output stream. The golden tests take their list of screens from
 * screenTable(), so a new row there also needs a golden text. The two tests without the fixture
 * hold that same table and usageText() against the help text, the shell completion and the manual
 * page. Tests that need the shared GEDCOM files skip themselves when those are absent.
 */
#include "shell/print_mode.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/person_table.hpp"
#include "print_test_support.hpp"
#include "screen_test_support.hpp"
#include "shell/help_viewer.hpp"
#include "shell/screen_table.hpp"
#include "shell/startup.hpp"
#include "text/text_width.hpp"
#include "zip_writer.hpp"

namespace kintaly::shell {
namespace {

// Reads a golden byte for byte, so that line ends and form feeds count in the comparison. A golden
// that does not exist reads as an empty string, which then shows up as a mismatch with the printed
// page and not as an error of its own.
std::string golden(const std::string& folder, const std::string& name) {
    std::ifstream in(std::filesystem::path(KINTALY_TESTS) / "print" / folder / (name + ".txt"),
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Goldens for both readings: print/default and print/classic (--classic). KINTALY_UPDATE_GOLDEN=1
// writes them anew.
TEST_F(PrintModeTest, EveryScreenMatchesItsGoldenText) {
    // The help screen prints this file; without a kintaly.hlp in the folder it ends with status 1
    // and "no help file found".
    std::filesystem::copy_file(testing::fixture("print.hlp"), folder() / "kintaly.hlp");
    // Every screen of both readings in the screen table, those taking a value with one.
    std::vector<std::string> whats;
    for (const ScreenRow& row : screenTable()) {
        // Rows without a print name cannot be asked for in print mode, and the default-only rows
        // are refused under --classic, so neither kind can go through the loop over both readings.
        if (row.printName.empty() || row.defaultOnly) continue;
        std::string_view plain = plainName(row.printName);
        // A row whose print name equals its plain name takes no value and is used as it stands. Of
        // the two others, record gets number 9 and the remaining one, search, gets field 1 with
        // the text Pryce.
        whats.push_back(plain == row.printName ? std::string(plain)
                        : plain == "record"    ? "record=9"
                                               : "search=1:Pryce");
    }
    // The count guards the selection above: a row dropped or added by mistake would otherwise only
    // change how many screens are compared. A new screen that both readings share has to raise it.
    ASSERT_EQ(whats.size(), 9u);
    for (std::string reading : {"default", "classic"}) {
        for (const std::string& name : whats) {
            const char* what = name.c_str();
            std::vector<std::string> words = {what, sample()};
            if (reading == "classic") words.push_back("--classic");
            Output o = print(words);
            EXPECT_EQ(o.status, 0) << what << " " << reading;
            EXPECT_EQ(o.err, "") << what << " " << reading;
            // The value is left out of the golden's name: "record=9" is kept in record.txt.
            // Without an equals sign find gives npos and substr returns the whole name, so "age"
            // becomes age.txt.
            std::string file = name.substr(0, name.find('='));
            // The temporary stream closes at the end of its statement, so the comparison below
            // already reads the new text. An update run therefore passes on the golden text
            // whatever was printed, and the changed files must be read through before they are
            // kept.
            if (std::getenv("KINTALY_UPDATE_GOLDEN")) {
                std::ofstream(
                    std::filesystem::path(KINTALY_TESTS) / "print" / reading / (file + ".txt"),
                    std::ios::binary)
                    << o.out;
            }
            EXPECT_EQ(o.out, golden(reading, file)) << what << " " << reading;
            // Colour is asked for with --color alone, so plain output must hold no escape
            // character in either reading.
            EXPECT_EQ(o.out.find('\x1b'), std::string::npos) << what;
        }
    }
}

// The extra statistics and the kinship screens over the fixture that holds a case of each of
// their rules; with --classic they are refused.
TEST_F(PrintModeTest, ExtraScreensMatchTheirGoldenText) {
    // The copy is named extra.ged because that name serves twice: as the file printed and as the
    // value of the screen that takes =OTHER, which so compares the file with itself.
    std::filesystem::copy_file(testing::fixture("extra_stats.ged"), folder() / "extra.ged");
    for (const ScreenRow& row : screenTable()) {
        if (!row.defaultOnly || row.document) continue;  // the report has tests of its own
        std::string name(plainName(row.printName));
        // The order of the cases matters: descendants is picked out before the general "=N" case,
        // which would otherwise give it person 3 and not person 1. So relation becomes
        // "relation=3,4", ancestors "ancestors=3", and a name without a value stays as it is.
        std::string what = row.printName.ends_with("=A,B")    ? name + "=3,4"
                           : name == "descendants"            ? name + "=1"
                           : row.printName.ends_with("=N")    ? name + "=3"
                           : row.printName.ends_with("=OTHER") ? name + "=extra.ged"
                                                              : name;
        Output o = print({what, "extra.ged"});
        EXPECT_EQ(o.status, 0) << what;
        EXPECT_EQ(o.err, "") << what;
        std::filesystem::path file =
            std::filesystem::path(KINTALY_TESTS) / "print" / "default" / (name + ".txt");
        if (std::getenv("KINTALY_UPDATE_GOLDEN")) std::ofstream(file, std::ios::binary) << o.out;
        EXPECT_EQ(o.out, golden("default", name)) << what;
        Output classic = print({what, "extra.ged", "--classic"});
        EXPECT_EQ(classic.status, 1) << what;
        // what equals name just when the screen takes no value, and the two kinds are refused in
        // different words: the first names the screen within "the extra statistics (...)", the
        // second repeats the argument with its value, such as "ancestors=3".
        EXPECT_EQ(classic.err, what == name ? "kintaly: the extra statistics (" + name +
                                                  ") need the default reading, not --classic\n"
                                            : "kintaly: " + what +
                                                  " needs the default reading, not --classic\n");
    }
}

// A file without persons (a legal GEDCOM 7 file, minimal70.ged) prints every screen.
TEST_F(PrintModeTest, EveryScreenOfAFileWithoutPersons) {
    // The help screen is among those printed below and needs a help file to be found; one line of
    // text is enough for it.
    writeFile("kintaly.hlp", "Help\n");
    writeFile("minimal.ged", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 TRLR\n");
    for (const char* what :
         {"summary", "age", "marriage", "months", "families", "names", "help", "search=1:x"}) {
        Output o = print({what, "minimal.ged"});
        EXPECT_EQ(o.status, 0) << what;
        EXPECT_EQ(o.err, "") << what;
        EXPECT_NE(o.out.find("Number of persons in file:  0"), std::string::npos) << what;
    }
    // Help needs no person, so it still prints in the classic reading, where a screen such as age
    // stops with error 62 on a file without individuals.
    Output classicHelp = print({"help", "minimal.ged", "--classic"});  // its rules fail with 62
    EXPECT_EQ(classicHelp.status, 0);
    EXPECT_NE(classicHelp.out.find("Help"), std::string::npos);
    // With no persons there is no valid record number, so even the lowest, 1, is refused, and the
    // message gives the count of 0.
    Output record = print({"record=1", "minimal.ged"});
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(record.err, "kintaly: record 1 is not in minimal.ged, which holds 0 persons\n");
}

// A search text given in the system's set finds what the same text typed on the screen finds.
TEST_F(PrintModeTest, SearchTextsOutsideAscii) {
    writeFile("m.ged",
              "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME J\xC3\xBCrgen /M\xC3\xBCller/\n0 TRLR\n");
    // Both readings must match the two-byte ü of the argument with the ü of the file, although the
    // argument and the file each reach the search by their own way.
    for (const char* reading : {"default", "classic"}) {
        std::vector<std::string> words = {"search=1:M\xC3\xBCller", "m.ged"};
        if (std::string(reading) == "classic") words.push_back("--classic");
        Output o = print(words);
        EXPECT_EQ(o.status, 0) << reading;
        EXPECT_NE(o.out.find("Found  1  Occurrences."), std::string::npos) << reading << o.out;
    }
}

// The data output gives each value as the file writes it, whatever its length and letters; text
// in another set or not in normal form C comes out as its composed UTF-8.
TEST_F(PrintModeTest, DataOutputKeepsEveryValueWhole) {
    // name is what goes into the NAME line, slashes included; the other fields are what must come
    // out. They differ in more than the slashes for the second person: the file has i followed by
    // U+0301, while the expected surname has the single letter U+00ED.
    struct Person {
        std::string name, given, surname, date, place;
    } persons[] = {
        {"Elizabeth Christine Ulrike Luise /of Brunswick-Wolfenb\u00FCttel-Bevern/",
         "Elizabeth Christine Ulrike Luise", "of Brunswick-Wolfenb\u00FCttel-Bevern",
         "BET 12 JAN 1900 AND 14 FEB 1901",
         "Kensington Palace, Kensington, London, Middlesex, England, United Kingdom"},
        {"Mar\u00EDa /Garci\u0301a/", "Mar\u00EDa", "Garc\u00EDa", "ABT 1850",
         "\u201CLa Granja\u201D, Segovia"},  // a decomposed accent, curly quotes
        {"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432\u0438\u0447 "
         "/\u0422\u043E\u043B\u0441\u0442\u043E\u0439/",
         "\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432\u0438\u0447",
         "\u0422\u043E\u043B\u0441\u0442\u043E\u0439", "9 SEP 1828",
         "\u042F\u0441\u043D\u0430\u044F \u041F\u043E\u043B\u044F\u043D\u0430"},
        {"\u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2 "
         "/\u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2/",
         "\u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2",
         "\u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2", "1901",
         "\u0391\u03B8\u03AE\u03BD\u03B1"},
        {"\u79C0\u82F1 /\u738B/", "\u79C0\u82F1", "\u738B", "1 OCT 1949", "\u5317\u4EAC\u5E02"},
    };
    std::string file = "0 HEAD\n1 CHAR UTF-8\n";
    for (std::size_t i = 0; i < std::size(persons); ++i) {
        const Person& p = persons[i];
        // Records are numbered from 1 in the order of the array, so person i is both row i of the
        // JSON and line i + 1 after the TSV heading. Nobody is given a death, which leaves the
        // last two TSV columns empty: hence the two tabs that end each expected line.
        file += "0 @I" + std::to_string(i + 1) + "@ INDI\n1 NAME " + p.name + "\n1 BIRT\n2 DATE " +
                p.date + "\n2 PLAC " + p.place + "\n";
    }
    writeFile("whole.ged", file + "0 TRLR\n");
    Output json = print({"names", "whole.ged", "--format", "json"});
    // The parse on the next line throws on text that is not JSON, so a failed run stops here and
    // shows its error message.
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json doc = nlohmann::json::parse(json.out);
    Output tsv = print({"names", "whole.ged", "--format", "tsv"});
    std::istringstream lines(tsv.out);
    std::string line;
    std::getline(lines, line);  // the column names
    // One loop checks both formats: JSON by column name, TSV as a whole line, so that an extra,
    // missing or moved column is noticed as well. A shortened value, such as the long place of the
    // first person, would fail in both.
    for (std::size_t i = 0; i < std::size(persons); ++i) {
        const Person& p = persons[i];
        const nlohmann::json& row = doc["rows"][i];
        EXPECT_EQ(row["given"], p.given) << i;
        EXPECT_EQ(row["surname"], p.surname) << i;
        EXPECT_EQ(row["birth_date"], p.date) << i;
        EXPECT_EQ(row["birth_place"], p.place) << i;
        std::getline(lines, line);
        EXPECT_EQ(line, std::to_string(i + 1) + "\t" + p.given + "\t" + p.surname + "\t" + p.date +
                            "\t" + p.place + "\t\t")
            << i;
    }

    // ANSEL puts a mark before its letter: é and ü as one letter each. A SEX value is whole too.
    writeFile("ansel.ged",
              "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Jos\xE2"
              "e /M\xE8uller/\n1 SEX Male\n0 TRLR\n");
    // The bytes E2 and "e" of the file become C3 A9, the UTF-8 form of é, and E8 and "u" become C3
    // BC, that of ü. doc is used again here, so the rows of the earlier file are gone from this
    // point.
    doc = nlohmann::json::parse(print({"record=1", "ansel.ged", "--format", "json"}).out);
    EXPECT_EQ(doc["rows"][0]["given"], "Jos\xC3\xA9");
    EXPECT_EQ(doc["rows"][0]["surname"], "M\xC3\xBCller");
    EXPECT_EQ(doc["rows"][0]["sex"], "Male");

    // A letter and a mark with no composed form keep the mark on the screen (B and C); the
    // others compose.
    writeFile("marks.ged",
              "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME \xE0"
              "B\xE1"
              "C\xE4\xE2o /Nguy\xE3\xE2"
              "en/\n0 TRLR\n");
    // In ANSEL the marks come before the letter, in Unicode after it. E0 B therefore turns into B
    // U+0309 and E1 C into C U+0300, while the two marks of E4 E2 o and E3 E2 e join with their
    // letter into U+1E4D and U+1EBF.
    std::string page = print({"record=1", "marks.ged"}).out;
    EXPECT_NE(page.find("NAME:   B\u0309C\u0300\u1E4D Nguy\u1EBFn"), std::string::npos) << page;
}

// Under --private the pedigree chart shows a private person as Living, whole, with no years,
// on the screen and in its data.
TEST_F(PrintModeTest, ThePedigreeChartKeepsThePrivatePrivate) {
    // The father has a death date and so keeps his name and years under --private. The daughter,
    // born in 1990 with no death recorded, is the one who must be hidden. The chart starts from
    // her, so both appear on it.
    writeFile("kin.ged",
              "0 HEAD\n0 @I1@ INDI\n1 NAME Bartholomew /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1850\n"
              "1 DEAT\n2 DATE 1920\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Ann /Leatherington/\n1 SEX F\n"
              "1 BIRT\n2 DATE 1990\n1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 TRLR\n");
    std::string chart = print({"pedigree=2", "kin.ged", "--private"}).out;
    // "Living" whole, the surname cut after it: never an initial standing for Living.
    EXPECT_NE(chart.find("Living Leathe\u2026 [2]"), std::string::npos) << chart;
    // Names on the chart are shortened to an initial where needed, as "B. Lee" shows. Done to a
    // hidden person it would give "L. Leathe", which reads like a real first name.
    EXPECT_EQ(chart.find("L. Leathe"), std::string::npos) << chart;
    EXPECT_EQ(chart.find("1990"), std::string::npos) << chart;
    EXPECT_NE(chart.find("B. Lee [1]"), std::string::npos) << chart;
    EXPECT_NE(chart.find("1850-1920"), std::string::npos) << chart;
    std::string rows = print({"pedigree=2", "kin.ged", "--private", "--format", "tsv"}).out;
    // The data has no width to fit, so the surname is whole here, and the three columns after the
    // name are empty: a year there would give away what the chart hides.
    EXPECT_NE(rows.find("0\t1\t2\tI2\tLiving Leatherington\t\t\t\n"), std::string::npos) << rows;
}

// The help and the checks' data say the thresholds in force, not the defaults.
TEST_F(PrintModeTest, HelpAndCheckDetailsSayTheSettingsInForce) {
    // Only years are given, so the age at marriage is 1909 - 1900 = 9, or 8 if the birthday came
    // later in the year than the wedding. Both lie under the limit of 10 set below, so the check
    // has to report the marriage.
    writeFile("young.ged",
              "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 SEX M\n1 BIRT\n2 DATE 1900\n"
              "1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 1909\n0 TRLR\n");
    const std::vector<std::string> set = {"--check",     "young-marriage=10", "--check",
                                          "old-age=off", "--check",           "about-years=3"};
    // words is taken by value, so the settings are added to a copy and every call here runs under
    // the same ones. Only standard output is returned; a run that fails shows up as missing text.
    auto with = [&](std::vector<std::string> words) {
        words.insert(words.end(), set.begin(), set.end());
        return print(words).out;
    };
    // The real help text is needed here, not the print.hlp fixture, since what is tested is how
    // its passages on the checks come out.
    std::filesystem::copy_file(std::string(KINTALY_DATA) + "/kintaly.hlp",
                               folder() / "kintaly.hlp");
    std::string help = with({"help", "young.ged"});
    // The first three texts follow from the settings given above. old-mother is not among them and
    // must still appear with a number, 55, so settings left alone are written out too.
    for (const char* said :
         {"young-marriage (under 10)", "old-age (off)", "EST reach 3 years", "old-mother (55)"})
        EXPECT_NE(help.find(said), std::string::npos) << said;
    // No opening brace may reach the printed help.
    EXPECT_EQ(help.find('{'), std::string::npos);
    std::string rows = with({"checks", "young.ged", "--format", "tsv"});
    EXPECT_NE(rows.find("married 1909 aged 8 or 9 (marriage under the age of 10)"),
              std::string::npos)
        << rows;
}

// ANSEL.GED writes each mark on every letter: the record pages show each place as the data has
// it, every mark kept, whether or not a composed letter exists.
TEST_F(PrintModeTest, AnselMarksSurviveOnTheRecordPages) {
    std::filesystem::path path = testing::sharedGedcom("ANSEL.GED");
    if (path.empty()) GTEST_SKIP() << "no shared files";
    nlohmann::json doc =
        nlohmann::json::parse(print({"names", path.string(), "--format", "json"}).out);
    int marked = 0;
    for (const auto& row : doc["rows"]) {
        // The JSON row gives both the record number to print and the place to look for, so each
        // record page is held against the data output of the same person.
        std::string page =
            print({"record=" + std::to_string(row["record"].get<int>()), path.string()}).out;
        for (const char* field : {"birth_place", "death_place"}) {
            std::string place = row[field];
            // The limit is in screen columns, not bytes, because a combining mark takes bytes but
            // no column. With the four characters of "at  " in front, a place of 76 columns ends
            // at column 80; a wider one is not looked for, as it may not stand whole on one line.
            if (place.empty() || text::textWidth(place) > 76) continue;
            EXPECT_NE(page.find("at  " + place), std::string::npos) << place;
            // CC is the first UTF-8 byte of those code points and of no others, and it cannot be a
            // later byte of another character. Finding it means that a mark stayed separate from
            // its letter; the bool adds 1 or 0.
            marked += place.find("\xCC") != std::string::npos;  // U+0300 to U+033F
        }
    }
    // Without this lower bound the test would also pass if every mark had been dropped from both
    // outputs, since the two would still agree.
    EXPECT_GE(marked, 20);
}

// On the shared files every place comes out as one of the file's PLAC values, the longest whole.
TEST_F(PrintModeTest, SharedFilesKeepTheirPlacesWhole) {
    for (const char* name : {"royal92.ged", "bourbon.ged"}) {
        std::filesystem::path path = testing::sharedGedcom(name);
        if (path.empty()) GTEST_SKIP() << "no shared files";
        std::set<std::string> places;
        std::ifstream in(path, std::ios::binary);
        std::size_t longest = 0;
        for (std::string line; std::getline(in, line);) {
            // The file is opened in binary mode, so getline leaves the carriage return of a CR LF
            // line end in place, and the stored place would then match no printed one.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // rfind from position 0 tests only the start of the line. "2 PLAC " is seven
            // characters long, which is why the value starts at 7 and its length is the line's
            // less 7.
            if (line.rfind("2 PLAC ", 0) != 0) continue;
            places.insert(line.substr(7));
            longest = std::max(longest, line.size() - 7);
        }
        nlohmann::json doc =
            nlohmann::json::parse(print({"names", path.string(), "--format", "json"}).out);
        std::size_t longestOut = 0;
        for (const auto& row : doc["rows"]) {
            for (const char* column : {"birth_place", "death_place"}) {
                std::string place = row[column];
                // The cast is needed because char may be signed: a byte such as E2 would then be
                // negative and pass as ASCII. Places with other letters are left out because the
                // set holds the file's raw bytes, which differ from the UTF-8 printed when the
                // file is in ANSEL.
                bool ascii = std::all_of(place.begin(), place.end(), [](char c) {
                    return static_cast<unsigned char>(c) < 0x80;
                });
                if (place.empty() || !ascii) continue;  // royal92 is ANSEL
                EXPECT_TRUE(places.count(place)) << name << ": " << place;
                longestOut = std::max(longestOut, place.size());
            }
        }
        // A place must have come out longer than 29 bytes, so output cut at that length fails even
        // if each shortened text happened to be a place of the file too.
        EXPECT_GT(longestOut, 29u) << name;
        EXPECT_LE(longestOut, longest) << name;
    }
}

// SOURCE_DATE_EPOCH stands in for the clock: two runs give the same bytes, in UTC.
TEST_F(PrintModeTest, SourceDateEpochMakesTheOutputReproducible) {
    // The destructor also runs when a check throws or leaves the test early, so the fixed time
    // cannot reach the tests that follow in the same process.
    struct Restore {
        ~Restore() { unsetenv("SOURCE_DATE_EPOCH"); }
    } restore;
    setenv("SOURCE_DATE_EPOCH", "1703419205", 1);  // 2023-12-24 12:00:05 UTC
    for (const char* what : {"age", "names", "summary"}) {
        Output first = print({what, sample()}, false);
        Output second = print({what, sample()}, false);
        EXPECT_EQ(first.status, 0) << what;
        // Equal bytes alone could come from two runs within one second; the date and time checked
        // next show that the value in the variable was used. The date is printed month first.
        EXPECT_EQ(first.out, second.out) << what;
        EXPECT_NE(first.out.find("12-24-2023"), std::string::npos) << what;
        EXPECT_NE(first.out.find("12:00:05"), std::string::npos) << what;
    }
    // 253402300800 is the first second of the year 10000, which the title box cannot show.
    for (const char* bad : {"", "soon", "-5", "1.5", "99999999999999999", "253402300800"}) {
        // The last argument, 1, replaces the value already set; with 0 the valid time from above
        // would stay in force. The first bad value is the empty string, so a variable that is set
        // but empty is an error and does not count as unset.
        setenv("SOURCE_DATE_EPOCH", bad, 1);
        Output o = print({"age", sample()}, false);
        EXPECT_EQ(o.status, 1) << bad;
        // The time is rejected before anything is printed, so a script that saves the output does
        // not end up with half a page.
        EXPECT_EQ(o.out, "") << bad;
        EXPECT_EQ(o.err,
                  "kintaly: SOURCE_DATE_EPOCH must be a whole number of seconds since "
                  "1970, not '" +
                      std::string(bad) + "'\n")
            << bad;
    }
}

// Output that cannot be written is an error with the system's reason, for every screen.
TEST_F(PrintModeTest, AFullDiskIsAWriteError) {
    std::filesystem::copy_file(testing::fixture("print.hlp"), folder() / "kintaly.hlp");
    for (const char* what : {"summary", "age", "marriage", "months", "families", "names", "help",
                             "record=9", "search=1:Pryce"}) {
        std::string file = sample();
        Options options;
        options.command = Command::print;
        options.words = {what, file};
        // /dev/full can be opened like a file, but writing to it fails with ENOSPC. Output smaller
        // than the stream's buffer meets that failure only when flushed, and the status is checked
        // before fclose, so runPrintMode itself has to flush and look at the result.
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        std::FILE* err = std::tmpfile();
        Session run;
        EXPECT_EQ(runPrintMode(run, options, full, err), 1) << what;
        std::fclose(full);
        EXPECT_EQ(contents(err), "kintaly: write error: No space left on device\n") << what;
    }
}

// The one list of print-mode screens is the one --help, the help text and the bash completion
// give.
TEST(PrintScreens, AreListedInTheUsageTheHelpTextAndTheCompletion) {
    // A file that cannot be read gives an empty string, so each search in it below fails and names
    // what was not found.
    auto whole = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string help = whole(std::string(KINTALY_DATA) + "/kintaly.hlp");
    std::string completion = whole(std::string(KINTALY_DATA) + "/bash-completion/kintaly");
    std::string usage = usageText();
    for (const ScreenRow& row : screenTable()) {
        std::string_view name = row.printName;
        if (name.empty()) continue;
        std::size_t equals = name.find('=');
        // The equals sign is kept and the value's name dropped: "record=N" is looked up as
        // "record=", which an ordinary use of the word record would not satisfy. A name without a
        // value is looked up whole.
        std::string plain(equals == std::string_view::npos ? name : name.substr(0, equals + 1));
        EXPECT_NE(usage.find(plain), std::string::npos) << name << " in --help";
        EXPECT_NE(help.find(plain), std::string::npos) << name << " in the help text";
    }
    // The completion asks the program for its screens (main.cpp's --list-screens, made from the
    // same table), so it offers every one.
    EXPECT_NE(completion.find("kintaly --list-screens"), std::string::npos);
    EXPECT_NE(usage.find("--classic"), std::string::npos);
    // Every option --help names is one the completion offers, and the check codes come from
    // the program too.
    std::regex option(R"(--[a-z][a-z-]+)");
    // A set, because the usage text can name an option more than once. The pattern takes two
    // hyphens, a lower-case letter and at least one more letter or hyphen, so short options such
    // as -h are not collected.
    std::set<std::string> named;
    for (std::sregex_iterator at(usage.begin(), usage.end(), option), end; at != end; ++at)
        named.insert(at->str());
    EXPECT_GE(named.size(), 9u);
    // A quote or space is required on both sides so that an option is not taken as found inside a
    // longer one that begins the same way. The names can go into the pattern unescaped, as they
    // hold only lower-case letters and hyphens.
    for (const std::string& o : named)
        EXPECT_TRUE(std::regex_search(completion, std::regex("[\" ]" + o + "[\" ]")))
            << o << " in the completion";
    EXPECT_NE(completion.find("kintaly --list-checks"), std::string::npos);
}

// The manual page names every option --help gives and every print-mode screen.
TEST(ManualPage, NamesEveryOptionAndScreen) {
    std::ifstream in(std::string(KINTALY_SOURCE) + "/man/kintaly.1");
    std::stringstream roff;
    roff << in.rdbuf();
    std::string page = roff.str();
    // The manual page source writes a hyphen as a backslash and a hyphen. Erasing the one
    // backslash at each find turns "\-\-print" into "--print", the form in which the options are
    // searched for below.
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
    ASSERT_FALSE(page.empty());
    std::string usage = usageText();
    std::vector<std::string> options;
    // Walks the usage text from hyphen to hyphen and takes the run of hyphens and lower-case
    // letters there as one word. The run holds at least the hyphen itself, so at = end always
    // moves on, and a run that reaches the end of the text sets at to npos, which ends the loop.
    for (std::size_t at = 0; (at = usage.find('-', at)) != std::string::npos;) {
        std::size_t end = usage.find_first_not_of("-abcdefghijklmnopqrstuvwxyz", at);
        // A hyphen inside a word is no option, so the run must begin the text or follow a space or
        // an opening bracket, as in "[--color]". The length test below also drops a hyphen
        // standing alone.
        bool starts = at == 0 || usage[at - 1] == ' ' || usage[at - 1] == '[';
        if (starts && end - at >= 2) options.push_back(usage.substr(at, end - at));
        at = end;
    }
    EXPECT_GE(options.size(), 6u);  // --classic, --print, --color, -h, --help, --version
    for (const std::string& option : options)
        EXPECT_NE(page.find(option), std::string::npos) << option;
    for (const ScreenRow& row : screenTable()) {
        std::string_view name = row.printName;
        if (name.empty()) continue;
        std::size_t equals = name.find('=');
        // The entry is matched as roff source, so a mere mention of the word in a sentence does
        // not count. "names" is sought as ".B names" on a line of its own, "record=N" as ".BI
        // record= " with the value's name after it in italics.
        std::string entry = equals == std::string_view::npos
                                ? ".B " + std::string(name) + "\n"
                                : ".BI " + std::string(name.substr(0, equals + 1)) + " ";
        EXPECT_NE(page.find(entry), std::string::npos) << name;
    }
}

TEST_F(PrintModeTest, PagesAreSeparatedByAFormFeedLine) {
    Output o = print({"names", sample()});
    std::size_t pages = 1;
    // Counting starts at 1 because the form feed stands between pages, not after the last: three
    // separators make four pages. It must be alone on its line to count.
    for (std::size_t at = 0; (at = o.out.find("\n\f\n", at)) != std::string::npos; ++at) ++pages;
    EXPECT_EQ(pages, 4u);
    std::size_t lines = 0;
    for (char c : o.out) lines += c == '\n';
    // A page is 25 lines and each separator adds one, so four pages give 4 * 25 + 3 = 103 line
    // ends. A page cut short, or a last line without its newline, changes the sum.
    EXPECT_EQ(lines, 25 * pages + (pages - 1));
}

TEST_F(PrintModeTest, ErrorsGoToStandardErrorWithStatusOne) {
    writeFile("empty.ged", "");
    writeFile("nopersons.ged", "0 HEAD\n0 TRLR\n");
    std::filesystem::create_directory(folder() / "adir");
    // Opening a pipe for reading waits until something writes to it, so the file's kind has to be
    // checked before it is opened or this test would hang. The link to /dev/zero below is the same
    // trap in another form: reading it never ends, and the check has to follow the link to see it.
    mkfifo((folder() / "tree.fifo").c_str(), 0600);
    // Leading zeros say nothing, however many there are.
    Output padded = print({"record=000000000031", sample()});
    EXPECT_EQ(padded.status, 0) << padded.err;
    EXPECT_NE(padded.out.find("Person #: 31 "), std::string::npos);
    std::filesystem::create_symlink("/dev/zero", folder() / "zero.ged");
    ASSERT_TRUE(testing::writeZip((folder() / "media.gdz").string(), {{"photo.jpg", "x"}}));
    struct Case {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{"age", "tree.fifo"}, "kintaly: tree.fifo: not a regular file\n"},
        {{"names", "zero.ged"}, "kintaly: zero.ged: not a regular file\n"},
        {{"record=9999999999", sample()},
         "kintaly: record 9999999999 is not in " + sample() + ", which holds 31 persons\n"},
        {{"age", "missing.ged"}, "kintaly: cannot open missing.ged: no such file\n"},
        {{"help", sample()}, "kintaly: no help file found (looked in kintaly.hlp)\n"},
        {{"age", "adir"}, "kintaly: cannot open adir: it is a folder, not a file\n"},
        {{"age", "nofolder/x.ged"}, "kintaly: cannot open nofolder/x.ged: no such folder\n"},
        {{"age", "media.gdz"},
         "kintaly: cannot open media.gdz: a zip archive without a readable gedcom.ged\n"},
        {{"age", "empty.ged", "--classic"},
         "kintaly: empty.ged: unexpected error 62 (input past end of file): the file is empty or "
         "holds no individual records\n"},
        {{"age", "nopersons.ged", "--classic"},
         "kintaly: nopersons.ged: unexpected error 62 (input past end of file): the file is empty "
         "or holds no individual records\n"},
        {{"ages", sample()},
         "kintaly: unknown screen 'ages'; use summary, age, marriage, months, families, names, "
         "help, record=N, search=F:TEXT, extra, centuries, surnames, givennames, familystats, "
         "records, checks, checkkinds, places, ancestors=N, descendants=N, relation=A,B, "
         "timeline=N, pedigree=N, compare=OTHER or report\n"},
        {{"help", sample(), "--format", "json"}, "kintaly: help has no data output\n"},
        {{"extra", sample(), "--format", "tsv"}, "kintaly: extra has no data output\n"},
        {{"record=0", sample()},
         "kintaly: record=N needs a record number from 1 to the number of persons, not '0'\n"},
        {{"record=x", sample()},
         "kintaly: record=N needs a record number from 1 to the number of persons, not 'x'\n"},
        {{"record=32", sample()},
         "kintaly: record 32 is not in " + sample() + ", which holds 31 persons\n"},
        {{"search=9:x", sample()},
         "kintaly: search=F:TEXT needs a field F from 1 to 5 (1 surname, 2 given name, 3 birth "
         "date, 4 marriage date, 5 death date), then a colon and the text\n"},
        {{"search=1", sample()},
         "kintaly: search=F:TEXT needs a field F from 1 to 5 (1 surname, 2 given name, 3 birth "
         "date, 4 marriage date, 5 death date), then a colon and the text\n"},
        {{"search=1:a,b", sample()}, "kintaly: a search text cannot hold a comma\n"},
        {{"relation=1", sample()},
         "kintaly: relation=A,B needs two record numbers A,B from 1 to the number of persons, "
         "not '1'\n"},
        {{"ancestors=32", sample()},
         "kintaly: record 32 is not in " + sample() + ", which holds 31 persons\n"},
        {{"relation=1,32", sample()},
         "kintaly: record 32 is not in " + sample() + ", which holds 31 persons\n"},
        {{"age"},
         "kintaly: usage: kintaly --print WHAT FILE [--color] [--classic] [--format tsv|json|html] "
         "(see kintaly --help)\n"},
    };
    // Each message is compared whole and nothing may reach standard output. The cases include the
    // edges of the range: the sample has 31 persons, record 31 printed above, while 0 and 32 are
    // refused. 9999999999 does not fit in 32 bits, yet it is reported as typed, not as a wrapped
    // number.
    for (const Case& c : cases) {
        Output o = print(c.words);
        EXPECT_EQ(o.status, 1) << c.words[0];
        EXPECT_EQ(o.out, "") << c.words[0];
        EXPECT_EQ(o.err, c.message) << c.words[0];
    }
    // The superuser can read a file whatever its mode, so the permission error can only be
    // provoked when the tests run as another user.
    if (geteuid() != 0) {
        writeFile("locked.ged", "0 HEAD\n");
        chmod("locked.ged", 0);
        EXPECT_EQ(print({"age", "locked.ged"}).err,
                  "kintaly: cannot open locked.ged: permission denied\n");
    }
}

TEST_F(PrintModeTest, ColourAddsAnsiSequences) {
    // The first 14 bytes checked below are the colour sequence of 10, one space, and the three
    // UTF-8 bytes of the double-line corner, so nothing may be written before the first colour.
    Output o = print({"age", sample(), "--color"});
    EXPECT_EQ(o.status, 0);
    // Row 1: yellow on blue, the date in light magenta; the pager prompt light green, not blinking.
    EXPECT_EQ(o.out.substr(0, 14), "\x1b[0;93;44m \xE2\x95\x94");
    // Each sequence starts with 0, which clears what was set before, so no attribute runs on from
    // one piece of text to the next. Blinking would need a 5 in the sequence, and the exact match
    // on the prompt leaves no place for it.
    EXPECT_NE(o.out.find("\x1b[0;95;44m12-23-2026"), std::string::npos);
    EXPECT_NE(o.out.find("\x1b[0;92;44mArrows choose a figure"), std::string::npos);
    EXPECT_NE(o.out.find("\x1b[0;94;44mTotal Individuals in file:"), std::string::npos);
}

}  // namespace
}  // namespace kintaly::shell
