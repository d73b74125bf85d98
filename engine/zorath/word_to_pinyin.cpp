/*
 * Finds the pinyin of a text by cutting it into the longest words the system dictionary lists. Two
 * sorted arrays of packed numbers drive it, either counted from the dictionary by the constructor
 * or pointed at inside a mapped file. For each stretch of text the search tries the character's
 * known readings in turn and steps through the dictionary with them, backing out of dead ends; a
 * character on its own takes its commonest reading. Results are two bytes per character until they
 * are decoded into spelled syllables.
 */
#include "word_to_pinyin.h"

#include <libime/pinyin/pinyinencoder.h>

#include <algorithm>
#include <unordered_map>

#include "pinyin_words.h"
#include "section_file.h"
#include "utf16_text.h"

namespace zorath {
namespace {
constexpr size_t kMaxWordChars = 8;
constexpr char kReadingsKind[] = "ZORREAD1";

// A character (at most 4 UTF-8 bytes) packed into an integer key.
uint64_t charKey(std::string_view ch) {
    // At most 32 bits are used, which leaves room to shift the key by 16 and put a reading below
    // it. The bytes E4 BD A0 give 0xE4BDA0.
    uint64_t key = 0;
    for (unsigned char c : ch) key = (key << 8) | c;
    return key;
}

uint16_t readingOf(uint64_t packed) { return static_cast<uint16_t>(packed & 0xFFFF); }

// High byte first, the order in which the constructor packs the two bytes.
void appendReading(std::string& out, uint16_t reading) {
    out.push_back(static_cast<char>(reading >> 8));
    out.push_back(static_cast<char>(reading & 0xFF));
}

}  // namespace

WordToPinyin::WordToPinyin(const PinyinWords& systemWords) : words_(systemWords) {
    // Per character and reading: how many dictionary words use it.
    std::unordered_map<uint64_t, int> readingUse;
    systemWords.forEachEntry([&](std::string_view encoded, std::string_view hanzi, float, libime::WordIndex) {
        size_t chars = 0;
        for (size_t i = 0; i < hanzi.size() && chars * 2 < encoded.size();) {
            size_t n = 1;
            while (i + n < hanzi.size() && (static_cast<unsigned char>(hanzi[i + n]) & 0xC0) == 0x80) ++n;
            // Leaves only this entry, and the characters already counted from it stay counted.
            if (n > 4) return;
            uint64_t reading = (static_cast<uint64_t>(static_cast<unsigned char>(encoded[2 * chars])) << 8) |
                               static_cast<unsigned char>(encoded[2 * chars + 1]);
            // Character E4 BD A0 with reading bytes 01 02 counts under 0xE4BDA00102, so sorting
            // groups a character's readings together.
            readingUse[(charKey(hanzi.substr(i, n)) << 16) | reading]++;
            i += n;
            ++chars;
        }
    });
    countedReadings_.reserve(readingUse.size());
    std::unordered_map<uint64_t, std::pair<uint64_t, int>> best;
    for (const auto& [packed, uses] : readingUse) {
        countedReadings_.push_back(packed);
        auto& b = best[packed >> 16];
        // A new entry starts at zero uses, so the first reading met always replaces it; later ones
        // must be used more often.
        if (uses > b.second) b = {packed, uses};
    }
    std::sort(countedReadings_.begin(), countedReadings_.end());
    countedCommon_.reserve(best.size());
    for (const auto& [ch, reading] : best) countedCommon_.push_back(reading.first);
    std::sort(countedCommon_.begin(), countedCommon_.end());
    // The views are set last, because adding to the vectors could move the numbers they point at.
    readings_ = {countedReadings_.data(), countedReadings_.size()};
    commonReading_ = {countedCommon_.data(), countedCommon_.size()};
}

std::string WordToPinyin::image() const {
    auto bytes = [](const Readings& r) {
        return std::string_view(reinterpret_cast<const char*>(r.first), r.count * sizeof(uint64_t));
    };
    // The order of the two sections is the one map() reads them back in.
    return sectionFileImage(kReadingsKind, {bytes(readings_), bytes(commonReading_)});
}

std::unique_ptr<WordToPinyin> WordToPinyin::map(const PinyinWords& systemWords, const std::string& path,
                                                 std::string& why) {
    MappedSections file;
    if (!mapSectionFile(path, kReadingsKind, 2, file, why)) return nullptr;
    for (std::string_view section : file.sections) {
        if (section.empty() || section.size() % sizeof(uint64_t) != 0) {
            why = path + ": not a list of readings";
            return nullptr;
        }
    }
    // The private constructor counts nothing and takes over the storage, which must live as long
    // as the views into it.
    std::unique_ptr<WordToPinyin> index(new WordToPinyin(systemWords, file.storage));
    auto readings = [](std::string_view section) {
        return Readings{reinterpret_cast<const uint64_t*>(section.data()), section.size() / sizeof(uint64_t)};
    };
    index->readings_ = readings(file.sections[0]);
    index->commonReading_ = readings(file.sections[1]);
    return index;
}

// Depth-first search: `position` is how far the dictionary walk has come for the characters before
// `next`, and `encoded` holds the readings chosen for them. Reaching the end is not enough, as the
// path may only be the beginning of longer words, so the whole word is checked there.
bool WordToPinyin::findFrom(const std::vector<std::string>& chars, size_t next, uint64_t position,
                            std::string& encoded) const {
    if (next == chars.size()) {
        std::string word;
        for (const std::string& ch : chars) word += ch;
        return words_.hasWord(position, word);
    }
    uint64_t ch = charKey(chars[next]);
    // The character's key with a zero reading is the smallest value it can have, so this lands on
    // its first reading.
    auto first = std::lower_bound(readings_.begin(), readings_.end(), ch << 16);
    // Readings in ascending order: the dictionary lists a word's readings in
    // the order of their keys, so the first found is the one it lists first.
    for (auto it = first; it != readings_.end() && *it >> 16 == ch; ++it) {
        std::string step;
        appendReading(step, readingOf(*it));
        // Each reading must start from the same place, so the step moves a copy.
        uint64_t at = position;
        if (!words_.step(at, step)) continue;
        encoded += step;
        if (findFrom(chars, next + 1, at, encoded)) return true;
        // Takes back the two bytes of the reading that led nowhere before the next one is tried.
        encoded.resize(encoded.size() - 2);
    }
    return false;
}

bool WordToPinyin::findWord(const std::vector<std::string>& chars, std::string& encoded) const {
    encoded.clear();
    for (const std::string& c : chars) {
        // A longer piece, possible in malformed text, would not fit the key.
        if (c.size() > 4) return false;
    }
    if (chars.size() == 1) {
        uint64_t ch = charKey(chars[0]);
        auto it = std::lower_bound(commonReading_.begin(), commonReading_.end(), ch << 16);
        if (it == commonReading_.end() || *it >> 16 != ch) return false;
        appendReading(encoded, readingOf(*it));
        return true;
    }
    return findFrom(chars, 0, 0, encoded);
}

bool WordToPinyin::encoded(std::string_view text, std::string& encodedPinyin) const {
    auto chars = splitUtf8Chars(text);
    if (chars.empty()) return false;
    std::string out, reading;
    size_t i = 0;
    while (i < chars.size()) {
        bool matched = false;
        // Longest first: with ten characters left it tries eight, then seven, down to one. If
        // three match, the search resumes at the fourth and never reconsiders the cut.
        for (size_t n = std::min(kMaxWordChars, chars.size() - i); n >= 1; --n) {
            std::vector<std::string> word(chars.begin() + static_cast<long>(i),
                                          chars.begin() + static_cast<long>(i + n));
            if (findWord(word, reading)) {
                out += reading;
                i += n;
                matched = true;
                break;
            }
        }
        if (!matched) return false;
    }
    // Written only once the whole text is read, so a failure leaves the caller's string as it was.
    encodedPinyin = out;
    return true;
}

bool WordToPinyin::spelled(std::string_view text, std::string& pinyin) const {
    std::string enc;
    if (!encoded(text, enc)) return false;
    pinyin = libime::PinyinEncoder::decodeFullPinyin(enc);
    return true;
}

}  // namespace zorath
