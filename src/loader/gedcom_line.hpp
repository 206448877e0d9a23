#pragma once
// One GEDCOM line as the structured reading sees it: optional leading blanks or tabs, a level
// number, a blank, an optional @xref@, the tag and an optional value.
#include <string_view>

namespace kintaly::loader {

struct GedcomLine {
    int level = 0;
    std::string_view xref;  // without its @ signs; empty when the line has none
    std::string_view tag;
    std::string_view value;  // without leading and trailing blanks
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
