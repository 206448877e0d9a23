#pragma once
// One GEDCOM line as the structured reading sees it: optional leading blanks or tabs, a level
// number, a blank, an optional @xref@, the tag and an optional value.
#include <cstdint>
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

// False for a line without a level number, which the structured reading skips.
bool parseGedcomLine(std::string_view text, GedcomLine& line);
// A level-0 INDI line: the start of a person's record.
bool opensPersonRecord(std::string_view text);
// The cross-reference a pointer value names (@F1@ gives F1); empty when the value is none.
std::string_view pointerTarget(std::string_view value);
// The number of the first run of digits in a cross-reference, 0 when it has none.
double recordNumber(std::string_view xref);

}  // namespace kintaly::loader
