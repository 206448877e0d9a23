#include "shell/startup.hpp"

#include <gtest/gtest.h>

namespace kintaly::shell {
namespace {

TEST(CommandWord, TakesWordsSeparatedByBlanksAndTabs) {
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

}  // namespace
}  // namespace kintaly::shell
