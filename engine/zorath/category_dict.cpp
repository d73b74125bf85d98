/*
 * Turns the bytes of a word list into entries ordered by weight. parseCategoryDict() takes one
 * line at a time, splits it with fields(), and keeps it only if the word converts to plain BMP
 * units and syllableCount() finds one syllable for each. A bad line is counted and passed over, so
 * it never costs the rest of the list.
 */
#include "category_dict.h"

#include <algorithm>
#include <cstdlib>

#include "utf16_text.h"

namespace zorath {
namespace {

constexpr size_t kMaxWordUnits = 32;

// Carriage returns count as separators, so files with CRLF endings parse too. The pieces are views
// into the line.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Lower-case syllables of a-z separated by single apostrophes.
size_t syllableCount(std::string_view pinyin) {
    // Zero means malformed and can never equal the length of a non-empty word; "ni'hao" gives 2.
    // Refusing a leading apostrophe here also keeps the look back at i - 1 in range.
    if (pinyin.empty() || pinyin.front() == '\'' || pinyin.back() == '\'') return 0;
    size_t count = 1;
    for (size_t i = 0; i < pinyin.size(); ++i) {
        char c = pinyin[i];
        if (c == '\'') {
            if (pinyin[i - 1] == '\'') return 0;
            ++count;
        } else if (c < 'a' || c > 'z') {
            return 0;
        }
    }
    return count;
}

}  // namespace

CategoryParseResult parseCategoryDict(std::string_view bytes) {
    CategoryParseResult result;
    struct Weighted {
        long weight;
        size_t order;
        WordEntry entry;
    };
    std::vector<Weighted> words;
    std::u16string units;
    // Left in place, the byte order mark would stick to the first field and hide a leading "#".
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            ++result.skippedLines;  // torn last line
            break;
        }
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        auto f = fields(line);
        if (f.empty() || f[0][0] == '#') continue;
        bool ok = f.size() == 2 || f.size() == 3;
        long weight = 0;
        if (ok && f.size() == 3) {
            std::string w(f[2]);
            char* endp = nullptr;
            weight = std::strtol(w.c_str(), &endp, 10);
            // The whole field must be a number: "12x" stops at the x and fails the line.
            ok = endp && *endp == '\0';
        }
        ok = ok && utf8ToUtf16(f[0], units) && !units.empty() && units.size() <= kMaxWordUnits &&
             isPlainBmpText(units) && syllableCount(f[1]) == units.size();
        if (!ok) {
            ++result.skippedLines;
            continue;
        }
        words.push_back({weight, words.size(), {std::string(f[0]), std::string(f[1])}});
    }
    // No weight counts as 0, so negative weights sort behind unweighted words.
    std::stable_sort(words.begin(), words.end(),
                     [](const Weighted& a, const Weighted& b) { return a.weight > b.weight; });
    result.words.reserve(words.size());
    for (auto& w : words) result.words.push_back(std::move(w.entry));
    return result;
}

}  // namespace zorath
