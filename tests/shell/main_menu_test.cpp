/*
 * Runs the whole program on small GEDCOM files with scripted keys and checks what the menus draw,
 * which keys they take and what a second load leaves behind. A test writes its files and queues
 * its keys and typed answers first, since runProgram uses them up in order. The run gives -1 when
 * it still waits after the last key, and 0 when the program has ended. The final screen is then
 * read with text, row and cell, earlier ones from waits (at a key) and holds (at a message). The
 * StructuredTest cases use the default reading.
 */
#include "shell/main_menu.hpp"

#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "model/person_table.hpp"
#include "screen_test_support.hpp"

namespace kintaly::shell {
namespace {

using MainMenuTest = testing::ScreenTest;

// Seventeen lines and two persons, figures the tests rely on. The SUBM record's NAME gives the
// genealogist and adds no person, though it has the same tag as the names of the two INDI records.
constexpr const char* family =
    "0 HEAD\n1 SOUR FAMILYAPP\n1 DATE 5 MAY 2001\n0 @U1@ SUBM\n1 NAME Ann Brown\n"
    "0 @I1@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Ann /Ray/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n";

TEST_F(MainMenuTest, DrawsTheSummaryAndEveryEntryWithItsHotKey) {
    writeFile("fam.ged", family);
    EXPECT_EQ(runProgram("FAM.GED"), -1);
    // With a two-digit line count the software starts in column 51, so the 9 letters of FAMILYAPP
    // and 18 blanks reach exactly to the border in column 78.
    EXPECT_EQ(row(5), " \xBA  Size of input file:  17  lines     Software:  FAMILYAPP" +
                          std::string(18, ' ') + "\xBA  ");
    EXPECT_EQ(text(6, 4, 36), " File Creation Date:  5 MAY 2001    ");
    EXPECT_EQ(text(6, 40, 24), "Genealogist:  Ann Brown ");
    // The title box, which closes on row 4 when it stands alone, is opened downwards here: row 4
    // gets side joints (code page 437) and the bottom corner moves to row 7, below the two summary
    // rows.
    EXPECT_EQ(text(4, 2, 1), "\xCC");
    EXPECT_EQ(text(4, 78, 1), "\xB9");
    EXPECT_EQ(text(7, 2, 1), "\xC8");
    EXPECT_EQ(cell(5, 26).fg, 10);  // the line count
    EXPECT_EQ(cell(5, 30).fg, 14);
    // Column 53 is the blank just before the name, already in the colour of the value.
    EXPECT_EQ(cell(6, 53).fg, 10);
    EXPECT_EQ(text(10, 5, 18), "Enter Your Choice:");
    // The hot key need not be the first letter: offset 5 in "List Names" is the N, as L loads a
    // new file, and offset 1 in "Month Statistics" is the o, as M opens the marriages.
    struct Entry {
        int row, column;
        const char* text;
        int hotKeyOffset;
    } entries[] = {
        {12, 5, "Quit Program", 0},
        {12, 40, "Help ", 0},
        {13, 5, "List Individual", 5},
        {13, 40, "List Names", 5},
        {14, 5, "Age Statistics Report", 0},
        {14, 40, "Marriage Statistics Report", 0},
        {15, 5, "Family List", 0},
        {15, 40, "Month Statistics", 1},
        {16, 5, "Search", 0},
        {17, 5, "Load New GEDCOM Data File", 0},
    };
    for (const Entry& e : entries) {
        std::string t(e.text);
        EXPECT_EQ(text(e.row, e.column, static_cast<int>(t.size())), t);
        // Going over every letter also proves that the hot colours, 13 on 0, stop after one cell
        // and do not run on into the rest of the entry.
        for (int i = 0; i < static_cast<int>(t.size()); ++i) {
            auto [fg, bg] = testing::colourOf(cell(e.row, e.column + i));
            bool hot = i == e.hotKeyOffset;
            EXPECT_EQ(fg, hot ? 13 : 14) << t << " at " << i;
            EXPECT_EQ(bg, hot ? 0 : 1) << t << " at " << i;
        }
    }
    EXPECT_EQ(console::cursorRow(screen()), 2);  // behind the clock
    EXPECT_EQ(console::cursorColumn(screen()), 1);
}

TEST_F(MainMenuTest, RefusedKeysBeepAndShowTheMessage) {
    writeFile("fam.ged", family);
    // A digit, a blank and two keys without a character, F1 and the up arrow, which arrive as
    // extended keys. Each must give one beep and one held message, and leave the menu waiting for
    // the next.
    for (std::string key :
         {std::string("7"), std::string(" "), console::extendedKey(console::scanCode::f1),
          console::extendedKey(console::scanCode::up)})
        press(key);
    EXPECT_EQ(runProgram("FAM.GED"), -1);
    EXPECT_EQ(beeps(), 1 + 4);  // one for the header reader
    ASSERT_EQ(holds().size(), 4u);
    EXPECT_EQ(textOf(holds()[0], 2, 1, 29), "Invalid choice...try again...");
    EXPECT_EQ(holds()[0].at(2, 1).fg, 14);
}

TEST_F(MainMenuTest, KeysChooseTheirScreenInEitherCase) {
    writeFile("fam.ged", family);
    struct Case {
        const char* key;
        const char* title;  // row 5 of the screen the key opens
    } cases[] = {{"a", "Age Analysis"},    {"M", "Marriage Analysis"}, {"o", "Months Analysis"},
                 {"O", "Months Analysis"}, {"f", "Family List"},       {"s", "Search"}};
    // Each case is a run of its own that loads the file again. It ends at -1 because the opened
    // screen is waiting for a key, so the final screen is the one the key chose.
    for (const Case& c : cases) {
        resetKeys();
        type(c.key);
        EXPECT_EQ(runProgram("FAM.GED"), -1);
        EXPECT_EQ(text(5, 5, static_cast<int>(std::string(c.title).size())), c.title) << c.key;
    }
}

TEST_F(MainMenuTest, QuitShowsProgramOverUnderTheTitleBox) {
    writeFile("fam.ged", family);
    type("q");
    // The 0 tells a real end from a run that merely has no more keys. The title box keeps the
    // total of the loaded file.
    EXPECT_EQ(runProgram("FAM.GED"), 0);
    EXPECT_EQ(text(5, 1, 15), " Program Over. ");
    EXPECT_EQ(text(3, 40, 30), "Number of persons in file:  2 ");
}

TEST_F(MainMenuTest, LoadAnotherFileDescribesThatFileOnly) {
    writeFile("fam.ged", family);
    // This file has no software, date or submitter and a single man, so anything kept from the
    // first load would show: 2 men instead of 1, a woman, or FAMILYAPP as the software.
    writeFile("one.ged", "0 HEAD\n0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n0 TRLR\n");
    type("L");
    answer("one.ged");
    EXPECT_EQ(runProgram("FAM.GED"), -1);
    const model::PersonTable& t = table();
    EXPECT_EQ(t.lineCount, 5);
    EXPECT_EQ(t.personTotal, 1);
    EXPECT_EQ(t.maleCount, 1);
    EXPECT_EQ(t.femaleCount, 0);
    EXPECT_EQ(t.familyLinkCount, 1);
    EXPECT_EQ(t.sourceSoftware, "");
    // The field of the creation date, where 5 MAY 2001 stood for the first file, must be blanked
    // on the screen too.
    EXPECT_EQ(text(6, 25, 12), "            ");
}

using StructuredMainMenuTest = testing::StructuredTest;

// The title names the loaded file by its base name, cut before the person count; a failed load
// leaves it naming the file that is still loaded.
TEST_F(StructuredMainMenuTest, TheTitleNamesTheLoadedFile) {
    std::filesystem::create_directories(folder() / "trees");
    writeFile("trees/a-very-long-family-name.ged", "0 HEAD\n0 @I1@ INDI\n0 TRLR\n");
    type("L");
    answer("nothere.ged");
    EXPECT_EQ(runProgram("TREES/A-VERY-LONG-FAMILY-NAME.GED"), -1);
    ASSERT_FALSE(holds().empty());
    const console::Screen& failed = holds().back();
    // The name starts in column 25 and the count's label in column 40. That leaves 15 cells: 14
    // letters of the name and one blank. The folder is dropped before the cut, and the 1 is still
    // the loaded file's total.
    EXPECT_EQ(textOf(failed, 3, 1, 69),
              " \xBA  Name of input file: A-VERY-LONG-FA Number of persons in file:  1 ");
    EXPECT_EQ(textOf(failed, 10, 5, 26), "Unable to open nothere.ged");
    EXPECT_EQ(text(3, 25, 15), "A-VERY-LONG-FA ");  // cut so a blank stays before the count
}
// Header values of any length stay in their fields: the box and the menu do not move.
TEST_F(StructuredMainMenuTest, LongHeaderValuesAreCutToTheirFields) {
    writeFile("long.ged", "0 HEAD\n1 SOUR " + std::string(3000, 'S') +
                              "\n1 DATE 12 JANUARY 2024 AND MORE\n1 SUBM @U1@\n0 @U1@ SUBM\n"
                              "1 NAME Bartholomew Maximilian Fitzgerald-Worthington\n"
                              "0 @I1@ INDI\n0 TRLR\n");
    EXPECT_EQ(runProgram("LONG.GED"), -1);
    // A one-digit line count starts the software in column 50, so 27 of the 3000 letters end in
    // column 76, with a blank before the border in column 78. Uncut, they would run over the rows
    // below.
    EXPECT_EQ(row(5), " \xBA  Size of input file:  8  lines     Software:  " +
                          std::string(27, 'S') + " \xBA  ");
    // The date keeps 13 characters, columns 26 to 38, with a blank before the next label. The name
    // starts in column 54, so Fitzgerald would begin in column 77, next to the border, and nothing
    // of it is shown.
    EXPECT_EQ(row(6),
              " \xBA  File Creation Date:  12 JANUARY 20 Genealogist:  Bartholomew "
              "Maximilian  \xBA  ");
    EXPECT_EQ(text(7, 2, 1), "\xC8");
    EXPECT_EQ(text(10, 5, 18), "Enter Your Choice:");
    EXPECT_EQ(text(17, 5, 25), "Load New GEDCOM Data File");
}

using ExtraMenuTest = testing::StructuredTest;

// The default reading's menu has Extra Statistics beside Search; E opens its menu, whose keys
// open each screen and Q comes back. With --classic the menu is the first versions' own, and E
// is refused like any other key.
TEST_F(ExtraMenuTest, EOpensTheExtraStatisticsInTheDefaultReadingOnly) {
    writeFile("fam.ged", family);
    type("e");
    type("s");  // Surnames
    type("q");  // its pager prompt
    type("x");  // refused in the second menu
    type("q");  // back to the main menu
    EXPECT_EQ(runProgram("FAM.GED"), -1);
    const console::Screen& menu = waits()[0];
    EXPECT_EQ(textOf(menu, 16, 40, 16), "Extra Statistics");
    EXPECT_EQ(testing::colourOf(menu.at(16, 40)), std::make_pair(13, 0));
    EXPECT_EQ(testing::colourOf(menu.at(16, 41)), std::make_pair(14, 1));
    // The search starts at wait 1 because wait 0, the main menu, shows the same words as one of
    // its entries.
    std::size_t extra = waitShowing("Extra Statistics", 1);
    const console::Screen& second = waits()[extra];
    expectRow(second, 5, " \xBA  Extra Statistics");
    EXPECT_EQ(textOf(second, 8, 5, 18), "Enter Your Choice:");
    struct Entry {
        int row, column;
        const char* text;
    } entries[] = {{10, 5, "Quit to Main Menu"}, {10, 40, "Century Tables"},
                   {11, 5, "Surnames"},          {11, 40, "Given Names"},
                   {12, 5, "Family Statistics"}, {12, 40, "Records"},
                   {13, 5, "Data Checks"},       {13, 40, "Places"}};
    for (const Entry& e : entries) {
        EXPECT_EQ(textOf(second, e.row, e.column, static_cast<int>(std::string(e.text).size())),
                  e.text);
        EXPECT_EQ(second.at(e.row, e.column).fg, 13) << e.text;
    }
    EXPECT_EQ(textOf(waits()[waitShowing("Distinct surnames:", extra)], 5, 5, 8), "Surnames");
    EXPECT_EQ(beeps(), 2);  // the header reader's, and x
    ASSERT_EQ(holds().size(), 1u);
    // The second menu puts its refusal on row 15, below its entries, where the main menu uses row
    // 2.
    EXPECT_EQ(textOf(holds()[0], 15, 5, 29), "Invalid choice...try again...");
    EXPECT_EQ(textOf(waits().back(), 16, 40, 16), "Extra Statistics");  // the main menu again

    resetKeys();
    // The hooks feed the scripted keys to the screen, so they are carried over; a fresh Session
    // alone would lose them. The new session starts with nothing loaded, and literal is the
    // reading that --classic sets.
    console::Hooks scripted = session_.screen.hooks;  // a new session, with the test's keys
    session_ = Session{};
    session_.screen.hooks = scripted;
    session_.reading = loader::Reading::literal;
    type("e");
    EXPECT_EQ(runProgram("FAM.GED"), -1);
    EXPECT_EQ(textOf(waits()[0], 16, 40, 16), std::string(16, ' '));
    EXPECT_EQ(textOf(holds().back(), 2, 1, 29), "Invalid choice...try again...");
}

}  // namespace
}  // namespace kintaly::shell
