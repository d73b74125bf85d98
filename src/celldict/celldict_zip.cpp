/*
 * Opens the caller's bytes as a read-only archive, checks that there is one entry, and reads it
 * into a local buffer that reaches `out` only after the entry has closed without error. The two
 * closers release the libzip handles on every early return.
 */
#include "celldict_zip.h"

#include <zip.h>

#include <memory>

namespace celldict {

namespace {

const zip_uint64_t kReadStep = 4096;

struct ArchiveCloser {
    // Closes without writing anything back, and frees the source that the opened archive took
    // over.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

}  // namespace

const char* Describe(UnzipError error) {
    switch (error) {
        case UnzipError::None: return "ok";
        case UnzipError::NotAnArchive: return "not a ZIP archive";
        case UnzipError::NotOneEntry: return "the archive does not hold exactly one entry";
        case UnzipError::EntryTooLarge: return "the entry is larger than 1 MiB";
        case UnzipError::ReadFailed: return "the entry cannot be read";
    }
    return "unknown";
}

UnzipError zipDecompress(const std::string& archive, std::string& out) {
    zip_error_t error;
    zip_error_init(&error);
    // freep = 0: libzip reads the caller's bytes and never frees them.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return UnzipError::NotAnArchive;
    }
    std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(source);  // not taken over by a failed open
        return UnzipError::NotAnArchive;
    }
    if (zip_get_num_entries(zip.get(), ZIP_FL_UNCHANGED) != 1) return UnzipError::NotOneEntry;
    if (!zip_get_name(zip.get(), 0, ZIP_FL_UNCHANGED)) return UnzipError::ReadFailed;

    zip_stat_t stat;
    // Only a shortcut that saves unpacking; an entry without a recorded size goes on to the read
    // loop, which enforces the limit.
    if (zip_stat_index(zip.get(), 0, ZIP_FL_UNCHANGED, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size > kMaxEntryBytes) {
        return UnzipError::EntryTooLarge;
    }
    // Declared after `zip`, so it is destroyed first: the entry is closed before its archive.
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip.get(), 0, 0));
    if (!entry) return UnzipError::ReadFailed;

    // The recorded size may lie: read one byte past the limit to be sure.
    std::string bytes(kMaxEntryBytes + 1, '\0');
    size_t filled = 0;
    for (;;) {
        const zip_uint64_t room = bytes.size() - filled;
        // An entry of 1048576 bytes leaves room for 1, the next read gives 0 and it is accepted;
        // one of 1048577 fills the buffer and ends here.
        if (room == 0) return UnzipError::EntryTooLarge;
        const zip_int64_t n = zip_fread(entry.get(), &bytes[filled], room < kReadStep ? room : kReadStep);
        if (n < 0) return UnzipError::ReadFailed;
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    if (filled > kMaxEntryBytes) return UnzipError::EntryTooLarge;
    // Closing can still report an error in the data, so its result counts. release() keeps
    // EntryCloser from closing the entry a second time.
    if (zip_fclose(entry.release()) != 0) return UnzipError::ReadFailed;
    out.append(bytes, 0, filled);
    return UnzipError::None;
}

}  // namespace celldict
