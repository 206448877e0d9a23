/*
 * Byte-wise string helpers that turn 1-based positions into 0-based offsets. Those that only cut
 * return views into the caller's storage, so that must outlive the result; case changing and
 * folding return new strings of the same length.
 */
#include "text/text_ops.hpp"

namespace kintaly::text {

int positionOf(std::string_view text, std::string_view pattern, int start) {
    if (text.empty() || start < 1 || static_cast<std::size_t>(start) > text.size()) return 0;
    // With "banana", "an" and start 3 the search begins at offset 2, finds offset 3 and gives 4.
    std::size_t at = text.find(pattern, static_cast<std::size_t>(start - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view rightPart(std::string_view text, std::size_t count) {
    // Testing the count first keeps the unsigned subtraction from wrapping.
    return count >= text.size() ? text : text.substr(text.size() - count);
}

std::string_view subText(std::string_view text, std::size_t start, std::size_t count) {
    if (start < 1 || start > text.size()) return {};
    return text.substr(start - 1, count);
}

std::string_view trimBlanks(std::string_view text) {
    // The two ends cannot cross, so a text of blanks alone gives an empty view.
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.substr(b, e - b);
}

namespace {

// Code page 437's letters with marks, from 0x80 on, by their plain capitals; 0 keeps the byte.
constexpr char accentedBases[] = "CUEAAAACEEEIIIAAE\x92\x92OOOUUYOU\0\0\0\0\0AIOUNN";

}  // namespace

char foldedChar(char c) {
    // Where char is signed, bytes from 0x80 on would compare as negative.
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 'a' + 'A');
    if (b >= 0x80 && b - 0x80u < sizeof accentedBases - 1 && accentedBases[b - 0x80])
        return accentedBases[b - 0x80];
    return c;
}

std::string foldedText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = foldedChar(c);
    return out;
}

}  // namespace kintaly::text
