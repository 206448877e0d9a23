#include "console/cell_screen.hpp"

#include <algorithm>
#include <cstring>

#include "console/number_format.hpp"

namespace kintaly::console {

namespace {

constexpr int zoneWidth = 14;
constexpr int lastZoneStart = 71;

void scrollUp(Screen& s) {
    std::memmove(s.cells.data(), s.cells.data() + screenColumns,
                 sizeof(Cell) * screenColumns * (screenRows - 1));
    Cell blank{' ', static_cast<std::uint8_t>(s.fg), static_cast<std::uint8_t>(s.bg)};
    std::fill(s.cells.end() - screenColumns, s.cells.end(), blank);
}

void newLine(Screen& s) {
    s.column = 1;
    if (s.row == screenRows) {
        scrollUp(s);
    } else {
        ++s.row;
    }
}

void putChar(Screen& s, unsigned char c) {
    if (s.column > screenColumns) newLine(s);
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
        std::size_t room = static_cast<std::size_t>(screenColumns + 1 - s.column);
        std::size_t n = std::min(room, text.size());
        Cell* out = &s.at(s.row, s.column);
        for (std::size_t i = 0; i < n; ++i) {
            cell.ch = static_cast<std::uint8_t>(text[i]);
            out[i] = cell;
        }
        s.column += static_cast<int>(n);
        text.remove_prefix(n);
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
    for (int c = 1; c <= screenColumns; ++c)
        out[static_cast<std::size_t>(c - 1)] = static_cast<char>(s.at(row, c).ch);
    return out;
}

}  // namespace kintaly::console
