/*
 * Turns a requested address into the bytes of a catalogue archive. The address only serves to pick
 * an entry; the path read from disk is built from the entry's own archive name. The ServiceContext
 * lives through the catalogue load and the file read, so both happen under one lock.
 */
#include "resource_download.h"

#include <sys/stat.h>

#include "catalogue_store.h"
#include "nubi/NubiResult.h"
#include "service_context.h"
#include "service_folder.h"
#include "store_files.h"

namespace nubi {

namespace {

const CatalogueEntry* resolve(const Catalogue& catalogue, const std::string& url, int& failure) {
    const std::string scheme = kLocalScheme;
    if (url.compare(0, scheme.size(), scheme) == 0) {
        const std::string id = url.substr(scheme.size());
        // The code is set before the lookup: a well-formed id that the catalogue lacks ends as
        // kNotFound, a malformed one as kRefusedUrl without a lookup.
        failure = isValidDictionaryId(id) ? rc::kNotFound : rc::kRefusedUrl;
        return failure == rc::kNotFound ? catalogue.find(id) : nullptr;
    }
    failure = rc::kRefusedUrl;
    if (!isPlainFileName(url)) return nullptr;
    for (const CatalogueEntry& entry : catalogue.dictionaries) {
        if (entry.archive == url) return &entry;
    }
    return nullptr;
}

}  // namespace

int downloadArchive(const std::string& url, std::string& content) {
    ServiceContext ctx;
    if (ctx.status() != rc::kOk) return ctx.status();
    Catalogue catalogue;
    if (int status = loadServiceCatalogue(ctx, catalogue)) return status;
    int failure = rc::kRefusedUrl;
    const CatalogueEntry* entry = resolve(catalogue, url, failure);
    if (!entry) return failure;

    const std::string path = ctx.path(std::string(layout::kCatalogue) + "/" + entry->archive);
    struct stat st {};
    // A link or folder is reported as kRefusedUrl here; without this test the no-follow read would
    // turn it into a storage failure. A missing file passes on and becomes kNotFound below.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return rc::kRefusedUrl;
    std::string bytes, error;
    switch (readWholeFile(path, bytes, error, true)) {
    case ReadStatus::Ok:
        content.swap(bytes);
        return rc::kOk;
    case ReadStatus::Missing:
        return rc::kNotFound;
    case ReadStatus::Failed:
        break;
    }
    return ctx.storageFailure(error);
}

}  // namespace nubi
