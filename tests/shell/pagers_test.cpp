// Every pager of the default reading answers Home from its third page and End from its first,
// whatever list it pages: the screens are run as their menu runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.hpp"
#include "screen_test_support.hpp"
#include "shell/screen_table.hpp"

namespace kintaly::shell {
namespace {

// A hundred persons of a hundred surnames, each with its own birth place, in fifty couples.
std::string hundredPersons() {
    std::string g = "0 HEAD\n";
    for (int i = 1; i <= 100; ++i)
        g += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Given" + std::to_string(i) + " /Aname" +
             std::to_string(i) + "/\n1 SEX " + (i % 2 ? "M" : "F") + "\n1 BIRT\n2 DATE " +
             std::to_string(1800 + i) + "\n2 PLAC Town, Region" + std::to_string(i) +
             "\n1 FAMS @F" + std::to_string((i + 1) / 2) + "@\n";
    for (int f = 1; f <= 50; ++f)
        g += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" + std::to_string(2 * f - 1) +
             "@\n1 WIFE @I" + std::to_string(2 * f) + "@\n1 MARR\n2 DATE 1850\n";
    return g + "0 TRLR\n";
}

class PagersTest : public testing::StructuredTest {
  protected:
    void SetUp() override {
        StructuredTest::SetUp();
        load(hundredPersons());
    }
    static std::string page(const console::Screen& s) {
        std::string rows;
        for (int r = 5; r <= 24; ++r) rows += console::rowUtf8(s, r) + "\n";
        return rows;
    }
};

TEST_F(PagersTest, HomeFromThePageThreeAndEndFromPageOneInEveryPager) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // the keys that reach the list
    } cases[] = {
        {"names", {}},    {"families", {}},   {"search=F:TEXT", {"aname\r", "1\r"}},
        {"surnames", {}}, {"givennames", {}}, {"places", {}},
    };
    using console::extendedKey;
    namespace scan = console::scanCode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenRow* row = screenNamed(c.what);
        ASSERT_NE(row, nullptr);
        std::size_t typed = 0;  // each key before the list waits once
        for (const std::string& k : c.before) typed += k.size();
        // Home from page 3 is page 1 (PgUp would land on page 2).
        resetKeys();
        for (const std::string& k : c.before) type(k);
        for (const std::string& k : {extendedKey(scan::pageDown), extendedKey(scan::pageDown),
                                     extendedKey(scan::home), std::string("q")})
            press(k);
        run(row->run);
        ASSERT_GE(waits().size(), typed + 4);
        const auto& w = waits();
        EXPECT_NE(page(w[typed + 2]), page(w[typed]));  // there is a page 3
        EXPECT_NE(page(w[typed + 2]), page(w[typed + 1]));
        EXPECT_EQ(page(w[typed + 3]), page(w[typed]));
        // End from page 1 is the last page: End again lands there, and the next page leaves.
        resetKeys();
        for (const std::string& k : c.before) type(k);
        for (const std::string& k : {extendedKey(scan::end), extendedKey(scan::pageUp),
                                     extendedKey(scan::end), std::string(" ")})
            press(k);
        run(row->run);
        ASSERT_GE(waits().size(), typed + 4);
        EXPECT_NE(page(w[typed + 1]), page(w[typed]));
        EXPECT_NE(page(w[typed + 2]), page(w[typed + 1]));
        EXPECT_EQ(page(w[typed + 3]), page(w[typed + 1]));
        for (std::size_t i = typed + 4; i < w.size(); ++i)
            EXPECT_EQ(page(w[i]).find("PgDn/Space"), std::string::npos) << "wait " << i;
    }
}

}  // namespace
}  // namespace kintaly::shell
