#pragma once
namespace kintaly::loader {

// Reads the lines in front of the first individual record into sourceSoftware, fileDate and
// genealogistName, then closes the input file. Expects it open at its first line.
void readHeader();

}  // namespace kintaly::loader
