#include "vexlelog_rotation.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "vexlelog_utils.h"

namespace TAVO_VEXLELOG {

namespace {

constexpr const char* kRotatedExt = ".vexlelog";

// The path without the extension of its last component.
std::string strip_extension(const std::string& file) {
    const size_t slash = file.find_last_of("/\\");
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
    return file.substr(0, dot);
}

}  // namespace

std::string rotation_target(const std::string& file) {
    char stamp[TIME_BUF_LEN];
    cur_time(stamp, true, false);
    const std::string base = strip_extension(file) + "_" + stamp;
    std::string target = base + kRotatedExt;
    for (unsigned n = 1; ::access(target.c_str(), F_OK) == 0; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%03u", n);
        target = base + suffix + kRotatedExt;
    }
    return target;
}

void prune_rotated(const std::string& file, int max_count) {
    if (max_count <= 0) return;
    char folder[MAX_PATH_LEN + 1];
    char stem[MAX_PATH_LEN + 1];
    pathname_to_path(folder, file.c_str(), '/');
    pathname_to_noextname(stem, file.c_str(), '/');
    const std::string dir = folder[0] ? folder : "./";
    const std::string pattern = std::string(stem) + "_*" + kRotatedExt;

    std::vector<std::string> rotated;
    find_files(dir.c_str(), pattern.c_str(), rotated, true);
    std::sort(rotated.begin(), rotated.end());
    size_t left = rotated.size();
    for (const std::string& oldest : rotated) {
        if (left < static_cast<size_t>(max_count)) break;
        ::unlink(oldest.c_str());
        --left;
    }
}

}  // namespace TAVO_VEXLELOG
