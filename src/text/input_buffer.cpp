/*
 * Refills the reader's buffer and keeps track of where the next line ends and high bytes lie.
 * Unread text sits between pos and end; a refill moves it to the front and appends new bytes,
 * directly or by way of the UTF-16 decoder. Refilling therefore spoils earlier views and cached
 * positions, which must be refreshed before use.
 */
#include "text/input_buffer.hpp"

#include <unistd.h>

#include <cerrno>

#include "text/basic_error.hpp"

namespace kintaly::text {

// Gives 0 only at the end of the input; failures leave as exceptions, so callers need not test for
// negative counts.
ssize_t InputFile::readSome(char* into, std::size_t size) {
    if (zipped) {
        ssize_t got = readZipEntry(*zipped, into, size);
        if (got < 0) throw BasicError(errorCode::deviceIo);
        return got;
    }
    for (;;) {
        ssize_t got = ::read(fd, into, size);
        if (got >= 0) return got;
        if (errno != EINTR)
            throw BasicError(errno == EISDIR ? errorCode::pathFileAccess : errorCode::deviceIo);
    }
}

void InputFile::fillDecoded() {
    std::size_t kept = raw.size();
    raw.resize(kept + initialBuffer / 2);
    ssize_t got = readSome(raw.data() + kept, initialBuffer / 2);
    raw.resize(kept + static_cast<std::size_t>(got));
    decoded.clear();
    std::size_t used = utf16->decode(raw.data(), raw.size(), decoded);
    // Bytes the decoder did not use, such as half a character, stay in front for the next chunk.
    raw.erase(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(used));
    if (got == 0) {
        eof = true;
        if (!raw.empty()) decoded.push_back('?');  // an odd byte at the end
    }
    if (end + decoded.size() > buffer.size())
        buffer.resize(std::max(buffer.size() * 2, end + decoded.size()));
    std::memcpy(buffer.data() + end, decoded.data(), decoded.size());
    end += decoded.size();
}

void InputFile::fill() {
    if (pos > 0) {
        std::memmove(buffer.data(), buffer.data() + pos, end - pos);
        end -= pos;
        pos = 0;
    }
    // Still full after the move means that one unread stretch fills the buffer, so it doubles to
    // make room.
    if (end == buffer.size()) buffer.resize(buffer.size() * 2);
    cacheValid = false;
    if (utf16) {
        fillDecoded();
        return;
    }
    while (!eof && end < buffer.size()) {
        ssize_t got = readSome(buffer.data() + end, buffer.size() - end);
        if (got == 0) {
            eof = true;
            break;
        }
        end += static_cast<std::size_t>(got);
        // Short reads are gathered until 512 KiB are unread, half of initialBuffer.
        if (end - pos >= initialBuffer / 2) break;
    }
}

std::size_t InputFile::findHigh(std::size_t from) const {
    if (charset == Charset::cp437) return end;
    std::size_t i = from;
    for (; i + 8 <= end; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, buffer.data() + i, 8);
        // The word only tells that a high byte is among these eight; the loop below finds which.
        if (w & 0x8080808080808080ULL) break;
    }
    for (; i < end; ++i)
        if (static_cast<unsigned char>(buffer[i]) >= 0x80) return i;
    return end;
}

void InputFile::refreshCache() {
    if (!cacheValid) {
        nextLf = find('\n', pos);
        nextCr = find('\r', pos);
        nextMark = find(endOfFileMark, pos);
        nextHigh = findHigh(pos);
        cacheValid = true;
        return;
    }
    // A position at or past pos is still the nearest one. In a file without CR, nextCr stays at
    // end, and no further search is made until the next fill.
    if (nextLf < pos) nextLf = find('\n', pos);
    if (nextCr < pos) nextCr = find('\r', pos);
    if (nextMark < pos) nextMark = find(endOfFileMark, pos);
    if (nextHigh < pos) nextHigh = findHigh(pos);
}

}  // namespace kintaly::text
