#include "text/text_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "text/basic_error.hpp"
#include "text/charset.hpp"
#include "text/file_names.hpp"
#include "text/input_buffer.hpp"

namespace kintaly::text {

namespace {

constexpr std::size_t detectionBytes = 64 << 10;

int openErrorCode(int err, const std::string& name) {
    switch (err) {
        case ENOENT: {
            std::size_t slash = name.rfind('/');
            if (slash == std::string::npos || slash == 0) return errorCode::fileNotFound;
            struct stat st {};
            std::string dir = name.substr(0, slash);
            return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? errorCode::fileNotFound
                                                                      : errorCode::pathNotFound;
        }
        case ENOTDIR:
            return errorCode::pathNotFound;
        case EACCES:
        case EPERM:
            return errorCode::permissionDenied;
        case ENAMETOOLONG:
            return errorCode::badFileName;
        case EIO:
            return errorCode::deviceIo;
        default:
            return errorCode::pathFileAccess;
    }
}

void closeFd(InputFile& f) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
    f.zipped.reset();
}

// The first bytes of a zip entry, as many as it has up to `size`; false for a damaged archive.
bool readZipHead(ZipEntry& entry, std::string& head, std::size_t size) {
    head.assign(size, '\0');
    std::size_t have = 0;
    while (have < size) {
        ssize_t got = readZipEntry(entry, head.data() + have, size - have);
        if (got < 0) return false;
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    head.resize(have);
    return true;
}

// Opens path, a regular file of at most `largest` bytes (0: any size); returns 0 or the
// failure's code.
int openPath(InputFile& f, const std::string& path, std::optional<Charset> charset,
             std::uintmax_t largest = 0, ZipArchive zip = ZipArchive::bytes) {
    if (path.empty()) return errorCode::badFileName;
    // Without blocking, so a FIFO cannot hold the program in open(); only regular files are
    // read (a device such as /dev/zero never ends).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return openErrorCode(errno, path);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (largest != 0 && static_cast<std::uintmax_t>(st.st_size) > largest)) {
        ::close(fd);
        return errorCode::pathFileAccess;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string head(detectionBytes, '\0');
    ssize_t got = pread(fd, head.data(), head.size(), 0);
    if (got < 0) {
        ::close(fd);
        return errno == EISDIR ? errorCode::pathFileAccess : errorCode::deviceIo;
    }
    head.resize(static_cast<std::size_t>(got));
    ZipEntryStream zipped;
    if (zip == ZipArchive::tree && startsLikeZip(head)) {
        zipped = openZipEntry(fd, "gedcom.ged");  // takes fd
        if (!zipped) return errorCode::noTreeInArchive;
        if (!readZipHead(*zipped, head, detectionBytes)) return errorCode::deviceIo;
        fd = -1;
    }
    CharsetGuess guess = detectCharset(head);
    // The bytes read to find the set are the file's first: kept, so no byte is read twice.
    if (fd >= 0 && lseek(fd, got, SEEK_SET) < 0) {
        ::close(fd);
        return errorCode::deviceIo;
    }

    closeFd(f);
    f.fd = fd;
    f.fileSize = zipped ? zipEntrySize(*zipped) : static_cast<std::uintmax_t>(st.st_size);
    f.zipped = std::move(zipped);
    if (f.buffer.size() < initialBuffer) f.buffer.resize(initialBuffer);
    f.pos = f.end = 0;
    f.eof = f.markSeen = f.cacheValid = false;
    f.charset = charset.value_or(guess.charset);
    f.raw.clear();
    bool wide = f.charset == Charset::utf16le || f.charset == Charset::utf16be;
    f.utf16 = wide ? std::make_unique<Utf16Decoder>(f.charset == Charset::utf16be) : nullptr;
    std::string_view first = std::string_view(head).substr(guess.markLength);
    if (wide) {
        f.raw.assign(first.begin(), first.end());
    } else {
        std::memcpy(f.buffer.data(), first.data(), first.size());
        f.end = first.size();
    }
    return 0;
}

int openResolved(InputFile& f, std::string_view name, std::optional<Charset> charset = std::nullopt,
                 std::uintmax_t largest = 0, ZipArchive zip = ZipArchive::bytes) {
    return openPath(f, resolveFileName(name), charset, largest, zip);
}

}  // namespace

void openInput(InputFile& f, std::string_view name, std::optional<Charset> charset,
               ZipArchive zip) {
    if (int code = openResolved(f, name, charset, 0, zip)) throw BasicError(code);
}

Charset inputCharset(const InputFile& f) {
    return f.charset;
}

std::uintmax_t inputSize(const InputFile& f) {
    return f.fileSize;
}

bool tryOpenInput(InputFile& f, std::string_view name) {
    int code = openResolved(f, name);
    if (code == errorCode::fileNotFound) return false;
    if (code) throw BasicError(code);
    return true;
}

bool openUsableInput(InputFile& f, std::string_view name, std::uintmax_t largest) {
    return openResolved(f, name, std::nullopt, largest) == 0;
}

bool atEnd(InputFile& f) {
    if ((f.fd < 0 && !f.zipped) || f.markSeen) return true;
    if (f.pos == f.end && !f.eof) f.fill();
    return f.pos == f.end || f.buffer[f.pos] == endOfFileMark;
}

std::string_view readLine(InputFile& f) {
    return readLine(f, true);
}

bool lineBlockAhead(InputFile& f) {
    if (atEnd(f)) return false;
    f.refreshCache();
    std::size_t limit = f.eof ? f.end : f.end - 1;  // a CR may follow a last LF in the next read
    return f.nextCr == f.end && f.nextMark == f.end && f.nextLf < limit;
}

std::string_view takeLineBlock(InputFile& f) {
    if (!lineBlockAhead(f)) return {};
    std::size_t limit = f.eof ? f.end : f.end - 1;
    std::size_t last = limit;
    while (f.buffer[last - 1] != '\n') --last;  // lineBlockAhead found an LF before limit
    std::string_view block(f.buffer.data() + f.pos, last - f.pos);
    f.pos = last;
    f.nextLf = f.find('\n', last);
    if (f.nextHigh < last) f.nextHigh = f.findHigh(last);
    return block;
}

const char* nextByteToConvert(const InputFile& f, const char* p, const char* end) {
    if (f.charset == Charset::cp437) return end;
    auto from = static_cast<std::size_t>(p - f.buffer.data());
    return f.buffer.data() +
           std::min(f.findHigh(from), static_cast<std::size_t>(end - f.buffer.data()));
}

std::string_view convertedLine(InputFile& f, std::string_view line) {
    convertLine(f.charset, line, f.converted);
    return f.converted;
}

namespace {

// Moves past the rest of a line that does not end in the buffer, a buffer at a time, to its end
// (or the file's); a signal can end the program meanwhile.
void skipRestOfLine(InputFile& f) {
    for (;;) {
        f.pos = f.end;
        if (f.progress) f.progress();
        if (f.eof) return;
        f.fill();
        f.refreshCache();
        std::size_t stop = std::min({f.nextLf, f.nextCr, f.nextMark});
        if (stop < f.end) {
            f.pos = stop;
            return;
        }
    }
}

}  // namespace

std::string_view readLine(InputFile& f, bool convertToCp437) {
    if (atEnd(f)) throw BasicError(errorCode::inputPastEnd);
    for (;;) {
        f.refreshCache();
        std::size_t stop = std::min({f.nextLf, f.nextCr, f.nextMark});
        // A line end at the buffer's last byte needs the next byte to tell CR LF from CR.
        if ((stop == f.end || stop + 1 == f.end) && !f.eof) {
            if (stop == f.end && f.end - f.pos >= longestLine) {
                // Keep the start of a line longer than anything reads; skip the rest.
                f.longStart.assign(f.buffer.data() + f.pos, longestLine);
                skipRestOfLine(f);
                if (!atEnd(f)) readLine(f, false);  // the line end
                if (convertToCp437 && f.charset != Charset::cp437 && holdsHighBytes(f.longStart)) {
                    convertLine(f.charset, f.longStart, f.converted);
                    return f.converted;
                }
                return f.longStart;
            }
            f.fill();
            continue;
        }
        std::string_view line(f.buffer.data() + f.pos, std::min(stop - f.pos, longestLine));
        bool convert = f.nextHigh < f.pos + line.size();
        if (stop == f.end) {
            f.pos = f.end;
        } else if (f.buffer[stop] == endOfFileMark) {
            f.markSeen = true;
            f.pos = stop;
        } else {
            char other = f.buffer[stop] == '\n' ? '\r' : '\n';
            f.pos = stop + 1;
            if (f.pos < f.end && f.buffer[f.pos] == other) ++f.pos;
        }
        if (convert && convertToCp437) {
            convertLine(f.charset, line, f.converted);
            return f.converted;
        }
        return line;
    }
}

void closeInput(InputFile& f) {
    closeFd(f);
}

InputFile::~InputFile() {
    closeFd(*this);
}

}  // namespace kintaly::text
