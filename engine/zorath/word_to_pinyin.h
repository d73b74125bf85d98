// The reading of a word, read by longest match: a word of the system
// dictionary takes the reading it is listed with (the first in the
// dictionary's order when it has several), any other character the reading
// most words of the dictionary use for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorath {

class PinyinWords;

// The index's file in the engine's data folder (see file_util.h).
constexpr char kWordReadingsFile[] = "word_readings.index";

class WordToPinyin {
public:
    // Counts the readings of every character of the system words. Words are
    // looked up in them when asked for, so they must outlive this index and
    // stay as they are; where they are a slot of libime's dictionary, no
    // dictionary may be added to it while this is built.
    explicit WordToPinyin(const PinyinWords& systemWords);
    // The same index for the same words from a file image() wrote, made at
    // build time from the system dictionary the engine uses; null, with the
    // reason in `why`, when the file cannot be used.
    static std::unique_ptr<WordToPinyin> map(const PinyinWords& systemWords, const std::string& path,
                                             std::string& why);
    // The counted readings as the bytes of such a file.
    std::string image() const;

    // Encoded pinyin (2 bytes per character) of `text`; false when some
    // character has no known reading.
    bool encoded(std::string_view text, std::string& encodedPinyin) const;
    // Full pinyin, syllables separated by "'"; false as above.
    bool spelled(std::string_view text, std::string& pinyin) const;

private:
    // A sorted run of packed readings, owned here or in a mapped file.
    struct Readings {
        const uint64_t* first = nullptr;
        size_t count = 0;
        const uint64_t* begin() const { return first; }
        const uint64_t* end() const { return first + count; }
    };

    explicit WordToPinyin(const PinyinWords& systemWords, std::shared_ptr<const void> storage)
        : words_(systemWords), storage_(std::move(storage)) {}

    // The encoded reading the dictionary lists `chars` with; false when the
    // word is not listed.
    bool findWord(const std::vector<std::string>& chars, std::string& encoded) const;
    bool findFrom(const std::vector<std::string>& chars, size_t next, uint64_t position,
                  std::string& encoded) const;

    const PinyinWords& words_;
    // (character << 16 | reading), sorted: every reading a character has in
    // the dictionary's words, and the one most words use. A few hundred KiB,
    // where a copy of every word with its reading took several MiB.
    Readings readings_;
    Readings commonReading_;
    // Where they are: counted here, or a mapped file.
    std::vector<uint64_t> countedReadings_;
    std::vector<uint64_t> countedCommon_;
    std::shared_ptr<const void> storage_;
};

}  // namespace zorath
