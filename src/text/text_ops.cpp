#include "text/text_ops.hpp"

#include <cstdint>
#include <cstring>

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

std::string_view trimBlanksAndTabs(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return text.substr(b, e - b);
}

namespace {

// The length of the control character at text[i] (1 for C0 and DEL, 2 for C1), or 0.
std::size_t controlAt(std::string_view text, std::size_t i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7f) return 1;
    if (b == 0xc2 && i + 1 < text.size()) {
        auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9f) return 2;
    }
    return 0;
}

// Each control character written by `with(code point)`, the rest as it stands.
template <typename With>
std::string eachControl(std::string_view text, With with) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = controlAt(text, i);
        if (n == 0) {  // the run up to the next control, at once
            std::size_t end = i + 1;
            while (end < text.size() && controlAt(text, end) == 0) ++end;
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        unsigned point =
            n == 1 ? static_cast<unsigned char>(text[i]) : static_cast<unsigned char>(text[i + 1]);
        with(out, point);
        i += n;
    }
    return out;
}

void appendHex(std::string& out, unsigned point) {
    static constexpr char digits[] = "0123456789abcdef";
    out += digits[point >> 4];
    out += digits[point & 15];
}

// Whether any of the eight bytes of w is below 0x20, is DEL or is 0xc2 (a C1 control's first
// byte): the bytes that may begin a control, looked for eight at a time. Each test is exact
// about whether any byte matches (a borrow only follows a byte that matches).
bool mayBeginControl(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101u, high = 0x8080808080808080u;
    auto anyZero = [](std::uint64_t v) { return (v - ones) & ~v & high; };
    return (((w - ones * 0x20) & ~w & high) | anyZero(w ^ (ones * 0x7f)) |
            anyZero(w ^ (ones * 0xc2))) != 0;
}

// Whether any byte of a text may begin a control, every byte read in words of eight (some
// twice: the last word overlaps the one before it; a short text is read as two overlapping
// halves, or as its first, middle and last bytes).
bool mayHoldControl(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size();
    auto load = [p](std::size_t at, std::size_t bytes) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + at, bytes);  // of a fixed length: no call
        return w;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (mayBeginControl(load(i, 8))) return true;
        return mayBeginControl(load(n - 8, 8));
    }
    if (n >= 4) return mayBeginControl(load(0, 4) | load(n - 4, 4) << 32);
    if (n == 0) return false;
    auto byte = [p](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(p[at])}; };
    return mayBeginControl(0x2020202020000000u | byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16);
}

}  // namespace

bool hasControls(std::string_view utf8) {
    if (!mayHoldControl(utf8)) return false;  // most texts
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (controlAt(utf8, i) != 0) return true;
    return false;
}

std::string escapedControls(std::string_view utf8) {
    return eachControl(utf8, [](std::string& out, unsigned point) {
        out += point < 0x80 ? "\\x" : "\\u00";
        appendHex(out, point);
    });
}

std::string unicodeEscapedControls(std::string_view utf8, std::string_view kept) {
    return eachControl(utf8, [kept](std::string& out, unsigned point) {
        if (point < 0x80 && kept.find(static_cast<char>(point)) != std::string_view::npos) {
            out += static_cast<char>(point);
            return;
        }
        out += "\\u00";
        appendHex(out, point);
    });
}

std::string replacedControls(std::string_view utf8, std::string_view kept) {
    return eachControl(utf8, [kept](std::string& out, unsigned point) {
        if (point < 0x80 && kept.find(static_cast<char>(point)) != std::string_view::npos)
            out += static_cast<char>(point);
        else
            out += "\xef\xbf\xbd";  // U+FFFD
    });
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
