#include "stroke_table.h"

#include <string>
#include <unordered_map>

#include "utf16_text.h"

namespace zorath {

size_t parseStrokeIndex(std::string_view bytes, CodeIndex& index) {
    size_t count = 0;
    // A character listed with several stroke orders keeps the rank of its
    // first line, so queries list it once.
    std::unordered_map<std::string_view, uint32_t> rankOf;
    std::u16string units;
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        bool complete = end != std::string_view::npos;
        std::string_view line = bytes.substr(0, complete ? end : bytes.size());
        bytes.remove_prefix(complete ? end + 1 : bytes.size());
        if (!complete) break;  // a torn last line is not trusted
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) continue;
        std::string_view code = line.substr(0, tab);
        std::string_view text = line.substr(tab + 1);
        if (code.find_first_not_of("12345") != std::string_view::npos) continue;
        if (!utf8ToUtf16(text, units) || units.size() != 1 || !isPlainBmpText(units)) continue;
        auto rank = rankOf.emplace(text, static_cast<uint32_t>(rankOf.size())).first->second;
        index.add(code, text, rank);
        ++count;
    }
    index.finish();
    return count;
}

}  // namespace zorath
