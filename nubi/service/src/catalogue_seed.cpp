/*
 * Builds a catalogue folder from a tab-separated list of word files. parseSeedList turns the list
 * into seeds; writeCatalogue checks each one, zips its text in memory and only then writes the
 * archives, with the catalogue last. seedServiceFolder does the same inside a service folder while
 * holding its context. A single bad dictionary fails the whole run, unlike parseCatalogue, which
 * skips bad entries.
 */
#include "catalogue_seed.h"

#include <cstdlib>
#include <utility>

#include "catalogue.h"
#include "service_context.h"
#include "service_folder.h"
#include "store_files.h"
#include "zip_writer.h"

namespace nubi {

namespace {

// Keeps a finished archive in memory until all the dictionaries have passed their checks.
struct PreparedDictionary {
    CatalogueEntry entry;
    std::string archiveBytes;
};

bool isValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length: 0xE5, the first byte of 北,
        // shifted right by 4 is 0xE, so 3. A stray continuation byte such as 0x80 matches no
        // pattern and gives 0.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// Lines holding a word: not blank and not a '#' comment.
size_t countWords(const std::string& text) {
    size_t count = 0, start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t first = text.find_first_not_of(" \t\r", start);
        // Newline is not among the skipped characters, so on a blank line followed by another,
        // first stops at end and nothing is counted. For "# a\nfood\n\n tea" the count is 2: food
        // and tea.
        if (first != std::string::npos && first < end && text[first] != '#') ++count;
        start = end + 1;
    }
    return count;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Puts the dictionary into its category or area, adding the area to the
// catalogue the first time it is used.
bool place(const std::string& category, CatalogueEntry& entry, std::vector<CatalogueArea>& areas,
           std::string& error) {
    const std::string areaPrefix = "area:";
    // "area:beijing" gives the key "beijing" and leaves category at -1. A text shorter than the
    // prefix just compares unequal and is tried as a number.
    if (category.compare(0, areaPrefix.size(), areaPrefix) == 0) {
        std::string key = category.substr(areaPrefix.size());
        const char* name = areaName(key);
        if (!name) {
            error = "unknown area \"" + key + "\"";
            return false;
        }
        entry.area = key;
        bool known = false;
        for (const CatalogueArea& area : areas) known = known || area.key == key;
        if (!known) areas.push_back(CatalogueArea{key, name});
        return true;
    }
    char* end = nullptr;
    long id = std::strtol(category.c_str(), &end, 10);
    // The whole text must be the number: "8" is accepted, while "8x" leaves end at the x and is
    // refused.
    if (category.empty() || *end != '\0' || !categoryName(static_cast<int>(id))) {
        error = "unknown category \"" + category + "\"";
        return false;
    }
    entry.category = static_cast<int>(id);
    return true;
}

// Checks run from cheap to costly, and each message is prefixed with the dictionary's id. The
// entry joins the catalogue only at the end, where find() will see it for later seeds.
bool prepare(const SeedDictionary& seed, Catalogue& catalogue, PreparedDictionary& out, std::string& error) {
    const std::string where = "dictionary \"" + seed.id + "\": ";
    CatalogueEntry entry;
    entry.id = seed.id;
    entry.name = seed.name;
    entry.version = "1";
    // Named after the id, so unique ids also give unique archive names: "food" becomes food.zip.
    entry.archive = seed.id + ".zip";
    if (!isValidDictionaryId(seed.id)) {
        error = where + "an id takes letters, digits, '-' and '_' only";
        return false;
    }
    if (seed.name.empty() || !isValidUtf8(seed.name)) {
        error = where + "needs a UTF-8 name";
        return false;
    }
    if (catalogue.find(seed.id)) {
        error = where + "listed twice";
        return false;
    }
    // May add an area although a later step fails; writeCatalogue then returns and drops its local
    // catalogue, so the area is never written.
    if (!place(seed.category, entry, catalogue.areas, error)) {
        error = where + error;
        return false;
    }
    std::string text;
    switch (readWholeFile(seed.file, text, error)) {
    case ReadStatus::Missing:
        error = where + "no file " + seed.file;
        return false;
    case ReadStatus::Failed:
        error = where + error;
        return false;
    case ReadStatus::Ok:
        break;
    }
    if (text.size() > kMaxDictionaryBytes) {
        error = where + "larger than 1 MiB";
        return false;
    }
    if (!isValidUtf8(text)) {
        error = where + "not UTF-8 text";
        return false;
    }
    entry.wordCount = std::to_string(countWords(text));
    // The file inside the archive gets the seed file's name without folders: lists/food.txt is
    // stored as food.txt.
    if (!buildSingleEntryZip(baseName(seed.file), text, out.archiveBytes, error)) {
        error = where + error;
        return false;
    }
    catalogue.dictionaries.push_back(entry);
    out.entry = entry;
    return true;
}

}  // namespace

bool parseSeedList(std::istream& in, const std::string& baseFolder, std::vector<SeedDictionary>& out,
                   std::string& error) {
    std::vector<SeedDictionary> list;
    std::string line;
    // Comment and blank lines are counted too, so the number in an error message is the line's
    // place in the list file.
    for (int number = 1; std::getline(in, line); ++number) {
        // A UTF-8 byte order mark would otherwise become part of the first id, or hide the '#' of
        // a leading comment.
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        size_t start = 0;
        // Empty fields are kept, so two tabs in a row still count as two separators. What follows
        // the last tab is added after the loop, giving four fields for three tabs.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        fields.push_back(line.substr(start));
        // Only the file field must be non-empty here; id, name and category are judged in
        // prepare().
        if (fields.size() != 4 || fields[3].empty()) {
            error = "line " + std::to_string(number) + ": expected id, name, category and file separated by tabs";
            return false;
        }
        std::string file = fields[3];
        // Relative paths are taken from baseFolder, not from the process's working folder.
        if (file[0] != '/') file = baseFolder + "/" + file;
        list.push_back(SeedDictionary{fields[0], fields[1], fields[2], file});
    }
    out = std::move(list);
    return true;
}

bool writeCatalogue(const std::string& folder, const std::vector<SeedDictionary>& dictionaries, SeedAccess access,
                    std::string& error) {
    Catalogue catalogue;
    std::vector<PreparedDictionary> prepared;
    // Everything is prepared before the first write, so a bad dictionary leaves the folder as it
    // was.
    for (const SeedDictionary& seed : dictionaries) {
        PreparedDictionary dictionary;
        if (!prepare(seed, catalogue, dictionary, error)) return false;
        prepared.push_back(std::move(dictionary));
    }
    const mode_t folderMode = access == SeedAccess::Private ? 0700 : 0755;
    const mode_t fileMode = access == SeedAccess::Private ? 0600 : 0644;
    if (!makeFolders(folder, folderMode, error)) return false;
    for (const PreparedDictionary& dictionary : prepared) {
        if (!writeFileAtomically(folder + "/" + dictionary.entry.archive, dictionary.archiveBytes, fileMode, error)) {
            return false;
        }
    }
    // Written last, so a new catalogue is not in place before the archives it names. If an archive
    // fails to write, the previous catalogue.json stays.
    return writeFileAtomically(folder + "/" + kCatalogueFile, serializeCatalogue(catalogue), fileMode, error);
}

bool seedServiceFolder(const std::string& serviceFolder, const std::vector<SeedDictionary>& dictionaries,
                       std::string& error) {
    ServiceContext ctx(serviceFolder);  // creates the folder and keeps the service out meanwhile
    if (ctx.status() != 0) {
        error = "cannot use the service folder " + serviceFolder;
        return false;
    }
    // ctx has to stay alive until this returns, since the folder is held only for its lifetime.
    return writeCatalogue(serviceFolder + "/" + layout::kCatalogue, dictionaries, SeedAccess::Private, error);
}

}  // namespace nubi
