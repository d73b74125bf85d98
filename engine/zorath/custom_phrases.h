// The user's custom phrases: a phrase shown at a fixed place of the candidate
// list when its abbreviation is typed. Read from and written to the text
// format the settings program edits: a byte-order mark FF FE, then UTF-16LE
// lines "key=pos,phrase" separated by LF.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorath {

struct CustomPhrase {
    std::u16string phrase;
    int position = 1;  // 1-based place in the candidate list
};

class CustomPhrases {
public:
    // Replaces the whole set with the phrases of a UTF-16LE text block.
    // Bad lines are skipped. Returns the number of phrases read.
    size_t loadText(std::string_view bytes);
    std::string saveText() const;

    // False when the key or phrase is unusable (empty, not a-z, line breaks,
    // a lone surrogate). A phrase may hold characters beyond the BMP as
    // surrogate pairs; it is at most 63 units long.
    bool add(const std::string& key, const std::u16string& phrase, int position);
    bool remove(const std::string& key, const std::u16string& phrase);
    void clear() {
        phrases_.clear();
        ++revision_;
    }

    // Phrases for exactly these keys, ordered by position.
    const std::vector<CustomPhrase>* find(const std::string& keys) const;
    size_t size() const;
    // Changes with every edit, so a composition knows its list is stale.
    uint64_t revision() const { return revision_; }

private:
    std::map<std::string, std::vector<CustomPhrase>> phrases_;
    uint64_t revision_ = 0;
};

}  // namespace zorath
