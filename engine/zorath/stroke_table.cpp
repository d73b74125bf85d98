#include "stroke_table.h"

#include <string>
#include <vector>

#include "utf16_text.h"

namespace zorath {

size_t parseStrokeIndex(std::string_view bytes, CodeIndex& index) {
    size_t count = 0;
    // A character listed with several stroke orders keeps the rank of its
    // first line, so queries list it once. Ranks by UTF-16 unit (0: none yet).
    std::vector<uint32_t> rankOf(0x10000, 0);
    uint32_t ranks = 0;
    std::u16string units;
    // About a dozen bytes a line.
    index.reserve(bytes.size() / 12, bytes.size());
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        bool complete = end != std::string_view::npos;
        std::string_view line = bytes.substr(0, complete ? end : bytes.size());
        bytes.remove_prefix(complete ? end + 1 : bytes.size());
        if (!complete) break;  // a torn last line is not trusted
        if (line.empty() || line[0] == '#') continue;
        // The code: stroke digits up to the tab (one pass; this runs before
        // the engine is ready).
        size_t tab = 0;
        while (tab < line.size() && line[tab] >= '1' && line[tab] <= '5') ++tab;
        if (tab == 0 || tab == line.size() || line[tab] != '\t') continue;
        std::string_view code = line.substr(0, tab);
        std::string_view text = line.substr(tab + 1);
        if (!utf8ToUtf16(text, units) || units.size() != 1 || !isPlainBmpText(units)) continue;
        uint32_t& rank = rankOf[units[0]];
        if (rank == 0) rank = ++ranks;
        index.add(code, text, rank - 1);
        ++count;
    }
    index.finish();
    return count;
}

}  // namespace zorath
