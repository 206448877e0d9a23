#include "text/text_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screen_test_support.hpp"
#include "text/basic_error.hpp"
#include "zip_writer.hpp"

namespace kintaly::text {
namespace {

using TextFileTest = testing::ScreenTest;

std::vector<std::string> allLines(InputFile& in) {
    std::vector<std::string> lines;
    while (!atEnd(in)) lines.emplace_back(readLine(in));
    return lines;
}

// The callback receives only a view, so each line is copied into a string of its own before
// reading goes on. The work happens in the loop condition, and a false result ends it.
std::vector<std::string> linesInBlocks(InputFile& in) {
    std::vector<std::string> lines;
    while (readSomeLines(in, [&](std::string_view line) { lines.emplace_back(line); })) {
    }
    return lines;
}

// Gives 0 when nothing is raised, so a missing error shows up as a code mismatch. Exceptions other
// than BasicError pass through and fail the test.
int codeOf(auto&& operation) {
    try {
        operation();
    } catch (const BasicError& e) {
        return e.code;
    }
    return 0;
}

TEST_F(TextFileTest, SplitsLinesAtEveryGedcomLineEnd) {
    InputFile in;
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"lf", "a\nb\n", {"a", "b"}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"cr", "a\rb\r", {"a", "b"}},
        {"lfcr", "a\n\rb\n\r", {"a", "b"}},
        {"no end on last line", "a\nb", {"a", "b"}},
        {"empty lines kept", "a\n\nb\r\rc", {"a", "", "b", "", "c"}},
        {"cr lf cr lf is two ends", "a\r\n\r\nb", {"a", "", "b"}},
        {"character 26 ends the file",
         "a\nb\x1a"
         "c\nd\n",
         {"a", "b"}},
        {"character 26 at the start",
         "\x1a"
         "a\n",
         {}},
        {"only line ends", "\n\n\n", {"", "", ""}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        openInput(in, writeFile("f.txt", c.content));
        EXPECT_EQ(allLines(in), c.lines) << c.name;
        // One read after the last line must raise an error, not return an empty line, which could
        // not be told from a real one. This holds for the empty file too.
        EXPECT_EQ(codeOf([&] { readLine(in); }), errorCode::inputPastEnd) << c.name;
        closeInput(in);
        openInput(in, writeFile("f.txt", c.content));
        EXPECT_EQ(linesInBlocks(in), c.lines) << c.name << ", a block at a time";
        closeInput(in);
    }
}

// Across buffer refills, with a CR or LF on either side of each refill and letters to convert.
TEST_F(TextFileTest, BlocksGiveTheLinesOneAtATimeGives) {
    InputFile in;
    std::string text = "0 HEAD\n1 CHAR UTF-8\n";
    for (int i = 0; text.size() < (5u << 20); ++i) {
        text += "1 NAME Ren\xC3\xA9 /N" + std::to_string(i) + "/";
        // The rarer line ends come at intervals with no common factor, and the growing numbers
        // vary the line lengths, so the ends fall at many different offsets in the 5 MiB text.
        text += i % 97 == 0 ? "\r\n" : i % 89 == 0 ? "\r" : i % 83 == 0 ? "\n\r" : "\n";
    }
    std::string path = writeFile("big.ged", text);
    openInput(in, path);
    std::vector<std::string> one = allLines(in);
    closeInput(in);
    openInput(in, path);
    EXPECT_EQ(linesInBlocks(in), one);
    closeInput(in);
    // The two header lines make this the first NAME line. The two UTF-8 bytes of the accented
    // letter arrive as the single byte 82 hex.
    EXPECT_EQ(one[2], "1 NAME Ren\x82 /N0/");
}

// A line keeps its first longestLine bytes, however long it is and wherever the buffer ends.
TEST_F(TextFileTest, KeepsTheStartOfLongLinesAcrossBufferRefills) {
    InputFile in;
    std::string big(3 << 20, 'x');
    // A different first byte shows that the start of the line is kept and not a later stretch of
    // it.
    big[0] = 'y';
    // The z line is one byte over the limit and loses that byte; the w line fits exactly and must
    // come back whole.
    std::string content = "first\r" + big + "\r\nlast\n" + std::string(longestLine + 1, 'z') +
                          "\n" + std::string(longestLine, 'w') + "\n";
    // A CR-only file of many lines must not be scanned once per line.
    for (int i = 0; i < 200000; ++i) content += "\rline";
    content += "\r" + big;  // the file ends inside a long line
    openInput(in, writeFile("big.txt", content));
    EXPECT_EQ(readLine(in), "first");
    EXPECT_EQ(readLine(in), "y" + std::string(longestLine - 1, 'x'));
    EXPECT_EQ(readLine(in), "last");
    EXPECT_EQ(readLine(in), std::string(longestLine, 'z'));
    EXPECT_EQ(readLine(in), std::string(longestLine, 'w'));
    int count = 0;
    for (int i = 0; i < 200000; ++i) count += readLine(in) == "line";
    EXPECT_EQ(count, 200000);
    EXPECT_EQ(readLine(in).size(), longestLine);
    EXPECT_TRUE(atEnd(in));
    closeInput(in);
    openInput(in, writeFile("big.txt", content));
    std::vector<std::string> one;
    while (!atEnd(in)) one.emplace_back(readLine(in));
    closeInput(in);
    openInput(in, writeFile("big.txt", content));
    EXPECT_EQ(linesInBlocks(in), one);
    closeInput(in);
}

TEST_F(TextFileTest, RaisesClassicCodesWhenOpeningFails) {
    InputFile in;
    mkdir("folder", 0755);
    EXPECT_EQ(codeOf([&] { openInput(in, "missing.ged"); }), errorCode::fileNotFound);
    EXPECT_EQ(codeOf([&] { openInput(in, "no-such-folder/a.ged"); }), errorCode::pathNotFound);
    EXPECT_EQ(codeOf([&] { openInput(in, "folder"); }), errorCode::pathFileAccess);
    EXPECT_EQ(codeOf([&] { openInput(in, ""); }), errorCode::badFileName);
    EXPECT_FALSE(tryOpenInput(in, "missing.hlp"));
    // Only a missing file makes tryOpenInput return false; a folder still raises the error.
    EXPECT_EQ(codeOf([&] { tryOpenInput(in, "folder"); }), errorCode::pathFileAccess);
    if (geteuid() != 0) {  // root reads it anyway
        writeFile("locked.ged", "x\n");
        chmod("locked.ged", 0);
        EXPECT_EQ(codeOf([&] { openInput(in, "locked.ged"); }), errorCode::permissionDenied);
    }
}

// A GEDZIP is read as its gedcom.ged when asked, as bytes otherwise; an archive without one, or
// one damaged past its directory, is refused with a code, never read as a tree.
TEST_F(TextFileTest, ReadsTheTreeOutOfAZipArchive) {
    std::string tree =
        "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Zoë /Ångström/\r\n0 TRLR\r\n";
    ASSERT_TRUE(
        testing::writeZip("tree.gdz", {{"media/photo.jpg", "\xff\xd8"}, {"gedcom.ged", tree}}));
    ASSERT_TRUE(testing::writeZip("other.gdz", {{"family.ged", tree}}));
    InputFile in;
    openInput(in, "tree.gdz", std::nullopt, ZipArchive::tree);
    EXPECT_EQ(inputSize(in), tree.size());
    EXPECT_EQ(inputCharset(in), Charset::utf8);
    std::vector<std::string> lines;
    while (readSomeLines(
        in, [&](std::string_view line) { lines.emplace_back(line); }, false)) {
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"0 HEAD", "1 CHAR UTF-8", "0 @I1@ INDI",
                                               "1 NAME Zoë /Ångström/", "0 TRLR"}));
    openInput(in, "tree.gdz");
    EXPECT_EQ(readLine(in, false).substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(codeOf([&] { openInput(in, "other.gdz", std::nullopt, ZipArchive::tree); }),
              errorCode::noTreeInArchive);
    writeFile("cut.gdz", std::string("PK\x03\x04") + std::string(40, 'x'));
    EXPECT_EQ(codeOf([&] { openInput(in, "cut.gdz", std::nullopt, ZipArchive::tree); }),
              errorCode::noTreeInArchive);
    // A byte of the deflated data changed: the check of its CRC fails while reading.
    std::string big;
    for (int n = 0; n < 20000; ++n) big += "1 NOTE line " + std::to_string(n * 7919 % 10007) + "\n";
    ASSERT_TRUE(testing::writeZip("damaged.gdz", {{"gedcom.ged", big}}));
    std::ifstream read("damaged.gdz", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
    writeFile("damaged.gdz", bytes);
    EXPECT_EQ(codeOf([&] {
                  openInput(in, "damaged.gdz", std::nullopt, ZipArchive::tree);
                  while (!atEnd(in)) readLine(in);
              }),
              errorCode::deviceIo);
}

}  // namespace
}  // namespace kintaly::text
