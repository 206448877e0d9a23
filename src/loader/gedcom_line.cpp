#include "loader/gedcom_line.hpp"

#include <cstring>

namespace kintaly::loader {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

bool parseGedcomLine(std::string_view text, GedcomLine& line) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p)) ++p;
    auto digit = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
    if (p == end || !digit(*p)) return false;
    int level = *p++ - '0';
    for (; p < end && digit(*p); ++p)
        if (level < 1000) level = level * 10 + (*p - '0');
    if (p == end || !isBlank(*p)) return false;  // "12ab" is no level number
    do ++p;
    while (p < end && isBlank(*p));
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
    while (p < end && isBlank(*p)) ++p;
    while (end > p && isBlank(end[-1])) --end;
    line.value = std::string_view(p, static_cast<std::size_t>(end - p));
    return true;
}

bool opensPersonRecord(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    if (i == n || text[i] != '0') return false;
    ++i;
    if (i == n || !isBlank(text[i])) return false;
    while (i < n && isBlank(text[i])) ++i;
    if (i < n && text[i] == '@') {
        ++i;
        while (i < n && text[i] != '@') ++i;
        if (i == n) return false;
        ++i;
        while (i < n && isBlank(text[i])) ++i;
    }
    return n - i >= 4 && text.compare(i, 4, "INDI") == 0 && (n - i == 4 || isBlank(text[i + 4]));
}

std::string_view pointerTarget(std::string_view value) {
    if (value.size() < 3 || value.front() != '@' || value.back() != '@') return {};
    std::string_view inner = value.substr(1, value.size() - 2);
    return inner.find('@') == std::string_view::npos ? inner : std::string_view{};
}

double recordNumber(std::string_view xref) {
    std::size_t i = 0;
    while (i < xref.size() && (xref[i] < '0' || xref[i] > '9')) ++i;
    double n = 0;
    for (; i < xref.size() && xref[i] >= '0' && xref[i] <= '9'; ++i) n = n * 10 + (xref[i] - '0');
    return n;
}

}  // namespace kintaly::loader
