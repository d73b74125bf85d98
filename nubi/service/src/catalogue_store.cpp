/*
 * Answers the dictionary browser's queries from catalogue.json in the service folder. Each query
 * passes a lambda to withCatalogue, which opens a ServiceContext, loads the catalogue and runs the
 * lambda on it. loadServiceCatalogue reads the service's own copy and turns to seedFromInstall
 * when there is none. The queries build their answer in a local result and assign it to the
 * response last, so a failed load leaves the caller's response as it was.
 */
#include "catalogue_store.h"

#include <atomic>
#include <cstdlib>
#include <set>
#include <sstream>

#include "diagnostics.h"
#include "nubi/NubiResult.h"
#include "service_folder.h"
#include "store_files.h"
#include "wenlora_paths.h"

namespace nubi {

namespace {

// Keeps Missing apart from Failed, because loadServiceCatalogue seeds on the first and must not on
// the second. A parse error gets the file's path put in front; a read error is passed on as
// readWholeFile worded it.
ReadStatus readCatalogueIn(const std::string& folder, Catalogue& out, std::string& error) {
    std::string text;
    ReadStatus status = readWholeFile(folder + "/" + kCatalogueFile, text, error, true);
    if (status != ReadStatus::Ok) return status;
    std::istringstream in(text);
    if (!parseCatalogue(in, out, error)) {
        error = folder + "/" + kCatalogueFile + ": " + error;
        return ReadStatus::Failed;
    }
    return ReadStatus::Ok;
}

// Copies the installed seed into the service's catalogue folder: archives
// first, catalogue.json last, so an interrupted copy is simply redone.
int seedFromInstall(const ServiceContext& ctx, Catalogue& out) {
    // Shared by the whole process: without a seed every query comes through here again, and
    // exchange() lets just the first one write the note.
    static std::atomic<bool> reportedMissingSeed{false};
    const std::string seed = installedSeedFolder();
    std::string error;
    Catalogue catalogue;
    switch (readCatalogueIn(seed, catalogue, error)) {
    case ReadStatus::Missing:
        if (!reportedMissingSeed.exchange(true)) logNote("no catalogue seed in " + seed + "; the catalogue is empty");
        // Nothing is written to the service folder here, so the next load looks for the seed again
        // and finds one installed in the meantime.
        out = Catalogue();
        return rc::kOk;
    case ReadStatus::Failed:
        logNote("catalogue seed unusable, the catalogue is empty: " + error);
        out = Catalogue();
        return rc::kOk;
    case ReadStatus::Ok:
        break;
    }
    const std::string target = ctx.path(layout::kCatalogue);
    Catalogue copied;
    // Areas are taken over whole, even when dictionaries belonging to them are left out below;
    // listAreas then shows a smaller count, possibly 0.
    copied.areas = catalogue.areas;
    for (const CatalogueEntry& entry : catalogue.dictionaries) {
        std::string bytes, readError;
        ReadStatus read = readWholeFile(seed + "/" + entry.archive, bytes, readError, true);
        // An unreadable archive costs just its own entry, so the copied catalogue names no archive
        // that was not written. A failed write ends the seeding instead, before catalogue.json is
        // replaced.
        if (read != ReadStatus::Ok) {
            logNote("seed dictionary \"" + entry.id + "\" left out: " +
                    (read == ReadStatus::Missing ? "archive missing" : readError));
            continue;
        }
        if (!writeFileAtomically(target + "/" + entry.archive, bytes, 0600, error)) return ctx.storageFailure(error);
        copied.dictionaries.push_back(entry);
    }
    // Once this file exists, later loads read it and no longer come here, so entries left out
    // above stay out even if the seed is completed afterwards.
    if (!writeFileAtomically(target + "/" + kCatalogueFile, serializeCatalogue(copied), 0600, error)) {
        return ctx.storageFailure(error);
    }
    out = copied;
    return rc::kOk;
}

// Fills the struct by position, so the order must follow the declaration of ZuThesaurusResInfo. An
// entry with id "abc" gets "local:abc" as its fifth field.
ZuThesaurusResInfo toResInfo(const CatalogueEntry& entry) {
    return ZuThesaurusResInfo{entry.id,          entry.name, entry.version, entry.wordCount,
                              "local:" + entry.id, entry.archive};
}

// Runs `fill` on the catalogue under the service lock.
template <class Fill>
int withCatalogue(Fill fill) {
    ServiceContext ctx;
    if (ctx.status() != rc::kOk) return ctx.status();
    Catalogue catalogue;
    // Relies on rc::kOk being 0: a nonzero status is returned as it is and `fill` does not run.
    if (int status = loadServiceCatalogue(ctx, catalogue)) return status;
    return fill(catalogue);
}

// Accepts one to nine digits and nothing else, so signs and blanks that strtoul would take are
// refused. The largest value, 999999999, fits a 32-bit unsigned long.
bool parseCount(const std::string& text, size_t& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    out = std::strtoul(text.c_str(), nullptr, 10);
    return true;
}

}  // namespace

std::string installedSeedFolder() { return wenlora::paths::resourceDir() + "/nubi-seed"; }

int loadServiceCatalogue(const ServiceContext& ctx, Catalogue& out) {
    std::string error;
    switch (readCatalogueIn(ctx.path(layout::kCatalogue), out, error)) {
    case ReadStatus::Ok:
        return rc::kOk;
    case ReadStatus::Missing:
        return seedFromInstall(ctx, out);
    // A catalogue that exists but cannot be read or parsed is reported, not overwritten with the
    // seed.
    case ReadStatus::Failed:
        break;
    }
    return ctx.storageFailure(error);
}

// Pages count from 0. With page 2 and pageSize 10, `first` is 20: matches 20 to 29 are returned,
// and a match with index 30 sets isEnd to 0. A page past the end is empty with isEnd 1. A pageSize
// of 0 is refused, since page 0 would then report more to come without returning anything.
int listCategory(const ZuThesaurusRequest& request, ZuThesaurusResponse& response) {
    size_t page = 0, pageSize = 0;
    if (!parseCount(request.pageIndex, page) || !parseCount(request.pageSize, pageSize) || pageSize == 0) {
        return rc::kInvalidArgument;
    }
    return withCatalogue([&](const Catalogue& catalogue) {
        ZuThesaurusResponse result;
        size_t index = 0;
        const size_t first = page * pageSize;
        bool more = false;
        for (const CatalogueEntry& entry : catalogue.dictionaries) {
            if (entry.category != request.categoryId) continue;
            if (index >= first + pageSize) {
                more = true;
                break;
            }
            if (index >= first) result.resVec.push_back(toResInfo(entry));
            ++index;
        }
        result.isEnd = more ? 0 : 1;
        response = result;
        return rc::kOk;
    });
}

int listAreas(ZuAreaThesaurusCtgResponse& response) {
    return withCatalogue([&](const Catalogue& catalogue) {
        ZuAreaThesaurusCtgResponse result;
        for (const CatalogueArea& area : catalogue.areas) {
            ZuAreaThesaurusCtgInfo info{area.name, area.key, 0};
            for (const CatalogueEntry& entry : catalogue.dictionaries) {
                if (entry.area == area.key) ++info.resCount;
            }
            result.ctgVec.push_back(info);
        }
        response = result;
        return rc::kOk;
    });
}

int listArea(const ZuAreaThesaurusResRequest& request, ZuThesaurusResponse& response) {
    return withCatalogue([&](const Catalogue& catalogue) {
        ZuThesaurusResponse result;
        for (const CatalogueEntry& entry : catalogue.dictionaries) {
            // An empty key gives an empty list; without the test it would match the entries that
            // have no area.
            if (!request.areaKey.empty() && entry.area == request.areaKey) result.resVec.push_back(toResInfo(entry));
        }
        response = result;
        return rc::kOk;
    });
}

// Answers in the order of `ids`, not of the catalogue. Unknown ids are dropped silently and
// repeated ones answered once: b, x, b, a gives b, a when x is unknown.
int findDictionaries(const std::vector<std::string>& ids, ZuThesaurusResponse& response) {
    return withCatalogue([&](const Catalogue& catalogue) {
        ZuThesaurusResponse result;
        std::set<std::string> seen;
        for (const std::string& id : ids) {
            const CatalogueEntry* entry = catalogue.find(id);
            if (entry && seen.insert(id).second) result.resVec.push_back(toResInfo(*entry));
        }
        response = result;
        return rc::kOk;
    });
}

}  // namespace nubi
