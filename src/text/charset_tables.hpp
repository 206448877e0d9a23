#pragma once
// Tables for showing letters the code page lacks: a letter with a mark and its plain letter,
// and a letter followed by a combining mark and the single letter they make.
#include <cstddef>

namespace kintaly::text {

struct LetterBase {
    char32_t letter;
    char base;
};
struct Composition {
    char32_t base;
    char32_t mark;
    char32_t letter;
};

// Both sorted, for binary search.
extern const LetterBase letterBases[];
extern const std::size_t letterBaseCount;
extern const Composition compositions[];
extern const std::size_t compositionCount;

}  // namespace kintaly::text
