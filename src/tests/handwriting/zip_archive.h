// ZIP archives built in memory for the category-dictionary tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

// An archive holding `entries` (name, content), deflated. No entries gives
// an empty archive (the end-of-directory record alone).
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries);
