/*
 * Reads a file whole under a size bound, replaces one through a temporary file in its folder, and
 * makes and locks folders, all with POSIX calls. A read checks the name, opens it, checks what was
 * opened and then fills a buffer; fileStateText words the state it ends in. A write runs from
 * temporary file through sync and mode to the rename. Neither takes the FolderLock itself: a
 * caller that reads, changes and writes back holds one around both.
 */
#include "text/safe_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace kintaly::text {

namespace {

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", so the result can always be
// opened as a folder.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A unit is used only when it divides evenly, so the bound is never rounded: 2048 gives "2 KiB",
// 1536 stays "1536 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// mkostemp makes its file for the owner alone, so the usual mode is worked out here: a umask of
// 022 gives 0644.
mode_t newFileMode() {
    mode_t mask = ::umask(0);  // the only way to read it; set back at once
    ::umask(mask);
    return 0666 & ~mask;
}

// write may take only part of the content, so the rest is offered again until none is left.
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

BoundedFile readBoundedFile(const std::string& path, std::size_t largest, bool followLinks) {
    BoundedFile out;
    // Looked at before it is opened: opening a device can itself do something.
    struct stat st {};
    if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
        // ENOTDIR means that something above the name is no folder, so no file can be there
        // either.
        out.state = errno == ENOENT || errno == ENOTDIR ? FileState::missing : FileState::failed;
        return out;
    }
    if (S_ISLNK(st.st_mode)) {
        out.state = FileState::link;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.state = FileState::notRegular;
        return out;
    }
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // With O_NOFOLLOW, ELOOP tells that a link took the name after lstat looked at it.
        out.state = errno == ELOOP ? FileState::link : FileState::failed;
        return out;
    }
    // What was opened is what is read: the name may have changed since it was looked at.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.state = FileState::notRegular;
        return out;
    }
    if (static_cast<std::size_t>(st.st_size) > largest) {
        ::close(fd);
        out.state = FileState::tooLarge;
        return out;
    }
    out.mode = st.st_mode & 07777;
    // The spare byte leaves room for the read that finds the end: 100 bytes get a buffer of 101,
    // and the second read returns 0 without the buffer growing.
    out.text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        // A full buffer must grow first, as a read of no bytes would look like the end. Stopping
        // at largest + 1 lets got pass the bound by one, which is how growth is noticed.
        if (got == out.text.size()) out.text.resize(std::min(largest + 1, got * 2 + 4096));
        if (got > largest) break;  // it grew past the bound while being read
        ssize_t n = ::read(fd, out.text.data() + got, out.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return {FileState::failed, {}, 0};
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > largest) return {FileState::tooLarge, {}, 0};
    out.text.resize(got);
    out.state = FileState::read;
    return out;
}

std::string fileStateText(FileState state, std::size_t largest) {
    switch (state) {
        case FileState::read:
        case FileState::missing:
            return {};
        case FileState::link:
            return "is a symbolic link: not followed";
        case FileState::notRegular:
            return "is not a regular file (a folder, FIFO or device): not read";
        case FileState::tooLarge:
            return "is larger than " + sizeText(largest) + ": not read";
        case FileState::failed:
            break;
    }
    return "cannot be read";
}

std::string writeFileSafely(const std::string& path, std::string_view content) {
    std::string folder = folderOf(path);
    std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (base.empty()) return "no file name";
    // A new name nobody else can have made: mkstemp creates it exclusively (a link already at
    // that name makes it pick another).
    std::string temporary = (folder == "/" ? "" : folder) + "/." + base + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    // The error comes in by value, because close and unlink may change errno before it is put into
    // words.
    auto failed = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return std::string(std::strerror(error));
    };
    struct stat old {};
    // lstat keeps a link's target out of this: a link at the name gets the mode of a new file.
    mode_t mode = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777
                                                                           : newFileMode();
    // Content and mode are settled before the rename, so the name never shows a half-written file
    // or the temporary mode.
    if (!writeAll(fd, content) || ::fsync(fd) != 0 || ::fchmod(fd, mode) != 0) return failed(errno);
    int closing = ::close(fd);
    // Keeps failed from closing the number again, which may by then belong to another file.
    fd = -1;
    if (closing != 0) return failed(errno);
    // rename replaces the name itself: a link there goes, what it pointed to stays.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return failed(errno);
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);  // the rename itself survives a crash
        ::close(dir);
    }
    return {};
}

std::string makeFolders(const std::string& folder) {
    // Starting at 1 skips a leading slash: "/a/b" makes "/a", then "/a/b".
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        std::string part = folder.substr(0, at);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return std::strerror(errno);
        if (at == std::string::npos) break;
    }
    struct stat made {};
    // EEXIST also comes from a plain file at the name, so the end result is checked; stat accepts
    // a link to a folder.
    if (::stat(folder.c_str(), &made) != 0) return std::strerror(errno);
    return S_ISDIR(made.st_mode) ? std::string() : std::strerror(ENOTDIR);
}

FolderLock::FolderLock(const std::string& path) {
    fd_ = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // Another run holds it only while it writes; one that keeps it longer is not waited for.
    for (int tries = 0; tries < 200; ++tries) {
        // Tried without blocking, 200 times 10 ms apart, so the wait ends after about two seconds.
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace kintaly::text
