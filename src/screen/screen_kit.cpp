/*
 * Draws the title box, the banner box joined below it, the clock and the pager prompt, and leaves
 * the cursor and colours ready for the text that follows. drawTitleScreen records the row of the
 * box's lower border in theFrameRow, and drawBanner places its own box from that row, so it draws
 * the title first. The clock's text is kept between calls and shared by the title screen and
 * drawClock.
 */
#include "screen/screen_kit.hpp"

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "console/text_ops.hpp"

namespace kintaly::kit {

using namespace console;

namespace {

int theFrameRow = 4;

using namespace glyph;
constexpr int boxInnerWidth = 75;

// drawClock runs once per line of a load: the text is made only when the second changes.
const std::string& clockText() {
    // The -1 makes the first real reading differ, so the first call fills the text.
    static ClockReading shown{-1};
    static std::string text;
    ClockReading now = hooks().now();
    if (!(now == shown)) {
        shown = now;
        text = timeText();
    }
    return text;
}

}  // namespace

// Returned by reference so that a caller can assign the function that supplies the file name and
// person count; until then the title is a default TitleText.
std::function<TitleText()>& titleSource() {
    static std::function<TitleText()> source = [] { return TitleText{}; };
    return source;
}

int frameRow() {
    return theFrameRow;
}

std::string upperKey(std::string key) {
    return upperCase(key);
}

void drawClock() {
    setColor(colour::lightMagenta);
    locate(clockRow, clockColumn);
    printText(clockText(), Ending::newline);
    setColor(colour::yellow, colour::blue);
}

// drawClock moves the cursor and ends in yellow on blue, so both are saved and put back: output
// under way goes on where it was and in its own colours.
void tickClock() {
    Screen& s = screen();
    int row = s.row, column = s.column, fg = s.fg, bg = s.bg;
    drawClock();
    s.row = row;
    s.column = column;
    s.fg = fg;
    s.bg = bg;
}

void drawBoxBorder(unsigned char left, unsigned char right) {
    static const std::string lines(boxInnerWidth, static_cast<char>(horizontal));
    // One buffer cut in two: the blank margin and left corner go before the line, the right corner
    // after it. The corners land in columns 2 and 78 (1 + 1 + 75 + 1).
    const char corners[] = {' ', static_cast<char>(left), static_cast<char>(right)};
    printText(std::string_view(corners, 2), Ending::stay);
    printText(lines, Ending::stay);
    printText(std::string_view(corners + 2, 1), Ending::newline);
}

void drawBoxBody() {
    static const std::string body = [] {
        std::string b = " ";
        b += static_cast<char>(vertical);
        b.append(boxInnerWidth, ' ');
        return b;
    }();
    printText(body, Ending::stay);
    printText(std::string(1, static_cast<char>(vertical)), Ending::newline);
}

void drawTitleScreen() {
    clearScreen();
    drawBoxBorder(topLeft, topRight);
    drawBoxBody();
    drawBoxBody();
    drawBoxBorder(bottomLeft, bottomRight);
    // The newline after the lower border has moved the cursor one row below it, hence the - 1.
    theFrameRow = cursorRow() - 1;

    locate(2, 5);
    printText(programTitle, Ending::stay);
    printText(" - Statistics from a GEDCOM text file", Ending::stay);
    TitleText title = titleSource()();
    locate(3, 5);
    printText("Name of input file: ", Ending::stay);
    setColor(colour::lightGreen);
    printText(title.fileName, Ending::newline);
    setColor(colour::yellow);
    locate(3, 40);
    printText("Number of persons in file: ", Ending::stay);
    setColor(colour::lightGreen);
    printNumber(static_cast<double>(title.persons), Ending::newline);

    setColor(colour::lightMagenta);
    locate(clockRow, dateColumn);
    printText(dateText(), Ending::newline);
    locate(clockRow, clockColumn);
    printText(clockText(), Ending::newline);
    setColor(colour::yellow);
    locate(5, 2);
}

void drawBanner(std::string_view title) {
    drawTitleScreen();
    // The tees overwrite the title box's lower corners in columns 2 and 78, so that its border
    // becomes the top of the banner box.
    locate(theFrameRow, 2);
    printText(std::string(1, static_cast<char>(teeRight)), Ending::newline);
    locate(theFrameRow, 78);
    printText(std::string(1, static_cast<char>(teeLeft)), Ending::newline);
    locate(theFrameRow + 1, 1);
    drawBoxBody();
    drawBoxBorder(bottomLeft, bottomRight);
    locate(theFrameRow + 1, 5);
    setColor(colour::lightGreen);
    printText(title, Ending::newline);
    setColor(colour::lightMagenta);
    locate(clockRow, dateColumn);
    printText(dateText(), Ending::newline);
    locate(theFrameRow + 1, 5);
    setColor(colour::yellow);
}

void printWithin(std::string_view text, int lastColumn, Ending ending) {
    // Both ends count: from column 70 to 78 there is room for 9 characters. A cursor already past
    // lastColumn gives zero or less, so no text is printed, but the ending still is.
    int room = lastColumn - cursorColumn() + 1;
    printText(text.substr(0, room > 0 ? static_cast<std::size_t>(room) : 0), ending);
}

void printHotKey(std::string_view letter) {
    setColor(colour::lightMagenta, colour::black);
    printText(letter, Ending::stay);
    setColor(colour::yellow, colour::blue);
}

std::string pagerPrompt() {
    std::string key;
    setColor(colour::pagerBlink);
    printText("Press Q to quit or any other key to continue ", Ending::stay);
    // The clock is redrawn between polls, so it keeps running during the wait. The key comes back
    // in upper case, and acting on Q is left to the caller.
    while (key.empty()) {
        drawClock();
        key = upperKey(pollKey());
    }
    return key;
}

}  // namespace kintaly::kit
