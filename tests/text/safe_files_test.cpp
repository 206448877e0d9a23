#include "text/safe_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "screen_test_support.hpp"

namespace kintaly::text {
namespace {

using SafeFilesTest = testing::ScreenTest;

std::string contentOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whatever stands at the name, reading takes only a regular file within the bound, at once.
TEST_F(SafeFilesTest, ReadsOnlyARegularFileWithinTheBound) {
    namespace fs = std::filesystem;
    std::string small = writeFile("small", "a=1\n");
    std::string large = writeFile("large", std::string(2000, 'x'));
    fs::create_directory(folder() / "folder");
    std::string fifo = (folder() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(small, folder() / "link");
    struct Case {
        std::string path;
        bool followLinks;
        FileState state;
    } cases[] = {
        {small, false, FileState::read},
        {(folder() / "none").string(), false, FileState::missing},
        {large, false, FileState::tooLarge},
        {(folder() / "folder").string(), false, FileState::notRegular},
        {fifo, false, FileState::notRegular},
        {"/dev/zero", true, FileState::notRegular},
        {(folder() / "link").string(), false, FileState::link},
        {(folder() / "link").string(), true, FileState::read},
    };
    for (const Case& c : cases) {
        BoundedFile f = readBoundedFile(c.path, 1024, c.followLinks);
        EXPECT_EQ(f.state, c.state) << c.path;
        EXPECT_EQ(f.text, c.state == FileState::read ? "a=1\n" : "") << c.path;
    }
    EXPECT_EQ(fileStateText(FileState::tooLarge, 1 << 20), "is larger than 1 MiB: not read");
}

// A hard link or a symbolic link at the name written is replaced, and what it named keeps its
// bytes; the file written keeps the permissions of the one it replaces.
TEST_F(SafeFilesTest, WritingReplacesTheNameNeverWhatItLinksTo) {
    namespace fs = std::filesystem;
    std::string tree = writeFile("tree.ged", "0 HEAD\n0 TRLR\n");
    std::string outside = writeFile("outside.txt", "keep me\n");
    fs::path hard = folder() / "hard", soft = folder() / "soft";
    fs::create_hard_link(tree, hard);
    fs::create_symlink(outside, soft);
    for (const fs::path& name : {hard, soft}) {
        EXPECT_EQ(writeFileSafely(name.string(), "new\n"), "") << name;
        EXPECT_FALSE(fs::is_symlink(name)) << name;
        EXPECT_EQ(contentOf(name), "new\n") << name;
    }
    EXPECT_EQ(contentOf(tree), "0 HEAD\n0 TRLR\n");
    EXPECT_EQ(contentOf(outside), "keep me\n");

    std::string own = writeFile("own", "old\n");
    ASSERT_EQ(chmod(own.c_str(), 0600), 0);
    EXPECT_EQ(writeFileSafely(own, "newer\n"), "");
    struct stat st {};
    ASSERT_EQ(stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing is left beside it, and a folder that is not there says why.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder())) ++files;
    EXPECT_EQ(files, 5u);
    EXPECT_NE(writeFileSafely((folder() / "none" / "x").string(), "x"), "");
}

}  // namespace
}  // namespace kintaly::text
