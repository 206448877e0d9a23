/*
 * Wraps libzip so that one archive entry reads like a plain stream. openZipEntry ties the archive
 * and the opened entry to one owning pointer, whose deleter releases both; reads then continue
 * from where the last one stopped.
 */
#include "text/zip_entry.hpp"

#include <unistd.h>
#include <zip.h>

#include <string>

namespace kintaly::text {

struct ZipEntry {
    zip_t* archive = nullptr;
    zip_file_t* file = nullptr;
    std::uintmax_t size = 0;
};

void ZipEntryClose::operator()(ZipEntry* entry) const {
    // The entry is closed while its archive is still open; either pointer may be null after a
    // partial opening.
    if (entry->file) zip_fclose(entry->file);
    if (entry->archive) zip_discard(entry->archive);  // read only: nothing to write back
    delete entry;
}

bool startsLikeZip(std::string_view head) {
    return head.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}

ZipEntryStream openZipEntry(int fd, std::string_view name) {
    int error = 0;
    zip_t* archive = zip_fdopen(fd, ZIP_RDONLY, &error);
    if (!archive) {
        ::close(fd);
        return nullptr;
    }
    // Owned from here on, so each early return below also releases the archive and its descriptor.
    ZipEntryStream entry(new ZipEntry{archive});
    std::string wanted(name);
    zip_int64_t index = zip_name_locate(archive, wanted.c_str(), 0);
    // The exact name is tried first, so it wins over one differing in case.
    if (index < 0) index = zip_name_locate(archive, wanted.c_str(), ZIP_FL_NOCASE);
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
        return nullptr;
    entry->file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!entry->file) return nullptr;
    // Zero can also mean that the archive states no size.
    entry->size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    return entry;
}

std::uintmax_t zipEntrySize(const ZipEntry& entry) {
    return entry.size;
}

ssize_t readZipEntry(ZipEntry& entry, char* into, std::size_t size) {
    zip_int64_t got = zip_fread(entry.file, into, size);
    return got < 0 ? -1 : static_cast<ssize_t>(got);
}

}  // namespace kintaly::text
