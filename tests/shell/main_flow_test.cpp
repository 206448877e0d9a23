#include "shell/main_flow.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <new>

#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_table.hpp"
#include "reports/age_analysis.hpp"
#include "reports/name_counts.hpp"
#include "screen_test_support.hpp"
#include "shell/startup.hpp"
#include "zip_writer.hpp"

namespace kintaly::shell {
namespace {

using console::Screen;
using MainFlowTest = testing::ScreenTest;

constexpr const char* smallFile =
    "0 HEAD\n1 SOUR APP\n1 DATE 1 JAN 2000\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n0 TRLR\n";

// The title box of rows 1 to 4 with the file name and person total.
void expectTitleScreen(const Screen& s, const std::string& name, const std::string& total) {
    using T = testing::ScreenTest;
    std::string border(75, '\xCD');
    EXPECT_EQ(T::rowOf(s, 1), " \xC9" + border.substr(0, 12) + "12-23-2026" + border.substr(0, 30) +
                                  "10:20:30" + border.substr(0, 15) + "\xBB  ");
    EXPECT_EQ(T::textOf(s, 2, 1, 3), " \xBA ");
    EXPECT_EQ(T::textOf(s, 2, 5, 50), "KINTALY V 0.5 - Statistics from a GEDCOM text file");
    EXPECT_EQ(T::textOf(s, 2, 78, 3), "\xBA  ");
    EXPECT_EQ(T::textOf(s, 3, 5, 20 + static_cast<int>(name.size())),
              "Name of input file: " + name);
    EXPECT_EQ(T::textOf(s, 3, 40, 27 + static_cast<int>(total.size())),
              "Number of persons in file: " + total);
    EXPECT_EQ(T::rowOf(s, 4), " \xC8" + border + "\xBC  ");
    EXPECT_EQ(s.at(1, 15).fg, 13);
    EXPECT_EQ(s.at(1, 55).fg, 13);
    EXPECT_EQ(s.at(1, 2).fg, 14);
    EXPECT_EQ(s.at(1, 2).bg, 1);
    if (!name.empty()) {
        EXPECT_EQ(s.at(3, 25).fg, 10);
    }
    EXPECT_EQ(s.at(3, 5).fg, 14);
}

TEST_F(MainFlowTest, PromptsUnderTheTitleScreenBeforeAnyLoad) {
    answer("");
    EXPECT_EQ(runProgram(""), 0);
    expectTitleScreen(waits().front(), "", " 0 ");
    EXPECT_EQ(text(10, 1, 55), "    Enter data file name: ? for help, enter to quit?   ");
    EXPECT_EQ(cell(10, 5).fg, 14);
    EXPECT_EQ(cell(10, 5).bg, 1);
}

TEST_F(MainFlowTest, MissingFilesComeBackToThePromptUntilOneLoads) {
    writeFile("good.ged", smallFile);
    answer("nothere.ged");
    answer("alsomissing.ged");
    answer("good.ged");
    EXPECT_EQ(runProgram(""), -1);  // waits at the menu
    ASSERT_EQ(holds().size(), 2u);
    const Screen& first = holds()[0];
    EXPECT_EQ(textOf(first, 10, 5, 26), "Unable to open nothere.ged");
    EXPECT_EQ(textOf(first, 5, 5, 28), "Size of input file:  0  line");
    EXPECT_EQ(textOf(holds()[1], 10, 5, 30), "Unable to open alsomissing.ged");
    // The prompt after a failure shows the failed name in the title box.
    expectTitleScreen(waits()[waitShowing("Name of input file: nothere.ged")], "nothere.ged",
                      " 0 ");
    EXPECT_EQ(text(3, 25, 8), "good.ged");
    EXPECT_EQ(text(12, 5, 12), "Quit Program");
}

// A folder named for the file is said to be one, a folder not there and a zip without a tree
// too, and the name asked again, in the default reading (the classic rules end on a folder's error code, as
// ADirectoryOrAMissingFolderEndsTheProgram checks). A GEDZIP's tree loads.
using StructuredFlowTest = testing::StructuredTest;
TEST_F(StructuredFlowTest, AFolderIsSaidToBeOneAndTheNameAskedAgain) {
    std::filesystem::create_directory(folder() / "adir");
    ASSERT_TRUE(testing::writeZip((folder() / "media.zip").string(), {{"a.ged", smallFile}}));
    ASSERT_TRUE(testing::writeZip((folder() / "good.gdz").string(), {{"gedcom.ged", smallFile}}));
    answer("adir");
    answer("nofolder/x.ged");
    answer("media.zip");
    answer("good.gdz");
    EXPECT_EQ(runProgram(""), -1);  // waits at the menu
    ASSERT_EQ(holds().size(), 3u);
    EXPECT_EQ(textOf(holds()[0], 10, 5, 35), "Unable to open adir: it is a folder");
    EXPECT_EQ(textOf(holds()[1], 10, 5, 45), "Unable to open nofolder/x.ged: no such folder");
    EXPECT_EQ(textOf(holds()[2], 10, 5, 52),
              "Unable to open media.zip: a zip without a gedcom.ged");
    EXPECT_EQ(table().personTotal, 1);
}

TEST_F(MainFlowTest, CountingShowsTheBlinkingStandBy) {
    writeFile("good.ged", smallFile);
    bool seen = false;
    screen().hooks.progress = [&] {
        if (seen) return;
        seen = true;
        EXPECT_EQ(text(10, 5, 39), "Checking File Size...please stand by...");
        EXPECT_EQ(cell(10, 5).fg, 14);
        EXPECT_EQ(cell(10, 26).fg, 23);
        EXPECT_EQ(cell(10, 43).fg, 23);
        EXPECT_EQ(text(1, 55, 8), "10:20:30");
        EXPECT_EQ(cell(1, 55).fg, 13);
    };
    EXPECT_EQ(runProgram("GOOD.GED"), -1);
    EXPECT_TRUE(seen);
    const model::PersonTable& t = table();
    EXPECT_EQ(t.lineCount, 7);
    EXPECT_EQ(t.personTotal, 1);
}

TEST_F(MainFlowTest, AFileThatCannotBeReadEndsWithItsCode) {
    const char* cases[][2] = {
        {"empty.ged", ""},                                // the first read is past the end
        {"nopersons.ged", "0 HEAD\n1 SOUR X\n0 TRLR\n"},  // the header reader reads past the end
    };
    for (auto [name, content] : cases) {
        writeFile(name, content);
        answer(name);
        EXPECT_EQ(runProgram(""), 0) << name;
        std::string n(name);
        EXPECT_EQ(text(7, 1, 14 + static_cast<int>(n.size()) + 1), " 62           " + n + "\xCD")
            << name;
        EXPECT_EQ(text(8, 1, 34), "Unexpected error, ending program. ") << name;
        EXPECT_EQ(text(6, 2, 1), "\xBA") << name;
    }
}

// A name with letters outside ASCII opens the file of that name, typed or given, and shows
// those letters on the screen.
TEST_F(MainFlowTest, NamesOutsideAsciiOpenTheirFile) {
    writeFile("m\xC3\xBCller.ged", "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 TRLR\n");
    answer("m\x81ller.ged");  // ü as the screen has it
    EXPECT_EQ(runProgram(""), -1);
    EXPECT_EQ(table().personTotal, 2);
    EXPECT_EQ(text(3, 25, 10), "m\x81ller.ged");
    resetKeys();
    const char* argv[] = {"kintaly", "m\xC3\xBCller.ged"};
    EXPECT_EQ(runProgram(commandTail(2, argv), commandTail(2, argv, true)), -1);
    EXPECT_EQ(table().personTotal, 2);
    EXPECT_EQ(text(3, 25, 10), "M\x81LLER.GED");
}

// Running out of memory ends in the program's trap with its own message, never an abort.
TEST_F(MainFlowTest, RunningOutOfMemoryEndsThroughTheTrap) {
    writeFile("fam.ged", "0 HEAD\n0 @I1@ INDI\n0 TRLR\n");
    screen().hooks.progress = [] { throw std::bad_alloc(); };
    EXPECT_EQ(runProgram("FAM.GED"), 0);
    EXPECT_EQ(text(7, 1, 23), " 7            FAM.GED\xCD\xCD");
    EXPECT_EQ(text(8, 1, 31), "Out of memory, ending program. ");
}

TEST_F(MainFlowTest, ADirectoryOrAMissingFolderEndsTheProgram) {
    std::filesystem::create_directory(folder() / "adir");
    answer("adir");
    EXPECT_EQ(runProgram(""), 0);
    EXPECT_EQ(text(7, 1, 19), " 75           adir\xCD");
    answer("nofolder/x.ged");
    EXPECT_EQ(runProgram(""), 0);
    EXPECT_EQ(text(7, 1, 29), " 76           nofolder/x.ged\xCD");
}

TEST_F(MainFlowTest, QuestionMarkOnTheCommandLineShowsHelpThenThePrompt) {
    writeFile("kintaly.hlp", "Some help\n");
    press("x");  // closes the help
    answer("");
    EXPECT_EQ(runProgram("?"), 0);
    EXPECT_EQ(textOf(waits()[0], 5, 2, 9), "Some help");
    expectTitleScreen(waits()[1], "?", " 0 ");
}

TEST_F(MainFlowTest, HelpFileMissingBelowThePrompt) {
    answer("?");
    press("x");
    answer("");
    EXPECT_EQ(runProgram(""), 0);
    std::size_t missingAt = waitShowing("Help file missing");
    const Screen& missing = waits()[missingAt];
    EXPECT_EQ(textOf(missing, 11, 1, 18), "Help file missing ");
    EXPECT_EQ(textOf(missing, 12, 1, 45), "Press Q to quit or any other key to continue ");
    EXPECT_EQ(missing.at(12, 1).fg, 26);
    expectTitleScreen(waits()[waitShowing("enter to quit?", missingAt + 1)], "?", " 0 ");
}

// The given name --private hides is no name: "Living" tops no list, and the count says how many
// it leaves out.
TEST_F(StructuredFlowTest, PrivateGivenNamesAreLeftOut) {
    session().keepPrivate = true;
    load("0 HEAD\n0 @I1@ INDI\n1 NAME Young /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1990\n"
         "0 @I2@ INDI\n1 NAME Old /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1700\n0 TRLR\n");
    reports::GivenNameFigures f = reports::countGivenNames(table());
    ASSERT_EQ(f.men.size(), 1u);
    EXPECT_EQ(f.men[0].name, "Old");
    EXPECT_EQ(f.menNamed, 1);
    EXPECT_EQ(f.menPrivate, 1);
}

}  // namespace
}  // namespace kintaly::shell

namespace kintaly::shell {
namespace {

TEST_F(MainFlowTest, TheClockTicksWhileALineIsTyped) {
    int second = 30;
    screen().hooks.now = [&] { return console::ClockReading{2026, 12, 23, 10, 20, second}; };
    std::deque<std::string> keys = {"", "a", "\r"};
    screen().hooks.waitKey = [&] {
        std::string k = keys.front();
        keys.pop_front();
        if (k.empty()) second = 31;  // the next second began before a key came
        return k;
    };
    screen().hooks.idle = [this] { kit::tickClock(screen()); };
    kit::drawTitleScreen(screen(), {});
    console::locate(screen(), 10, 5);
    console::setColor(screen(), 9);
    EXPECT_EQ(console::inputLine(screen(), "X"), "a");
    EXPECT_EQ(text(1, 55, 8), "10:20:31");
    EXPECT_EQ(cell(1, 55).fg, 13);
    EXPECT_EQ(text(10, 5, 4), "X? a");  // typing went on where it was, in its colour
    EXPECT_EQ(cell(10, 8).fg, 9);
}

}  // namespace
}  // namespace kintaly::shell

namespace kintaly::shell {
namespace {

// --private keeps private the probably living, the persons nothing dates (the safe side) and
// those whose record asks for it (RESN CONFIDENTIAL or PRIVACY; LOCKED asks nothing); SEX X is
// a sex of its own, counted apart from unknown.
TEST_F(StructuredFlowTest, PrivateKeepsTheRestrictedAndTheUndated) {
    session().keepPrivate = true;
    load(
        "0 HEAD\n"
        "0 @I1@ INDI\n1 NAME Old /One/\n1 BIRT\n2 DATE 1700\n1 RESN CONFIDENTIAL, LOCKED\n"
        "0 @I2@ INDI\n1 NAME Old /Two/\n1 BIRT\n2 DATE 1700\n1 RESN privacy\n"
        "0 @I3@ INDI\n1 NAME Old /Three/\n1 SEX X\n1 BIRT\n2 DATE 1700\n1 RESN LOCKED\n"
        "0 @I4@ INDI\n1 NAME No /Date/\n1 SEX U\n0 TRLR\n");
    const model::PersonTable& t = table();
    std::vector<std::string> names;
    for (long long s = 1; s <= t.personTotal; ++s) names.push_back(model::nameOf(t, s));
    EXPECT_EQ(names,
              (std::vector<std::string>{"Living One", "Living Two", "Old Three", "Living Date"}));
    EXPECT_EQ(t.unknownCount, 1);
    EXPECT_EQ(t.livingCount, 0);
    EXPECT_EQ(t.otherSexCount, 1);
    EXPECT_EQ(t.sex[3].view(), "X");
    EXPECT_EQ(t.privateCount, 3);
    press("x");
    ASSERT_TRUE(run(reports::showAgeAnalysis));
    EXPECT_EQ(textOf(waits()[0], 22, 5, 66),
              "Kept private: 3 (living, unknown, RESN), counted with neither date");
}

}  // namespace
}  // namespace kintaly::shell
