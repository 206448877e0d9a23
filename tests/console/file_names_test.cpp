/*
 * Checks that a path typed in the wrong case still opens, and resolves to the spelling on disk.
 */
#include "console/file_names.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "console/text_file.hpp"
#include "screen_test_support.hpp"

namespace kintaly::console {
namespace {

using FileNamesTest = testing::ScreenTest;

TEST_F(FileNamesTest, FindsAFileWhoseNameDiffersOnlyInCase) {
    console::InputFile in;
    mkdir("Trees", 0755);
    writeFile("Trees/Family.ged", "0 HEAD\n");
    openInput(in, "TREES/FAMILY.GED");
    EXPECT_EQ(readLine(in), "0 HEAD");
    closeInput(in);
    EXPECT_EQ(resolveFileName("trees/family.GED"), "Trees/Family.ged");
    // No such file exists, so only the folder takes the disk's spelling and the last part stays as
    // typed.
    EXPECT_EQ(resolveFileName("TREES/OTHER.GED"), "Trees/OTHER.GED");
}

}  // namespace
}  // namespace kintaly::console
