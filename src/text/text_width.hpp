#pragma once
// How many screen columns UTF-8 text takes, and where to cut it so it fits.
#include <cstddef>
#include <string>
#include <string_view>

namespace kintaly::text {

// The code point at i, i moved past it; an invalid or cut sequence is U+FFFD for one byte.
char32_t nextPoint(std::string_view text, std::size_t& i);

// Columns a code point takes: 2 for East Asian wide and full-width characters; 0 for combining
// marks, zero-width and control characters (the screen drops them).
int pointWidth(char32_t codePoint);

int textWidth(std::string_view utf8);

// A combining mark (a Unicode mark category), drawn on the letter before it.
bool isMark(char32_t codePoint);

// A letter of any script (a Unicode letter category).
bool isLetter(char32_t codePoint);

// The longest start of the text that fits in `columns`: never inside a character nor between a
// letter and the marks after it.
std::string_view cutToWidth(std::string_view utf8, int columns);

// The text cut to `columns` and filled with blanks to exactly that width.
std::string fitToWidth(std::string_view utf8, int columns);

}  // namespace kintaly::text
