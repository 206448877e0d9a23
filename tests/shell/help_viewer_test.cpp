/*
 * Runs the help screen with keys queued in advance and compares the screen as it stood at each
 * wait for a key. Each test first puts a help file, or something that can't serve as one, into its
 * own folder, then presses one key for each prompt it expects, and only then runs the screen. The
 * places to look for the file come from the session and are tried in order. The last two tests
 * open no screen: they hold the supplied help text and the prompt lines against the key table and
 * the menu entries, so a new key or menu entry has to be entered in the help as well.
 */
#include "shell/help_viewer.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/cell_screen.hpp"
#include "kit/page_browser.hpp"
#include "screen_test_support.hpp"
#include "shell/extra_menu.hpp"
#include "shell/main_menu.hpp"
#include "shell/screen_table.hpp"
#include "text/text_file.hpp"

namespace kintaly::shell {
namespace {

using HelpViewerTest = testing::ScreenTest;

// Each line carries its number, counted from 1, so the text at a row tells which line of the file
// landed there. A count of 0 gives an empty file.
std::string helpLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + "\n";
    return text;
}

TEST_F(HelpViewerTest, PagesEighteenLinesAPage) {
    // The length of `promptAt` is also the number of pages and of keys to press. Text starts at
    // row 5, so 18 lines fill rows 5 to 22 and the prompt stands at row 23. With 19 lines the last
    // one goes to row 5 of a second page, with its prompt at row 6. Exactly 36 lines give two full
    // pages and no empty third one, and an empty file still shows one prompt.
    struct Case {
        int lines;
        std::vector<std::pair<int, int>> promptAt;  // row and column of each pager prompt
    } cases[] = {
        {0, {{5, 2}}},
        {18, {{23, 1}}},
        {19, {{23, 1}, {6, 1}}},
        {36, {{23, 1}, {23, 1}}},
    };
    for (const Case& c : cases) {
        writeFile("kintaly.hlp", helpLines(c.lines));
        resetKeys();
        for (std::size_t i = 0; i < c.promptAt.size(); ++i) press("x");
        ASSERT_TRUE(run(showHelp)) << c.lines;
        ASSERT_EQ(waits().size(), c.promptAt.size()) << c.lines;
        for (std::size_t i = 0; i < c.promptAt.size(); ++i) {
            auto [r, col] = c.promptAt[i];
            EXPECT_EQ(textOf(waits()[i], r, col, 45),
                      "Press Q to quit or any other key to continue ")
                << c.lines;
        }
        if (c.lines >= 1) {
            EXPECT_EQ(textOf(waits()[0], 5, 1, 8), " Line 1 ");
            EXPECT_EQ(waits()[0].at(5, 2).fg, 10);
        }
        if (c.lines >= 18) {
            EXPECT_EQ(textOf(waits()[0], 22, 1, 8), "Line 18 ");
        }
        if (c.lines == 19) {
            EXPECT_EQ(textOf(waits()[1], 5, 1, 9), " Line 19 ");
        }
        // Dropped so that index 0 is the first page of the next case.
        clearWaits();
    }
    text::InputFile in;
    EXPECT_FALSE(text::tryOpenInput(in, "absent.hlp"));
}

TEST_F(HelpViewerTest, QBetweenPagesLeavesAtOnceAndTheNextCallStartsAgain) {
    // 41 lines in all make pages of 18, 18 and 5, so the full run below needs three keys.
    writeFile("kintaly.hlp", helpLines(40) + std::string(100, 'w') + "\n");
    press("q");
    ASSERT_TRUE(run(showHelp));
    EXPECT_EQ(waits().size(), 1u);
    press("x");
    press("x");
    press("x");
    ASSERT_TRUE(run(showHelp));
    EXPECT_EQ(textOf(waits()[waitShowing(" Line 1 ", 1)], 5, 1, 8), " Line 1 ");
    // A line longer than 80 characters takes two rows but counts as one line.
    const console::Screen& third = waits()[waitShowing(" Line 37 ")];
    EXPECT_EQ(textOf(third, 5, 1, 9), " Line 37 ");
    EXPECT_EQ(textOf(third, 9, 1, 80), std::string(80, 'w'));
    EXPECT_EQ(textOf(third, 10, 1, 21), std::string(20, 'w') + " ");
    EXPECT_EQ(textOf(third, 11, 1, 5), "Press");
}

TEST_F(HelpViewerTest, LooksBesideTheProgramWhenTheCurrentFolderHasNone) {
    std::filesystem::create_directory(folder() / "bin");
    writeFile("bin/kintaly.hlp", "From beside the program\n");
    // Nothing was written at the first place, so the text can only come from the second.
    session_.helpPlaces = {"kintaly.hlp", (folder() / "bin" / "kintaly.hlp").string()};
    press("x");
    ASSERT_TRUE(run(showHelp));
    EXPECT_EQ(text(5, 2, 23), "From beside the program");
}

// A help file that cannot be used counts as missing: the next place is tried, and with none
// left the message names the help file.
TEST_F(HelpViewerTest, AnUnusableHelpFileCountsAsMissing) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"a link to /dev/zero",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::filesystem::path& p) { mkfifo(p.c_str(), 0600); }},
        {"over 1 MiB",
         [](const std::filesystem::path& p) {
             // 1,048,577 bytes, one more than 1 MiB, so the case sits just past the limit.
             std::ofstream(p) << std::string((1 << 20) + 1, 'x');
         }},
    };
    for (const Case& c : cases) {
        // The case before may have left a link, a folder or a FIFO under this name. remove_all
        // handles each of them, and for a link it removes the link and not its target.
        std::filesystem::remove_all(folder() / "kintaly.hlp");
        c.make(folder() / "kintaly.hlp");
        std::filesystem::create_directories(folder() / "bin");
        writeFile("bin/kintaly.hlp", "From beside the program\n");
        session_.helpPlaces = {"kintaly.hlp", (folder() / "bin" / "kintaly.hlp").string()};
        resetKeys();
        press("x");
        ASSERT_TRUE(run(showHelp)) << c.what;
        EXPECT_EQ(text(5, 2, 23), "From beside the program") << c.what;
        // Now the unusable file is the only place left, so the search has to end in the message.
        session_.helpPlaces = {"kintaly.hlp"};
        // The screen still shows the page from the run above; clearing it makes sure the text
        // checked below was drawn by this run.
        console::clearScreen(screen());
        resetKeys();
        press("x");
        ASSERT_TRUE(run(showHelp)) << c.what;
        EXPECT_EQ(text(1, 1, 17), "Help file missing") << c.what;
    }
}

// The help names every key of the key table, and every entry of both menus with its hot key.
TEST(HelpText, NamesEveryKeyOfEveryScreen) {
    // If the file can't be opened the text stays empty, and the searches below fail instead of
    // passing unnoticed.
    std::ifstream in(std::string(KINTALY_DATA) + "/kintaly.hlp");
    std::stringstream read;
    read << in.rdbuf();
    std::string help = read.str();
    for (const kit::KeyBinding& k : kit::keyTable)
        EXPECT_NE(help.find(std::string(k.keys)), std::string::npos) << k.keys;
    for (const ScreenRow& row : screenTable()) {
        if (row.menu == Menu::none) continue;
        const MenuEntry& e = row.entry;
        // Builds the entry as the help must spell it: the key, two blanks, then the label joined
        // from its three parts. Blanks at the end of the label are cut off, so padding in the
        // table need not appear in the help.
        std::string entry = std::string(1, e.key) + "  " + std::string(e.before) +
                            std::string(e.hotKey) + std::string(e.after);
        while (entry.back() == ' ') entry.pop_back();
        bool named = help.find(entry) != std::string::npos;
        EXPECT_TRUE(named) << entry;
    }
}

// Every key a prompt line names is in the key table.
TEST(KeyTable, HoldsEveryKeyThePromptsName) {
    // All three options of the pager prompt are switched on, so its optional keys are in the text
    // too.
    std::string prompts = kit::pagerPromptText(true, true, true) + std::string(kit::figurePrompt);
    for (std::string key :
         {"PgDn", "Space", "PgUp", "b", "Home", "End", "Enter", "a-z", "o", "Q"}) {
        // Checks the list above against the prompts first, so a key that has gone from the prompts
        // stops the test here. The list is kept by hand: a key added to a prompt is tested only
        // once it is added there.
        ASSERT_NE(prompts.find(key), std::string::npos) << key;
        bool listed = false;
        // The prompt writes "a-z" where the table says "a letter", so that one key is translated
        // before the search.
        for (const kit::KeyBinding& k : kit::keyTable)
            listed |=
                std::string(k.keys).find(key == "a-z" ? "a letter" : key) != std::string::npos;
        EXPECT_TRUE(listed) << key;
    }
}

}  // namespace
}  // namespace kintaly::shell
