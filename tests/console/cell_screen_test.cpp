#include "console/cell_screen.hpp"

#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "console/text_ops.hpp"
#include "screen_test_support.hpp"

namespace kintaly::console {
namespace {

using CellScreenTest = testing::ScreenTest;

TEST_F(CellScreenTest, ZoneEndingMovesToTheNextZoneOverwritingWithBlanks) {
    setColor(14, 1);
    clearScreen();
    printText("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", Ending::newline);
    locate(1, 1);
    setColor(10);
    printText("abc", Ending::zone);
    EXPECT_EQ(cursorColumn(), 15);
    EXPECT_EQ(text(1, 1, 15), "abc           X");
    EXPECT_EQ(cell(1, 10).fg, 10);  // blanks in the current colour
    printText("", Ending::zone);    // standing on a zone start still moves on
    EXPECT_EQ(cursorColumn(), 29);
    printText("1234567890123", Ending::zone);  // ends at column 41
    EXPECT_EQ(cursorColumn(), 43);
    printText("12345678901234", Ending::zone);  // ends at column 56, so 57 is passed for 71
    EXPECT_EQ(cursorColumn(), 71);
    locate(1, 71);
    printText("", Ending::zone);
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(CellScreenTest, WrapWaitsForTheNextCharacter) {
    clearScreen();
    locate(3, 1);
    printText(std::string(80, 'a'), Ending::newline);
    EXPECT_EQ(cursorRow(), 4);  // an 80-character line takes one row
    printText(std::string(81, 'b'), Ending::newline);
    EXPECT_EQ(cursorRow(), 6);
    EXPECT_EQ(text(5, 1, 1), "b");
    EXPECT_EQ(text(5, 2, 1), " ");
    locate(5, 79);
    printText("cde", Ending::stay);
    EXPECT_EQ(text(5, 79, 2), "cd");
    EXPECT_EQ(text(6, 1, 1), "e");
}

TEST_F(CellScreenTest, NewlineOnTheLastRowScrollsUp) {
    clearScreen();
    locate(1, 1);
    printText("top", Ending::newline);
    printText("second", Ending::newline);
    locate(25, 1);
    printText("bottom", Ending::newline);
    EXPECT_EQ(text(1, 1, 6), "second");
    EXPECT_EQ(text(24, 1, 6), "bottom");
    EXPECT_EQ(cursorRow(), 25);
}

TEST_F(CellScreenTest, PrintsNumbersAndTemplatesAtTheCursor) {
    clearScreen();
    printNumber(62, Ending::zone);
    printText("NAME", Ending::newline);
    EXPECT_EQ(text(1, 1, 18), " 62           NAME");
    printUsing("####", 7, Ending::stay);
    printUsing("  ##%", 100, Ending::newline);
    EXPECT_EQ(text(2, 1, 11), "   7  %100%");
}

}  // namespace
}  // namespace kintaly::console
