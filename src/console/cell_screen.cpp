/*
 * Draws text onto an in-memory grid of coloured cells and reads rows back from it; no terminal is
 * touched here. Printing shares one cursor and the current colours, both held in the screen. A
 * full row wraps only when the next character comes, and a new line on the bottom row scrolls the
 * grid. The print functions then finish as their caller asks: stay, start a new row or move to the
 * next zone.
 */
#include "console/cell_screen.hpp"

#include <algorithm>
#include <cstring>

#include "text/cp437.hpp"
#include "text/number_format.hpp"
#include "text/text_width.hpp"

namespace kintaly::console {

using namespace text;

namespace {

constexpr int zoneWidth = 14;
// The sixth zone runs from 71 to 80; from there the next zone is the first one of the next row.
constexpr int lastZoneStart = 71;

void scrollUp(Screen& s) {
    // The two ranges overlap, hence memmove. The freed bottom row takes the current colours, not
    // those of the row that left.
    std::memmove(s.cells.data(), s.cells.data() + screenColumns,
                 sizeof(Cell) * screenColumns * (screenRows - 1));
    Cell blank{' ', static_cast<std::uint8_t>(s.fg), static_cast<std::uint8_t>(s.bg)};
    std::fill(s.cells.end() - screenColumns, s.cells.end(), blank);
}

// Setting column 1 also settles a waiting wrap, so 80 characters and then a newline move down one
// row, not two.
void newLine(Screen& s) {
    s.column = 1;
    if (s.row == screenRows) {
        scrollUp(s);
    } else {
        ++s.row;
    }
}

// Writing over half of a wide character blanks its other half.
void splitWide(Screen& s, int row, int first, int last) {
    auto blank = [](Cell& cell) { cell = Cell{U' ', cell.fg, cell.bg}; };
    // A tail at `first` has its letter one cell to the left, outside the range; a tail just past
    // `last` is about to lose its letter. Callers must ask before they overwrite the range, while
    // the old tails can still be seen.
    if (first > 1 && s.at(row, first).ch == wideTail) blank(s.at(row, first - 1));
    if (last < screenColumns && s.at(row, last + 1).ch == wideTail) blank(s.at(row, last + 1));
}

void putChar(Screen& s, char32_t c) {
    if (s.column > screenColumns) newLine(s);
    splitWide(s, s.row, s.column, s.column);
    s.at(s.row, s.column) =
        Cell{c, static_cast<std::uint8_t>(s.fg), static_cast<std::uint8_t>(s.bg)};
    ++s.column;
}

void finish(Screen& s, Ending ending) {
    switch (ending) {
        case Ending::stay:
            break;
        case Ending::newline:
            newLine(s);
            break;
        case Ending::zone:
            if (s.column >= lastZoneStart) {
                newLine(s);
            } else {
                // Integer division finds the zone: column 20 gives (19 / 14 + 1) * 14 + 1 = 29.
                // Column 15, itself a zone start, gives 29 too, so at least one blank is written.
                int next = ((s.column - 1) / zoneWidth + 1) * zoneWidth + 1;
                while (s.column < next) putChar(s, ' ');
            }
            break;
    }
}

}  // namespace

void clearScreen(Screen& s) {
    Cell blank{' ', static_cast<std::uint8_t>(s.fg), static_cast<std::uint8_t>(s.bg)};
    // One row, then copies of it: every page of a long list starts here.
    std::fill(s.cells.begin(), s.cells.begin() + screenColumns, blank);
    for (int r = 1; r < screenRows; ++r)
        std::memcpy(&s.cells[static_cast<std::size_t>(r * screenColumns)], s.cells.data(),
                    sizeof(Cell) * screenColumns);
    s.row = 1;
    s.column = 1;
}

void locate(Screen& s, int row, int column) {
    // Clamping to 80 also means that placing the cursor drops a waiting wrap.
    s.row = std::clamp(row, 1, screenRows);
    s.column = std::clamp(column, 1, screenColumns);
}

void setColor(Screen& s, int foreground) {
    s.fg = std::clamp(foreground, 0, 31);
}

void setColor(Screen& s, int foreground, int background) {
    setColor(s, foreground);
    s.bg = std::clamp(background, 0, 7);
}

int cursorRow(const Screen& s) {
    return s.row;
}
int cursorColumn(const Screen& s) {
    return s.column;
}

void printText(Screen& s, std::string_view text, Ending ending) {
    Cell cell{' ', static_cast<std::uint8_t>(s.fg), static_cast<std::uint8_t>(s.bg)};
    while (!text.empty()) {  // a row's worth at a time: the load draws the clock once per line
        if (s.column > screenColumns) newLine(s);
        // The wrap above leaves the column at 80 or less, so room is at least 1 and the loop
        // always advances; from column 75 it is 6.
        std::size_t room = static_cast<std::size_t>(screenColumns + 1 - s.column);
        std::size_t n = std::min(room, text.size());
        splitWide(s, s.row, s.column, s.column + static_cast<int>(n) - 1);
        Cell* out = &s.at(s.row, s.column);
        for (std::size_t i = 0; i < n; ++i) {
            cell.ch = cp437Glyph(static_cast<std::uint8_t>(text[i]));
            out[i] = cell;
        }
        s.column += static_cast<int>(n);
        text.remove_prefix(n);
    }
    finish(s, ending);
}

void printUtf8(Screen& s, std::string_view text, Ending ending) {
    Cell* letter = nullptr;  // the cell of the last letter written, which marks join
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = nextPoint(text, i);
        int width = pointWidth(c);
        if (width == 0) {
            if (letter && isMark(c)) {
                auto free = std::find(letter->marks.begin(), letter->marks.end(), U'\0');
                if (free != letter->marks.end()) *free = c;
            }
            continue;
        }
        // The blank fills column 80 and leaves a wrap waiting, so the character and its tail land
        // together on the next row.
        if (width == 2 && s.column == screenColumns) putChar(s, U' ');  // one column left
        putChar(s, c);
        // Taken after putChar, which may have wrapped or scrolled; the cursor now stands one past
        // the letter.
        letter = &s.at(s.row, s.column - 1);
        // The letter's own putChar has blanked any old tail here, so this write does not blank the
        // letter.
        if (width == 2) putChar(s, wideTail);
    }
    finish(s, ending);
}

void printNumber(Screen& s, double value, Ending ending) {
    printText(s, numberText(value), ending);
}

void printUsing(Screen& s, std::string_view picture, double value, Ending ending) {
    printText(s, usingText(picture, value), ending);
}

void spaces(Screen& s, int count) {
    for (int i = 0; i < count; ++i) putChar(s, ' ');
}

std::string rowText(const Screen& s, int row) {
    std::string out(screenColumns, ' ');
    for (int c = 1; c <= screenColumns; ++c) {
        char32_t ch = s.at(row, c).ch;
        int byte = cp437Byte(ch);
        for (int b = 0; b < 32 && byte < 0; ++b)  // the glyphs of the control bytes
            if (cp437Glyph(static_cast<std::uint8_t>(b)) == ch) byte = b;
        // Tested apart, since 0x7F lies outside the 32 control bytes searched above.
        if (ch == cp437Glyph(0x7F)) byte = 0x7F;
        out[static_cast<std::size_t>(c - 1)] = byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

std::string rowUtf8(const Screen& s, int row) {
    std::string out;
    for (int c = 1; c <= screenColumns; ++c) {
        const Cell& cell = s.at(row, c);
        if (cell.ch != wideTail) appendUtf8(out, cell.ch);
        for (std::size_t m = 0; m < cellMarks && cell.marks[m]; ++m) appendUtf8(out, cell.marks[m]);
    }
    return out;
}

}  // namespace kintaly::console
