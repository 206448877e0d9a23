#pragma once
// Sequential reading of one text file at a time (file 1), line by line.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/charset.hpp"
#include "console/file_names.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kintaly::console {

// Opens name for reading; a missing file raises 53, other failures their codes. When the name
// as given does not exist, a file in the same folder whose name differs only in case is taken.
// Lines come converted to code page 437 from the file's character set, found from its first
// bytes unless given.
void openInput(std::string_view name, std::optional<Charset> charset = std::nullopt);
// The same, but false for a missing file instead of raising 53.
bool tryOpenInput(std::string_view name);
// The same, but false for anything that does not open as a regular file of at most `largest`
// bytes (for a file that only helps, such as the help text).
bool openUsableInput(std::string_view name, std::uintmax_t largest);
// The character set of the open file.
Charset inputCharset();
// The most of a line the reader keeps: 64 KiB, far more than any screen or value shows (names
// are cut to 30 characters, header values to their 80-column box; GEDCOM 5.5.1 lines hold at
// most 255), while a line without an end, such as a sparse file of zeros, is skipped at read
// speed instead of filling the memory.
inline constexpr std::size_t longestLine = 64 << 10;

// The next line without its end (LF, CR, CR LF or LF CR), at most longestLine bytes of it;
// valid until the next read. Raises 62 when no line is left.
std::string_view readLine();
// readLine(false): the bytes as the file (or, for UTF-16, its UTF-8) has them, unconverted.
std::string_view readLine(bool convertToCp437);

// True when no further line can be read, also at a character 26.
bool atEnd();
void closeInput();

// Whole lines at the reading position when only LF ends lines in the buffer: the bytes up to
// and including the last LF the buffer holds, which the position then moves past. Empty when
// the next line needs readLine. Valid until the next read.
std::string_view takeLineBlock();
// Whether takeLineBlock would give lines now.
bool lineBlockAhead();
// The first byte in [p, end) that makes a line need converting (one above 127, for every set but
// code page 437), or end.
const char* nextByteToConvert(const char* p, const char* end);
// A line holding such a byte as readLine would give it, in code page 437.
std::string_view convertedLine(std::string_view line);

// The first c in [p, end), or end. GEDCOM lines are short, and for a few bytes memchr's setup
// costs more than the search: 16 bytes at a time first.
inline const char* findByte(const char* p, const char* end, char c) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (int block = 0; block < 4 && end - p >= 16; ++block, p += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        if (hits != 0) return p + __builtin_ctz(hits);
    }
#endif
    const void* hit = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return hit ? static_cast<const char*>(hit) : end;
}

// Hands the next lines to each, as readLine would give them (unconverted when convert is
// false), a buffer's worth or a few thousand at a time: a load reads millions of lines, and
// taking them a block at a time skips the bookkeeping of each call. False at the end.
template <typename Each>
bool readSomeLines(Each&& each, bool convert = true) {
    std::string_view block = takeLineBlock();
    if (!block.empty()) {
        const char* p = block.data();
        const char* end = p + block.size();
        const char* high = convert ? nextByteToConvert(p, end) : end;
        while (p < end) {
            const char* lf = findByte(p, end, '\n');  // the block ends with one
            std::string_view line(p, std::min(static_cast<std::size_t>(lf - p), longestLine));
            if (high < lf) {
                each(convertedLine(line));
                high = nextByteToConvert(lf + 1, end);
            } else {
                each(line);
            }
            p = lf + 1;
        }
        return !atEnd();
    }
    for (int n = 0; n < 4096 && !atEnd() && !lineBlockAhead(); ++n) each(readLine(convert));
    return !atEnd();
}

}  // namespace kintaly::console
