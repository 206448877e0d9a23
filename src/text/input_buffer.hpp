#pragma once
// The open input file of the text reader: one large buffer that lines are handed out of as
// views, refilled from the file (or from its UTF-16 turned into UTF-8), with the next line ends
// and the next byte to convert kept between lines.
#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/charset.hpp"
#include "text/zip_entry.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kintaly::text {

inline constexpr std::size_t initialBuffer = 1 << 20;
inline constexpr char endOfFileMark = 26;

// Bytes that grow without being zero-filled first: read() fills them. A 1 MiB buffer filled
// with zeros cost a small file more than reading it.
class ByteBuffer {
  public:
    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    char& operator[](std::size_t i) { return bytes_[i]; }
    char operator[](std::size_t i) const { return bytes_[i]; }
    void resize(std::size_t n) {
        if (n > size_) {
            std::unique_ptr<char[]> grown(new char[n]);
            if (size_ > 0) std::memcpy(grown.get(), bytes_.get(), size_);
            bytes_ = std::move(grown);
        }
        size_ = n;
    }

  private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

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

// The input file: one large buffer, lines handed out as views into it. Closed when it goes.
struct InputFile {
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    int fd = -1;
    ZipEntryStream zipped;        // set, instead of fd, for a tree read out of a zip archive
    std::uintmax_t fileSize = 0;  // when opened
    ByteBuffer buffer;
    std::size_t pos = 0, end = 0;
    bool eof = false;       // nothing more to read from fd
    bool markSeen = false;  // a character 26 ended the file
    // Next known positions of LF, CR and 26 at or after pos (end when none in the buffer);
    // kept so that a file with only one kind of line end is scanned once, not once per line.
    std::size_t nextLf = 0, nextCr = 0, nextMark = 0;
    // Next byte above 127 (for sets other than code page 437): a line before it needs no
    // converting.
    std::size_t nextHigh = 0;
    bool cacheValid = false;
    Charset charset = Charset::cp437;
    std::unique_ptr<Utf16Decoder> utf16;  // set for UTF-16 files: the buffer then holds UTF-8
    std::vector<char> raw;                // UTF-16 bytes read but not yet decoded
    std::vector<char> decoded;
    std::string converted;  // the last line in code page 437, when it needed converting
    std::string longStart;  // the kept start of a line longer than the buffer
    // Called for each buffer of a line too long to keep, so that whoever reads the file can
    // answer a signal meanwhile.
    std::function<void()> progress;

    ssize_t readSome(char* into, std::size_t size);

    // UTF-16: reads a chunk, decodes what is complete, keeps the rest for the next chunk.
    void fillDecoded();

    void fill();

    std::size_t find(char c, std::size_t from) const {
        return static_cast<std::size_t>(findByte(buffer.data() + from, buffer.data() + end, c) -
                                        buffer.data());
    }

    std::size_t findHigh(std::size_t from) const;

    void refreshCache();
};

}  // namespace kintaly::text
