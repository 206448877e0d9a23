#pragma once
// The structured reading spread over threads: the file's lines cut into parts before a record,
// each part scanned into a table of its own, the parts joined in file order.
#include "loader/record_scanner.hpp"
#include "text/input_buffer.hpp"

namespace kintaly::loader {

// Reads the open file into t (cleared and sized, its character set set) as
// StructuredScan would on one thread. False when a part cannot be joined exactly (t is then
// to be read again on one thread).
bool readInParts(PersonTable& t, text::InputFile& in, const LoadProgress& report,
                 const LoadSplit& split);

}  // namespace kintaly::loader
