/*
 * Pins down the text that numbers turn into, and the numbers that text turns into, as tables of
 * inputs with exact results. The formatters differ in what they do when a number is too wide:
 * numberText goes to an exponent, usingText marks it with a percent sign, cellText shortens it to
 * k or M, and countText keeps every digit.
 */
#include "text/number_format.hpp"

#include <gtest/gtest.h>

namespace kintaly::text {
namespace {

// The leading blank is the place of the sign, so -12 starts with the minus instead. Seven digits
// are kept: 1234567 prints plainly, while 16777216 has eight and becomes 1.677722E+07. Values
// beyond single precision, such as 1e60, stop at its largest number.
TEST(NumberText, PrintsLikePlainPrinting) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, " 0 "},
        {12, " 12 "},
        {-12, "-12 "},
        {.3, " .3 "},
        {-.5, "-.5 "},
        {2.6, " 2.6 "},
        {1234567, " 1234567 "},
        {16777216, " 1.677722E+07 "},
        {1e7, " 1E+07 "},
        {1.0 / 3, " .3333333 "},
        {55.5, " 55.5 "},
        {100, " 100 "},
        {.001, " .001 "},
        {1.0 / 300, " 3.333333E-03 "},
        {1e30, " 1E+30 "},
        {1e60, " 3.402823E+38 "},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// Each # holds one place, and the minus sign needs one too: -10 fills ### exactly, but -100 needs
// four and gets the % mark in front. Other characters are copied, so in "  %100%" the first % is
// the mark and the last comes from the picture. Halves round away from zero.
TEST(UsingText, FillsTemplates) {
    struct Case {
        const char* picture;
        double value;
        const char* text;
    } cases[] = {
        {"####", 57, "  57"},          {"####", 0, "   0"},       {"###", 1050, "%1050"},
        {"  ##%", 50, "  50%"},        {"  ##%", 100, "  %100%"}, {"  ##%", 66.666, "  67%"},
        {"###.#", 55.5, " 55.5"},      {"###.#", .7, "  0.7"},    {"###.#", 0, "  0.0"},
        {"###.#", 1050.25, "%1050.3"}, {"[###]", 2, "[  2]"},     {"[###]", 1234, "[%1234]"},
        {"###", 2.5, "  3"},           {"###", -2.5, " -3"},      {"###", 999, "999"},
        {"###", -10, "-10"},           {"###", -100, "%-100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(usingText(c.picture, c.value), c.text) << c.picture << " " << c.value;
}

// Blanks inside a number are skipped, so "1 9 0 0" is 1900, and reading stops at the first
// character that cannot continue it. Text with no number at the front gives 0.
TEST(NumericValue, ReadsNumbersLikeVal) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12@ INDI", 12},
        {"1 9 0 0", 1900},
        {"I12@", 0},
        {"", 0},
        {"  -5", -5},
        {"+7", 7},
        {"2.6", 2.6},
        {"1.2.3", 1.2},
        {"1E3", 1000},
        {"1d2", 100},
        {"1E", 1},
        {"&H1F", 31},
        {"&O17", 15},
        {"&HFFx", 255},
        {"\t\r\n42", 42},
        {"9/00", 9},
        {"880?", 880},
        {"1E30", 1e30},
        {"99999999999999999999", 1e20},
        {"1E400", 3.4028234663852886e38},
        {".5", .5},
        {"-", 0},
        {"1 JAN", 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << c.text;
}

// Table cells of the default reading: wide counts keep the blank before the next cell.
TEST(CellText, WideCountsKeepTheGapToTheNextCell) {
    // The count is right-aligned in 3 places but may grow to room characters before it is
    // shortened. Shortening cuts and does not round: 9999999 gives 9999k. With room for 5,
    // 123456789 would be 123456k, seven characters, so it goes on to 123M.
    struct Case {
        double count;
        std::size_t room;
        const char* text;
    } cases[] = {
        {0, 6, "  0"},         {7, 6, "  7"},         {999, 6, "999"},        {1000, 6, "1000"},
        {999999, 6, "999999"}, {1000000, 6, "1000k"}, {9999999, 6, "9999k"},  {9999999, 5, "9999k"},
        {99999, 5, "99999"},   {100000, 5, "100k"},   {123456789, 5, "123M"},
    };
    for (const Case& c : cases) EXPECT_EQ(cellText(c.count, 3, c.room), c.text) << c.count;
}

TEST(CountText, WritesEveryDigit) {
    EXPECT_EQ(countText(10000203), " 10000203 ");  // plain printing makes it " 1.00002E+07 "
    EXPECT_EQ(countText(0), " 0 ");
    EXPECT_EQ(countText(-3), "-3 ");
}

// One rounding for screens and data: half away from zero, from the whole numbers.
TEST(RoundedText, RoundsHalfAwayFromZeroFromTheExactValue) {
    // A zero denominator gives a bare "0" whatever the decimals. The last row has a numerator near
    // the top of long long, so multiplying it by 10 for the decimal would overflow.
    struct Case {
        long long numerator, denominator;
        int decimals;
        const char* text;
    } cases[] = {
        {173, 4, 1, "43.3"},   // 43.25, which printf's "%.1f" makes 43.2
        {519, 20, 1, "26.0"},  // 25.95, which it makes 25.9
        {-173, 4, 1, "-43.3"}, {1, 3, 1, "0.3"},
        {2, 3, 0, "1"},        {0, 5, 1, "0.0"},
        {-1, 100, 1, "0.0"},  // no "-0.0"
        {7, 0, 1, "0"},        {9000000000000000000LL, 3, 1, "3000000000000000000.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundedText(c.numerator, c.denominator, c.decimals), c.text)
            << c.numerator << "/" << c.denominator;
}

}  // namespace
}  // namespace kintaly::text
