#include "text/file_names.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "screen_test_support.hpp"
#include "text/charset.hpp"
#include "text/text_file.hpp"

namespace kintaly::text {
namespace {

using FileNamesTest = testing::ScreenTest;

TEST_F(FileNamesTest, FindsAFileWhoseNameDiffersOnlyInCase) {
    text::InputFile in;
    mkdir("Trees", 0755);
    writeFile("Trees/Family.ged", "0 HEAD\n");
    openInput(in, "TREES/FAMILY.GED");
    EXPECT_EQ(readLine(in), "0 HEAD");
    closeInput(in);
    EXPECT_EQ(resolveFileName("trees/family.GED"), "Trees/Family.ged");
    EXPECT_EQ(resolveFileName("TREES/OTHER.GED"), "Trees/OTHER.GED");
    // Letters outside ASCII in either case.
    writeFile("m\xC3\xBCller.ged", "0 HEAD\n");
    EXPECT_EQ(resolveFileName("M\xC3\x9CLLER.GED"), "m\xC3\xBCller.ged");
}

}  // namespace
}  // namespace kintaly::text
