// Downloads of dictionary archives. Only two forms of address are served:
// "local:<id>" for a dictionary of the catalogue, and the plain file name of
// a catalogue archive. Everything else (other schemes, absolute or relative
// paths, "..", names the catalogue does not list) is refused, and an archive
// that is a symbolic link is never read.
#pragma once

#include <string>

namespace nubi {

constexpr const char* kLocalScheme = "local:";

int downloadArchive(const std::string& url, std::string& content);

}  // namespace nubi
