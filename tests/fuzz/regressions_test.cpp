// Every input the fuzzer once failed on goes through the same code again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_entry.hpp"

namespace kintaly::testing {
namespace {

// A broken check in fuzzOneInput traps and ends the whole process instead of reporting a failed
// expectation.
TEST(FuzzRegressions, KeptInputsLoadCleanly) {
    std::filesystem::path dir = std::filesystem::path(KINTALY_TESTS) / "fuzz" / "regressions";
    int count = 0;
    // A missing folder makes the iterator throw; one holding only the README leaves count at 0.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Stream buffer iterators skip no whitespace, and binary mode leaves line ends as they
        // are.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        fuzzOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    EXPECT_GT(count, 0) << "the folder keeps at least the seed input";
}

}  // namespace
}  // namespace kintaly::testing
