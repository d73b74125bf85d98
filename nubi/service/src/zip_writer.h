// Builds a ZIP archive with a single entry, in memory (libzip).
#pragma once

#include <string>

namespace nubi {

bool buildSingleEntryZip(const std::string& entryName, const std::string& bytes, std::string& archive,
                         std::string& error);

}  // namespace nubi
