#pragma once
// String helpers with the classic 1-based meaning the screens and the loader are written in.
#include <string>
#include <string_view>

namespace kintaly::text {

// 1-based position of pattern in text from start, 0 when absent. An empty pattern is found at
// start in a non-empty text and never in an empty one.
int positionOf(std::string_view text, std::string_view pattern, int start = 1);

// Upper-cases a-z only; every other byte stays.
std::string upperCase(std::string_view text);

// Unaccented capitals, for comparing names as a reader does: a-z and the code page's accented
// letters become their plain capital (é, É and e all become E); every other byte stays.
std::string foldedText(std::string_view text);
// One character as foldedText folds it.
char foldedChar(char c);

// The last count characters, or the whole text when it is shorter.
std::string_view rightPart(std::string_view text, std::size_t count);

// Characters from 1-based start, count of them; a count past the end takes the rest.
std::string_view subText(std::string_view text, std::size_t start,
                         std::size_t count = std::string_view::npos);

// Removes leading and trailing blanks (code 32).
inline std::string_view trimBlanks(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.substr(b, e - b);
}
// Removes leading and trailing blanks and tabs.
std::string_view trimBlanksAndTabs(std::string_view text);

// Control characters, which a terminal acts on rather than shows: C0 (0-31), DEL and C1
// (U+0080-U+009F, in UTF-8 the bytes C2 80-C2 9F).
// Each one in a UTF-8 text written as \xNN or \u00NN, for a message that quotes outside input.
std::string escapedControls(std::string_view utf8);
// Each one written as \u00NN, but the bytes of `kept`, for JSON text (its own line ends kept).
std::string unicodeEscapedControls(std::string_view utf8, std::string_view kept);
// Whether a UTF-8 text holds one.
bool hasControls(std::string_view utf8);
// Each one replaced by U+FFFD, but the bytes of `kept` (for data that keeps its own line ends).
std::string replacedControls(std::string_view utf8, std::string_view kept = {});

}  // namespace kintaly::text
