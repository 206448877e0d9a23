// The comparison of two versions of a tree: the same changes whatever the threads, in the same
// order; the rules of matching on small trees are in tests/print/compare_test.py.
#include "model/tree_comparison.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>

#include "loader/record_scanner.hpp"
#include "screen_test_support.hpp"

namespace kintaly::model {
namespace {

using TreeComparisonTest = testing::ScreenTest;

PersonTable readTree(const std::string& path) {
    PersonTable t;
    loader::readData(t, path, loader::Reading::structured);
    return t;
}

TEST_F(TreeComparisonTest, ThreadsChangeNothingOfTheComparison) {
    std::filesystem::path royal = testing::sharedGedcom("royal92.ged");
    if (royal.empty()) GTEST_SKIP() << "no shared files";
    std::ifstream in(royal, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Every reference renamed, a few births moved and a name changed.
    std::string edited = std::regex_replace(text, std::regex("@I"), "@P");
    edited = std::regex_replace(edited, std::regex("2 DATE 24 MAY 1819"), "2 DATE 24 MAY 1820");
    edited = std::regex_replace(edited, std::regex("1 NAME Edward_VII  /Wettin/"),
                                "1 NAME Edward_VII  /Renamed/");
    PersonTable before = readTree(royal.string());
    PersonTable after = readTree(writeFile("after.ged", edited));
    TreeComparison one = compareTrees(after, before, 1);
    TreeComparison many = compareTrees(after, before, 6);
    EXPECT_FALSE(one.byReference);
    EXPECT_GT(one.matchedByIdentity, 2900);
    auto key = [](const TreeChange& c) {
        return std::tuple(c.kind, c.family, c.record, c.otherRecord, c.field, c.before, c.after);
    };
    ASSERT_EQ(many.changes.size(), one.changes.size());
    for (std::size_t i = 0; i < one.changes.size(); ++i)
        EXPECT_EQ(key(many.changes[i]), key(one.changes[i])) << i;
    EXPECT_EQ(many.otherOf, one.otherOf);
    EXPECT_EQ(many.byField, one.byField);
    EXPECT_EQ(one.byField[static_cast<std::size_t>(ChangeField::birth)], 1);
    EXPECT_EQ(one.byField[static_cast<std::size_t>(ChangeField::name)], 1);
}

}  // namespace
}  // namespace kintaly::model
