/*
 * Draws the frame the screens share and fits text and names into a given number of columns.
 * drawBanner begins with drawTitleScreen, which clears the screen, so either comes before a
 * screen's own content. Later printing goes over earlier printing, and the cursor and colour are
 * state of the Screen that the drawing functions change as they go. Names pass from personLabel to
 * fittedName, which tries shorter and shorter forms made by givenWords and joined, and leaves
 * cutWithMark for last.
 */
#include "kit/screen_kit.hpp"

#include <algorithm>
#include <vector>

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "text/charset.hpp"
#include "text/number_format.hpp"
#include "text/text_ops.hpp"
#include "text/text_width.hpp"

namespace kintaly::kit {

using namespace console;
using namespace text;

namespace {

using namespace glyph;
// Columns 3 to 77, between the sides at 2 and 78; column 1 stays blank.
constexpr int boxInnerWidth = 75;

// drawClock runs once per line of a load: the text is made only when the second changes.
const std::string& clockText(const Screen& screen) {
    static ClockReading shown{-1};
    static std::string text;
    ClockReading now = screen.hooks.now();
    if (!(now == shown)) {
        shown = now;
        text = timeText(screen);
    }
    return text;
}

}  // namespace

std::string upperKey(std::string key) {
    return upperCase(key);
}

// Moves the cursor and ends in yellow on blue; code that needs its own cursor and colour kept
// calls tickClock.
void drawClock(Screen& screen) {
    setColor(screen, colour::lightMagenta);
    locate(screen, clockRow, clockColumn);
    printText(screen, clockText(screen), Ending::newline);
    setColor(screen, colour::yellow, colour::blue);
}

void tickClock(Screen& screen) {
    int row = screen.row, column = screen.column, fg = screen.fg, bg = screen.bg;
    drawClock(screen);
    screen.row = row;
    screen.column = column;
    screen.fg = fg;
    screen.bg = bg;
}

void drawBoxBorder(Screen& screen, unsigned char left, unsigned char right) {
    static const std::string lines(boxInnerWidth, static_cast<char>(horizontal));
    const char corners[] = {' ', static_cast<char>(left), static_cast<char>(right)};
    printText(screen, std::string_view(corners, 2), Ending::stay);
    printText(screen, lines, Ending::stay);
    printText(screen, std::string_view(corners + 2, 1), Ending::newline);
}

void drawBoxBody(Screen& screen) {
    static const std::string body = [] {
        std::string b = " ";
        b += static_cast<char>(vertical);
        b.append(boxInnerWidth, ' ');
        return b;
    }();
    printText(screen, body, Ending::stay);
    printText(screen, std::string(1, static_cast<char>(vertical)), Ending::newline);
}

// The box takes rows 1 to 4, the date and clock go over its top border, and the cursor ends at row
// 5, column 2. The persons label is printed after the file name, so a long code page name is
// overwritten from column 40, while a UTF-8 name stops at 38.
void drawTitleScreen(Screen& screen, const TitleText& title) {
    clearScreen(screen);
    drawBoxBorder(screen, topLeft, topRight);
    drawBoxBody(screen);
    drawBoxBody(screen);
    drawBoxBorder(screen, bottomLeft, bottomRight);

    locate(screen, 2, 5);
    printText(screen, programTitle, Ending::stay);
    printText(screen, " - Statistics from a GEDCOM text file", Ending::stay);
    locate(screen, 3, 5);
    printText(screen, "Name of input file: ", Ending::stay);
    setColor(screen, colour::lightGreen);
    if (title.utf8)
        printCut(screen, title.fileName, 38, Ending::newline);
    else
        printText(screen, title.fileName, Ending::newline);
    setColor(screen, colour::yellow);
    locate(screen, 3, 40);
    printText(screen, "Number of persons in file: ", Ending::stay);
    setColor(screen, colour::lightGreen);
    if (title.persons != TitleText::notCounted)
        printText(
            screen,
            title.utf8 ? countText(title.persons) : numberText(static_cast<double>(title.persons)),
            Ending::newline);

    setColor(screen, colour::lightMagenta);
    locate(screen, clockRow, dateColumn);
    printText(screen, dateText(screen), Ending::newline);
    locate(screen, clockRow, clockColumn);
    printText(screen, clockText(screen), Ending::newline);
    setColor(screen, colour::yellow);
    locate(screen, 5, 2);
}

// The title box's bottom corners in row 4 become tees, so that the banner in row 5 and its border
// in row 6 join on, and the lines of a page can begin at row 7.
void drawBanner(Screen& screen, const TitleText& title, std::string_view banner) {
    drawTitleScreen(screen, title);
    locate(screen, frameRow, 2);
    printText(screen, std::string(1, static_cast<char>(teeRight)), Ending::newline);
    locate(screen, frameRow, 78);
    printText(screen, std::string(1, static_cast<char>(teeLeft)), Ending::newline);
    locate(screen, frameRow + 1, 1);
    drawBoxBody(screen);
    drawBoxBorder(screen, bottomLeft, bottomRight);
    locate(screen, frameRow + 1, 5);
    setColor(screen, colour::lightGreen);
    printText(screen, banner, Ending::newline);
    setColor(screen, colour::lightMagenta);
    locate(screen, clockRow, dateColumn);
    printText(screen, dateText(screen), Ending::newline);
    locate(screen, frameRow + 1, 5);
    setColor(screen, colour::yellow);
}

// Takes a byte for a column, so it suits code page text and not UTF-8. From column 70 to
// lastColumn 80 the room is 11; with the cursor past lastColumn no text is printed, but the ending
// still is passed on.
void printWithin(Screen& screen, std::string_view text, int lastColumn, Ending ending) {
    int room = lastColumn - cursorColumn(screen) + 1;
    printText(screen, text.substr(0, room > 0 ? static_cast<std::size_t>(room) : 0), ending);
}

void printCut(Screen& screen, std::string_view utf8, int lastColumn, Ending ending) {
    int room = lastColumn - cursorColumn(screen) + 1;
    printUtf8(screen, cutToWidth(utf8, room > 0 ? room : 0), ending);
}

std::string cutWithMark(std::string_view text, int width) {
    if (textWidth(text) <= width) return std::string(text);
    if (width <= 0) return {};
    // One column is kept for the mark, and blanks before it go: "Anna Maria" in 6 columns is cut
    // to "Anna " and comes back as "Anna…".
    std::string_view cut = cutToWidth(text, width - 1);
    while (!cut.empty() && cut.back() == ' ') cut.remove_suffix(1);
    return std::string(cut) + "…";
}

std::vector<std::string> wrappedLines(std::string_view text, int width, int indent) {
    std::vector<std::string> out;
    std::string line;
    int lineWidth = 0;
    auto room = [&] { return width - (out.empty() ? 0 : indent); };
    auto endLine = [&] {
        out.push_back((out.empty() ? "" : std::string(static_cast<std::size_t>(indent), ' ')) +
                      line);
        line.clear();
        lineWidth = 0;
    };
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        int wordWidth = textWidth(word);
        if (lineWidth > 0 && lineWidth + 1 + wordWidth > room()) endLine();
        // room() shrinks by the indent once the first line is out: at width 10 and indent 2, a
        // word of 25 letters gives lines of 10 and 8 and leaves 7 to begin the next. An empty
        // piece means not even one character fits; the break then keeps the loop from running
        // without end.
        while (lineWidth == 0 && wordWidth > room() && room() > 0) {  // a word no line holds
            std::string_view piece = cutToWidth(word, room());
            if (piece.empty()) break;
            line = piece;
            word.remove_prefix(piece.size());
            wordWidth = textWidth(word);
            endLine();
        }
        if (word.empty()) continue;
        if (lineWidth > 0) {
            line += ' ';
            ++lineWidth;
        }
        line += word;
        lineWidth += wordWidth;
    }
    // An empty text, or one of blanks, still gives one empty line.
    if (lineWidth > 0 || out.empty()) endLine();
    return out;
}

std::string personLabel(std::string_view name, long long number, int width) {
    std::string tail = " [" + std::to_string(number) + "]";
    if (name.empty()) name = "(no name)";
    return cutWithMark(name, width - static_cast<int>(tail.size())) + tail;
}

std::string personLabel(std::string_view given, std::string_view surname, long long number,
                        int width) {
    std::string tail = " [" + std::to_string(number) + "]";
    std::string name = fittedName(given, surname, width - static_cast<int>(tail.size()));
    return (name.empty() ? "(no name)" : name) + tail;
}

std::string personLabel(const model::PersonTable& t, long long slot, int width) {
    return personLabel(t.fields->data(t, slot, model::PersonField::given),
                       t.fields->data(t, slot, model::PersonField::surname), slot, width);
}

namespace {

// The words of the given names, a nickname in quotes left out ("Joseph \"John\"" as Joseph).
std::vector<std::string_view> givenWords(std::string_view given, bool withNickname) {
    std::vector<std::string_view> words;
    bool quoted = false;
    for (std::size_t at = 0; at < given.size();) {
        std::size_t end = std::min(given.find(' ', at), given.size());
        std::string_view word = given.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        bool opens = word.front() == '"', closes = word.size() > 1 && word.back() == '"';
        if (!withNickname && (quoted || opens)) {
            // quoted carries a nickname over several words: in Anna "Mary Lou" Eva, the word "Mary
            // opens it, Lou" closes it, and Anna and Eva are kept. A quote never closed drops the
            // words after it too.
            quoted = opens ? !closes : !(word.back() == '"');
            continue;
        }
        words.push_back(word);
    }
    if (words.empty() && !withNickname) return givenWords(given, true);  // only a nickname
    return words;
}

// whole is how many words from the front stay in full: Anna Maria with the surname Berg gives
// "Anna M. Berg" for 1 and "A. M. Berg" for 0.
std::string joined(const std::vector<std::string_view>& words, std::size_t whole,
                   std::string_view surname) {
    std::string part;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0) part += ' ';
        if (k < whole) {
            part.append(words[k]);
        } else {  // an initial: the first character and a full stop
            std::size_t i = 0;
            // Moves i past one whole character, so an initial such as "É" keeps both its bytes.
            nextPoint(words[k], i);
            part.append(words[k].substr(0, i)).append(".");
        }
    }
    if (!surname.empty()) {
        if (!part.empty()) part += ' ';
        part.append(surname);
    }
    return part;
}

}  // namespace

// Returns the first form that fits, from the longest down. Anna Maria Lindqvist takes 20 columns;
// 18 give "Anna M. Lindqvist", 15 "A. M. Lindqvist", 12 "A. Lindqvist", 10 "A. Lindqv…" and 6
// "Lindq…".
std::string fittedName(std::string_view given, std::string_view surname, int width) {
    given = trimBlanks(given);
    surname = trimBlanks(surname);
    std::vector<std::string_view> words = givenWords(given, true);
    std::string whole = joined(words, words.size(), surname);
    if (textWidth(whole) <= width) return whole;
    // A name the file does not part (no slashes) may end in what is its surname: cut, not made
    // initials.
    if (surname.empty()) return cutWithMark(joined(givenWords(given, false), SIZE_MAX, {}), width);
    // The nickname goes first, then the given names become initials from the last on; the
    // surname is cut (with its mark) only when the initials alone leave it no room.
    words = givenWords(given, false);
    // The first pass has kept equal to words.size(), so just the nickname is gone; the last has 0,
    // all initials. Testing before the decrement lets the unsigned count stop there.
    for (std::size_t kept = words.size() + 1; kept-- > 0;)
        if (std::string name = joined(words, kept, surname); textWidth(name) <= width) return name;
    // Then the initials from the last on, the first kept; then the surname cut.
    while (words.size() > 1) {
        words.pop_back();
        if (std::string name = joined(words, 0, surname); textWidth(name) <= width) return name;
    }
    std::string initials = joined(words, 0, {});
    int room = width - textWidth(initials) - (initials.empty() ? 0 : 1);
    // With 3 columns the surname would show two letters and its mark, so the initials give way to
    // it.
    if (room < 4) return cutWithMark(surname, width);
    std::string name = initials;
    if (!name.empty()) name += ' ';
    name.append(cutWithMark(surname, room));
    return name;
}

void printHotKey(Screen& screen, std::string_view letter) {
    setColor(screen, colour::lightMagenta, colour::black);
    printText(screen, letter, Ending::stay);
    setColor(screen, colour::yellow, colour::blue);
}

std::string pagerPrompt(Screen& screen) {
    std::string key;
    setColor(screen, colour::pagerBlink);
    printText(screen, "Press Q to quit or any other key to continue ", Ending::stay);
    // An empty key means none was typed yet, and each pass redraws the clock before polling again.
    // The prompt is printed before the loop because drawClock moves the cursor and changes the
    // colour.
    while (key.empty()) {
        drawClock(screen);
        key = upperKey(pollKey(screen));
    }
    return key;
}

// The title box prints the name from column 25, after a label of 20 columns begun at 5, so 14
// columns end at 38 and 39 stays blank before the label at 40.
std::string titleOf(std::string_view fileName) {
    if (std::size_t slash = fileName.rfind('/'); slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    // A blank stays before "Number of persons".
    return std::string(text::cutToWidth(fileName, 14));
}

TitleText titleOf(const model::PersonTable& t) {
    // utf8 stays false here, so drawTitleScreen prints the name uncut and the total through
    // numberText; the other return sets it, for printCut and countText.
    if (!t.fields->wholeValues) return {text::screenTextOf(t.loadedFile), t.personTotal};
    return {titleOf(t.loadedFile), t.personTotal, true};
}

}  // namespace kintaly::kit
