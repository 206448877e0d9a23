// Values as the structured reading keeps them: UTF-8 in normal form C, whatever the file's set.
#include <utf8proc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Maps one code point to one code point, so a letter whose full capital form is several letters is
// not expanded.
std::string capitalLetters(std::string_view utf8) {
    if (isAscii(utf8)) {
        std::string out(utf8);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return out;
    }
    std::vector<char32_t> points;
    bool valid = true, mayChange = false;
    decodeUtf8(utf8, points, valid, mayChange);
    if (!valid) return std::string(utf8);  // not UTF-8: its bytes are left alone
    std::string out;
    for (char32_t p : points)
        appendUtf8(out, static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(p))));
    return out;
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

// This and foldedKey call each other, but on opposite conditions: here for text beyond ASCII,
// there for ASCII. Changing one test without the other could make them recurse without end.
void appendFoldedKey(std::string& out, std::string_view utf8) {
    if (isAscii(utf8)) {
        for (char c : utf8) out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return;
    }
    out += foldedKey(utf8);
}

// A key for comparing without case or marks: Müller and MULLER both give muller.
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
        out.assign(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(n));
    } else {
        // For text that is not UTF-8 the ASCII letters are still folded, and the other bytes stay
        // as they are.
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
