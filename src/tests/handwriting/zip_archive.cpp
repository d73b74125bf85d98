/*
 * Builds the archive with libzip in a memory source that libzip grows itself, then reopens that
 * source and reads the finished bytes back. The libzip failures checked on the way end in a
 * std::runtime_error naming the call.
 */
#include "zip_archive.h"

#include <zip.h>

#include <stdexcept>

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    // libzip writes no archive without entries, so the record is spelled out: a 4-byte signature
    // and 18 zero bytes, 22 in all.
    if (entries.empty()) return std::string("PK\x05\x06", 4) + std::string(18, '\0');
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) throw std::runtime_error("zip_source_buffer_create");
    zip_source_keep(buffer);  // still read after zip_close
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!zip) throw std::runtime_error("zip_open_from_source");
    for (const auto& entry : entries) {
        // The source borrows the entry's bytes, so entries must stay unchanged until zip_close has
        // read them.
        zip_source_t* content = zip_source_buffer(zip, entry.second.data(), entry.second.size(), 0);
        if (!content || zip_file_add(zip, entry.first.c_str(), content, ZIP_FL_ENC_UTF_8) < 0) {
            throw std::runtime_error("zip_file_add");
        }
    }
    if (zip_close(zip) != 0) throw std::runtime_error("zip_close");

    std::string bytes;
    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) throw std::runtime_error("zip_source_open");
    bytes.resize(stat.size);
    const zip_int64_t n = zip_source_read(buffer, &bytes[0], bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (n != static_cast<zip_int64_t>(bytes.size())) throw std::runtime_error("zip_source_read");
    return bytes;
}
