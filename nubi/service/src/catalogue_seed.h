// Builds a catalogue from a list of dictionary files: catalogue.json plus one
// ZIP archive (one entry, the file unchanged) per dictionary. Used by the
// nubi-seed-catalogue tool, at install time for the seed folder and by hand
// or in tests for a service folder.
//
// The list is UTF-8 text, one dictionary a line, four tab-separated fields:
//
//   id <TAB> name <TAB> category <TAB> file
//
// id: letters, digits, '-' and '_'; category: a category id of the browser
// (1-9, 11, 12) or "area:<key>" for the geography category (e.g.
// "area:beijing"); file: the dictionary, relative to the list's folder or
// absolute. Empty lines and lines starting with '#' are skipped.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace nubi {

// Dictionaries are read whole by the module and the settings program, which
// keep at most this many bytes; a larger one would be cut, so it is refused.
constexpr size_t kMaxDictionaryBytes = 1048576;

struct SeedDictionary {
    std::string id;
    std::string name;
    std::string category;  // "12" or "area:beijing"
    std::string file;
};

bool parseSeedList(std::istream& in, const std::string& baseFolder, std::vector<SeedDictionary>& out,
                   std::string& error);

enum class SeedAccess {
    Private,  // a service folder: folders 0700, files 0600
    Shared,   // the install-time seed folder: folders 0755, files 0644
};

// Writes the catalogue of `dictionaries` into `folder` (created when
// missing), replacing a catalogue already there. Nothing is written unless
// every dictionary is usable.
bool writeCatalogue(const std::string& folder, const std::vector<SeedDictionary>& dictionaries, SeedAccess access,
                    std::string& error);

// The same into the catalogue/ folder of a service folder.
bool seedServiceFolder(const std::string& serviceFolder, const std::vector<SeedDictionary>& dictionaries,
                       std::string& error);

}  // namespace nubi
