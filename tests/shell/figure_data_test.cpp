#include "shell/figure_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "kit/figure_rows.hpp"
#include "model/person_table.hpp"
#include "reports/check_kinds.hpp"
#include "screen_test_support.hpp"
#include "shell/screen_table.hpp"
#include "text/text_ops.hpp"

namespace kintaly::shell {
namespace {

// What a writer wrote for a table of two columns and the rows given.
std::string written(DataFormat format, const std::vector<std::vector<FigureValue>>& rows) {
    model::PersonTable t;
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

// A long list whose rows are made side by side is written as one thread writes it, row for
// row: the rows a list leaves out (every seventh here), and the rows a block begins or ends
// with, included; in both formats, with texts that need changing for TSV, and with the list's
// first rows left out (the first row of JSON has no comma before it).
TEST(DataWriter, RowsMadeSideBySideAreWrittenInOrder) {
    auto make = [](std::size_t skippedBefore) {
        return [skippedBefore](std::size_t i, std::vector<FigureValue>& row) {
            if (i < skippedBefore || i % 7 == 3) return false;
            row[0] = "r" + std::to_string(i) + (i % 5 == 0 ? "\tx\x01" : "");
            row[1] = i % 11 == 0 ? FigureValue(0.5 * static_cast<double>(i))
                                 : FigureValue(static_cast<long long>(i));
            return true;
        };
    };
    auto written = [](DataFormat format, unsigned threads, std::size_t count,
                      const kit::RowMaker& rows) {
        model::PersonTable t;
        t.loadedFile = "tree.ged";
        std::FILE* f = std::tmpfile();
        DataRequest request;
        request.what = "checks";
        request.threads = threads;
        DataWriter writer(f, format, request, t);
        FigureOut out = writer.sink();
        out.columns({"name", "count"});
        kit::eachRow(out, count, 2, rows);
        writer.finish();
        return testing::contentsOf(f);
    };
    for (DataFormat format : {DataFormat::tsv, DataFormat::json})
        for (std::size_t skipped : {std::size_t{0}, std::size_t{5000}})
            for (std::size_t count : {std::size_t{100}, std::size_t{70001}}) {
                std::string one = written(format, 1, count, make(skipped));
                std::string many = written(format, 6, count, make(skipped));
                // Where they part, not the texts (megabytes, which a failure would print whole).
                auto part = std::mismatch(one.begin(), one.end(), many.begin(), many.end());
                EXPECT_EQ(part.first - one.begin(), static_cast<std::ptrdiff_t>(one.size()))
                    << (format == DataFormat::tsv ? "tsv " : "json ") << skipped << " " << count;
                EXPECT_EQ(many.size(), one.size());
                if (format != DataFormat::json) continue;
                std::size_t rows = 0;
                std::vector<FigureValue> row(2);
                for (std::size_t i = 0; i < count; ++i) rows += make(skipped)(i, row) ? 1 : 0;
                EXPECT_EQ(nlohmann::json::parse(one)["rows"].size(), rows);
            }
}

}  // namespace
}  // namespace kintaly::shell

namespace kintaly::shell {
namespace {

using FigureDataTest = testing::StructuredTest;

std::string stringOf(const FigureValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

// Every column that names a person in the data of every screen is that person's: the record
// number beside it and the name, given name, surname or dates in it agree with the table, so a
// column swapped with another (given name with surname, wife with husband) fails.
TEST_F(FigureDataTest, EveryPersonColumnIsThePersonsOwn) {
    loadPath(std::string(KINTALY_DATA) + "/sample.ged");
    const model::PersonTable& t = table();
    enum class Value { given, surname, name, birthDate, deathDate };
    auto expected = [&t](Value v, long long slot) -> std::string {
        switch (v) {
            case Value::given:
                return std::string(text::trimBlanks(t.givenValueOf(slot)));
            case Value::surname:
                return std::string(text::trimBlanks(t.surnameValueOf(slot)));
            case Value::name:
                return model::nameOf(t, slot);
            case Value::birthDate:
                return std::string(t.dateOf(t.birthDateAt, slot));
            case Value::deathDate:
                return std::string(t.dateOf(t.deathDateAt, slot));
        }
        return {};
    };
    struct Pair {
        std::string_view record, column;
        Value value;
    } pairs[] = {
        {"record", "given", Value::given},
        {"record", "surname", Value::surname},
        {"record", "name", Value::name},
        {"record", "birth_date", Value::birthDate},
        {"record", "death_date", Value::deathDate},
        {"wife_record", "wife", Value::name},
        {"husband_record", "husband", Value::name},
        {"spouse_record", "spouse", Value::name},
        {"relative_record", "relative", Value::name},
        {"other_record", "other_name", Value::name},
    };
    reports::CheckSettings settings;
    std::set<std::string> checkedScreens;
    for (const ScreenRow& row : screenTable()) {
        Figures figures = figuresOf(row, false);
        if (!figures) continue;
        DataRequest request;
        request.what = std::string(plainName(row.printName));
        request.record = 3;
        request.other = 5;
        request.searchField = 1;
        request.searchText = "Ashcombe";
        request.checkSettings = &settings;
        request.today = 2461398;
        request.otherFile = std::string(KINTALY_DATA) + "/sample.ged";  // compared with itself
        std::vector<std::string> columns;
        std::size_t rows = 0;
        FigureOut out{[&](std::vector<std::string> c) { columns = std::move(c); },
                      [&](const std::vector<FigureValue>& values) {
                          ++rows;
                          auto at = [&](std::string_view name) -> const FigureValue* {
                              auto i = std::find(columns.begin(), columns.end(), name);
                              return i == columns.end()
                                         ? nullptr
                                         : &values[static_cast<std::size_t>(i - columns.begin())];
                          };
                          for (const Pair& p : pairs) {
                              const FigureValue *record = at(p.record), *value = at(p.column);
                              if (!record || !value) continue;
                              const auto* slot = std::get_if<long long>(record);
                              if (!slot || *slot <= 0) continue;
                              checkedScreens.insert(request.what);
                              EXPECT_EQ(stringOf(*value), expected(p.value, *slot))
                                  << request.what << " " << p.column << " of " << *slot;
                          }
                      },
                      {}};
        figures(request, t, out);
        EXPECT_GT(rows, 0u) << request.what;
    }
    // The screens that name persons were all looked at.
    for (const char* s :
         {"names", "search", "families", "record", "records", "relation", "timeline"})
        EXPECT_TRUE(checkedScreens.count(s)) << s;
}

// The long lists that hand their rows side by side (the names, the couples, the checks'
// findings) give on six threads what they give on one, in both formats: a tree of 34,000
// persons and 17,000 couples with names in several scripts, dates, places and possible
// duplicates.
TEST_F(FigureDataTest, LongListsGiveOnSeveralThreadsWhatTheyGiveOnOne) {
    const char* given[] = {"Ölaf", "Иван", "李", "Mary\tAnn", "Ἀλέξανδρος"};
    std::string tree = "0 HEAD\n1 CHAR UTF-8\n";
    for (int i = 1; i <= 34000; ++i)
        tree += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME " + given[i % 5] +
                std::to_string(i % 3000) + " /Sur" + std::to_string(i % 7) + "/\n1 BIRT\n2 DATE " +
                std::to_string(1 + i % 28) + " MAR " + std::to_string(1800 + i % 150) +
                "\n2 PLAC Town " + std::to_string(i % 90) + "\n";
    for (int k = 1; k <= 17000; ++k)
        tree += "0 @F" + std::to_string(k) + "@ FAM\n1 HUSB @I" + std::to_string(2 * k - 1) +
                "@\n1 WIFE @I" + std::to_string(2 * k) + "@\n1 MARR\n2 DATE " +
                std::to_string(1820 + k % 150) + "\n";
    load(tree + "0 TRLR\n");
    reports::CheckSettings settings;
    auto written = [&](const char* what, DataFormat format, unsigned threads) {
        std::FILE* f = std::tmpfile();
        DataRequest request;
        request.what = what;
        request.checkSettings = &settings;
        request.today = 2461398;
        request.threads = threads;
        DataWriter writer(f, format, request, table());
        FigureOut out = writer.sink();
        for (const ScreenRow& row : screenTable())
            if (plainName(row.printName) == what) figuresOf(row, false)(request, table(), out);
        writer.finish();
        return testing::contentsOf(f);
    };
    for (const char* what : {"names", "families", "checks"})
        for (DataFormat format : {DataFormat::tsv, DataFormat::json}) {
            std::string one = written(what, format, 1), many = written(what, format, 6);
            EXPECT_GT(std::count(one.begin(), one.end(), '\n'), 16384) << what;
            auto part = std::mismatch(one.begin(), one.end(), many.begin(), many.end());
            EXPECT_EQ(part.first - one.begin(), static_cast<std::ptrdiff_t>(one.size())) << what;
            EXPECT_EQ(many.size(), one.size()) << what;
        }
}

}  // namespace
}  // namespace kintaly::shell
