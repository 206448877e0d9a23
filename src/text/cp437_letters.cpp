// Code points as code page 437 letters: the code page's own, letters with marks composed or
// shown without them, and file names between the system's UTF-8 and the screen.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "text/charset.hpp"
#include "text/charset_tables.hpp"
#include "text/cp437.hpp"

namespace kintaly::text {

namespace {

// U+0300 to U+036F and the half marks U+FE20 to U+FE2F.
bool isCombining(char32_t c) {
    return (c >= 0x300 && c < 0x370) || (c >= 0xFE20 && c < 0xFE30);
}

// Searches by base, then mark, the order the table must be sorted in. A pair it lacks gives the
// base alone, which drops the mark.
char32_t compose(char32_t base, char32_t mark) {
    const Composition* end = compositions + compositionCount;
    const Composition* it =
        std::lower_bound(compositions, end, Composition{base, mark, 0},
                         [](const Composition& a, const Composition& b) {
                             return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                         });
    return it != end && it->base == base && it->mark == mark ? it->letter : base;
}

// Tries the code page itself, then the plain letter of a marked one, then gives '?'. The order
// matters: a marked letter the code page has must keep its mark.
char lookUpCp437(char32_t c) {
    // The upper 128 glyphs sorted by code point, built on the first call. Bytes below 0x80 are
    // left out, so the glyphs of control codes are not found here.
    static const auto byCodePoint = [] {
        std::array<std::pair<char32_t, unsigned char>, 128> t{};
        for (int b = 0x80; b < 0x100; ++b)
            t[static_cast<std::size_t>(b - 0x80)] = {cp437Glyph(static_cast<std::uint8_t>(b)),
                                                     static_cast<unsigned char>(b)};
        std::sort(t.begin(), t.end());
        return t;
    }();
    // Paired with byte 0, the key sorts before the entry of the same code point, so the search
    // lands on that entry.
    auto it = std::lower_bound(byCodePoint.begin(), byCodePoint.end(),
                               std::make_pair(c, static_cast<unsigned char>(0)));
    if (it != byCodePoint.end() && it->first == c) return static_cast<char>(it->second);
    const LetterBase* end = letterBases + letterBaseCount;
    const LetterBase* base = std::lower_bound(
        letterBases, end, c, [](const LetterBase& a, char32_t v) { return a.letter < v; });
    if (base != end && base->letter == c) return base->base;
    return '?';
}

}  // namespace

// Code points to code page 437; a combining mark joins the letter before it.
void appendCp437(const std::vector<char32_t>& points, std::string& out) {
    // The old content is dropped, whatever the method's name suggests.
    out.clear();
    char32_t pending = 0;
    bool havePending = false;
    for (char32_t c : points) {
        if (isCombining(c)) {
            // The composed letter stays pending, so a second mark can join the result of the
            // first. A mark with no letter before it is skipped.
            if (havePending) pending = compose(pending, c);
            continue;
        }
        // A letter is written only once the next one shows that no more marks follow; the last is
        // written after the loop.
        if (havePending) out += cp437Of(pending);
        pending = c;
        havePending = true;
    }
    if (havePending) out += cp437Of(pending);
}

// Unlike cp437Of, gives the plain letter even where the code page has the marked one: U+00C9 is
// index 9 of latin1, an E.
char plainLetter(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    // Latin-1's letters, U+00C0 to U+00FF.
    static constexpr char latin1[] =
        "AAAAAAACEEEEIIIIDNOOOOO?OUUUUY?saaaaaaaceeeeiiiidnooooo?ouuuuy?y";
    if (c >= 0xC0 && c <= 0xFF) return latin1[c - 0xC0];
    const LetterBase* end = letterBases + letterBaseCount;
    const LetterBase* base = std::lower_bound(
        letterBases, end, c, [](const LetterBase& a, char32_t v) { return a.letter < v; });
    return base != end && base->letter == c ? base->base : '?';
}

char cp437Of(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    // Filled once from lookUpCp437. Entries below 0x80 stay zero and are not read, since ASCII has
    // returned by then.
    static const auto latin = [] {  // the letters of European names, looked up directly
        std::array<char, 0x250> t{};
        for (char32_t k = 0x80; k < 0x250; ++k) t[k] = lookUpCp437(k);
        return t;
    }();
    return c < latin.size() ? latin[c] : lookUpCp437(c);
}

std::string screenTextOf(std::string_view fileName) {
    if (!holdsHighBytes(fileName)) return std::string(fileName);
    std::string shown;
    convertLine(Charset::utf8, fileName, shown);
    return shown;
}

std::string fileNameOf(std::string_view screenText) {
    std::string name;
    for (char c : screenText) {
        auto b = static_cast<unsigned char>(c);
        // ASCII bytes are copied, since cp437Glyph would turn control codes into their pictures.
        if (b < 0x80) {
            name += c;
        } else {
            appendUtf8(name, cp437Glyph(b));
        }
    }
    return name;
}

}  // namespace kintaly::text
