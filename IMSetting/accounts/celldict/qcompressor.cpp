#include "qcompressor.h"

#include <zip.h>

#include <memory>

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

constexpr zip_uint64_t kReadStep = 4096;

}  // namespace

bool QCompressor::zipDecompress(QByteArray zipped, QByteArray& out) {
    zip_error_t error;
    zip_error_init(&error);
    // The source reads `zipped` in place and never frees it.
    zip_source_t* source = zip_source_buffer_create(zipped.constData(), static_cast<zip_uint64_t>(zipped.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return false;
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);  // not taken over by a failed open
        return false;
    }
    if (zip_get_num_entries(archive.get(), 0) != 1) return false;
    if (!zip_get_name(archive.get(), 0, 0)) return false;

    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), 0, 0));
    if (!entry) return false;

    // One byte beyond the limit tells a member that is too large from one
    // that fills the limit exactly.
    QByteArray bytes(kMaxEntryBytes + 1, '\0');
    zip_uint64_t filled = 0;
    while (filled < static_cast<zip_uint64_t>(bytes.size())) {
        const zip_uint64_t want = qMin(kReadStep, static_cast<zip_uint64_t>(bytes.size()) - filled);
        const zip_int64_t got = zip_fread(entry.get(), bytes.data() + filled, want);
        if (got < 0) return false;  // damaged data or a CRC mismatch
        if (got == 0) break;
        filled += static_cast<zip_uint64_t>(got);
    }
    if (filled > static_cast<zip_uint64_t>(kMaxEntryBytes)) return false;

    out.append(bytes.constData(), static_cast<int>(filled));
    return true;
}
