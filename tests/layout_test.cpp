// The floors of the source tree: a file includes its own folder and the floors below it only,
//   main.cpp -> shell -> browse, reports -> kit -> console -> loader -> model -> text
// and browse and reports never include each other: the model (the table, dates, kinship) knows
// nothing of the screens, the loader fills it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace kintaly::testing {
namespace {

const std::map<std::string, int> floorOf = {{"text", 0},    {"model", 1}, {"loader", 2},
                                            {"console", 3}, {"kit", 4},   {"browse", 5},
                                            {"reports", 5}, {"shell", 6}};

TEST(Layout, IncludesPointDownOnly) {
    std::filesystem::path src = std::filesystem::path(KINTALY_TESTS).parent_path() / "src";
    const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        std::filesystem::path relative = std::filesystem::relative(entry.path(), src);
        std::string folder = relative.has_parent_path() ? relative.begin()->string() : "";
        int floor = folder.empty() ? 7 : floorOf.count(folder) ? floorOf.at(folder) : -1;
        ASSERT_NE(floor, -1) << relative << " is in no floor";
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string target = m[1];
            ASSERT_TRUE(floorOf.count(target))
                << relative << ":" << number << " includes " << target << "/, which is no floor";
            int below = floorOf.at(target);
            EXPECT_TRUE(target == folder || below < floor)
                << relative.string() << ":" << number << " includes " << target << "/, "
                << (below == floor ? "beside" : "above") << " its own floor";
        }
    }
    EXPECT_GT(files, 40);
}

// The reading is chosen by the loader and the screen table: a view, report or walk of the model
// that asks which reading filled the table draws two screens in one. The fields the table reads
// by (PersonFields) are set by the load.
TEST(Layout, ViewsAndReportsHoldNoReadingBranch) {
    std::filesystem::path src = std::filesystem::path(KINTALY_TESTS).parent_path() / "src";
    const std::regex branch(R"(literal\(\)|Reading::|\.reading\b)");
    for (const char* room : {"model", "kit", "browse", "reports"})
        for (const auto& entry : std::filesystem::directory_iterator(src / room)) {
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                EXPECT_FALSE(std::regex_search(line, branch))
                    << room << "/" << entry.path().filename().string() << ":" << number << ": "
                    << line;
        }
}

}  // namespace
}  // namespace kintaly::testing
