/*
 * Wraps the system calls for making folders, reading and writing whole files and finding the
 * engine's data folder; failure comes back as false or an empty string.
 */
#include "file_util.h"

#include "atomic_file.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zorath {

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // The search starts past the first character, so /a/b tries /a, then /a/b; a folder that
        // already exists is fine.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes) {
    return sp::write_file_atomic(path, bytes) == 0;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string engineDataDir() {
    // dladdr turns this variable's address into the path of the library holding it, so the data
    // folder follows wherever that is installed.
    static const char anchor = 0;
    Dl_info info;
    if (::dladdr(&anchor, &info) == 0 || !info.dli_fname) return std::string();
    std::string library = info.dli_fname;
    const size_t slash = library.rfind('/');
    return (slash == std::string::npos ? std::string(".") : library.substr(0, slash)) + "/../res/ime";
}

}  // namespace zorath
