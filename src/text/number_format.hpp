#pragma once
// Numbers as the screens print them: plain single-precision printing and the numeric templates.
#include <string>
#include <string_view>

namespace kintaly::text {

// Plain printing of a single-precision value: sign or blank, at most 7 significant digits,
// one trailing blank (" 12 ", "-.5 ", " 1.677722E+07 ").
std::string numberText(double value);

// A count as plain printing spaces it, but every digit written (" 10000203 ", never
// " 1.00002E+07 ").
std::string countText(long long count);

// The value through a template such as "####", "  ##%", "###.#" or "[###]"; a number wider than
// its digit positions is written whole behind a "%".
std::string usingText(std::string_view picture, double value);

// A count in a table cell of `digits` positions followed by a gap, `room` columns in all before
// the next cell: right-aligned when it fits its positions, else written whole from the cell's
// start while it fits the room, else in thousands ("1234k") or millions ("12M"). No "%", so the
// next cell keeps a blank before it.
std::string cellText(double count, std::size_t digits, std::size_t room);

// numerator / denominator with `decimals` decimals, rounded half away from zero from the whole
// numbers themselves, never from a binary fraction: 173/4 is "43.3", 519/20 "26.0". "0" for a
// denominator of 0.
std::string roundedText(long long numerator, long long denominator, int decimals = 1);

// The numeric value of a text: blanks, tabs, CR and LF skipped anywhere; sign; digits with one
// point; exponent E or D; &H hexadecimal and &O octal. No number gives 0. Saturates at the
// single-precision range, so a huge value stays finite.
double numericValue(std::string_view text);

}  // namespace kintaly::text
