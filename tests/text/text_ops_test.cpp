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

// A control is found wherever it stands in texts of every length around the eight bytes read
// at once (first, middle and last bytes of short texts, the overlapping last word of long
// ones); bytes that only look like one at first (a C2 not before a C1, DEL's neighbours, UTF-8
// letters) are none.
TEST(TextOps, ControlsAreFoundAtEveryPlace) {
    const std::string controls[] = {"\x01", "\t", "\x1f", "\x7f", "\xc2\x85", "\xc2\x9f"};
    for (std::size_t length = 1; length <= 20; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (const std::string& c : controls) {
                std::string text(length, 'a');
                text.replace(at, 1, c);
                EXPECT_TRUE(hasControls(text)) << length << " " << at << " " << int(c[0]);
            }
    for (std::size_t length = 0; length <= 20; ++length) {
        std::string plain;
        while (plain.size() < length) plain += "\xc2\xa0~\x80\xc3\xa9 ";
        plain.resize(length);
        if (!plain.empty() && plain.back() == '\xc2') plain.back() = ' ';
        EXPECT_FALSE(hasControls(plain)) << length;
    }
    EXPECT_FALSE(hasControls("\xc2"));  // a C2 that ends the text begins nothing
}

}  // namespace
}  // namespace kintaly::text
