/*
 * Cuts a text into lines and returns the trimmed phrases in their order, repeats included.
 */
#include "set_phrases.h"

namespace zorath {

std::vector<std::string> parseSetPhrases(std::string_view text) {
    std::vector<std::string> phrases;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline, npos + 1 would wrap to 0 and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
        phrases.emplace_back(line);
    }
    return phrases;
}

}  // namespace zorath
