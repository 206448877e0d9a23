/*
 * Guesses the character set of a file from its first bytes. Evidence is weighed from surest to
 * weakest: a byte order mark, a zero byte beside the first character, the set the header declares,
 * then whether the bytes read as UTF-8. Code page 437 is the answer when nothing else fits. The
 * search for high bytes also serves as a quick test for text that is plain ASCII.
 */
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "text/charset.hpp"
#include "text/text_ops.hpp"
#include "text/text_width.hpp"

namespace kintaly::text {

namespace {

// Valid UTF-8 throughout, by the one decoder; a sequence cut off by the end of the text (the
// head ends where it ends) counts as valid.
bool validUtf8(std::string_view text) {
    // Looks back over at most three bytes for the lead byte of the last character and drops an
    // unfinished one. A text ending in E2 82 loses both bytes, as E2 announces three; one ending
    // in C3 A9 stays whole.
    std::size_t n = text.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        auto c = static_cast<unsigned char>(text[n - back]);
        if ((c >> 6) == 2) continue;  // a continuation byte
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
        if (len > back && c <= 0xF4) text.remove_suffix(back);
        break;
    }
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        // A genuine U+FFFD in the text takes three bytes, so only one that advanced a single byte
        // marks a bad sequence.
        if (nextPoint(text, i) == 0xFFFD && i - start == 1) return false;
    }
    return true;
}

// The set the header's "1 CHAR" line names, if it names one this program knows.
std::optional<Charset> declared(std::string_view head) {
    // Without an "@ INDI" the search gives npos, and substr then takes the whole head as header.
    std::size_t end = head.find("@ INDI");
    std::string_view header = head.substr(0, end);
    std::size_t at = header.find("1 CHAR");
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t stop = header.find_first_of("\r\n", at);
    std::string value = upperCase(trimBlanks(header.substr(
        at + 6, stop == std::string_view::npos ? std::string_view::npos : stop - at - 6)));
    struct Name {
        std::string_view name;
        Charset charset;
    } names[] = {{"UTF-8", Charset::utf8},          {"UTF8", Charset::utf8},
                 {"UNICODE", Charset::utf8},        {"ANSEL", Charset::ansel},
                 {"ASCII", Charset::ascii},         {"ANSI", Charset::windows1252},
                 {"WINDOWS", Charset::windows1252}, {"IBMPC", Charset::cp437},
                 {"IBM-PC", Charset::cp437},        {"IBM PC", Charset::cp437}};
    for (const Name& n : names)
        if (value == n.name) return n.charset;
    return std::nullopt;
}

}  // namespace

CharsetGuess detectCharset(std::string_view head) {
    auto starts = [&](std::string_view mark) { return head.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) return {Charset::utf8, 3};
    if (starts("\xFF\xFE")) return {Charset::utf16le, 2};
    if (starts("\xFE\xFF")) return {Charset::utf16be, 2};
    // No mark, but an ASCII first character still shows the byte order: "0" is 30 00 in
    // little-endian and 00 30 in big-endian.
    if (head.size() >= 2 && head[0] != 0 && head[1] == 0) return {Charset::utf16le, 0};
    if (head.size() >= 2 && head[0] == 0 && head[1] != 0) return {Charset::utf16be, 0};
    if (std::optional<Charset> named = declared(head)) return {*named, 0};
    // Pure ASCII is valid UTF-8 too, so high bytes are required before it counts as evidence.
    if (holdsHighBytes(head) && validUtf8(head)) return {Charset::utf8, 0};
    return {Charset::cp437, 0};
}

std::string_view charsetName(Charset charset) {
    switch (charset) {
        case Charset::cp437:
            return "code page 437";
        case Charset::ascii:
            return "ASCII";
        case Charset::utf8:
            return "UTF-8";
        case Charset::utf16le:
            return "UTF-16 little-endian";
        case Charset::utf16be:
            return "UTF-16 big-endian";
        case Charset::ansel:
            return "ANSEL";
        case Charset::windows1252:
            return "Windows-1252";
    }
    return "?";
}

bool holdsHighBytes(std::string_view line) {
    const char* p = line.data();
    std::size_t n = line.size(), i = 0;
    // Tests the top bit of eight bytes at once; memcpy allows any alignment, and the byte order of
    // the word does not matter.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) return true;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return true;
    return false;
}

}  // namespace kintaly::text
