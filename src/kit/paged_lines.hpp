#pragma once
// Pages of lines under a banner, for the screens that list more than a screen holds: each page
// repeats the headings, and the pager prompt between pages leaves on Q.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cell_screen.hpp"
#include "kit/screen_kit.hpp"

namespace kintaly::kit {

// A text (UTF-8) at a column of a line, in a colour. A piece begins at its column, or one blank
// after the piece before it when that one runs longer; no piece is cut but for the screen's
// edge, except a name: it ends a blank before the next piece's column, cut so that its tail
// (a person's " [12]") stays whole.
enum class Fit : std::uint8_t { whole, name };
struct Piece {
    int column;
    int colour;
    std::string text;
    Fit fit = Fit::whole;
    std::string tail = {};
    // A person's name parts, for a name cut as fittedName cuts it; else the text is cut with "…".
    std::string given = {}, surname = {};
};
// A number (or any ASCII text) right-aligned in width columns, for a piece's column.
std::string rightAligned(std::string text, std::size_t width);
// A person as a piece: "Given Surname [12]"; from the table, cut as fittedName cuts a name.
Piece personPiece(int column, int colour, const model::PersonTable& t, long long slot);
Piece personPiece(int column, int colour, std::string name, long long number);
using ScreenLine = std::vector<Piece>;
// Draws a line's pieces on row by that law, then the colour is yellow again.
void drawLine(console::Screen& screen, int row, const ScreenLine& line);

// The rows a page has for lines: from row 7 (after the headings) to row 22; the prompt follows
// on row 24.
inline constexpr int firstPagedRow = 7;
inline constexpr int lastPagedRow = 22;
inline constexpr int pagerRow = 24;

// Opens the record of a person number; false when the file has no such person. The shell
// gives it to the screens that name persons.
using RecordOpener = std::function<bool(long long slot)>;

// Lines and the person each names (0 for none), kept in step for showPagedLines.
struct PersonLines {
    std::vector<ScreenLine> lines;
    std::vector<long long> persons;
    void add(ScreenLine line, long long person = 0) {
        lines.push_back(std::move(line));
        persons.push_back(person);
    }
};

// A figure of a line that lists persons: the columns it covers and what Enter on it does.
struct LineFigure {
    int firstColumn, lastColumn;
    std::function<void()> open;
};

// Draws the lines a page at a time under the banner and the heading lines, both ways; false
// when the reader left with Q. With an opener, a typed number opens that record, and the lines
// whose personOfLine is not 0 are highlighted in turn for Enter to open. A line's figures, when
// it has them, are highlighted in turn instead, and Enter does what each says.
// With ownKeys (and their text for the prompt), each of those keys calls onOwnKey(key, the
// highlighted line's index, or lines.size() when none is), which may change the lines (they are
// read again for the page drawn after).
bool showPagedLines(console::Screen& screen, const TitleText& title, std::string_view banner,
                    const std::vector<ScreenLine>& headings, const std::vector<ScreenLine>& lines,
                    const RecordOpener& open = {}, const std::vector<long long>& personOfLine = {},
                    const std::vector<std::vector<LineFigure>>& figuresOfLine = {},
                    std::string_view ownKeys = {}, std::string_view ownKeysText = {},
                    const std::function<void(char key, std::size_t line)>& onOwnKey = {});

}  // namespace kintaly::kit
