// The reading of a word: a reverse index over the system dictionary, built
// on first use, read by longest match. A character with several readings
// takes the one most words of the dictionary use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace libime {
class PinyinDictionary;
}

namespace zorath {

class WordToPinyin {
public:
    // Builds the index from the dictionary's system words.
    explicit WordToPinyin(const libime::PinyinDictionary& dict);

    // Encoded pinyin (2 bytes per character) of `text`; false when some
    // character has no known reading.
    bool encoded(std::string_view text, std::string& encodedPinyin) const;
    // Full pinyin, syllables separated by "'"; false as above.
    bool spelled(std::string_view text, std::string& pinyin) const;

private:
    // The encoded reading of `word`; false when the word is not listed.
    bool find(std::string_view word, std::string_view& encoded) const;
    std::string_view record(uint32_t offset) const;
    void add(std::string_view word, std::string_view encoded);

    // One block of "word\0encoded\0" records (about 20 bytes a word, where
    // a string each took three times that), found through their offsets
    // sorted by word.
    std::string records_;
    std::vector<uint32_t> sorted_;
    size_t longestWordBytes_ = 0;
};

}  // namespace zorath
