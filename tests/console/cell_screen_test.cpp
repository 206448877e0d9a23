#include "console/cell_screen.hpp"

#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "console/screen_text.hpp"
#include "screen_test_support.hpp"
#include "text/text_ops.hpp"
#include "text/text_width.hpp"

namespace kintaly::console {

using namespace text;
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

TEST_F(CellScreenTest, FileTextKeepsItsLettersAndWideCharactersTakeTwoCells) {
    clearScreen(screen());
    printUtf8(screen(), "Толстой 王小明 Dvořák", Ending::newline);
    EXPECT_EQ(trimBlanks(rowUtf8(screen(), 1)), "Толстой 王小明 Dvořák");
    EXPECT_EQ(cell(1, 9).ch, U'王');
    EXPECT_EQ(cell(1, 10).ch, wideTail);
    EXPECT_EQ(cell(1, 15).ch, U' ');
    EXPECT_EQ(cell(1, 16).ch, U'D');
    EXPECT_EQ(text(1, 1, 2), "??");  // code page 437 has no Cyrillic

    // A mark joins the cell of its letter (a wide one too; past the fourth it is dropped, as is
    // one with no letter before it); zero-width and control characters take no cell.
    locate(screen(), 2, 1);
    printUtf8(screen(),
              "\u0301a\u0304\u200Bb\x07"
              "c\u0300\u0301\u0302\u0303\u0304王\u0301",
              Ending::stay);
    EXPECT_EQ(cursorColumn(screen()), 6);
    EXPECT_EQ(rowUtf8(screen(), 2).substr(0, 18), "a\u0304bc\u0300\u0301\u0302\u0303王\u0301");
    EXPECT_EQ(cell(2, 1).marks[0], U'\u0304');
    EXPECT_EQ(cell(2, 1).marks[1], U'\0');
    EXPECT_EQ(cell(2, 4).marks[0], U'\u0301');
    EXPECT_EQ(text(2, 1, 3), "abc");  // code page 437 text leaves marks out
    std::string shown;
    appendScreenText(shown, screen(), {});
    EXPECT_NE(shown.find("a\u0304bc\u0300\u0301\u0302\u0303王\u0301"), std::string::npos);
    locate(screen(), 2, 1);
    printUtf8(screen(), "x", Ending::stay);  // a letter written over a marked cell takes none
    EXPECT_EQ(cell(2, 1), (Cell{U'x', cell(2, 1).fg, cell(2, 1).bg}));

    // A wide character never stands split: in the last column it goes to the next row, and a
    // narrow one written over either half blanks the other.
    locate(screen(), 3, 80);
    printUtf8(screen(), "王", Ending::stay);
    EXPECT_EQ(cell(3, 80).ch, U' ');
    EXPECT_EQ(cell(4, 1).ch, U'王');
    locate(screen(), 4, 2);
    printText(screen(), "x", Ending::stay);
    EXPECT_EQ(cell(4, 1).ch, U' ');
}

TEST(TextWidth, CountsColumnsAndCutsBetweenCharacters) {
    struct Case {
        std::string_view text;
        int width;
        int cutAt;
        std::string_view cut;
    };
    const Case cases[] = {
        {"Kierkegaard", 11, 4, "Kier"},
        {"王小明", 6, 3, "王"},  // never inside a wide character
        {"王小明", 6, 4, "王小"},
        {"e\u0301tienne", 7, 1, "e\u0301"},  // the mark stays with its letter
        {"Толстой", 7, 3, "Тол"},
        {"\xFF\xFE"
         "ab",
         4, 3,
         "\xFF\xFE"
         "a"},  // a byte that is no UTF-8 is one column
        {"", 0, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(textWidth(c.text), c.width);
        EXPECT_EQ(cutToWidth(c.text, c.cutAt), c.cut);
        EXPECT_EQ(textWidth(fitToWidth(c.text, c.cutAt)), c.cutAt);
    }
}

}  // namespace
}  // namespace kintaly::console
