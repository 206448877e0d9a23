#pragma once
// Sequential reading of a text file, line by line, through the InputFile it is opened into.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "text/charset.hpp"
#include "text/file_names.hpp"
#include "text/input_buffer.hpp"

namespace kintaly::text {

// Opens name for reading; a missing file raises 53, other failures their codes. When the name
// as given does not exist, a file in the same folder whose name differs only in case is taken.
// Lines come converted to code page 437 from the file's character set, found from its first
// bytes unless given. With ZipArchive::tree a zip archive (a GEDZIP) is read as its
// gedcom.ged, inflated as it is read, and its size is that file's; one without raises
// noTreeInArchive.
enum class ZipArchive { bytes, tree };
void openInput(InputFile& f, std::string_view name, std::optional<Charset> charset = std::nullopt,
               ZipArchive zip = ZipArchive::bytes);
// The same, but false for a missing file instead of raising 53.
bool tryOpenInput(InputFile& f, std::string_view name);
// The same, but false for anything that does not open as a regular file of at most `largest`
// bytes (for a file that only helps, such as the help text).
bool openUsableInput(InputFile& f, std::string_view name, std::uintmax_t largest);
// The character set of the open file.
Charset inputCharset(const InputFile& f);
// Its size in bytes when it was opened.
std::uintmax_t inputSize(const InputFile& f);
// The most of a line the reader keeps: 64 KiB, far more than any screen or value shows (names
// are cut to 30 characters, header values to their 80-column box; GEDCOM 5.5.1 lines hold at
// most 255), while a line without an end, such as a sparse file of zeros, is skipped at read
// speed instead of filling the memory.
inline constexpr std::size_t longestLine = 64 << 10;

// The next line without its end (LF, CR, CR LF or LF CR), at most longestLine bytes of it;
// valid until the next read. Raises 62 when no line is left.
std::string_view readLine(InputFile& f);
// readLine(false): the bytes as the file (or, for UTF-16, its UTF-8) has them, unconverted.
std::string_view readLine(InputFile& f, bool convertToCp437);

// True when no further line can be read, also at a character 26.
bool atEnd(InputFile& f);
void closeInput(InputFile& f);

// Whole lines at the reading position when only LF ends lines in the buffer: the bytes up to
// and including the last LF the buffer holds, which the position then moves past. Empty when
// the next line needs readLine. Valid until the next read.
std::string_view takeLineBlock(InputFile& f);
// Whether takeLineBlock would give lines now.
bool lineBlockAhead(InputFile& f);
// The first byte in [p, end) that makes a line need converting (one above 127, for every set but
// code page 437), or end.
const char* nextByteToConvert(const InputFile& f, const char* p, const char* end);
// A line holding such a byte as readLine would give it, in code page 437.
std::string_view convertedLine(InputFile& f, std::string_view line);

// Hands the next lines to each, as readLine would give them (unconverted when convert is
// false), a buffer's worth or a few thousand at a time: a load reads millions of lines, and
// taking them a block at a time skips the bookkeeping of each call. False at the end.
template <typename Each>
bool readSomeLines(InputFile& f, Each&& each, bool convert = true) {
    std::string_view block = takeLineBlock(f);
    if (!block.empty()) {
        const char* p = block.data();
        const char* end = p + block.size();
        const char* high = convert ? nextByteToConvert(f, p, end) : end;
        while (p < end) {
            const char* lf = findByte(p, end, '\n');  // the block ends with one
            std::string_view line(p, std::min(static_cast<std::size_t>(lf - p), longestLine));
            if (high < lf) {
                each(convertedLine(f, line));
                high = nextByteToConvert(f, lf + 1, end);
            } else {
                each(line);
            }
            p = lf + 1;
        }
        return !atEnd(f);
    }
    for (int n = 0; n < 4096 && !atEnd(f) && !lineBlockAhead(f); ++n) each(readLine(f, convert));
    return !atEnd(f);
}

}  // namespace kintaly::text
