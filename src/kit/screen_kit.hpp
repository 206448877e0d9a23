#pragma once
// The pieces every screen is built from: the title box, the report banner, the hot-key letter,
// the pager prompt and the clock tick.
#include <string>
#include <string_view>
#include <vector>

#include "console/cell_screen.hpp"
#include "model/person_table.hpp"

namespace kintaly::kit {

inline constexpr int clockRow = 1;
inline constexpr int clockColumn = 55;
inline constexpr int dateColumn = 15;
inline constexpr std::string_view programTitle = "KINTALY V 0.5";

// Base colours and the others the screens share; 16 added to a foreground makes it blink.
namespace colour {
inline constexpr int green = 2, cyan = 3, lightBlue = 9, lightGreen = 10, lightMagenta = 13,
                     yellow = 14, blue = 1, black = 0, pagerBlink = 26;
inline constexpr int dim = 8;  // dark grey: a place of a chart no one fills
inline constexpr int countingBlink = 23;  // "please stand by..." while the file is counted
inline constexpr int readingBlink = 21;   // ... while it is read
inline constexpr int familyBlink = 26;    // "Analyzing Family Data..."
// Under the person or figure chosen: no colour a screen writes text in is near black.
inline constexpr int highlight = black;
}  // namespace colour

// The box glyphs of the code page the title box is drawn with.
namespace glyph {
inline constexpr unsigned char topLeft = 201, horizontal = 205, topRight = 187, vertical = 186,
                               bottomLeft = 200, bottomRight = 188, teeRight = 204, teeLeft = 185;
}  // namespace glyph

// What the title box names: the file, as the screen shows it, and its number of persons.
struct TitleText {
    static constexpr long long notCounted = -1;  // while a file is read: no number shown
    std::string fileName;
    long long persons = 0;
    bool utf8 = false;  // the name in UTF-8, as the default reading shows it; else code page 437
};

// What the title box of a screen drawn from the table names: with the literal rules the file
// name as given, however long; else its base name, cut to the 15 columns before "Number of
// persons in file:".
TitleText titleOf(const model::PersonTable& t);
// The base name of a file as the structured reading's title box shows it.
std::string titleOf(std::string_view fileName);

// The row of the title box's bottom border, where a banner joins it.
inline constexpr int frameRow = 4;

void drawClock(console::Screen& screen);
void drawTitleScreen(console::Screen& screen, const TitleText& title);
void drawBanner(console::Screen& screen, const TitleText& title, std::string_view banner);
void printHotKey(console::Screen& screen, std::string_view letter);
// Prints as much of text as ends at lastColumn from the cursor, so a long name leaves nothing of
// itself beyond the column where the next one begins.
void printWithin(console::Screen& screen, std::string_view text, int lastColumn,
                 console::Ending ending);
// The same for text of the file (UTF-8), cut between characters by the columns they take.
void printCut(console::Screen& screen, std::string_view utf8, int lastColumn,
              console::Ending ending);
// A text in `width` columns at most; cut, it ends in "…" (never cut without the mark).
std::string cutWithMark(std::string_view text, int width);
// The words of a text in lines of `width` columns at most, the lines after the first begun by
// `indent` blanks; a word wider than a line is split between its characters.
std::vector<std::string> wrappedLines(std::string_view text, int width, int indent = 0);
// A person in `width` columns at most: the name, cut with its mark so that " [number]" stays
// whole after it; "(no name)" when there is none.
std::string personLabel(std::string_view name, long long number, int width);
// The same from the given name and the surname, as fittedName cuts them.
std::string personLabel(std::string_view given, std::string_view surname, long long number,
                        int width);
// The same for a person of the table, by the fields of its reading.
std::string personLabel(const model::PersonTable& t, long long slot, int width);
// "Given Surname" in `width` columns at most, the one way every screen cuts a person's name: a
// nickname in quotes dropped, then the given names made initials from the last on, then those
// initials left out from the last on (the first kept), the surname kept whole while it can be
// and cut with "…" only when it cannot.
std::string fittedName(std::string_view given, std::string_view surname, int width);
// Waits for a key with the clock running; a-z come back as capitals.
std::string pagerPrompt(console::Screen& screen);
// One body row or border row of a box, from column 1 (the box takes columns 2 to 78).
void drawBoxBorder(console::Screen& screen, unsigned char left, unsigned char right);
void drawBoxBody(console::Screen& screen);
// The clock redrawn while a line is typed, leaving the cursor and colour as they were.
void tickClock(console::Screen& screen);
std::string upperKey(std::string key);

}  // namespace kintaly::kit
