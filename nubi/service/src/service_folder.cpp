/*
 * Finds the service's root folder and prepares it with its sub-folders for private use. An empty
 * root is how a failed lookup travels: serviceRoot returns it, and ensureServiceFolder turns it
 * into an error before it builds a path from it.
 */
#include "service_folder.h"

#include <sys/stat.h>

#include <cstdlib>

#include "store_files.h"
#include "wenlora_paths.h"

namespace nubi {

std::string serviceRoot() {
#ifdef WENLORA_NUBI_TEST_HOOKS
    const char* configured = std::getenv("WENLORA_SERVICE_DIR");
    if (configured && *configured) {
        std::string dir = configured;
        if (dir[0] != '/') return std::string();
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
#endif
    std::string home = wenlora::paths::homeDir();
    return home.empty() ? std::string() : home + "/.local/share/wenlora/service";
}

bool ensureServiceFolder(const std::string& root, std::string& error) {
    if (root.empty()) {
        error = "no service folder: the home folder is unknown";
        return false;
    }
    if (!makeFolders(root, 0700, error)) return false;
    struct stat st {};
    // makeFolders leaves an existing root's mode alone, so it is narrowed here: 0755 & 077 is 055,
    // not zero, and the mode becomes 0700. The sub-folders get no such pass.
    if (::stat(root.c_str(), &st) == 0 && (st.st_mode & 077) != 0 && ::chmod(root.c_str(), 0700) != 0) {
        error = describeErrno("cannot make private", root);
        return false;
    }
    for (const char* sub : {layout::kAccounts, layout::kVerify, layout::kBackups, layout::kCatalogue, layout::kLogs}) {
        if (!makeFolders(root + "/" + sub, 0700, error)) return false;
    }
    return true;
}

}  // namespace nubi
