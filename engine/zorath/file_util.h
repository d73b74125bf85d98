// Small file helpers: folders, atomic writes.
#pragma once

#include <string>

namespace zorath {

bool makeDirectories(const std::string& path);
// Replaces the file whole through the tree's one atomic writer (a reader
// sees the old or the new bytes; a killed write leaves no temporary for
// long).
bool writeFileAtomically(const std::string& path, const std::string& bytes);
bool readWholeFile(const std::string& path, std::string& bytes);

// The folder of the engine's own read-only data, made at build time and
// installed with it: res/ime beside the library's folder
// (<prefix>/files/bin/libzorath.so reads <prefix>/files/res/ime).
std::string engineDataDir();

}  // namespace zorath
