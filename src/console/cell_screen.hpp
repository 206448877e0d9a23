#pragma once
// The 80 x 25 text screen as plain cells, and the print operations that draw on it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/hooks.hpp"

namespace kintaly::console {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;

// One character, the combining marks drawn on it and its colour: foreground 0-31 (16 and up
// blink), background 0-7. A wide character takes its cell and the next, which holds `wideTail`.
inline constexpr char32_t wideTail = 0x110000;
// Marks a cell keeps after its letter (a terminal cell holds the letter and four more); 0 ends
// them.
inline constexpr std::size_t cellMarks = 4;

struct Cell {
    char32_t ch = U' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    std::array<char32_t, cellMarks> marks{};
    bool operator==(const Cell&) const = default;
};

struct Screen {
    std::array<Cell, screenRows * screenColumns> cells{};
    int row = 1;     // 1-based
    int column = 1;  // 1-based; 81 means a wrap waits for the next character
    int fg = 7;
    int bg = 0;
    // Typed letters come back in UTF-8 as written (the default reading's screens); otherwise in
    // code page 437, a letter it lacks without its accent, as the first versions took them.
    bool typedUtf8 = false;
    // A line is being typed at a prompt (inputLine), rather than a single key awaited.
    bool typing = false;
    // Where its keys, clock and refresh come from.
    Hooks hooks = quietHooks();

    Cell& at(int r, int c) {
        return cells[static_cast<std::size_t>((r - 1) * screenColumns + c - 1)];
    }
    const Cell& at(int r, int c) const {
        return cells[static_cast<std::size_t>((r - 1) * screenColumns + c - 1)];
    }
};

enum class Ending { stay, newline, zone };

void clearScreen(Screen& screen);
void locate(Screen& screen, int row, int column);
void setColor(Screen& screen, int foreground);
void setColor(Screen& screen, int foreground, int background);
int cursorRow(const Screen& screen);
int cursorColumn(const Screen& screen);
// Text in code page 437, one cell a byte (the screens of the first versions and every label).
void printText(Screen& screen, std::string_view text, Ending ending = Ending::newline);
// Text in UTF-8 (the values of the file): a wide character takes two cells, one that would
// stand in the last column moves to the next row; a combining mark joins the cell of the letter
// before it (past the fourth, or with no letter before it in the text, it is dropped);
// zero-width and control characters take none and are dropped.
void printUtf8(Screen& screen, std::string_view text, Ending ending = Ending::newline);
void printNumber(Screen& screen, double value, Ending ending = Ending::newline);
void printUsing(Screen& screen, std::string_view picture, double value,
                Ending ending = Ending::newline);
void spaces(Screen& screen, int count);

// The text of one screen row: 80 bytes of code page 437 ("?" for a character it lacks, each
// half of a wide one included, marks left out), or the row in UTF-8 (a wide character once,
// each letter with its marks).
std::string rowText(const Screen& s, int row);
std::string rowUtf8(const Screen& s, int row);

}  // namespace kintaly::console
