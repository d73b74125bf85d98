// nubi-seed-catalogue: builds the dictionary catalogue of the local service
// from a list of dictionary files (see catalogue_seed.h for the list format).
//
//   nubi-seed-catalogue --seed-dir <folder> <list>     install-time seed, readable by all
//   nubi-seed-catalogue --service-dir <folder> <list>  a service folder's own catalogue
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue_seed.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: nubi-seed-catalogue --seed-dir <folder> <list>\n"
                 "       nubi-seed-catalogue --service-dir <folder> <list>\n"
                 "list: one dictionary a line, \"id<TAB>name<TAB>category<TAB>file\"; category is a\n"
                 "category id (1-9, 11, 12) or area:<key>; files relative to the list's folder.\n");
    return 2;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return usage();
    const std::string mode = argv[1], folder = argv[2], listPath = argv[3];
    if (mode != "--seed-dir" && mode != "--service-dir") return usage();

    std::ifstream list(listPath, std::ios::binary);
    if (!list) {
        std::fprintf(stderr, "nubi-seed-catalogue: cannot read %s\n", listPath.c_str());
        return 1;
    }
    std::vector<nubi::SeedDictionary> dictionaries;
    std::string error;
    bool ok = nubi::parseSeedList(list, folderOf(listPath), dictionaries, error);
    if (ok) {
        ok = mode == "--seed-dir"
                 ? nubi::writeCatalogue(folder, dictionaries, nubi::SeedAccess::Shared, error)
                 : nubi::seedServiceFolder(folder, dictionaries, error);
    }
    if (!ok) {
        std::fprintf(stderr, "nubi-seed-catalogue: %s: %s\n", listPath.c_str(), error.c_str());
        return 1;
    }
    std::printf("nubi-seed-catalogue: %zu dictionaries into %s\n", dictionaries.size(), folder.c_str());
    return 0;
}
