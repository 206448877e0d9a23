// The load over several threads against the load on one: the same table from every shared file,
// every fixture and files made to be cut at awkward places, with parts as small as one record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "loader/record_scanner.hpp"
#include "model/person_table.hpp"
#include "screen_test_support.hpp"
#include "table_difference.hpp"

namespace kintaly::loader {
namespace {

namespace fs = std::filesystem;

model::PersonTable loaded(const fs::path& path, const LoadSplit& split) {
    model::PersonTable t;
    readData(t, path.string(), Reading::structured, {}, split);
    return t;
}

// Parts of one record (each level-0 line a cut), of a few records, and of many, on more
// threads than parts and fewer.
void expectSameInParts(const fs::path& path) {
    model::PersonTable one = loaded(path, {});
    for (LoadSplit split : {LoadSplit{4, 1, 0}, LoadSplit{3, 700, 0}, LoadSplit{16, 20000, 0}}) {
        model::PersonTable parts = loaded(path, split);
        EXPECT_EQ(testing::tableDifference(one, parts), "")
            << path << " in parts of " << split.partBytes << " bytes";
    }
}

class PartReaderTest : public testing::ScreenTest {
  protected:
    fs::path written(const std::string& name, const std::string& bytes) {
        fs::path path = folder() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(PartReaderTest, EverySharedFileAndFixtureGivesTheTableOfOneThread) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(testing::fixture("")))
        if (entry.path().extension() == ".ged") files.push_back(entry.path());
    if (fs::path shared = testing::sharedGedcom(""); !shared.empty())
        for (const auto& entry : fs::directory_iterator(shared))
            if (entry.path().extension() != ".md") files.push_back(entry.path());
    ASSERT_GE(files.size(), 5u);
    for (const fs::path& path : files) expectSameInParts(path);
}

// Records whose links, duplicates, submitters and second header fall in other parts, written
// with every line end and in UTF-16.
TEST_F(PartReaderTest, RecordsThatReachAcrossPartsJoinAsOnOneThread) {
    std::string tree =
        "0 HEAD\n1 SOUR First\n1 DATE 1 JAN 2000\n1 SUBM @U2@\n1 SCHMA\n2 TAG _MILT "
        "https://example.org/m\n1 CHAR UTF-8\n";
    for (int i = 1; i <= 40; ++i) {
        std::string n = std::to_string(i);
        tree += "0 @I" + n + "@ INDI\n1 NAME Ann" + n + " /Ashe\xC3\xA9/\n1 SEX " +
                (i % 3 == 0 ? "X"
                 : i % 2    ? "M"
                            : "female") +
                "\n1 BIRT\n2 TYPE t\n2 DATE ABT " + std::to_string(1800 + i) +
                "\n2 PLAC Town, Shire " + std::to_string(i % 4) +
                "\n1 DEAT\n2 DATE sometime\n1 _MILT x\n2 DATE 1850\n1 OCCU smith\n1 NOTE n\n" +
                "1 RESN " + (i % 5 == 0 ? "privacy" : "locked") + "\n1 FAMC @F" +
                std::to_string(i / 2 + 1) + "@\n2 PEDI adopted\n1 FAMS @F" + std::to_string(i) +
                "@\n1 FAMS @f" + std::to_string(i + 1) + "@\n";
        tree += "0 @F" + n + "@ FAM\n1 HUSB @I" + n + "@\n1 WIFE @I" + std::to_string(41 - i) +
                "@\n1 CHIL @I" + std::to_string(2 * i) + "@\n2 STAT proven\n1 MARR\n2 DATE " +
                std::to_string(1820 + i) + "\n1 NO MARR\n";
        if (i % 7 == 0) tree += "0 @I" + n + "@ INDI\n1 NAME Again /Twice/\n";  // a duplicate
        if (i % 9 == 0) tree += "0 @U" + n + "@ SUBM\n1 NAME Sub /" + n + "/\n";
    }
    tree += "0 HEAD\n1 SOUR Second\n0 @U2@ SUBM\n1 NAME Named /Last/\n";
    tree += "0 @N1@ NOTE " + std::string(70000, 'x') + "\n0 @I99@ INDI\n1 NAME Last /One/\n";
    std::string endings[][2] = {{"\n", "lf"}, {"\r\n", "crlf"}, {"\r", "cr"}, {"\n\r", "lfcr"}};
    for (const auto& [end, name] : endings) {
        std::string file;
        for (char c : tree) c == '\n' ? file += end : file += c;
        expectSameInParts(written("ends-" + name + ".ged", file));
        expectSameInParts(written("no-last-end-" + name + ".ged", file.substr(0, file.size() - 1)));
    }
    std::string utf16 = "\xFF\xFE";
    for (char c : tree) utf16 += std::string{c, '\0'};  // ASCII but for the é's bytes, kept
    expectSameInParts(written("utf16.ged", utf16));
    expectSameInParts(written("ctrl-z.ged", tree.substr(0, tree.size() / 2) + "\x1A" + tree));
    std::string indented;
    for (std::size_t at = 0; at < tree.size();) {
        std::size_t end = tree.find('\n', at) + 1;
        indented += "  " + tree.substr(at, end - at);
        at = end;
    }
    expectSameInParts(written("indented.ged", indented));
}

// Records shorter than the table expects: its columns, links and lists grow as the parts join
// (while other parts' records are being copied).
TEST_F(PartReaderTest, DenseFilesGrowTheTableAsThePartsJoin) {
    std::string tree = "0 HEAD\n";
    auto family = [](int i) { return "@F" + std::to_string(i % 2000 + 1) + "@\n"; };
    for (int i = 1; i <= 5000; ++i)
        tree += "0 @I" + std::to_string(i) + "@ INDI\n1 BIRT\n2 DATE " +
                std::to_string(1700 + i % 300) + "\n1 DEAT Y\n1 OCCU x\n1 FAMS " + family(i) +
                "1 FAMC " + family(i + 7) + "2 PEDI birth\n";
    for (int i = 1; i <= 2000; ++i)
        tree += "0 @F" + std::to_string(i) + "@ FAM\n1 HUSB @I" + std::to_string(i) +
                "@\n1 CHIL @I" + std::to_string(i + 9) + "@\n1 MARR Y\n1 DIV Y\n1 ANUL Y\n";
    expectSameInParts(written("dense.ged", tree));
}

// A tree large enough for its links to be made on several threads: parents by FAMC, by CHIL and
// by both, with kinds and proofs either side, a person in many families, a child listed by
// thousands and a family of many.
TEST_F(PartReaderTest, LargeTreesLinkOnSeveralThreadsAsOnOne) {
    std::string tree = "0 HEAD\n";
    const int persons = 70000, families = persons / 3;
    auto f = [](int i) { return "@F" + std::to_string(i) + "@"; };
    for (int i = 1; i <= persons; ++i) {
        tree += "0 @I" + std::to_string(i) + "@ INDI\n";
        if (i % 2 == 0) tree += "1 FAMC " + f(i / 3 + 1) + "\n";
        if (i % 5 == 0) tree += "1 FAMC " + f(i / 3 + 1) + "\n2 PEDI adopted\n";
        if (i % 7 == 0) tree += "1 FAMC " + f(i % families + 1) + "\n2 STAT proven\n";
        if (i == 4) // a person in many families
            for (int k = 1; k <= 40; ++k) tree += "1 FAMC " + f(k) + "\n";
        if (i % 3 == 0) tree += "1 FAMS " + f(i / 3) + "\n";
    }
    for (int k = 1; k <= families; ++k) {
        tree += "0 " + f(k) + " FAM\n1 HUSB @I" + std::to_string(3 * k) + "@\n";
        for (int c = 3 * k - 3; c < 3 * k && c >= 1; ++c)
            tree += "1 CHIL @I" + std::to_string(c) + "@\n" + (c % 11 == 0 ? "2 PEDI foster\n" : "");
        if (k == 9) // a family of many
            for (int c = 100; c < 400; ++c) tree += "1 CHIL @I" + std::to_string(c) + "@\n";
        if (k % 7 == 0) tree += "1 CHIL @I5@\n";  // a child listed by thousands of families
    }
    fs::path path = written("large.ged", tree);
    model::PersonTable one = loaded(path, {});
    model::PersonTable parts = loaded(path, LoadSplit{8, 64 << 10, 0});
    EXPECT_EQ(testing::tableDifference(one, parts), "");
    EXPECT_GT(one.parentLinks.size(), static_cast<std::size_t>(persons / 2));
}

TEST_F(PartReaderTest, SmallAndEmptyFilesGiveTheTableOfOneThread) {
    for (const char* bytes : {"", "\n\n\n", "0 @I1@ INDI", "0 @I1@ INDI\n1 NAME A /B/\n",
                              "1 NAME before any record\n0 TRLR\n", "0 @F1@ FAM\n"})
        expectSameInParts(written("small.ged", bytes));
}

}  // namespace
}  // namespace kintaly::loader
