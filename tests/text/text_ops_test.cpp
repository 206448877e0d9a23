/*
 * Checks the string helpers, whose positions count from 1, with 0 meaning not found.
 */
#include "text/text_ops.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kintaly::text {
namespace {

TEST(TextOps, ClassicStringHelpers) {
    EXPECT_EQ(positionOf("12 JAN 1900", "JAN"), 4);
    EXPECT_EQ(positionOf("JAN 1900", "JAN"), 1);
    EXPECT_EQ(positionOf("JAN JAN", "JAN", 2), 5);
    EXPECT_EQ(positionOf("abc", "x"), 0);
    EXPECT_EQ(positionOf("abc", ""), 1);
    // Empty text has no position 1 to report, so even an empty search gives 0 here, unlike in
    // "abc" above.
    EXPECT_EQ(positionOf("", ""), 0);
    EXPECT_EQ(upperCase("12 jan é"), "12 JAN é");
    EXPECT_EQ(rightPart(" 1900", 4), "1900");
    EXPECT_EQ(rightPart("76", 4), "76");
    EXPECT_EQ(subText("abcdef", 2, 3), "bcd");
    EXPECT_EQ(subText("abcdef", 5, 10), "ef");
    EXPECT_EQ(trimBlanks("  a b  "), "a b");
}

}  // namespace
}  // namespace kintaly::text
