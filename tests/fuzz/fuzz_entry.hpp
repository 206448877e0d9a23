#pragma once
#include <cstddef>
#include <cstdint>

namespace kintaly::testing {

// One input through the line reader, every character set's conversion, the whole load and every
// report's counting. Used by the fuzzer and, over the kept inputs, by the tests.
void fuzzOneInput(const std::uint8_t* data, std::size_t size);

}  // namespace kintaly::testing
