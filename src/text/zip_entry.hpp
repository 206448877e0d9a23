#pragma once
// One file read out of a zip archive (a GEDZIP holds the tree as gedcom.ged beside its media),
// inflated as it is read: nothing is written to disk and the whole file is never in memory.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace kintaly::text {

struct ZipEntry;
struct ZipEntryClose {
    void operator()(ZipEntry* entry) const;
};
using ZipEntryStream = std::unique_ptr<ZipEntry, ZipEntryClose>;

// Whether a file's first bytes are those of a zip archive.
bool startsLikeZip(std::string_view head);

// Opens the entry named `name` (or, failing that, one whose name differs only in case) of the
// archive open at fd. The fd is taken in every case: the stream closes it, or it is closed at
// once when the result is empty (the archive cannot be read or holds no such entry).
ZipEntryStream openZipEntry(int fd, std::string_view name);
// The entry's size once inflated, as the archive states it.
std::uintmax_t zipEntrySize(const ZipEntry& entry);
// Up to size inflated bytes into `into`: their count, 0 at the end, -1 for a damaged archive
// (a CRC that does not match included).
ssize_t readZipEntry(ZipEntry& entry, char* into, std::size_t size);

}  // namespace kintaly::text
