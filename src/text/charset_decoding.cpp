// Decoding the 8-bit sets, UTF-8 and UTF-16 into code points (iconv, ANSEL by table, UTF-8 by
// text::nextPoint, the one UTF-8 decoder).
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "text/charset.hpp"
#include "text/cp437.hpp"
#include "text/text_width.hpp"

namespace kintaly::text {

namespace {

constexpr char32_t replacement = 0xFFFD;

// iconv from one set to UTF-32LE, opened once.
iconv_t converter(const char* from) {
    // The byte order is named in the target set because plain "UTF-32" may put a byte-order mark
    // in front of the output, which would be taken for a character.
    iconv_t cd = iconv_open("UTF-32LE", from);
    return cd;
}

// Decodes text with cd into code points; an invalid byte becomes the replacement character.
void decodeWith(iconv_t cd, std::string_view text, std::vector<char32_t>& out) {
    // The buffer holds 4096 code points, so longer text takes several rounds. As an example, a,
    // 0x81, b in CP1252 gives a, U+FFFD, b, since 0x81 is not assigned there.
    out.clear();
    char units[16 << 10];  // converted a piece at a time: a line may be megabytes long
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* o = units;
        std::size_t oLeft = sizeof units;
        std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // errno is saved at once, before push_back can allocate memory and change it.
        int failure = r == static_cast<std::size_t>(-1) ? errno : 0;
        std::size_t produced = (sizeof units - oLeft) / 4;
        for (std::size_t k = 0; k < produced; ++k) {
            std::uint32_t u;
            std::memcpy(&u, units + 4 * k, 4);
            out.push_back(static_cast<char32_t>(u));
        }
        if (failure == 0) break;
        // The buffer was full: iconv has already moved in and inLeft past what it converted, so
        // the next round goes on from there.
        if (failure == E2BIG) continue;
        // Puts the converter back in its initial state, so that the failure does not affect the
        // bytes after it or the next text.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        out.push_back(replacement);
        if (failure == EINVAL) break;  // cut off at the end of the line
        // Steps over the one bad byte; without this iconv would stop at it again for ever.
        ++in;
        --inLeft;
    }
}

struct Decoders {
    iconv_t windows1252 = converter("CP1252");
};

// Opened at the first Windows-1252 text and kept for later lines, as opening a converter for each
// line would be slow.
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
    // A byte that is not in the table, such as 0xAF, becomes U+FFFD. Callers handle bytes below
    // 0x80 themselves.
    for (auto [byte, cp] : table)
        if (byte == b) return cp;
    return replacement;
}

// Gives 0 for a byte that is no mark. The table has 32 entries, one for each byte from 0xE0 to
// 0xFF, so the index stays within it; the zeros in the last row send 0xFC, 0xFD and 0xFF on to
// anselSpacing, which gives U+FFFD.
char32_t anselMark(unsigned char b) {
    static constexpr char32_t marks[] = {
        0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0-E7
        0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8-EF
        0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0-F7
        0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313, 0,       // F8-FF
    };
    return b >= 0xE0 ? marks[b - 0xE0] : 0;
}

// Holds marks back until their letter has been written: the bytes E2 65 become U+0065 U+0301, an e
// and then its acute accent. Several marks on one letter keep their order.
void decodeAnsel(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    static thread_local std::vector<char32_t> pendingMarks;  // kept: called once per line
    // A line that ended in marks would otherwise hand them to the first letter of the next line.
    pendingMarks.clear();
    for (char ch : text) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (char32_t mark = anselMark(b)) {
            pendingMarks.push_back(mark);
            continue;
        }
        out.push_back(b < 0x80 ? b : anselSpacing(b));
        out.insert(out.end(), pendingMarks.begin(),
                   pendingMarks.end());  // Unicode puts marks after
        pendingMarks.clear();
    }
}

}  // namespace

void decodeToPoints(Charset charset, std::string_view text, std::vector<char32_t>& points) {
    switch (charset) {
        case Charset::cp437:
            points.clear();
            for (char c : text) points.push_back(cp437Glyph(static_cast<std::uint8_t>(c)));
            return;
        case Charset::ascii:
            points.clear();
            for (char c : text) {
                auto b = static_cast<unsigned char>(c);
                points.push_back(b < 0x80 ? b : replacement);
            }
            return;
        case Charset::ansel:
            decodeAnsel(text, points);
            return;
        case Charset::windows1252:
            decodeWith(decoders().windows1252, text, points);
            return;
        case Charset::utf8:
        case Charset::utf16le:  // UTF-16 reaches lines already turned into UTF-8
        case Charset::utf16be:
            points.clear();
            // nextPoint moves i past what it read, which is why the loop has no step of its own.
            for (std::size_t i = 0; i < text.size();) points.push_back(nextPoint(text, i));
            return;
    }
}

// Code page 437 needs no conversion and ASCII only a replacement of its high bytes, so both skip
// the code points. The other sets go through a vector kept per thread, which saves an allocation
// for each line.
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
        default:
            decodeToPoints(charset, line, points);
            break;
    }
    appendCp437(points, out);
}

// With the byte order named, iconv does not look for a byte-order mark; one left in the input
// would be converted like any other character.
Utf16Decoder::Utf16Decoder(bool bigEndian)
    : handle_(iconv_open("UTF-8", bigEndian ? "UTF-16BE" : "UTF-16LE")) {}

Utf16Decoder::~Utf16Decoder() {
    iconv_close(static_cast<iconv_t>(handle_));
}

// Given A, B and half a unit, 5 bytes in all, it appends "AB" and returns 4; the caller passes the
// fifth byte again in front of the next chunk. A high surrogate at the end of a chunk waits for
// its partner in the same way.
std::size_t Utf16Decoder::decode(const char* in, std::size_t size, std::vector<char>& out) {
    iconv_t cd = static_cast<iconv_t>(handle_);
    char* src = const_cast<char*>(in);
    std::size_t left = size;
    std::size_t start = out.size();
    out.resize(start + size * 2 + 8);  // UTF-8 of UTF-16 (or U+FFFD for a unit) is at most 1.5 times as long
    // Taken after the resize, which may move the vector's storage.
    char* dst = out.data() + start;
    std::size_t room = out.size() - start;
    while (left >= 2) {
        std::size_t r = iconv(cd, &src, &left, &dst, &room);
        // EINVAL is a character cut off at the end, to be finished by the next call. What passes
        // this line is a bad unit, at which iconv has left src.
        if (r != static_cast<std::size_t>(-1) || errno == EINVAL || errno == E2BIG) break;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // an unpaired surrogate: U+FFFD
        if (room < 3) break;
        for (char c : {'\xef', '\xbf', '\xbd'}) *dst++ = c;
        room -= 3;
        // Skips only the bad unit, so D800 0041 gives U+FFFD and then A.
        src += 2;
        left -= 2;
    }
    // Cuts off the unused part of the generous resize, leaving what out held before and the new
    // text.
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return size - left;
}

}  // namespace kintaly::text
