#include "shell/startup.hpp"

#include <gtest/gtest.h>

#include "model/person_table.hpp"
#include "screen_test_support.hpp"

namespace kintaly::shell {
namespace {

TEST(CommandWord, TakesWordsSeparatedByBlanksAndTabs) {
    // wanted counts from 1, and seen tells how far the count got: "X Y Z" gives 2 and "Y" for the
    // second word, but 3 and an empty word for the fourth.
    struct Case {
        const char* tail;
        int wanted;
        int seen;
        const char* word;
    } cases[] = {
        {"", 1, 0, ""},
        {" \t  ", 1, 0, ""},
        {"FAMILY.GED MORE WORDS", 1, 1, "FAMILY.GED"},
        {"\tFAMILY.GED\tX", 1, 1, "FAMILY.GED"},
        {"X Y Z", 2, 2, "Y"},
        {"X Y Z", 4, 3, ""},
        {"?X", 1, 1, "?X"},
        {"/?", 1, 1, "/?"},
    };
    for (const Case& c : cases) {
        auto [seen, word] = commandWord(c.tail, c.wanted);
        EXPECT_EQ(seen, c.seen) << c.tail;
        EXPECT_EQ(word, c.word) << c.tail;
    }
}

TEST(CommandTail, DropsLeadingBlanksAndUpperCasesLetters) {
    const char* argv[] = {"kintaly", "  family.ged", "\tmore"};
    EXPECT_EQ(commandTail(3, argv), "FAMILY.GED \tMORE");
    const char* none[] = {"kintaly"};
    EXPECT_EQ(commandTail(1, none), "");
}

using StartProgramTest = testing::StructuredTest;

// The file asked for: the name as typed first, then its capitals, then any case; print mode
// opens the same file.
TEST_F(StartProgramTest, OpensTheFileAsTypedFirst) {
    writeFile("family.ged", "0 HEAD\n0 @I1@ INDI\n0 TRLR\n");
    writeFile("FAMILY.GED", "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 TRLR\n");
    writeFile("Other.ged", "0 HEAD\n0 TRLR\n");
    // The person counts tell which file was opened: Family.ged has no exact match and falls to
    // FAMILY.GED with two.
    struct Case {
        const char* typed;
        long long persons;
    } cases[] = {{"family.ged", 1}, {"FAMILY.GED", 2}, {"Family.ged", 2}, {"other.GED", 0}};
    for (const Case& c : cases) {
        const char* argv[] = {"kintaly", c.typed};
        resetKeys();
        EXPECT_EQ(runProgram(commandTail(2, argv), commandTail(2, argv, true)), -1) << c.typed;
        EXPECT_EQ(table().personTotal, c.persons) << c.typed;
    }
}

}  // namespace
}  // namespace kintaly::shell
