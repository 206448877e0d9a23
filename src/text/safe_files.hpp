#pragma once
// The small files the program keeps besides the tree (the settings, the marks of the data
// checks, reports it writes): read only when regular and within a bound, written only through
// a new file renamed over the name, so that no link and no other name of the same file is ever
// written through.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace kintaly::text {

enum class FileState : unsigned char {
    read,        // a regular file, read whole
    missing,     // no file at the name
    link,        // a symbolic link, not followed (when links are refused)
    notRegular,  // a folder, FIFO, device or socket: never opened for reading
    tooLarge,    // larger than the bound: not read, never cut
    failed,      // it could not be opened or read
};

struct BoundedFile {
    FileState state = FileState::missing;
    std::string text;  // the whole file when read
    mode_t mode = 0;   // its permission bits when read
};

// Reads the file at path whole when it is a regular file of at most `largest` bytes. Opening
// neither blocks (a FIFO) nor follows a link at the name unless followLinks.
BoundedFile readBoundedFile(const std::string& path, std::size_t largest, bool followLinks);

// "is a folder, a FIFO or a device: not read", "is larger than 1 MiB: not read"...; empty for
// read and missing.
std::string fileStateText(FileState state, std::size_t largest);

// Writes content as the file at path: a new file made exclusively in the same folder, written,
// synced and given the permissions of the file it replaces (or the usual ones for a new file),
// then renamed over the name. A link at the name is replaced, never followed; another name of
// the same file keeps the old content. Empty when written, else why not.
std::string writeFileSafely(const std::string& path, std::string_view content);

// Makes a folder and the folders above it that are missing, for the user alone; empty when it
// stands, else why not.
std::string makeFolders(const std::string& folder);

// An advisory lock on the folder of path, held while it lives, so that two runs updating the
// same file read and write it in turn. Taken where the system allows (a folder that cannot be
// opened or locked is left unlocked).
class FolderLock {
  public:
    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace kintaly::text
