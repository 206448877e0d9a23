#include "console/cell_screen.hpp"

#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "console/text_ops.hpp"
#include "screen_test_support.hpp"

namespace kintaly::console {
namespace {

using CellScreenTest = testing::ScreenTest;

TEST_F(CellScreenTest, ZoneEndingMovesToTheNextZoneOverwritingWithBlanks) {
    setColor(screen(), 14, 1);
    clearScreen(screen());
    printText(screen(), "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", Ending::newline);
    locate(screen(), 1, 1);
    setColor(screen(), 10);
    printText(screen(), "abc", Ending::zone);
    EXPECT_EQ(cursorColumn(screen()), 15);
    EXPECT_EQ(text(1, 1, 15), "abc           X");
    EXPECT_EQ(cell(1, 10).fg, 10);          // blanks in the current colour
    printText(screen(), "", Ending::zone);  // standing on a zone start still moves on
    EXPECT_EQ(cursorColumn(screen()), 29);
    printText(screen(), "1234567890123", Ending::zone);  // ends at column 41
    EXPECT_EQ(cursorColumn(screen()), 43);
    printText(screen(), "12345678901234",
              Ending::zone);  // ends at column 56, so 57 is passed for 71
    EXPECT_EQ(cursorColumn(screen()), 71);
    locate(screen(), 1, 71);
    printText(screen(), "", Ending::zone);
    EXPECT_EQ(cursorRow(screen()), 2);
    EXPECT_EQ(cursorColumn(screen()), 1);
}

TEST_F(CellScreenTest, WrapWaitsForTheNextCharacter) {
    clearScreen(screen());
    locate(screen(), 3, 1);
    printText(screen(), std::string(80, 'a'), Ending::newline);
    EXPECT_EQ(cursorRow(screen()), 4);  // an 80-character line takes one row
    printText(screen(), std::string(81, 'b'), Ending::newline);
    EXPECT_EQ(cursorRow(screen()), 6);
    EXPECT_EQ(text(5, 1, 1), "b");
    EXPECT_EQ(text(5, 2, 1), " ");
    locate(screen(), 5, 79);
    printText(screen(), "cde", Ending::stay);
    EXPECT_EQ(text(5, 79, 2), "cd");
    EXPECT_EQ(text(6, 1, 1), "e");
}

TEST_F(CellScreenTest, NewlineOnTheLastRowScrollsUp) {
    clearScreen(screen());
    locate(screen(), 1, 1);
    printText(screen(), "top", Ending::newline);
    printText(screen(), "second", Ending::newline);
    locate(screen(), 25, 1);
    printText(screen(), "bottom", Ending::newline);
    EXPECT_EQ(text(1, 1, 6), "second");
    EXPECT_EQ(text(24, 1, 6), "bottom");
    EXPECT_EQ(cursorRow(screen()), 25);
}

TEST_F(CellScreenTest, PrintsNumbersAndTemplatesAtTheCursor) {
    clearScreen(screen());
    printNumber(screen(), 62, Ending::zone);
    printText(screen(), "NAME", Ending::newline);
    EXPECT_EQ(text(1, 1, 18), " 62           NAME");
    printUsing(screen(), "####", 7, Ending::stay);
    printUsing(screen(), "  ##%", 100, Ending::newline);
    EXPECT_EQ(text(2, 1, 11), "   7  %100%");
}

}  // namespace
}  // namespace kintaly::console
