// Small file helpers: folders, atomic writes.
#pragma once

#include <string>

namespace zorath {

bool makeDirectories(const std::string& path);
// Writes to a temporary name beside the file, then renames it into place.
bool writeFileAtomically(const std::string& path, const std::string& bytes);
bool readWholeFile(const std::string& path, std::string& bytes);

}  // namespace zorath
