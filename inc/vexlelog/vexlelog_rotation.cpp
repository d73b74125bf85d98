#include "vexlelog_rotation.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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

// One rotated file: the time in its name and its number within that second
// (0 for the first, which has no number).
struct Rotated {
    std::string path;
    std::string stamp;
    unsigned number;

    bool operator<(const Rotated& o) const { return stamp != o.stamp ? stamp < o.stamp : number < o.number; }
};

// "YYYY-mm-dd_HH-MM-SS"
constexpr size_t kStampLength = 19;

Rotated parse_rotated(const std::string& path, const std::string& prefix) {
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - std::strlen(kRotatedExt));
    Rotated r{path, rest, 0};
    if (rest.size() > kStampLength + 1 && rest[kStampLength] == '_') {
        const std::string digits = rest.substr(kStampLength + 1);
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 10) {
            r.stamp = rest.substr(0, kStampLength);
            r.number = static_cast<unsigned>(std::stoul(digits));
        }
    }
    return r;
}

// The rotated files of `file`, oldest first. Their order is the time in the
// name and then the number, never plain text order: a number may grow
// beyond three digits.
std::vector<Rotated> rotated_files(const std::string& file) {
    char folder[MAX_PATH_LEN + 1];
    char stem[MAX_PATH_LEN + 1];
    pathname_to_path(folder, file.c_str(), '/');
    pathname_to_noextname(stem, file.c_str(), '/');
    const std::string dir = folder[0] ? folder : "./";
    const std::string prefix = std::string(stem) + "_";
    std::vector<std::string> paths;
    find_files(dir.c_str(), (prefix + "*" + kRotatedExt).c_str(), paths, false);
    std::vector<Rotated> rotated;
    for (const std::string& path : paths) rotated.push_back(parse_rotated(path, prefix));
    std::sort(rotated.begin(), rotated.end());
    return rotated;
}

}  // namespace

std::string rotation_target(const std::string& file) {
    char stamp[TIME_BUF_LEN];
    cur_time(stamp, true, false);
    const std::string base = strip_extension(file) + "_" + stamp;
    // The next number after the highest of this second, never a freed lower
    // one: a name reused after pruning would sort before newer files and be
    // taken for the oldest.
    bool taken = false;
    unsigned highest = 0;
    for (const Rotated& r : rotated_files(file)) {
        if (r.stamp != stamp) continue;
        taken = true;
        highest = std::max(highest, r.number);
    }
    for (unsigned n = taken ? highest + 1 : 0;; ++n) {
        std::string target = base + kRotatedExt;
        if (n > 0) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "_%03u", n);
            target = base + suffix + kRotatedExt;
        }
        if (::access(target.c_str(), F_OK) != 0) return target;
    }
}

void prune_rotated(const std::string& file, int max_count) {
    if (max_count <= 0) return;
    const std::vector<Rotated> rotated = rotated_files(file);
    size_t left = rotated.size();
    for (const Rotated& oldest : rotated) {
        if (left < static_cast<size_t>(max_count)) break;
        ::unlink(oldest.path.c_str());
        --left;
    }
}

}  // namespace TAVO_VEXLELOG
