// The dictionary catalogue: which category dictionaries the service offers,
// in which category or area, and the archive file of each. Stored as
// catalogue.json beside the archives, in the service's catalogue/ folder
// and in the install-time seed folder alike:
//
//   {"format": 1,
//    "areas": [{"key": "beijing", "name": "北京"}],
//    "dictionaries": [{"id": "food", "name": "美食", "category": 8,
//                      "version": "1", "wordCount": "120", "archive": "food.zip"},
//                     {"id": "bj", "name": "北京地名", "area": "beijing", ...}]}
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace nubi {

struct CatalogueArea {
    std::string key;
    std::string name;
};

struct CatalogueEntry {
    std::string id;
    std::string name;
    int category = -1;  // category id, or -1 for an area dictionary
    std::string area;   // area key of an area dictionary
    std::string version;
    std::string wordCount;
    std::string archive;  // plain file name beside catalogue.json
};

struct Catalogue {
    std::vector<CatalogueArea> areas;
    std::vector<CatalogueEntry> dictionaries;

    const CatalogueEntry* find(const std::string& id) const;
};

constexpr const char* kCatalogueFile = "catalogue.json";

// Entries with an unusable id, archive name or placement are left out (and
// logged); a text that is not a catalogue at all fails.
bool parseCatalogue(std::istream& in, Catalogue& out, std::string& error);
std::string serializeCatalogue(const Catalogue& catalogue);

// Letters, digits, '-' and '_', at most 64: ids become file names
// (<id>.bin, <id>.zip) in several folders.
bool isValidDictionaryId(const std::string& id);

// A file name without any folder part: no '/', not starting with '.', no
// control characters.
bool isPlainFileName(const std::string& name);

// The browser's categories (1-9, 11, 12); nullptr for any other id.
const char* categoryName(int id);

// The areas of the geography category, by key ("beijing" -> "北京");
// nullptr for an unknown key.
const char* areaName(const std::string& key);

}  // namespace nubi
