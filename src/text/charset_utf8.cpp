// Values as the structured reading keeps them: UTF-8 in normal form C, whatever the file's set.
#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "text/charset.hpp"
#include "text/cp437.hpp"
#include "text/text_width.hpp"

namespace kintaly::text {

// Tests the high bit of eight bytes at once. A text of 20 bytes is read as bytes 0-7 and 8-15,
// then as its last eight, 12-19, so four are seen twice and no byte loop is needed. An empty text
// counts as ASCII.
bool isAscii(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size(), i = 0;
    std::uint64_t w;
    for (; i + 8 <= n; i += 8) {
        // memcpy, since p + i need not be aligned for a 64-bit read.
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) return false;
    }
    if (i == n) return true;
    if (n >= 8) {  // the last eight bytes, some seen already
        std::memcpy(&w, p + n - 8, 8);
        return !(w & 0x8080808080808080ULL);
    }
    // Reached by texts shorter than eight bytes, which have no full word to read.
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

namespace {

constexpr char32_t replacement = 0xFFFD;

// Decodes UTF-8; an invalid or cut sequence gives one replacement character per byte it spoils.
// Tells whether the text was valid and whether a code point at or above U+0300 (where the
// combining marks and the letters that normal form C may change begin) was met.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out, bool& valid, bool& mayChange) {
    out.clear();
    valid = true;
    mayChange = false;
    std::size_t i = 0, n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t start = i;
        char32_t cp = nextPoint(text, i);
        // A U+FFFD that really stands in the text takes three bytes, so the length of one tells a
        // spoiled byte from it.
        if (cp == replacement && i - start == 1) {  // a byte that begins no character
            valid = false;
            out.push_back(replacement);
            continue;
        }
        if (cp >= 0x300) mayChange = true;
        out.push_back(cp);
    }
}

void encode(const std::vector<char32_t>& points, std::string& out) {
    out.clear();
    for (char32_t p : points) appendUtf8(out, p);
}

// Composes out in place (it holds valid UTF-8).
void compose(std::string& out) {
    // utf8proc allocates the result and the caller frees it. On a negative return out keeps its
    // uncomposed text, and free gets a pointer it can take, null included.
    utf8proc_uint8_t* composed = nullptr;
    utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(out.data()),
                     static_cast<utf8proc_ssize_t>(out.size()), &composed,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (n >= 0) out.assign(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(n));
    std::free(composed);
}

bool anyAtOrAbove(const std::vector<char32_t>& points, char32_t limit) {
    for (char32_t p : points)
        if (p >= limit) return true;
    return false;
}

}  // namespace

// The result views either raw or scratch, so both must outlive it, and the next call with the same
// scratch overwrites it. Text that needs no change comes back without a copy.
std::string_view utf8Value(Charset charset, std::string_view raw, std::string& scratch) {
    if (isAscii(raw)) return raw;
    // Kept between calls for its capacity; one per thread, so calls on different threads do not
    // share it.
    static thread_local std::vector<char32_t> points;
    bool valid = true, mayChange = true;
    switch (charset) {
        case Charset::utf8:
        case Charset::utf16le:  // UTF-16 reaches lines already turned into UTF-8
        case Charset::utf16be:
            decodeUtf8(raw, points, valid, mayChange);
            // Valid text wholly below U+0300 is already in normal form C: a single U+00E9 returns
            // here, while an e followed by U+0301 goes on to compose.
            if (valid && !mayChange) return raw;
            break;
        default:
            decodeToPoints(charset, raw, points);
            break;
    }
    encode(points, scratch);
    // The replacement character lies above this limit too, so a text with spoiled bytes also
    // passes through compose, by now as valid UTF-8.
    if (anyAtOrAbove(points, 0x300)) compose(scratch);
    return scratch;
}

// Ignores case but keeps marks: É equals é, not e. Composing makes a letter with a separate mark
// equal to the single letter. Text that utf8proc refuses comes back unchanged, so it still
// compares byte by byte.
std::string foldedCase(std::string_view utf8) {
    utf8proc_uint8_t* folded = nullptr;
    utf8proc_ssize_t n = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
        static_cast<utf8proc_ssize_t>(utf8.size()), &folded,
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
    std::string out =
        n >= 0 ? std::string(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(n))
               : std::string(utf8);
    std::free(folded);
    return out;
}

namespace {

// Letters that keep their own form when case is folded and marks removed, as the plain Latin a
// reader types for them ("lukasiewicz" finds Łukasiewicz), by code point. Capitals fold to these
// first; ß and ẞ fold to "ss" and ſ to "s" by the case folding itself.
struct PlainLetter {
    char32_t letter;
    std::string_view plain;
};
constexpr PlainLetter plainLetters[] = {
    {U'\u00E6', "ae"},  // æ
    {U'\u00F0', "d"},   // ð
    {U'\u00F8', "o"},   // ø
    {U'\u00FE', "th"},  // þ
    {U'\u0111', "d"},   // đ
    {U'\u0127', "h"},   // ħ
    {U'\u0131', "i"},   // ı
    {U'\u0133', "ij"},  // ĳ
    {U'\u0138', "k"},   // ĸ
    {U'\u0140', "l"},   // ŀ
    {U'\u0142', "l"},   // ł
    {U'\u014B', "n"},   // ŋ
    {U'\u0153', "oe"},  // œ
    {U'\u0167', "t"},   // ŧ
    {U'\u0180', "b"},   // ƀ
    {U'\u0192', "f"},   // ƒ
    {U'\u01E5', "g"},   // ǥ
    {U'\u0268', "i"},   // ɨ
};

// The folded text with those letters made plain, and an underscore (which some files write for
// a blank inside a name part: "Elizabeth_II") taken as a blank.
void appendPlain(std::string& out, std::string_view folded) {
    for (std::size_t i = 0; i < folded.size();) {
        auto byte = static_cast<unsigned char>(folded[i]);
        if (byte < 0x80) {
            out += byte == '_' ? ' ' : static_cast<char>(byte);
            ++i;
            continue;
        }
        std::size_t at = i;
        char32_t point = nextPoint(folded, i);
        auto plain = std::lower_bound(
            std::begin(plainLetters), std::end(plainLetters), point,
            [](const PlainLetter& p, char32_t c) { return p.letter < c; });
        if (plain != std::end(plainLetters) && plain->letter == point)
            out += plain->plain;
        else
            out.append(folded.substr(at, i - at));
    }
}

}  // namespace

void appendFoldedKey(std::string& out, std::string_view utf8) {
    if (isAscii(utf8)) {
        for (char c : utf8)
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c == '_' ? ' ' : c;
        return;
    }
    out += foldedKey(utf8);
}

std::string foldedKey(std::string_view utf8) {
    if (isAscii(utf8)) {
        std::string out;
        appendFoldedKey(out, utf8);
        return out;
    }
    utf8proc_uint8_t* folded = nullptr;
    utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                     static_cast<utf8proc_ssize_t>(utf8.size()), &folded,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE |
                                                    UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK));
    std::string out;
    if (n >= 0) {
        appendPlain(out, std::string_view(reinterpret_cast<const char*>(folded),
                                          static_cast<std::size_t>(n)));
    } else {
        out = utf8;
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::free(folded);
    return out;
}

// Like utf8Value, the result views its input or scratch, so it is good only while both stay
// unchanged.
std::string_view screenValue(std::string_view utf8, std::string& scratch) {
    if (isAscii(utf8)) return utf8;
    convertLine(Charset::utf8, utf8, scratch);
    return scratch;
}

}  // namespace kintaly::text
