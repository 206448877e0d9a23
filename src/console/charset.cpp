/*
 * Turns lines in several character sets into code page 437 bytes, and guesses a file's set from
 * its first bytes. convertLine decodes a line into code points, using iconv for Windows-1252 and
 * for UTF-8 that the hand-written decoder rejects. emit then joins combining marks to their
 * letters and maps each result through cp437Of, which ends in '?' where nothing fits. UTF-16 needs
 * a step before that: Utf16Decoder turns it into UTF-8 piece by piece, and convertLine treats the
 * lines as UTF-8. The working vectors are kept per thread, so what a line leaves in them must be
 * cleared before the next.
 */
#include "console/charset.hpp"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "console/charset_tables.hpp"
#include "console/cp437.hpp"
#include "console/text_ops.hpp"

namespace kintaly::console {

namespace {

constexpr char32_t replacement = 0xFFFD;

// These two ranges hold each mark anselMark can return, so emit recognises all of ANSEL's marks. A
// mark from another Unicode block is treated as a letter of its own.
bool isCombining(char32_t c) {
    return (c >= 0x300 && c < 0x370) || (c >= 0xFE20 && c < 0xFE30);
}

// Valid UTF-8 throughout; a sequence cut off by the end of the text counts as valid.
bool validUtf8(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
        // C0 and C1 could only begin an overlong form of an ASCII character, and a lead byte above
        // F4 would pass U+10FFFF.
        if (len == 0 || (len == 2 && c < 0xC2) || c > 0xF4) return false;
        for (std::size_t k = 1; k < len; ++k) {
            // The bytes before the cut have been checked by now: E2 82 at the end passes, E2 41
            // does not.
            if (i + k >= n) return true;
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        }
        i += len;
    }
    return true;
}

// The set the header's "1 CHAR" line names, if it names one this program knows.
std::optional<Charset> declared(std::string_view head) {
    // Only the part before the first individual is searched, so a note further down cannot pass
    // for the header line. When there is no individual, end is npos and the whole head is
    // searched.
    std::size_t end = head.find("@ INDI");
    std::string_view header = head.substr(0, end);
    std::size_t at = header.find("1 CHAR");
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t stop = header.find_first_of("\r\n", at);
    // With "1 CHAR ANSEL" at 10 and the line end at 22, this takes 22 - 10 - 6 = 6 characters, "
    // ANSEL", before trimming. A last line without an end runs to the end of the head.
    std::string value = upperCase(trimBlanks(header.substr(
        at + 6, stop == std::string_view::npos ? std::string_view::npos : stop - at - 6)));
    // UNICODE is read as UTF-8 here, because detectCharset has already tried the signs of UTF-16
    // before it asks for the declared name.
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
    // An unknown name gives the same answer as no name, so detectCharset goes on to judge by the
    // bytes.
    return std::nullopt;
}

// iconv from one set to UTF-32LE, opened once.
iconv_t converter(const char* from) {
    // Naming the byte order keeps iconv from putting a byte order mark before the text. decodeWith
    // copies the units straight into integers, so this order has to be the machine's own.
    iconv_t cd = iconv_open("UTF-32LE", from);
    return cd;
}

// Decodes text with cd into code points; an invalid byte becomes the replacement character.
void decodeWith(iconv_t cd, std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    // This holds 4096 code points. A longer line comes back as E2BIG and goes round the loop
    // again.
    char units[16 << 10];  // converted a piece at a time: a line may be megabytes long
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* o = units;
        std::size_t oLeft = sizeof units;
        std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // errno is taken at once, before push_back can allocate and change it.
        int failure = r == static_cast<std::size_t>(-1) ? errno : 0;
        // iconv also writes what it converted before a failure, so the units are stored before the
        // failure is looked at.
        std::size_t produced = (sizeof units - oLeft) / 4;
        for (std::size_t k = 0; k < produced; ++k) {
            std::uint32_t u;
            std::memcpy(&u, units + 4 * k, 4);
            out.push_back(static_cast<char32_t>(u));
        }
        if (failure == 0) break;
        if (failure == E2BIG) continue;
        // Puts the converter back in its initial state, so the bad byte does not affect what
        // follows or the next line.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        out.push_back(replacement);
        if (failure == EINVAL) break;  // cut off at the end of the line
        // Skips just one byte and tries again from the next: in UTF-8, 61 FF 62 gives a, U+FFFD,
        // b.
        ++in;
        --inLeft;
    }
}

struct Decoders {
    iconv_t utf8 = converter("UTF-8");
    iconv_t windows1252 = converter("CP1252");
};

// The converters are opened by the first line that needs iconv and then stay open. Text that is
// valid UTF-8 throughout never gets here.
Decoders& decoders() {
    static Decoders d;
    return d;
}

// ANSEL: spacing characters above 127, and the combining marks that precede their letter.
char32_t anselSpacing(unsigned char b) {
    static constexpr std::array<std::pair<unsigned char, char32_t>, 40> table = {{
        {0xA1, 0x0141}, {0xA2, 0x00D8}, {0xA3, 0x0110}, {0xA4, 0x00DE}, {0xA5, 0x00C6},
        {0xA6, 0x0152}, {0xA7, 0x02B9}, {0xA8, 0x00B7}, {0xA9, 0x266D}, {0xAA, 0x00AE},
        {0xAB, 0x00B1}, {0xAC, 0x01A0}, {0xAD, 0x01AF}, {0xAE, 0x02BC}, {0xB0, 0x02BB},
        {0xB1, 0x0142}, {0xB2, 0x00F8}, {0xB3, 0x0111}, {0xB4, 0x00FE}, {0xB5, 0x00E6},
        {0xB6, 0x0153}, {0xB7, 0x02BA}, {0xB8, 0x0131}, {0xB9, 0x00A3}, {0xBA, 0x00F0},
        {0xBC, 0x01A1}, {0xBD, 0x01B0}, {0xBE, 0x25A1}, {0xBF, 0x25A0}, {0xC0, 0x00B0},
        {0xC1, 0x2113}, {0xC2, 0x2117}, {0xC3, 0x00A9}, {0xC4, 0x266F}, {0xC5, 0x00BF},
        {0xC6, 0x00A1}, {0xC7, 0x00DF}, {0xC8, 0x20AC}, {0xCD, 0x0065}, {0xCF, 0x00DF},
    }};
    for (auto [byte, cp] : table)
        if (byte == b) return cp;
    // Reached by unassigned bytes, and also by those from E0 up for which anselMark has 0, such as
    // FC.
    return replacement;
}

char32_t anselMark(unsigned char b) {
    static constexpr char32_t marks[] = {
        0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0-E7
        0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8-EF
        0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0-F7
        0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313, 0,       // F8-FF
    };
    // 0 means "not a mark" and sends the byte on to anselSpacing. E8 is entry 8, U+0308.
    return b >= 0xE0 ? marks[b - 0xE0] : 0;
}

void decodeAnsel(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    static thread_local std::vector<char32_t> pendingMarks;  // kept: called once per line
    // Marks at the end of the previous line, with no letter after them, may still be here and
    // would land on this line's first letter.
    pendingMarks.clear();
    for (char ch : text) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (char32_t mark = anselMark(b)) {
            pendingMarks.push_back(mark);
            continue;
        }
        // The letter goes out before its marks: E8 75 becomes U+0075 U+0308, the order emit
        // expects. Several marks keep their order.
        out.push_back(b < 0x80 ? b : anselSpacing(b));
        out.insert(out.end(), pendingMarks.begin(),
                   pendingMarks.end());  // Unicode puts marks after
        pendingMarks.clear();
    }
}

// The letter that base and mark make together, or base alone when the table has no such pair,
// which drops the mark. The binary search needs compositions sorted by base and then by mark.
char32_t compose(char32_t base, char32_t mark) {
    const Composition* end = compositions + compositionCount;
    const Composition* it =
        std::lower_bound(compositions, end, Composition{base, mark, 0},
                         [](const Composition& a, const Composition& b) {
                             return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                         });
    return it != end && it->base == base && it->mark == mark ? it->letter : base;
}

// Code points to code page 437; a combining mark joins the letter before it.
void emit(const std::vector<char32_t>& points, std::string& out) {
    out.clear();
    // A letter is held back until the next one arrives, as marks may still follow it. Each mark
    // works on the result of the one before, so a letter can take several.
    char32_t pending = 0;
    bool havePending = false;
    for (char32_t c : points) {
        if (isCombining(c)) {
            // A mark with no letter before it on the line is dropped.
            if (havePending) pending = compose(pending, c);
            continue;
        }
        if (havePending) out += cp437Of(pending);
        pending = c;
        havePending = true;
    }
    if (havePending) out += cp437Of(pending);
}

}  // namespace

namespace {

// Tries an exact glyph in the upper half of the code page first, then the plain letter under an
// accented one, and last '?'. The order matters: é has a byte of its own, 0x82, and should not be
// flattened to e.
char lookUpCp437(char32_t c) {
    static const auto byCodePoint = [] {
        std::array<std::pair<char32_t, unsigned char>, 128> t{};
        for (int b = 0x80; b < 0x100; ++b)
            t[static_cast<std::size_t>(b - 0x80)] = {cp437Glyph(static_cast<std::uint8_t>(b)),
                                                     static_cast<unsigned char>(b)};
        // Pairs sort by code point first, and the search key carries byte 0, the lowest, so
        // lower_bound stops at the first entry for c.
        std::sort(t.begin(), t.end());
        return t;
    }();
    auto it = std::lower_bound(byCodePoint.begin(), byCodePoint.end(),
                               std::make_pair(c, static_cast<unsigned char>(0)));
    if (it != byCodePoint.end() && it->first == c) return static_cast<char>(it->second);
    const LetterBase* end = letterBases + letterBaseCount;
    const LetterBase* base = std::lower_bound(
        letterBases, end, c, [](const LetterBase& a, char32_t v) { return a.letter < v; });
    if (base != end && base->letter == c) return base->base;
    return '?';
}

// Valid UTF-8 decoded by hand, the usual case; false at the first invalid byte, which iconv's
// path then handles.
bool decodeValidUtf8(std::string_view text, std::vector<char32_t>& out) {
    // After a false return out may hold the start of the line; decodeWith clears it and decodes
    // the line again from its first byte.
    out.clear();
    std::size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) return false;
        // The mask keeps the lead byte's own bits: 1F for two bytes, 0F for three, 07 for four. C3
        // A9 starts as 3, and 3 << 6 | 29 (hex) gives U+00E9.
        char32_t cp = c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc >> 6) != 2) return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, such as C0 80 for 0, and surrogates, which are not characters in
        // UTF-8.
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
        out.push_back(cp);
        i += len;
    }
    return true;
}

}  // namespace

// Unlike cp437Of, this does not look for a glyph in the code page: é gives 'e', not byte 0x82.
// What has no plain letter gives '?'.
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
    // Filled once, at the first character beyond ASCII. Entries below 0x80 stay 0 and are not
    // read, since ASCII has returned above.
    static const auto latin = [] {  // the letters of European names, looked up directly
        std::array<char, 0x250> t{};
        for (char32_t k = 0x80; k < 0x250; ++k) t[k] = lookUpCp437(k);
        return t;
    }();
    return c < latin.size() ? latin[c] : lookUpCp437(c);
}

// Goes from the surest sign to the weakest: a byte order mark, zero bytes, the declared name, then
// the look of the bytes. The number returned with the set is the length of the mark, 0 when there
// is none.
CharsetGuess detectCharset(std::string_view head) {
    auto starts = [&](std::string_view mark) { return head.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) return {Charset::utf8, 3};
    if (starts("\xFF\xFE")) return {Charset::utf16le, 2};
    if (starts("\xFE\xFF")) return {Charset::utf16be, 2};
    // An ASCII character in UTF-16 has one zero byte: '0' is 30 00 in little-endian and 00 30 in
    // big-endian.
    if (head.size() >= 2 && head[0] != 0 && head[1] == 0) return {Charset::utf16le, 0};
    if (head.size() >= 2 && head[0] == 0 && head[1] != 0) return {Charset::utf16be, 0};
    if (std::optional<Charset> named = declared(head)) return {*named, 0};
    // Plain ASCII would pass as UTF-8 too, so high bytes are asked for; a head without them falls
    // through to code page 437.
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
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        // The mask picks the top bit of each of the eight bytes, so the machine's byte order makes
        // no difference. A line of 20 bytes takes two such steps and four single ones.
        if (w & 0x8080808080808080ULL) return true;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return true;
    return false;
}

// Replaces what out held, whichever set is given.
void convertLine(Charset charset, std::string_view line, std::string& out) {
    static thread_local std::vector<char32_t> points;
    switch (charset) {
        case Charset::cp437:
            out.assign(line);
            return;
        case Charset::ascii:
            out.assign(line);
            for (char& c : out)
                if (static_cast<unsigned char>(c) >= 0x80) c = '?';
            return;
        case Charset::ansel:
            decodeAnsel(line, points);
            break;
        case Charset::windows1252:
            decodeWith(decoders().windows1252, line, points);
            break;
        case Charset::utf8:
        case Charset::utf16le:  // UTF-16 reaches lines already turned into UTF-8
        case Charset::utf16be:
            // The fast decoder handles whole lines only; one bad byte sends the line through
            // iconv, which marks the bad places and keeps the rest.
            if (!decodeValidUtf8(line, points)) decodeWith(decoders().utf8, line, points);
            break;
    }
    emit(points, out);
}

Utf16Decoder::Utf16Decoder(bool bigEndian)
    : handle_(iconv_open("UTF-8", bigEndian ? "UTF-16BE" : "UTF-16LE")) {}

Utf16Decoder::~Utf16Decoder() {
    iconv_close(static_cast<iconv_t>(handle_));
}

// Appends the UTF-8 of in to out and returns how many bytes it used. The caller must put the
// unused ones in front of the next piece: of 5 bytes holding two letters and half a third, 4 are
// used.
std::size_t Utf16Decoder::decode(const char* in, std::size_t size, std::vector<char>& out) {
    iconv_t cd = static_cast<iconv_t>(handle_);
    char* src = const_cast<char*>(in);
    std::size_t left = size;
    std::size_t start = out.size();
    // The spare room also covers each '?' written below, and out is not resized inside the loop,
    // so dst stays valid.
    out.resize(start + size * 2 + 8);  // UTF-8 of UTF-16 is at most 1.5 times as long
    char* dst = out.data() + start;
    std::size_t room = out.size() - start;
    while (left >= 2) {
        std::size_t r = iconv(cd, &src, &left, &dst, &room);
        // EINVAL here is the first half of a surrogate pair at the end of the piece; it stays
        // unused until its other half comes.
        if (r != static_cast<std::size_t>(-1) || errno == EINVAL || errno == E2BIG) break;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // an unpaired surrogate
        *dst++ = '?';
        --room;
        src += 2;
        left -= 2;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return size - left;
}

// The result is for showing only: a letter reduced to its base or to '?' cannot be turned back by
// fileNameOf.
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
        if (b < 0x80) {
            name += c;
        } else {
            // One screen byte can become several: 82 is é and gives C3 A9.
            appendUtf8(name, cp437Glyph(b));
        }
    }
    return name;
}

}  // namespace kintaly::console
