/*
 * Parses the stroke table and looks characters up in it. Lines are cut as views, but the entries
 * copy what they keep, so the text need not outlive the parse.
 */
#include "stroke_table.h"

namespace scrivo {

namespace {
bool allKinds(std::string_view digits) {
    if (digits.empty()) return false;
    for (char c : digits) {
        if (c < '1' || c > '5') return false;
    }
    return true;
}
}  // namespace

void StrokeTable::parse(std::string_view text) {
    entries_.clear();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab + 1 == line.size()) continue;
        const std::string_view kinds = line.substr(0, tab);
        if (!allKinds(kinds)) continue;
        const std::string character(line.substr(tab + 1));
        auto [it, added] = entries_.try_emplace(character);
        // The new entry already counts in size(), so the first character gets 1 - 1 = 0; its later
        // lines add orders and keep that rank.
        if (added) it->second.rank = entries_.size() - 1;
        it->second.orders.emplace_back(kinds);
    }
}

// The pointer leads into the map; parse or clear invalidates it.
const StrokeTable::Entry* StrokeTable::find(const std::string& character) const {
    auto it = entries_.find(character);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace scrivo
