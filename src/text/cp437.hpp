#pragma once
// Code page 437 glyphs as Unicode, so every byte of the screen shows as a character.
#include <cstdint>
#include <string>
#include <string_view>

namespace kintaly::text {

// The Unicode code point of a code page 437 byte; bytes 0-31 and 127 are their glyphs
// (smileys, arrows, the house), never control codes.
char32_t cp437Glyph(std::uint8_t byte);

// The code page 437 byte of a code point, or -1 when the code page has none.
int cp437Byte(char32_t codePoint);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

// A text of code page 437 in UTF-8, control characters as blanks (for data, not screens).
std::string utf8Text(std::string_view cp437);

}  // namespace kintaly::text
