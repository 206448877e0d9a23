#pragma once
// Sequential reading of one text file at a time (file 1), line by line.
#include <optional>
#include <string>
#include <string_view>

#include "console/charset.hpp"

namespace kintaly::console {

// Opens name for reading; a missing file raises 53, other failures their codes. When the name
// as given does not exist, a file in the same folder whose name differs only in case is taken.
// Lines come converted to code page 437 from the file's character set, found from its first
// bytes unless given.
void openInput(std::string_view name, std::optional<Charset> charset = std::nullopt);
// The same, but false for a missing file instead of raising 53.
bool tryOpenInput(std::string_view name);
// The character set of the open file.
Charset inputCharset();
// The next line without its end (LF, CR, CR LF or LF CR); valid until the next read.
// Raises 62 when no line is left.
std::string_view readLine();
// The same without converting: the bytes as the file (or, for UTF-16, its UTF-8) has them.
std::string_view readLine(bool convertToCp437);

// Counts lines as readLine hands them out, and those `test` holds for (it sees the bytes
// unconverted, so it must look at ASCII only), a buffer's worth at a time; false at the end.
struct LineCount {
    long long lines = 0, passed = 0;
};
bool countSomeLines(LineCount& count, bool (*test)(std::string_view));

// True when no further line can be read, also at a character 26.
bool atEnd();
void closeInput();

// The path a name opens: itself when it exists, else a case-insensitive match in its folder.
std::string resolveFileName(std::string_view name);

}  // namespace kintaly::console
