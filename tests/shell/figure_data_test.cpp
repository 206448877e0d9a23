#include "shell/figure_data.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "loader/person_table.hpp"
#include "screen_test_support.hpp"

namespace kintaly::shell {
namespace {

// What a writer wrote for a table of two columns and the rows given.
std::string written(DataFormat format, const std::vector<std::vector<FigureValue>>& rows) {
    loader::PersonTable t;
    t.loadedFile = "tree.ged";
    std::FILE* f = std::tmpfile();
    DataRequest request;
    request.what = "names";
    DataWriter writer(f, format, request, t);
    FigureOut out = writer.sink();
    out.columns({"name", "count"});
    for (const auto& row : rows) out.row(row);
    writer.finish();
    return testing::contentsOf(f);
}

// TSV has no quoting: a tab or line end inside a text becomes a blank so no row is split.
TEST(DataWriter, TsvTurnsTabsAndLineEndsIntoBlanks) {
    EXPECT_EQ(written(DataFormat::tsv, {{std::string("a\tb\nc\rd"), 2LL}, {FigureValue{}, 1.5}}),
              "name\tcount\na b c d\t2\n\t1.5\n");
}

// JSON keeps every character, and a document without rows is still whole.
TEST(DataWriter, JsonKeepsTextWholeAndIsOneDocument) {
    nlohmann::json doc = nlohmann::json::parse(
        written(DataFormat::json, {{std::string("a\tb \xC3\xA9"), 2LL}, {FigureValue{}, 1.5}}));
    EXPECT_EQ(doc["screen"], "names");
    EXPECT_EQ(doc["file"], "tree.ged");
    EXPECT_EQ(doc["columns"], nlohmann::json({"name", "count"}));
    EXPECT_EQ(doc["rows"][0]["name"], "a\tb \xC3\xA9");
    EXPECT_EQ(doc["rows"][0]["count"], 2);
    EXPECT_TRUE(doc["rows"][1]["name"].is_null());
    EXPECT_EQ(doc["rows"][1]["count"], 1.5);
    EXPECT_EQ(nlohmann::json::parse(written(DataFormat::json, {}))["rows"].size(), 0u);
}

}  // namespace
}  // namespace kintaly::shell
