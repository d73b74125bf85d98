#include "celldict_path.h"

#include <algorithm>

#include "wenlora_paths.h"

namespace celldict {

std::string Folder() {
    const std::string config = wenlora::paths::configDir();
    return config.empty() ? std::string() : config + "/celldcits";
}

bool IsDictionaryPath(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() <= folder.size() + 1) return false;
    if (path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/') return false;
    const std::string name = path.substr(folder.size() + 1);
    // A NUL would end the name the file system sees before the part checked here.
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return false;
    return name != "." && name != "..";
}

bool IsDictionaryId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace celldict
