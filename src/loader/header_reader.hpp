#pragma once
#include "loader/record_scanner.hpp"
#include "text/input_buffer.hpp"

namespace kintaly::model {
struct PersonTable;
}  // namespace kintaly::model

namespace kintaly::loader {

using model::PersonTable;

// Reads the lines in front of the first individual record into sourceSoftware, fileDate and
// genealogistName (the literal rules; the structured reading takes them in the scan), then
// closes the file. Expects it open at its first line.
void readHeader(PersonTable& t, text::InputFile& in, const LoadProgress& progress);

}  // namespace kintaly::loader
