#pragma once
// One GEDCOM line as the structured reading sees it: optional leading blanks or tabs, a level
// number, a blank, an optional @xref@, the tag and an optional value.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kintaly::loader {

// A tag of at most four characters as one number, so a line's tag is compared with one
// instruction; a longer tag has none of these numbers.
constexpr std::uint32_t tagWord(std::string_view tag) {
    if (tag.size() > 4) return UINT32_MAX;
    std::uint32_t w = 0;
    for (std::size_t i = 0; i < tag.size(); ++i)
        w |= static_cast<std::uint32_t>(static_cast<unsigned char>(tag[i])) << (8 * i);
    return w;
}

struct GedcomLine {
    int level = 0;
    std::string_view xref;  // without its @ signs; empty when the line has none
    std::string_view tag;
    std::string_view value;  // without leading and trailing blanks
    std::uint32_t word = 0;  // tagWord(tag)
};

// False for a line without a level number, which the structured reading skips. Inline: the
// load calls it for every line.
inline bool parseGedcomLine(std::string_view text, GedcomLine& line) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const char* p = text.data();
    const char* end = p + text.size();
    auto digit = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
    int level;
    if (end - p >= 3 && digit(p[0]) && p[1] == ' ' && !isBlank(p[2])) {  // "1 NAME": most lines
        level = p[0] - '0';
        p += 2;
    } else {
        while (p < end && isBlank(*p)) ++p;
        if (p == end || !digit(*p)) return false;
        level = *p++ - '0';
        for (; p < end && digit(*p); ++p)
            if (level < 1000) level = level * 10 + (*p - '0');
        if (p == end || !isBlank(*p)) return false;  // "12ab" is no level number
        do ++p;
        while (p < end && isBlank(*p));
    }
    line.level = level;
    line.xref = {};
    if (p < end && *p == '@') {
        const void* close = std::memchr(p + 1, '@', static_cast<std::size_t>(end - p - 1));
        if (!close) return false;
        const char* c = static_cast<const char*>(close);
        line.xref = std::string_view(p + 1, static_cast<std::size_t>(c - p - 1));
        p = c + 1;
        while (p < end && isBlank(*p)) ++p;
    }
    // The tag, and its first four characters as tagWord packs them.
    const char* tagStart = p;
    std::uint32_t word = 0;
    if (end - p >= 8) {
        // Eight bytes at once: the first blank or tab among them ends the tag.
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        auto zeroBytes = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
        std::uint64_t blanks = zeroBytes(w ^ (ones * ' ')) | zeroBytes(w ^ (ones * '\t'));
        if (blanks != 0) {
            auto length = static_cast<unsigned>(__builtin_ctzll(blanks)) / 8;
            if (length <= 4) word = static_cast<std::uint32_t>(w & ((1ULL << (8 * length)) - 1));
            p += length;
        } else {
            p += 8;
            while (p < end && !isBlank(*p)) ++p;
        }
    } else {
        for (unsigned shift = 0; p < end && !isBlank(*p); ++p, shift += 8)
            if (shift < 32)
                word |= static_cast<std::uint32_t>(static_cast<unsigned char>(*p)) << shift;
    }
    auto tagLength = static_cast<std::size_t>(p - tagStart);
    line.tag = std::string_view(tagStart, tagLength);
    line.word = tagLength <= 4 ? word : UINT32_MAX;
    if (p < end && *p == ' ') ++p;  // the one blank after the tag, then any more
    while (p < end && isBlank(*p)) ++p;
    while (end > p && isBlank(end[-1])) --end;
    line.value = std::string_view(p, static_cast<std::size_t>(end - p));
    return true;
}

// A level-0 INDI line: the start of a person's record.
bool opensPersonRecord(std::string_view text);
// The cross-reference a pointer value names (@F1@ gives F1); empty when the value is none.
std::string_view pointerTarget(std::string_view value);

}  // namespace kintaly::loader
