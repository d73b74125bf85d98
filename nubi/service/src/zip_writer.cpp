/*
 * Packs one byte string into a ZIP archive held in a libzip memory source, then copies the
 * finished bytes out. The archive only exists in that source after zip_close, so reading back must
 * come last, and an extra reference keeps the source alive until then.
 */
#include "zip_writer.h"

#include <zip.h>

#include <cstdio>

namespace nubi {

namespace {

// The text is copied first because zip_error_fini may free the string it points to.
std::string zipErrorText(zip_error_t* err) {
    std::string text = zip_error_strerror(err);
    zip_error_fini(err);
    return text;
}

// Reads back what zip_close wrote into the memory source.
bool readSource(zip_source_t* source, std::string& out, std::string& error) {
    if (zip_source_open(source) < 0) {
        error = "cannot reopen the archive buffer";
        return false;
    }
    std::string bytes;
    char buffer[65536];
    zip_int64_t n;
    while ((n = zip_source_read(source, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    zip_source_close(source);
    if (n < 0) {
        error = "cannot read the archive buffer";
        return false;
    }
    // The result is handed over only after a complete read, so a failure leaves the caller's
    // string as it was.
    out.swap(bytes);
    return true;
}

}  // namespace

bool buildSingleEntryZip(const std::string& entryName, const std::string& bytes, std::string& archive,
                         std::string& error) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!target) {
        error = zipErrorText(&err);
        return false;
    }
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &err);
    if (!zip) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it.
        zip_source_free(target);
        error = zipErrorText(&err);
        return false;
    }
    zip_error_fini(&err);
    zip_source_keep(target);  // still needed after zip_close writes into it

    bool ok = false;
    // The final 0 tells libzip not to free the bytes. They are not copied either and are read
    // during zip_close, so they must live until then.
    zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!data) {
        error = zip_strerror(zip);
    } else if (zip_file_add(zip, entryName.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
        error = zip_strerror(zip);
        // The archive takes over the data source only when the add succeeds.
        zip_source_free(data);
    } else {
        ok = true;
    }
    if (!ok) {
        zip_discard(zip);
    } else if (zip_close(zip) < 0) {
        error = zip_strerror(zip);
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(zip);
        ok = false;
    }
    ok = ok && readSource(target, archive, error);
    // Gives back the reference taken with zip_source_keep, on success and failure alike.
    zip_source_free(target);
    return ok;
}

}  // namespace nubi
