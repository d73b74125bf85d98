#include "word_to_pinyin.h"

#include <libime/core/datrie.h>
#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>

#include <algorithm>
#include <unordered_map>

#include "utf16_text.h"

namespace zorath {
namespace {
constexpr char kPinyinHanziSeparator = '!';  // how the dictionary joins its keys
constexpr size_t kMaxWordChars = 8;
}  // namespace

namespace {

// A character (at most 4 UTF-8 bytes) packed into an integer key.
uint32_t charKey(std::string_view ch) {
    uint32_t key = 0;
    for (unsigned char c : ch) key = (key << 8) | c;
    return key;
}

std::string charFromKey(uint32_t key) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (char c = static_cast<char>((key >> shift) & 0xFF)) out.push_back(c);
    }
    return out;
}

}  // namespace

WordToPinyin::WordToPinyin(const libime::PinyinDictionary& dict) {
    // Per character and reading: how many dictionary words use it.
    std::unordered_map<uint64_t, int> readingUse;
    const auto* trie = dict.trie(libime::PinyinDictionary::SystemDict);
    std::string key;
    trie->foreach([&](float, size_t len, uint64_t pos) {
        trie->suffix(key, len, pos);
        auto sep = key.find(kPinyinHanziSeparator);
        if (sep == std::string::npos || sep % 2 != 0) return true;
        std::string_view encoded(key.data(), sep);
        std::string_view hanzi(key.data() + sep + 1, key.size() - sep - 1);
        size_t chars = 0;
        for (size_t i = 0; i < hanzi.size() && chars * 2 < encoded.size();) {
            size_t n = 1;
            while (i + n < hanzi.size() && (static_cast<unsigned char>(hanzi[i + n]) & 0xC0) == 0x80) ++n;
            if (n > 4) return true;
            uint64_t reading = (static_cast<uint64_t>(static_cast<unsigned char>(encoded[2 * chars])) << 8) |
                               static_cast<unsigned char>(encoded[2 * chars + 1]);
            readingUse[(static_cast<uint64_t>(charKey(hanzi.substr(i, n))) << 16) | reading]++;
            i += n;
            ++chars;
        }
        if (chars * 2 != encoded.size()) return true;
        if (chars > 1 && chars <= kMaxWordChars) add(hanzi, encoded);
        return true;
    });
    std::unordered_map<uint32_t, std::pair<uint16_t, int>> best;
    for (const auto& [packed, uses] : readingUse) {
        auto& b = best[static_cast<uint32_t>(packed >> 16)];
        if (uses > b.second) b = {static_cast<uint16_t>(packed & 0xFFFF), uses};
    }
    for (const auto& [ch, reading] : best) {
        const char encoded[2] = {static_cast<char>(reading.first >> 8), static_cast<char>(reading.first & 0xFF)};
        add(charFromKey(ch), std::string_view(encoded, 2));
    }
    records_.shrink_to_fit();
    auto word = [this](uint32_t offset) {
        std::string_view r = record(offset);
        return r.substr(0, r.find('\0'));
    };
    // Stable: a word listed with several readings keeps the first.
    std::stable_sort(sorted_.begin(), sorted_.end(), [&](uint32_t a, uint32_t b) { return word(a) < word(b); });
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end(),
                              [&](uint32_t a, uint32_t b) { return word(a) == word(b); }),
                  sorted_.end());
    sorted_.shrink_to_fit();
}

void WordToPinyin::add(std::string_view word, std::string_view encoded) {
    sorted_.push_back(static_cast<uint32_t>(records_.size()));
    records_.append(word);
    records_.push_back('\0');
    records_.append(encoded);
    longestWordBytes_ = std::max(longestWordBytes_, word.size());
}

std::string_view WordToPinyin::record(uint32_t offset) const {
    // The word, a zero byte, then two bytes a character (which may be zero).
    std::string_view rest(records_.data() + offset, records_.size() - offset);
    size_t wordEnd = rest.find('\0');
    size_t chars = 0;
    for (size_t i = 0; i < wordEnd; ++i) chars += (static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80;
    return rest.substr(0, wordEnd + 1 + 2 * chars);
}

bool WordToPinyin::find(std::string_view word, std::string_view& encoded) const {
    auto wordOf = [this](uint32_t offset) {
        std::string_view r = record(offset);
        return r.substr(0, r.find('\0'));
    };
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), word,
                               [&](uint32_t offset, std::string_view w) { return wordOf(offset) < w; });
    if (it == sorted_.end() || wordOf(*it) != word) return false;
    std::string_view r = record(*it);
    encoded = r.substr(word.size() + 1);
    return true;
}

bool WordToPinyin::encoded(std::string_view text, std::string& encodedPinyin) const {
    auto chars = splitUtf8Chars(text);
    if (chars.empty()) return false;
    std::string out;
    size_t i = 0;
    while (i < chars.size()) {
        bool matched = false;
        for (size_t n = std::min(kMaxWordChars, chars.size() - i); n >= 1; --n) {
            std::string word;
            for (size_t k = 0; k < n; ++k) word += chars[i + k];
            if (word.size() > longestWordBytes_) continue;
            std::string_view reading;
            if (find(word, reading)) {
                out += reading;
                i += n;
                matched = true;
                break;
            }
        }
        if (!matched) return false;
    }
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
