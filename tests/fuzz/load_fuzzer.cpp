// libFuzzer entry: make fuzz builds it with clang and runs it for a bounded time.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_entry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kintaly::testing::fuzzOneInput(data, size);
    return 0;
}
