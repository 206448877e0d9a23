#pragma once
// What the terminal backend writes besides the live screen: glyphs for locales that are not
// UTF-8, the last screen left in the terminal, and why a terminal cannot be used. Only the
// terminal backend includes this (it needs curses).
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include <string>

namespace kintaly::console {
struct Screen;
}

namespace kintaly::console::terminal {

// Text-mode colour numbers to curses colour numbers.
inline constexpr short cursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                          COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// What the terminal and the locale can show, found at start.
inline bool brightColours = false;  // 16 colours; otherwise bright foregrounds are bold
inline bool colours = false;
inline bool utf8 = true;  // the locale writes UTF-8; otherwise boxes use the terminal's line set

// A cell's character drawn with the terminal's line set (without UTF-8), 0 when it is no box
// glyph; and the character the locale can write for it.
chtype lineGlyph(char32_t ch);
char32_t shownGlyph(char32_t ch);
// The last screen, written to the normal terminal so it stays visible after the program.
void leaveLastScreen(const Screen& screen);
// Why this terminal cannot run the program, or empty when it can.
std::string terminalProblem();

}  // namespace kintaly::console::terminal
