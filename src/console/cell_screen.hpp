#pragma once
// The 80 x 25 text screen as plain cells, and the print operations that draw on it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kintaly::console {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;

// One character of code page 437 and its colour: foreground 0-31 (16 and up blink), background 0-7.
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const Cell&) const = default;
};

struct Screen {
    std::array<Cell, screenRows * screenColumns> cells{};
    int row = 1;     // 1-based
    int column = 1;  // 1-based; 81 means a wrap waits for the next character
    int fg = 7;
    int bg = 0;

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
void printText(Screen& screen, std::string_view text, Ending ending = Ending::newline);
void printNumber(Screen& screen, double value, Ending ending = Ending::newline);
void printUsing(Screen& screen, std::string_view picture, double value,
                Ending ending = Ending::newline);
void spaces(Screen& screen, int count);

// The text of one screen row (80 bytes of code page 437), for tests and the print front end.
std::string rowText(const Screen& s, int row);

}  // namespace kintaly::console
